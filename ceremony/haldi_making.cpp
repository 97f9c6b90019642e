/*
 * Runs the paste making as a fixed chain of drags: jar 1, jar 2, the pink liquid, the milk, then
 * the spoon. A touch stores the held thing in selectedIndex, moves carry it, and the first overlap
 * with the drop target starts its pour or stir without waiting for the finger to lift. Each pour
 * ends in a callback that makes the next ingredient available or brings in the spoon, and the end
 * of the stir completes the activity. A panel item's opacity of 255 means it can be picked up, and
 * its tag means it has been poured. Pours and stir share effectId, so each must stop its own sound
 * before the next one starts.
 */
#include "ceremony/haldi_making.h"

#include <cstdio>
#include <string>

#include "ceremony/haldi.h"
#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/node.h"

using engine::director;
using engine::Vec2;

namespace {

// Indexes into panelItems and slotPositions, in the order the items unlock. The picture files
// count from 1, so index 2 uses "HMK_PanelItem3.png".
constexpr int kJar1 = 0;
constexpr int kJar2 = 1;
constexpr int kPinkLiquid = 2;
constexpr int kMilk = 3;

// A held item's picture sits this far above the finger, the spoon's a little
// less; the milk bottle itself sits under the finger.
constexpr float kItemLift = 100;
constexpr float kSpoonLift = 60;

constexpr Vec2 kJarPouringPosition{232, 654};
constexpr Vec2 kPinkPouringPosition{232, 633};
// Where the hidden milk icon waits while the bottle pours.
constexpr Vec2 kMilkIconPouringPosition{232, 513};
// The spoon jumps to this point, then swings between the two points below, which share y 650 and
// lie 100 points apart.
constexpr Vec2 kStirStart{450, 610};
constexpr Vec2 kStirLeft{380, 650};
constexpr Vec2 kStirRight{480, 650};
constexpr float kSpoonGlide = 0.3f;
// Length of the fades that turn the paste layers into the mixture. The end of the mixture's fade
// also ends the stir.
constexpr float kStirSeconds = 3.0f;

// Both a look and a lock: ContentTouchBegan accepts an item only at exactly 255.
constexpr unsigned char kGreyed = 150;

// The result is cut at 63 characters; "HMK_MilkBottle%d.png" with 2 gives "HMK_MilkBottle2.png".
std::string Numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// Never ends by itself; the callback at the end of the stir stops it together with the mixture's
// other actions.
engine::Action* MixtureCycle() {
    return engine::RepeatForever::create(engine::Animate::create(
        {"HMK_Mixture1.png", "HMK_Mixture2.png", "HMK_Mixture3.png", "HMK_Mixture4.png"}, 0.1f));
}

// A child picture placed at the centre of its parent's picture.
engine::Sprite* AddCentred(engine::Node* parent, const std::string& file, int zOrder) {
    engine::Sprite* child = engine::Sprite::create(file);
    parent->addChild(child, zOrder);
    const engine::Size size = parent->getContentSize();
    child->setPosition(size.width / 2, size.height / 2);
    return child;
}

}  // namespace

engine::Scene* HaldiMaking::createScene() { return WrapInScene(create()); }

HaldiMaking* HaldiMaking::create() { return CreateLayer(new HaldiMaking()); }

// Balances the single retain that CreateAll makes for each item.
HaldiMaking::~HaldiMaking() {
    for (engine::Sprite* item : panelItems) item->release();
}

// A pour or stir that is cut short by leaving the scene must not keep its
// looping sound going in the scenes that follow.
void HaldiMaking::onExit() {
    if (director().audio().isEffectPlaying(effectId)) director().audio().stopEffect(effectId);
    ActivityScene::onExit();
}

FrameLayout HaldiMaking::Layout() const { return StandardFrame(3); }

// The haldi application follows directly; its frame is built with the same number 3 as this one.
engine::Scene* HaldiMaking::NextScene() { return Haldi::createScene(); }

void HaldiMaking::CreateContent() {
    selectedIndex = kNothingSelected;
    verticalOffset = 0;
    background = createSprite(this, "H_bg.png", DesignCentre(), 0, 1, 1);
    CreateAll();
}

void HaldiMaking::CreateAll() {
    panel = createSprite(this, "Panel.png", ByOrientation(Vec2{512, 0}, Vec2{384, 0}) - Vec2{0, verticalOffset}, 3,
                         1, 1);
    panel->setAnchorPoint({0.5f, 0.0f});

    // The order of slots and pictures must follow the index constants above, because the pours
    // look items up by them.
    const Vec2 slots[kPanelItemCount] = {{131, 157}, {331, 157}, {502, 199}, {667, 211}};
    const std::string pictures[kPanelItemCount] = {"HMK_PanelJarBack.png", "HMK_PanelJarBack.png",
                                                   Numbered("HMK_PanelItem%d.png", 3),
                                                   Numbered("HMK_PanelItem%d.png", 4)};
    for (int i = 0; i < kPanelItemCount; ++i) {
        slotPositions[i] = slots[i] - Vec2{0, verticalOffset};
        engine::Sprite* item = createSprite(this, pictures[i], slotPositions[i], 6, 1, 1);
        // Only jar 1 is available at the start.
        item->setOpacity(i == kJar1 ? 255 : kGreyed);
        // panelItems holds a reference of its own, given back in the destructor.
        item->retain();
        panelItems.push_back(item);
    }

    // As a child of the jar the content moves and tilts with it, and at z-order 1 it lies behind
    // the jar's front at 6.
    jarContent1 = createSprite(panelItems[kJar1], Numbered("HMK_PanelItem%d.png", 1), {95, 70}, 1, 1, 1);
    AddCentred(panelItems[kJar1], "HMK_PanelJarFront.png", 6);
    jarContent2 = createSprite(panelItems[kJar2], Numbered("HMK_PanelItem%d.png", 2), {95, 70}, 1, 1, 1);
    // The content is greyed separately from its jar, so both have to be brought back to 255 when
    // jar 2 unlocks.
    jarContent2->setOpacity(kGreyed);
    AddCentred(panelItems[kJar2], "HMK_PanelJarFront.png", 6);

    table = createSprite(this, "HMK_table.png", {381, 292}, 1, 1, 1);
    bowl = createSprite(this, "HMK_MainHaldiBowl.png", {381, 558}, 1, 1, 1);
    // The bowl is at z-order 1, the mixture at 2, the paste layers at 3 and this front at 4, which
    // makes the contents appear to lie inside the bowl.
    bowlFront = createSprite(this, "HMK_MainHaldiBowlUpper.png", {381, 558}, 4, 1, 1);
    pasteLayer1 = createSprite(this, "HMK_Haldi1.png", {432, 584}, 3, 1, 1);
    pasteLayer1->setOpacity(0);
    pasteLayer2 = createSprite(this, "HMK_Haldi2.png", {325, 570}, 3, 1, 1);
    pasteLayer2->setOpacity(0);
    // The paste cycles from the start; it shows only once the stir fades it in.
    mixture = createSprite(this, "HMK_Mixture1.png", {386, 581}, 2, 1, 1);
    mixture->setOpacity(0);
    mixture->runAction(MixtureCycle());

    pinkPourEffect = engine::ParticleSystem::create("pinkPouring.plist");
    addChild(pinkPourEffect, 2);
    pinkPourEffect->setPosition(321, 663);
    // A duration of -1 emits without end, so the flow lasts until stopSystem is called. It is
    // stopped right after the setup and started by resetSystem during the pour.
    pinkPourEffect->setDuration(-1);
    pinkPourEffect->setScaleY(0.5f);
    pinkPourEffect->stopSystem();

    milkPourEffect = engine::ParticleSystem::create("milkpour.plist");
    addChild(milkPourEffect, 2);
    milkPourEffect->setPosition(321, 683);
    milkPourEffect->setDuration(-1);
    milkPourEffect->stopSystem();

    milkBottle = createSprite(this, Numbered("HMK_MilkBottle%d.png", 1), bottleHome, 7, 1, 1);
    // Shown only once the milk is dragged, when it replaces the small icon.
    milkBottle->setVisible(false);
    milkBottleOverlay2 = AddCentred(milkBottle, Numbered("HMK_MilkBottle%d.png", 2), 0);
    milkBottleOverlay3 = AddCentred(milkBottle, Numbered("HMK_MilkBottle%d.png", 3), 0);
    // The milk behind the bottle picture, full; it drains from the top down.
    milkLevel = engine::ProgressTimer::create(engine::Sprite::create("HMK_Milk.png"));
    // The midpoint holds the bar at its bottom edge and the change rate varies its height only;
    // the width stays full.
    milkLevel->setMidpoint({0.5f, 0.0f});
    milkLevel->setBarChangeRate({0, 1});
    milkLevel->setPercentage(100);
    milkBottle->addChild(milkLevel, -1);
    const engine::Size bottleSize = milkBottle->getContentSize();
    milkLevel->setPosition(bottleSize.width / 2, bottleSize.height / 2);

    // Waits off-screen until the milk has been poured.
    spoon = createSprite(this, "HMK_spoon.png", {1600, 655}, 2, 1, 1);
}

// --- touches ------------------------------------------------------------------

bool HaldiMaking::ContentTouchBegan(bool topBarHit) {
    if (background->getNumberOfRunningActions() > 0) return true;
    // The spoon is tested before the panel items and returns, so it wins an overlap. It must be
    // still, which rules out a spoon that is gliding home, stirring or leaving.
    if (IsTouchOnNode(spoon, touchPoint) && spoon->getNumberOfRunningActions() == 0) {
        TapItem();
        selectedIndex = kSpoonSelected;
        return true;
    }
    // Of overlapping items the last one wins.
    for (int i = 0; i < kPanelItemCount; ++i) {
        engine::Sprite* item = panelItems[i];
        if (IsTouchOnNode(item, touchPoint) && item->getOpacity() == 255) {
            TapItem();
            selectedIndex = i;
            TapEffect(item);
        }
    }
    return true;
}

void HaldiMaking::ContentTouchMoved() {
    if (selectedIndex == kNothingSelected) return;
    if (selectedIndex == kSpoonSelected) {
        MoveSpoon();
        return;
    }
    MovePanelItem(selectedIndex);
}

// A pour or stir clears selectedIndex when it starts, so letting go afterwards does nothing here.
// Otherwise the item would be pulled from its pouring position back to its slot.
void HaldiMaking::ContentTouchEnded() {
    if (selectedIndex == kNothingSelected) return;
    if (selectedIndex == kSpoonSelected) {
        spoon->runAction(engine::MoveTo::create(kSpoonGlide, spoonHome));
        selectedIndex = kNothingSelected;
        return;
    }
    engine::Sprite* item = panelItems[selectedIndex];
    // Dragging hid the icon and showed the bottle; an unfinished drag has to undo both, or the
    // milk could not be picked up again.
    if (selectedIndex == kMilk) {
        item->setOpacity(255);
        milkBottle->setVisible(false);
    }
    item->setPosition(slotPositions[selectedIndex]);
    selectedIndex = kNothingSelected;
}

// The finger lets go where the held picture, above it, meets the middle of
// the drop target; the hand ends there, in the bowl, where the item lands.
HintTarget HaldiMaking::WhatNext() {
    if (background->getNumberOfRunningActions() > 0 || selectedIndex != kNothingSelected) return {};
    const Vec2 middle{DropTarget().midX(), DropTarget().midY()};
    // The spoon reaches its home only after the milk is poured, so this position shows that the
    // stir is the step to do.
    if (spoon->getPosition() == spoonHome && spoon->getNumberOfRunningActions() == 0)
        return DragHint(SpotOn(this, spoon), SpotAt(bowl, middle - Vec2{0, kSpoonLift}), middle);
    // The first available item that is unpoured and at rest gets the hint, which follows the
    // unlocking order.
    for (engine::Sprite* item : panelItems) {
        if (item->getOpacity() != 255 || item->getTag() == kPouredTag || item->getNumberOfRunningActions() != 0)
            continue;
        return DragHint(SpotOn(this, item), SpotAt(bowl, middle - Vec2{0, kItemLift}), middle);
    }
    return {};
}

// The spoon comes first, then the items that can still be poured; greyed and poured ones are left
// out.
std::vector<const engine::Sprite*> HaldiMaking::FocusTargets() {
    std::vector<const engine::Sprite*> targets = {spoon};
    for (const engine::Sprite* item : panelItems)
        if (item->getOpacity() == 255 && item->getTag() != kPouredTag) targets.push_back(item);
    return targets;
}

// An overlap of the two rectangles is enough; the held picture need not lie inside the target.
bool HaldiMaking::IsOnDropTarget(const engine::Node* held) const {
    return held->getBoundingBox().intersectsRect(DropTarget());
}

// --- the spoon ------------------------------------------------------------------

void HaldiMaking::MoveSpoon() {
    spoon->setPosition(touchPoint.x, touchPoint.y + kSpoonLift);
    if (IsOnDropTarget(spoon)) StartStir();
}

void HaldiMaking::StartStir() {
    // Loops until stopped, either by the callback below after three seconds or by onExit.
    effectId = director().audio().playEffect("color paint.mp3", true, 1.0f, 0.0f, 1.0f);

    spoon->setPosition(kStirStart);
    spoon->runAction(
        engine::RepeatForever::create(engine::Animate::create({"HMK_spoon.png", "HMK_spoon2.png"}, 0.8f)));
    // One second to each side, running alongside the picture change above. Both repeat forever and
    // end only with stopAllActions.
    spoon->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(1.0f, kStirLeft), engine::MoveTo::create(1.0f, kStirRight)})));

    mixture->runAction(MixtureCycle());
    // The paste layers fade out over the same three seconds in which the mixture fades in, so one
    // appears to turn into the other.
    pasteLayer1->runAction(engine::FadeTo::create(kStirSeconds, 0));
    pasteLayer2->runAction(engine::FadeTo::create(kStirSeconds, 0));
    mixture->runAction(engine::Sequence::create({engine::FadeTo::create(kStirSeconds, 255), engine::CallFunc::create([this] {
        director().audio().stopEffect(effectId);
        // Has to come before the exit move: the endless swing would otherwise go on pulling at the
        // spoon, and stopping later would cancel the exit as well.
        spoon->stopAllActions();
        mixture->stopAllActions();
        // Off to the right; from now on the spoon is moving or gone, so it
        // cannot be picked up again.
        spoon->runAction(engine::MoveTo::create(1.0f, Vec2{spoonHome.x + 3000, spoonHome.y}));
        CompleteActivity(kPulseQuickCounted);
    })}));

    // Lets go of the spoon, so the next move of the finger neither drags it nor starts a second
    // stir.
    selectedIndex = kNothingSelected;
}

// --- the ingredients --------------------------------------------------------------

void HaldiMaking::MovePanelItem(int index) {
    engine::Sprite* item = panelItems[index];
    if (index == kMilk) {
        // The player drags the full-size bottle; the hidden icon above it is
        // what meets the bowl.
        item->setOpacity(0);
        milkBottle->setVisible(true);
        milkBottle->setPosition(touchPoint);
    }
    // The item follows the finger even when it is not over the target; for the milk this is the
    // invisible icon, 100 points above the bottle.
    item->setPosition(touchPoint.x, touchPoint.y + kItemLift);
    // The tag is set as a pour begins, so an item pours once at most.
    if (!IsOnDropTarget(item) || item->getTag() == kPouredTag) return;
    switch (index) {
        case kJar1:
        case kJar2: PourJar(index); break;
        case kPinkLiquid: PourPinkLiquid(); break;
        case kMilk: PourMilk(); break;
        default: break;
    }
}

void HaldiMaking::PourDoneBurst() { setParticle(this, mixture->getPosition(), false); }

void HaldiMaking::PourJar(int index) {
    // The two jars share the movement and differ in the timings, the content, the paste layer and
    // what they unlock.
    const bool first = index == kJar1;
    engine::Sprite* item = panelItems[index];
    playSFX("flour pour.mp3");
    // The 1.5 for jar 1 equals the time until the callback below unlocks jar 2: a wait of 0.5 and
    // a fade of 1.0.
    HoldTouchOFF(first ? 1.5f : 2.5f);
    // Puts the jar below the paste layers at 3 and the bowl's front at 4 while it pours; the
    // callback restores 6.
    item->setLocalZOrder(1);
    item->setTag(kPouredTag);
    item->setPosition(kJarPouringPosition);
    // Tilt, wait, grey, upright, return: 1.0 + 0.7 + 0.5 + 0.2 + 0.2 = 2.6 seconds for jar 1 and
    // 3.1 for jar 2. The fade also leaves the jar below 255, so it cannot be picked up again.
    item->runAction(engine::Sequence::create(
        {engine::RotateTo::create(1.0f, 45), engine::DelayTime::create(0.7f),
         engine::FadeTo::create(first ? 0.5f : 1.0f, kGreyed), engine::RotateTo::create(0.2f, 0),
         engine::MoveTo::create(0.2f, slotPositions[index])}));
    selectedIndex = kNothingSelected;

    // The ingredient slides out of the tilted jar while it fades.
    engine::Sprite* content = first ? jarContent1 : jarContent2;
    // The content is a child of the jar, so its 250 points run along the jar's own x axis and turn
    // with the tilt.
    content->runAction(engine::Spawn::create({engine::MoveBy::create(1.0f, Vec2{250, 0}), engine::FadeOut::create(1.0f)}));

    engine::Sprite* paste = first ? pasteLayer1 : pasteLayer2;
    // Runs on the paste, apart from the jar's sequence: after 1.5 seconds the next item is
    // unlocked while the jar is still on its way back.
    paste->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::FadeIn::create(1.0f), engine::CallFunc::create([this, first] {
             if (first) {
                 PourDoneBurst();
                 panelItems[kJar1]->setLocalZOrder(6);
                 panelItems[kJar2]->setOpacity(255);
                 jarContent2->setOpacity(255);
             } else {
                 panelItems[kJar2]->setLocalZOrder(6);
                 PourDoneBurst();
                 panelItems[kPinkLiquid]->setOpacity(255);
             }
         })}));
}

void HaldiMaking::PourPinkLiquid() {
    engine::Sprite* item = panelItems[kPinkLiquid];
    HoldTouchOFF(3.1f);
    item->setTag(kPouredTag);
    item->setPosition(kPinkPouringPosition);
    // The liquid starts once the tilt is done, at 1.0 second, and the whole sequence takes 2.3
    // seconds.
    item->runAction(engine::Sequence::create(
        {engine::RotateTo::create(1.0f, 45), engine::CallFunc::create([this, item] {
             item->setLocalZOrder(6);
             effectId = director().audio().playEffect("GS_Water.mp3", false, 1.0f, 0.0f, 1.0f);
             pinkPourEffect->resetSystem();
         }),
         engine::DelayTime::create(0.7f), engine::FadeTo::create(0.2f, kGreyed), engine::RotateTo::create(0.2f, 0),
         engine::MoveTo::create(0.2f, slotPositions[kPinkLiquid])}));
    selectedIndex = kNothingSelected;

    // Timed on the layer, separately from the item. At 1.3 seconds it comes after the sound was
    // started at 1.0, so effectId already refers to the sound to stop; the liquid flows for 0.3
    // seconds.
    runAction(engine::Sequence::create({engine::DelayTime::create(1.3f), engine::CallFunc::create([this] {
        director().audio().stopEffect(effectId);
        pinkPourEffect->stopSystem();
        PourDoneBurst();
        panelItems[kMilk]->setOpacity(255);
    })}));
}

// The visible bottle does the pouring, while the icon only carries the tag and the z-order.
void HaldiMaking::PourMilk() {
    engine::Sprite* item = panelItems[kMilk];
    // The bottle was following the finger, so it is put in its fixed place before it tilts.
    milkBottle->setPosition(bottleHome);
    HoldTouchOFF(3.0f);
    item->setTag(kPouredTag);
    milkBottle->runAction(engine::Sequence::create(
        {engine::RotateTo::create(0.7f, 90), engine::CallFunc::create([this, item] {
             // The level drains over one second, as long as the delay that keeps the bottle
             // tilted.
             milkLevel->runAction(engine::ProgressTo::create(1.0f, 0));
             // Looped, unlike the sound of the pink liquid, so it lasts until the callback on the
             // layer stops it.
             effectId = director().audio().playEffect("GS_Water.mp3", true, 1.0f, 0.0f, 1.0f);
             milkPourEffect->resetSystem();
             item->setLocalZOrder(6);
         }),
         engine::DelayTime::create(1.0f), engine::FadeTo::create(0.2f, kGreyed), engine::RotateTo::create(0.2f, 0),
         // The half-transparent bottle takes the milk's place in the panel.
         engine::MoveTo::create(0.2f, slotPositions[kMilk])}));
    // The icon still has the opacity 0 given to it by the drag, so this jump is not seen. Nothing
    // here raises it again, which keeps the milk from being picked up a second time.
    item->setPosition(kMilkIconPouringPosition);
    // Without this, lifting the finger would hide the bottle in the middle of the pour and make
    // the icon available again.
    selectedIndex = kNothingSelected;

    // The flow begins at 0.7 and is stopped at 1.6 seconds, just before the level runs out at 1.7.
    runAction(engine::Sequence::create({engine::DelayTime::create(1.6f), engine::CallFunc::create([this, item] {
        director().audio().stopEffect(effectId);
        milkPourEffect->stopSystem();
        item->setLocalZOrder(5);
        PourDoneBurst();
        // Brings the spoon in from off-screen; it can be picked up once this glide has ended.
        spoon->runAction(engine::MoveTo::create(kSpoonGlide, spoonHome));
    })}));
}
