/*
 * Runs the closing scene as a chain of unlocks, with node properties serving as the state. A panel
 * item can be used only at opacity 255, and the pop-up counts as closed only at scale 0; touches,
 * hints and focus targets all read these same values. Tapping the aarti item starts timed action
 * sequences, whose last callback unlocks the kalash item. That item reveals the lady, and touching
 * her plays the bride's reaction and then the completion step.
 */
#include "rituals/grah_pravesh.h"

#include "app/helpers.h"
#include "engine/actions/action.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/node.h"
#include "rituals/ritual_popup.h"

using engine::Vec2;

namespace {

constexpr int kPanelZ = 1;
constexpr int kPanelItemZ = 8;
constexpr int kAartiZ = 10;
constexpr int kFlowerZ = 11;
constexpr int kPopupImageZ = 2;
// Opacity of an item that is used or not yet usable.
constexpr uint8_t kUnavailable = 150;
// Four circles of 1.5 s take 6 s, so with the 1 s lead in StartAarti the plate stops at 7 s, half
// a second before the pop-up starts to close. A change to either number needs the layer's 7 s
// delay adjusted as well.
constexpr int kPlateCircles = 4;
constexpr float kPlateCircleSeconds = 1.5f;

}  // namespace

engine::Scene* GrahPravesh::createScene() { return WrapInScene(create()); }

GrahPravesh* GrahPravesh::create() { return CreateLayer(new GrahPravesh()); }

// --- set-up ----------------------------------------------------------------------------

void GrahPravesh::CreateContent() {
    background = createSprite(this, "GP_bg.png", DesignCentre(), 0, 1, 1);
    groom = createSprite(this, "WV_Boy_1.png", {254, 560}, 0, 1, 1);
    bride = createSprite(this, "WV_Girl_1.png", {464, 531}, 0, 1, 1);
    createPanel();
    CreateAartiLyr();

    flowerParticle = engine::ParticleSystem::create("flowerFall_Main.plist");
    addChild(flowerParticle, kFlowerZ);
    flowerParticle->setDuration(-1);
    flowerParticle->setScaleY(-1);
    flowerParticle->setTotalParticles(60);
    flowerParticle->setPosition(ByOrientation(Vec2{512, 768}, Vec2{384, 1024}));
    // Keeps the flowers idle until StartAarti calls resetSystem.
    flowerParticle->stopSystem();

    // Invisible, and so out of reach, until the kalash item is used.
    kalashLady = createSprite(this, "GP_LadyKalash1.png", {384, 112}, 0, 1, 1);
    kalashLady->setOpacity(0);
}

void GrahPravesh::createPanel() {
    panel = createSprite(this, "GP_panel.png", {1660, 464}, kPanelZ, 1, 1);
    panel->setAnchorPoint({0.5f, 0});
    // The move is relative: x goes from 1660 to 660 in one second. WhatNext gives no hint while it
    // runs.
    panel->runAction(engine::MoveBy::create(1.0f, {-1000, 0}));
    for (int n = 1; n <= 2; ++n) {
        // File numbers start at 1 but list indices at 0, so picture 1 becomes kAartiItem and
        // picture 2 kKalashItem.
        panelItems.push_back(createSprite(panel, NumberedName("GP_PanelItem%d.png", n), {0, 0}, kPanelItemZ, 1, 1));
    }
    panelItems[kAartiItem]->setPosition(113.5f, 358);
    panelItems[kKalashItem]->setPosition(121, 151);
    // Usable once the aarti is over.
    panelItems[kKalashItem]->setOpacity(kUnavailable);
}

void GrahPravesh::CreateAartiLyr() {
    aartiLayer = engine::Layer::create();
    addChild(aartiLayer, kAartiZ);
    // Scale 0 both hides the pop-up and marks it as closed for the touch, hint and focus code.
    aartiLayer->setScale(0);
    backdrop = AddDimmingBackdrop(aartiLayer, {0, 0}, 0, 0);
    for (int n = 1; n <= 3; ++n) {
        popupImages.push_back(
            createSprite(aartiLayer, NumberedName("GP_AartiPopup%d.png", n), {384, 570}, kPopupImageZ, 1, 1));
    }
    // The plate starts where its curve ends, which makes the path a closed loop that can repeat
    // without a jump. Halfway round it is at about (370, 481), 12 points above the start.
    plateEnd = {363, 469};
    plateControl1 = {272, 485};
    plateControl2 = {472, 485};
    popupImages[1]->setPosition(plateEnd);
}

// --- touches ----------------------------------------------------------------------------

bool GrahPravesh::ContentTouchBegan(bool topBarHit) {
    // While the aarti pop-up is up, no item reacts.
    if (aartiLayer->getScaleX() == 0) {
        // The items are children of the panel, so the touch goes from layer to world to panel
        // coordinates. This stays right while the panel is still sliding.
        const Vec2 inPanel = panel->convertToNodeSpace(convertToWorldSpace(touchPoint));
        for (size_t i = 0; i < panelItems.size(); ++i) {
            engine::Sprite* item = panelItems[i];
            if (item->getOpacity() != 255 || !IsTouchOnNode(item, inPanel)) continue;
            TapItem();
            selectedItem = int(i);
            // Dimming at once makes the opacity test above reject a second tap on the same item.
            item->setOpacity(kUnavailable);
            if (int(i) == kAartiItem) StartAarti();
            if (int(i) == kKalashItem) ShowKalashLady();
            return true;
        }
    }
    // Tested against the layer's own coordinates, since the lady is not on the panel. The tap that
    // reveals her has already returned above, so it cannot also count as touching her.
    if (kalashLady->getOpacity() == 255 && IsTouchOnNode(kalashLady, touchPoint)) TouchKalashLady();
    return true;
}

HintTarget GrahPravesh::WhatNext() {
    // No hint is given while the panel moves, as the spot pointed at would soon be out of date.
    if (aartiLayer->getScaleX() != 0 || panel->getNumberOfRunningActions() > 0) return {};
    for (engine::Sprite* item : panelItems)
        if (item->getOpacity() == 255 && item->getNumberOfRunningActions() == 0) return TapHint(this, item);
    if (kalashLady->getOpacity() == 255) return TapHint(this, kalashLady);
    return {};
}

std::vector<const engine::Sprite*> GrahPravesh::FocusTargets() {
    std::vector<const engine::Sprite*> targets;
    if (aartiLayer->getScaleX() != 0) return targets;
    for (const engine::Sprite* item : panelItems)
        if (item->getOpacity() == 255) targets.push_back(item);
    if (kalashLady->getOpacity() == 255) targets.push_back(kalashLady);
    return targets;
}

void GrahPravesh::StartAarti() {
    backdrop->runAction(engine::FadeTo::create(1.5f, 100));
    aartiLayer->runAction(engine::ScaleTo::create(0.5f, 1.0f));
    // Closes 7.5 s after the tap and is gone at 7.8 s.
    aartiLayer->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.5f, 1.0f), engine::DelayTime::create(7.0f), engine::ScaleTo::create(0.3f, 0.0f)}));
    popupImages[1]->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.0f), engine::CallFunc::create([this] {
             flowerParticle->resetSystem();
             playSound("Sparkle73.mp3");
         }),
         engine::Repeat::create(
             engine::BezierTo::create(kPlateCircleSeconds, plateControl1, plateControl2, plateEnd), kPlateCircles),
         engine::CallFunc::create([this] {
             // Reached 7 s after the tap. The kalash item is at full opacity by 7.2 s, yet it
             // reacts only from 7.8 s, when the layer's scale is back to 0.
             setParticle(this, DesignCentre(), false);
             flowerParticle->stopSystem();
             panelItems[kKalashItem]->runAction(engine::FadeTo::create(0.2f, 255));
         })}));
}

void GrahPravesh::ShowKalashLady() {
    kalashLady->setOpacity(255);
    PulseForever(kalashLady);
}

// She stays at opacity 255: touching her again replays all of it.
void GrahPravesh::TouchKalashLady() {
    TapItem();
    // The endless pulse has to stop before TapEffect starts; in the other order this call would
    // cancel the effect too.
    kalashLady->stopAllActions();
    TapEffect(kalashLady);
    kalashLady->setTexture("GP_LadyKalash2.png");
    // Completion hangs on the end of the bride's animation, so the home button starts pulsing only
    // after her reaction has played.
    bride->runAction(engine::Sequence::create({engine::Animate::create({"WV_Girl_2.png", "WV_Girl_1.png"}, 0.2f),
                                               engine::CallFunc::create([this] { CompleteGrahPravesh(); })}));
}

// This activity ends by sending the player home: the home button pulses and
// the next button stays at scale 0.
void GrahPravesh::CompleteGrahPravesh() {
    setParticle(this, DesignCentre(), true);
    // A repeated completion keeps the pulse that is already running.
    if (homeButton->getNumberOfRunningActions() == 0) StartPulse(homeButton, kPulseQuick);
    MarkComplete(homeButton);
}
