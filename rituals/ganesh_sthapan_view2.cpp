/*
 * Runs a puja stage in fixed phases: the vessel is poured over the idol's head, the towel wipes
 * off the drops this leaves, the other panel items are dragged to their places one by one, and
 * kanku and chokha are then tapped in turn, twice each. Touch handlers pick up an item, act on it
 * as it moves, and send it back if it is let go too early. selectedIndex names the item under the
 * finger and is -1 when there is none. The phase is kept in placedCounter, wipeCounter and the
 * sprites' tags, which the hints and focus targets read as well. Finishing one phase slides in the
 * item for the next, so the order cannot be skipped.
 */
#include "rituals/ganesh_sthapan_view2.h"

#include "app/game_state.h"
#include "app/helpers.h"
#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/node.h"
#include "rituals/ganesh_sthapan_view3.h"

using engine::director;
using engine::Vec2;

namespace {

// Zero-based indices into panelItems, dragItems and targetItems. The picture files count from 1,
// so kVessel goes with GV2_PanelItem1.png.
constexpr int kVessel = 0;
constexpr int kTowel = 1;
constexpr int kKanku = 2;
constexpr int kChokha = 3;
// The towel is done; no drop is left.
constexpr int kWipeDone = 16;
// Below the panel, out of sight, until an item's turn comes (panel coordinates).
constexpr Vec2 kWaitingSpot{335, -492};
// The idol's head: the vessel must touch this rectangle.
constexpr engine::Rect kHead{374, 832, 50, 50};

// Targets of items 3 to 10; the vessel's and the towel's are never shown.
constexpr Vec2 kTargetPositions[GaneshSthapanView2::kItemCount] = {
    {100000, 100000}, {100000, 100000}, {670, 279}, {610, 255}, {391, 651},
    {384, 643},       {94, 323},        {159, 405}, {615, 346}, {679, 361}};

// The length must equal kDropCount: a shorter list would still compile, and the leftover drops
// would sit at a default position and have to be wiped before kanku appears.
constexpr Vec2 kDropPositions[GaneshSthapanView2::kDropCount] = {
    {405, 731}, {380, 814}, {358, 765}, {429, 744}, {337, 713}, {427, 705}, {321, 662}, {328, 617},
    {378, 552}, {393, 615}, {446, 547}, {446, 616}, {462, 716}, {285, 588}, {300, 739}};

// These five plumes start together when the item with index 7 settles.
constexpr Vec2 kPlumePositions[] = {{147, 455}, {152, 452}, {161, 456}, {173, 456}, {183, 451}};

// Effects are built with the scene but stopped at once; a later resetSystem() starts them at the
// pour or when an item settles.
engine::ParticleSystem* StoppedEffect(engine::Node* parent, const char* file, int zOrder, Vec2 position) {
    engine::ParticleSystem* effect = engine::ParticleSystem::create(file);
    parent->addChild(effect, zOrder);
    effect->setPosition(position);
    effect->stopSystem();
    return effect;
}

// A drop swells, then shrinks away, running down 5 points during each, and
// starts again 10 points higher, where it began.
engine::Action* DropCycle() {
    // The moves add up to zero (-5, -5, +10), so a drop does not drift however long the 2 second
    // cycle repeats.
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::Spawn::create({engine::ScaleTo::create(1.0f, 1.0f), engine::MoveBy::create(1.0f, {0, -5})}),
         engine::Spawn::create({engine::ScaleTo::create(1.0f, 0.0f), engine::MoveBy::create(1.0f, {0, -5})}),
         engine::MoveBy::create(0, {0, 10})}));
}

}  // namespace

engine::Scene* GaneshSthapanView2::createScene() { return WrapInScene(create()); }

GaneshSthapanView2* GaneshSthapanView2::create() { return CreateLayer(new GaneshSthapanView2()); }

// Items take turns at this one spot, so the slide-ins and the hints must use the same value as the
// creation code.
Vec2 GaneshSthapanView2::PanelSpot() const { return {DesignCentre().x, 155}; }

void GaneshSthapanView2::CreateContent() {
    selectedIndex = -1;
    // The vessel and the towel never pass through PlaceIfOnTarget(), so they are counted from the
    // start. That makes placedCounter the index of the next item to place, beginning with kanku.
    placedCounter = 2;
    background = createSprite(this, "G_bg.png", DesignCentre(), 0, 1, 1);
    createAll();
}

void GaneshSthapanView2::createAll() {
    idol = createSprite(this, "GV2_character.png", {386, 609}, 0, 1, 1);
    rangoli = createSprite(this, "GV2_Rangoli.png", {386, 309}, 0, 1, 1);
    // The forehead.
    kankuMarkA = createSprite(this, "GV2_Kanku.png", {384, 736}, 0, 1, 1);
    chokhaMarkA = createSprite(this, "GV2_Chokha.png", {384, 736}, 0, 1, 1);
    // The first round of taps reveals this pair of marks; the second round reveals the B pair.
    kankuMarkA->setOpacity(0);
    chokhaMarkA->setOpacity(0);

    panel = createSprite(this, "Panel.png", {DesignCentre().x, 0}, 8, 1, 1);
    // Anchored at the middle of its bottom edge, the panel stands on y = 0.
    panel->setAnchorPoint({0.5f, 0});
    for (int n = 1; n <= kItemCount; ++n) {
        AddItem(NumberedName("GV2_PanelItem%d.png", n), PanelSpot(), NumberedName("GV2_UseItem%d.png", n));
        if (n > 1) panelItems[n - 1]->setPosition(kWaitingSpot);
    }
    for (int i = 0; i < kItemCount; ++i) {
        targetItems[i]->setPosition(kTargetPositions[i]);
        targetItems[i]->setOpacity(0);
    }

    kankuMarkB = createSprite(this, "GV2_Kanku.png", {93, 305}, 8, 1, 1);
    chokhaMarkB = createSprite(this, "GV2_Chokha.png", {93, 305}, 8, 1, 1);
    kankuMarkB->setOpacity(0);
    chokhaMarkB->setOpacity(0);

    singleSmoke = StoppedEffect(this, "GS2Smoke.plist", 9, {618, 375});
    for (Vec2 position : kPlumePositions) smokePlumes.push_back(StoppedEffect(this, "GS2Smoke1.plist", 9, position));
    water = StoppedEffect(this, "GS2WatPar.plist", 19, {359, 825});

    // Invisible until the pour.
    for (Vec2 position : kDropPositions) {
        engine::Sprite* drop = createSprite(this, "Drop.png", position, 0, 1, 1);
        drop->setOpacity(0);
        drop->runAction(DropCycle());
        drops.push_back(drop);
    }
}

// --- touches --------------------------------------------------------------------------

bool GaneshSthapanView2::AcceptsTap(int index) const {
    // The tag alone does not say whose turn it is, as both targets can be waiting at once. The one
    // running action, the pulse, does: a tapped target has its actions stopped and stays deaf
    // until the other's tap makes it pulse again.
    const engine::Sprite* target = targetItems[index];
    const int tag = target->getTag();
    return IsTouchOnNode(target, touchPoint) && (tag == kAwaitsFirstTap || tag == kAwaitsSecondTap) &&
           target->getNumberOfRunningActions() == 1;
}

bool GaneshSthapanView2::ContentTouchBegan(bool topBarHit) {
    if (AcceptsTap(kKanku)) {
        TapKanku();
        return true;
    }
    if (AcceptsTap(kChokha)) {
        TapChokha();
        return true;
    }
    // A used item lies behind the panel (z-order -1). The vessel cannot be
    // taken again while it pours: its release would cut the pour short and
    // the water would never stop.
    const int i = HitPanelItem([this](int n) {
        return targetItems[n]->getTag() != kPlacedTag && panelItems[n]->getLocalZOrder() >= 1 &&
               dragItems[n]->getTag() != kPlacedTag;
    });
    if (i < 0) return true;
    TapItem();
    selectedIndex = i;
    // GlideOnward() passes this record to NextSpotOfGlide(), so every lift starts with a fresh
    // one.
    glidedTo_.clear();
    HideWaitingTargets();
    LiftItem(i);
    // The vessel and the towel have no place to show.
    if (i > kTowel) BlinkTarget(i);
    return true;
}

// No tap sound for kanku.
void GaneshSthapanView2::TapKanku() {
    engine::Sprite* kanku = targetItems[kKanku];
    engine::Sprite* chokha = targetItems[kChokha];
    kanku->stopAllActions();
    engine::Sprite* mark = kankuMarkA;
    // The turns run kanku, chokha, kanku, chokha. Kanku's first tap shows mark A and gives chokha
    // its first turn; its second shows mark B, retires kanku and leaves chokha the closing tap.
    if (kanku->getTag() == kAwaitsFirstTap) {
        kanku->setTag(kAwaitsSecondTap);
        chokha->setTag(kAwaitsFirstTap);
    } else {
        kanku->setTag(kMarked);
        chokha->setTag(kAwaitsSecondTap);
        mark = kankuMarkB;
    }
    mark->setOpacity(255);
    setParticle(this, mark->getPosition(), false);
    PulseForever(chokha);
}

void GaneshSthapanView2::TapChokha() {
    engine::Sprite* chokha = targetItems[kChokha];
    TapItem();
    chokha->stopAllActions();
    if (chokha->getTag() == kAwaitsFirstTap) {
        chokha->setTag(kAwaitsSecondTap);
        chokhaMarkA->setOpacity(255);
        PulseForever(targetItems[kKanku]);
        setParticle(this, chokhaMarkA->getPosition(), false);
        return;
    }
    // The fourth and last tap of the stage: no pulse is handed on, and the activity is completed.
    chokha->setTag(kMarked);
    chokhaMarkB->setOpacity(255);
    CompleteActivity(kPulseQuick);
}

void GaneshSthapanView2::ContentTouchMoved() {
    // Each branch below resets selectedIndex once its item has done its work, so further moves of
    // the same touch do nothing.
    if (selectedIndex < 0) return;
    FollowFinger();
    if (selectedIndex == kVessel) {
        PourIfOnHead();
    } else if (selectedIndex == kTowel) {
        WipeDrops();
    } else {
        PlaceIfOnTarget();
    }
}

void GaneshSthapanView2::PourIfOnHead() {
    engine::Sprite* vessel = dragItems[kVessel];
    if (!vessel->getBoundingBox().intersectsRect(kHead) || vessel->getTag() == kPlacedTag) return;
    // Letting go of the item here keeps ContentTouchEnded() from sending the vessel back in the
    // middle of the pour.
    selectedIndex = -1;
    vessel->setTag(kPlacedTag);
    vessel->setPosition(286, 835);
    waterSoundId = director().audio().playEffect("GS_Water.mp3", true, 1.0f, 0.0f, 1.0f);
    water->resetSystem();
    // EndOfPour() follows after 0.2 + 1.0 + 0.2 = 1.4 seconds.
    vessel->runAction(engine::Sequence::create({engine::RotateTo::create(0.2f, 45), engine::DelayTime::create(1.0f),
                                                engine::RotateTo::create(0.2f, 0),
                                                engine::CallFunc::create([this] { EndOfPour(); })}));
    // The drops have been cycling unseen since the scene was built; only their opacity changes.
    for (engine::Sprite* drop : drops) drop->setOpacity(255);
}

void GaneshSthapanView2::EndOfPour() {
    director().audio().stopEffect(waterSoundId);
    water->stopSystem();
    dragItems[kVessel]->runAction(
        engine::Sequence::create({engine::MoveTo::create(0.5f, Vec2{-286, 835}), engine::FadeOut::create(0)}));
    panelItems[kVessel]->setLocalZOrder(-1);
    SlideInPanelItem(kTowel, PanelSpot());
}

void GaneshSthapanView2::WipeDrops() {
    engine::Sprite* towel = dragItems[kTowel];
    // One move can wipe several drops. Wiped drops keep their tag when the towel is released, so
    // the next drag carries on from there.
    for (engine::Sprite* drop : drops) {
        if (drop->getTag() == kPlacedTag || !drop->getBoundingBox().intersectsRect(towel->getBoundingBox())) continue;
        // The idol's delay spaces the rub sounds 0.79 s apart at least.
        if (idol->getNumberOfRunningActions() == 0) {
            // The delay serves only as a timer. Any other action run on the idol would silence the
            // rub sound for as long as it lasts.
            idol->runAction(engine::DelayTime::create(0.79f));
            playSFX("towel RUB.mp3");
        }
        drop->stopAllActions();
        drop->setTag(kPlacedTag);
        drop->setOpacity(0);
        ++wipeCounter;
        if (wipeCounter == kDropCount) {
            panelItems[kTowel]->setLocalZOrder(-1);
            wipeCounter = kWipeDone;
            setParticle(this, DesignCentre(), false);
            selectedIndex = -1;
            towel->setOpacity(0);
            towel->setPosition(kParked);
            SlideInPanelItem(kKanku, PanelSpot());
        }
    }
}

void GaneshSthapanView2::PlaceIfOnTarget() {
    const int s = selectedIndex;
    if (!DragCoversTarget(s)) return;
    SettleOnTarget(s);
    // Kanku's and chokha's target tags are reused for the tap turns, so this z-order is what still
    // keeps them from being lifted again.
    panelItems[s]->setLocalZOrder(-1);
    selectedIndex = -1;
    // Items arrive in index order, so old is the index of the one just settled. For item 7, old is
    // 7 and the counter becomes 8: the plumes start and item 8 slides in. After item 9 the counter
    // is 10, nothing slides in and the taps begin.
    const int old = placedCounter++;
    if (old == 8) {
        singleSmoke->resetSystem();
    } else if (old == 7) {
        for (engine::ParticleSystem* plume : smokePlumes) plume->resetSystem();
    }
    if (placedCounter <= kItemCount - 1) SlideInPanelItem(placedCounter, PanelSpot());
    if (placedCounter == kItemCount) {
        // Kanku waits for its tap; its first pulse swings wider.
        targetItems[kKanku]->setTag(kAwaitsFirstTap);
        PulseForever(targetItems[kKanku], 1.1f);
    }
}

void GaneshSthapanView2::ContentTouchEnded() {
    // An item that reached its goal has already cleared selectedIndex, so only an unfinished drag
    // is sent back.
    if (selectedIndex < 0) return;
    SendBack(selectedIndex, {PanelItemInLayer(selectedIndex), 0.5f, 0.49f});
    selectedIndex = -1;
}

HintTarget GaneshSthapanView2::WhatNext() {
    if (selectedIndex >= 0) return {};
    for (int index : {kKanku, kChokha}) {
        const engine::Sprite* target = targetItems[static_cast<size_t>(index)];
        const int tag = target->getTag();
        if ((tag == kAwaitsFirstTap || tag == kAwaitsSecondTap) && target->getNumberOfRunningActions() == 1)
            return TapHint(this, target);
    }
    // Everything is placed but no target is pulsing; the counter is now past the last index and
    // must not reach DragToTargetHint().
    if (placedCounter >= kItemCount) return {};
    if (dragItems[kVessel]->getTag() != kPlacedTag) {
        const HintTarget vessel = TapIconHint(kVessel, PanelSpot());
        if (vessel.empty()) return {};
        // A dragged item floats kLiftAboveFinger over the touch, so the finger has to aim that
        // much below the middle of the head, (399, 857).
        return DragHint(vessel.from, SpotAt(idol, {kHead.midX(), kHead.midY() - kLiftAboveFinger}),
                        {kHead.midX(), kHead.midY()});
    }
    if (wipeCounter < kWipeDone) {
        const HintTarget towel = TapIconHint(kTowel, PanelSpot());
        if (towel.empty()) return {};
        for (const engine::Sprite* drop : drops)
            if (drop->getTag() != kPlacedTag)
                return DragHint(towel.from, SpotAt(drop, drop->getPosition() - Vec2{0, kLiftAboveFinger}),
                                drop->getPosition());
        return {};
    }
    return DragToTargetHint(placedCounter, PanelSpot());
}

std::vector<const engine::Sprite*> GaneshSthapanView2::FocusTargets() {
    std::vector<const engine::Sprite*> targets;
    for (int index : {kKanku, kChokha}) {
        const int tag = targetItems[static_cast<size_t>(index)]->getTag();
        if (tag == kAwaitsFirstTap || tag == kAwaitsSecondTap) targets.push_back(targetItems[static_cast<size_t>(index)]);
    }
    for (const engine::Sprite* target : PujaDragScene::FocusTargets()) targets.push_back(target);
    return targets;
}

// Only the towel has several spots to visit in one drag. The search starts from the towel's own
// place above the finger, and the lift is taken off again to get the finger's next position.
bool GaneshSthapanView2::GlideOnward(Vec2& finger) {
    if (selectedIndex != kTowel) return false;
    const engine::Sprite* next =
        NextSpotOfGlide(drops, touchPoint + Vec2{0, kLiftAboveFinger},
                        [](const engine::Sprite* drop) { return drop->getTag() != kPlacedTag; }, glidedTo_);
    if (!next) return false;
    finger = next->getPosition() - Vec2{0, kLiftAboveFinger};
    return true;
}

engine::Scene* GaneshSthapanView2::NextScene() { return GaneshSthapanView3::createScene(); }

void GaneshSthapanView2::onExit() {
    // Leaving during the pour can keep EndOfPour() from running, and the water sound would then
    // play on.
    if (director().audio().isEffectPlaying(waterSoundId)) director().audio().stopEffect(waterSoundId);
    PujaDragScene::onExit();
}
