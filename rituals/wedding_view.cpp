/*
 * Builds the wedding scene once and then walks it through six steps, each started by a tap on the
 * tool waiting at the middle of the bottom panel. A touch finds the tool, RunStep() shows that
 * step's item or pop-up, and setPanelItem() slides the next tool in. Items are hidden by opacity
 * and pop-ups by scale, so the sprites themselves hold the progress and no step counter is kept.
 * The pop-ups' scale also blocks touches, hints and focus targets while a picture shows. The sixth
 * pop-up's action sequence ends in CompleteCeremony().
 */
#include "rituals/wedding_view.h"

#include <cstdio>
#include <vector>

#include "app/helpers.h"
#include "engine/actions/action.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/node.h"
#include "rituals/ritual_popup.h"

using engine::Vec2;

namespace {

// The pop-ups stand above the panel (2) and the scene (0), but below the flowers (11) and the
// shower (12), which thus fall in front of the picture.
constexpr int kPopupZ = 5;
constexpr int kPanelZ = 2;
constexpr int kFlowerZ = 11;
constexpr int kShowerZ = 12;
constexpr float kSlideSeconds = 1.0f;
// A pop-up grows in 0.1 s, stays 2 s and shrinks in 0.1 s.
constexpr float kPopupOpen = 0.1f;
constexpr float kPopupShow = 2.0f;
constexpr float kPopupClose = 0.1f;
// The backdrop's corner in the pop-up's own coordinates.
constexpr Vec2 kBackdropCorner{-70, -260};
constexpr uint8_t kBackdropOpacity = 150;

// Both effects fall from the top centre of the screen.
Vec2 TopCentre() { return ByOrientation(Vec2{512, 768}, Vec2{384, 1024}); }

// Invisible but already in its place among the children, so showing it later with opacity 255
// leaves the drawing order alone.
engine::Sprite* Hidden(engine::Sprite* sprite) {
    sprite->setOpacity(0);
    return sprite;
}

// A pop-up at the centre, shrunk to nothing, with its backdrop behind it.
engine::Sprite* CreatePopup(engine::Node* parent, const char* file, engine::ColorLayer** backdrop) {
    engine::Sprite* popup = createSprite(parent, file, DesignCentre(), kPopupZ, 1, 1);
    // Scale 0 is also what IsPopupShowing() reads as closed, so a new pop-up must start there or
    // the first touch would be refused.
    popup->setScale(0);
    *backdrop = AddDimmingBackdrop(popup, kBackdropCorner, kBackdropOpacity, -1);
    return popup;
}

// A pop-up grows in, stays 2 s and shrinks away; `after` follows in the
// frame it reaches scale 0.
engine::Action* PopupShowing(std::vector<engine::Action*> after) {
    std::vector<engine::Action*> steps = {engine::ScaleTo::create(kPopupOpen, 1.0f),
                                          engine::DelayTime::create(kPopupShow),
                                          engine::ScaleTo::create(kPopupClose, 0.0f)};
    // The three fixed steps last 0.1 + 2 + 0.1 = 2.2 s. `after` joins the same sequence, so its
    // callbacks find the pop-up already closed.
    steps.insert(steps.end(), after.begin(), after.end());
    return engine::Sequence::create(steps);
}

// An effect at the top centre that emits without end once started; the
// scene stops it until a step needs it.
engine::ParticleSystem* CreateEffect(engine::Node* parent, const char* file, int zOrder) {
    engine::ParticleSystem* effect = engine::ParticleSystem::create(file);
    parent->addChild(effect, zOrder);
    effect->setPosition(TopCentre());
    effect->setDuration(-1);
    return effect;
}

}  // namespace

engine::Scene* WeddingView::createScene() { return WrapInScene(create()); }

WeddingView* WeddingView::create() { return CreateLayer(new WeddingView()); }

// --- set-up ----------------------------------------------------------------------------

// The order of creation is the drawing order among equal z-orders: item 2
// (the sacred thread) is behind the couple, the other items in front of them.
void WeddingView::CreateContent() {
    background = createSprite(this, "WV_Bg.png", DesignCentre(), 0, 1, 1);
    item2 = Hidden(createSprite(this, "WV_Use_2_Item_1.png", {388, 585}, 0, 1, 1));
    CreateGirlCharacter();
    CreateBoyCharacter();
    lamp = createSprite(this, "WV_Divo.png", {621, 364}, 0, 1, 1);
    item1a = Hidden(createSprite(this, "WV_Use_1_Item_1.png", {297, 690}, 0, 1, 1));
    item1b = Hidden(createSprite(this, "WV_Use_1_Item_1.png", {479, 670}, 0, 1, 1));
    popup3 = CreatePopup(this, "WV_Use_3_Item_1.png", &backdrop3);
    item4 = Hidden(createSprite(this, "WV_Use_4_Item_1.png", {476, 851}, 0, 1, 1));
    item5 = Hidden(createSprite(this, "WV_Use_5_Item_1.png", {475, 724}, 0, 1, 1));
    popup6 = CreatePopup(this, "WV_Use_6_Item_1.png", &backdrop6);
    havanBack = createSprite(this, "WV_Havanback.png", {379, 344}, 0, 1, 1);
    // The flame must be created between the back and front pictures, or it would not burn inside
    // them.
    havanFlame = createSprite(this, "WV_Havan_1.png", {379, 354}, 0, 1, 1);
    havanFront = createSprite(this, "WV_Havanfront.png", {379, 344}, 0, 1, 1);
    kalash[0] = createSprite(this, "WV_kalash.png", {64, 195}, 0, 1, 1);
    kalash[1] = createSprite(this, "WV_kalash.png", {704, 195}, 0, 1, 1);
    kalash[2] = createSprite(this, "WV_kalash.png", {93, 476}, 0, 0.75f, 0.75f);
    kalash[3] = createSprite(this, "WV_kalash.png", {677, 476}, 0, 0.75f, 0.75f);
    plate = createSprite(this, "WV_Thal.png", {155, 299}, 0, 1, 1);

    yellowShower = CreateEffect(this, "wed_finish.plist", kShowerZ);
    flowerFall = CreateEffect(this, "flowerFall_Main.plist", kFlowerZ);

    havanFlame->runAction(engine::RepeatForever::create(engine::Animate::create(
        {"WV_Havan_1.png", "WV_Havan_2.png", "WV_Havan_3.png", "WV_Havan_4.png"}, 0.2f)));

    yellowShower->setSpeed(1.5f);
    yellowShower->setStartColor({1, 1, 0, 1});
    yellowShower->setEndColor({1, 1, 0, 1});
    flowerFall->setScaleY(-1);
    flowerFall->setTotalParticles(60);
    // Only the steps start them.
    yellowShower->stopSystem();
    flowerFall->stopSystem();

    // The panel and its tools must exist before setPanelItem() moves them; that call slides tool 1
    // in from the right as the scene opens.
    createBottomPanel();
    setPanelItem(1);
}

void WeddingView::CreateAfterTopBar() { InitMaintain(); }

void WeddingView::CreateGirlCharacter() { bride = BuildBride(this, BrideForm::FullFigure, {110, 110}, {0.65f, 0.65f}); }

void WeddingView::CreateBoyCharacter() { groom = BuildGroom(this, {-100, 100}, {-0.65f, 0.65f}); }

void WeddingView::InitMaintain() { bride.InitMaintain(); }

void WeddingView::createBottomPanel() {
    const Vec2 p = ByOrientation(Vec2{512, 0}, Vec2{384, 0});
    panel = createSprite(this, "Panel.png", p, kPanelZ, 1, 1);
    panel->setAnchorPoint({0.5f, 0});
    char file[32];
    for (int t = 1; t <= kToolCount; ++t) {
        std::snprintf(file, sizeof file, "WV_PanelTool_%d.png", t);
        // Created after the panel at the same z-order, so the tools draw over it.
        engine::Sprite* tool = createSprite(this, file, p + Vec2{1000, 150}, kPanelZ, 1, 1);
        tool->setAnchorPoint({0.5f, 0.2f});
        tools.push_back(tool);
    }
}

void WeddingView::setPanelItem(int step) {
    const Vec2 p = panel->getPosition();
    for (int t = 1; t <= kToolCount; ++t) {
        Vec2 to = p + Vec2{0, 110};
        if (t < step) to = p + Vec2{-1000, 140};
        if (t > step) to = p + Vec2{1000, 140};
        // Every tool gets a move, even one whose place does not change, so for 1 s all six count
        // as busy and cannot be tapped. For step 3 in landscape, tools 1 and 2 go to (-488, 140),
        // tool 3 to (512, 110) and tools 4 to 6 to (1512, 140).
        tools[t - 1]->runAction(engine::MoveTo::create(kSlideSeconds, to));
    }
}

// --- touches ----------------------------------------------------------------------------

bool WeddingView::IsPopupShowing() const { return popup3->getScaleX() != 0 || popup6->getScaleX() != 0; }

bool WeddingView::ContentTouchBegan(bool topBarHit) {
    // The touch is left to whoever else listens while a pop-up shows.
    if (IsPopupShowing()) return false;
    for (int t = 1; t <= kToolCount; ++t) {
        engine::Sprite* tool = tools[t - 1];
        // A sliding tool cannot be taken.
        if (!IsTouchOnNode(tool, touchPoint) || tool->getNumberOfRunningActions() > 0) continue;
        TapItem();
        RunStep(t);
        return true;
    }
    return true;
}

HintTarget WeddingView::WhatNext() {
    if (IsPopupShowing()) return {};
    // The same offset that setPanelItem() gives the current tool. The positions are compared
    // exactly, so the two must change together or no hint would show.
    const Vec2 waiting = panel->getPosition() + Vec2{0, 110};
    for (engine::Sprite* tool : tools)
        if (tool->getPosition() == waiting && tool->getNumberOfRunningActions() == 0) return TapHint(this, tool);
    return {};
}

std::vector<const engine::Sprite*> WeddingView::FocusTargets() {
    std::vector<const engine::Sprite*> targets;
    if (IsPopupShowing()) return targets;
    for (const engine::Sprite* tool : tools) targets.push_back(tool);
    return targets;
}

void WeddingView::ToolBurst(Vec2 position) { setParticle(this, position, false); }

// Steps 1, 2, 4 and 5 show their item and call the next tool at once. Steps 3 and 6 move the panel
// only when their pop-up has closed, so their own tool stays in place until then.
void WeddingView::RunStep(int tool) {
    switch (tool) {
        case 1:
            item1a->setOpacity(255);
            item1b->setOpacity(255);
            ToolBurst({380, 746});
            setPanelItem(2);
            break;
        case 2:
            item2->setOpacity(255);
            ToolBurst(item2->getPosition());
            setPanelItem(3);
            break;
        case 3:
            // Restarts the effects that CreateContent() stopped; the callback below stops them
            // again, for otherwise they would go on emitting.
            yellowShower->resetSystem();
            flowerFall->resetSystem();
            playSound("Sparkle73.mp3");
            popup3->runAction(PopupShowing({engine::CallFunc::create([this] {
                ToolBurst(DesignCentre());
                yellowShower->stopSystem();
                flowerFall->stopSystem();
                setPanelItem(4);
            })}));
            break;
        case 4:
            setPanelItem(5);
            item4->setOpacity(255);
            ToolBurst(item4->getPosition());
            break;
        case 5:
            setPanelItem(6);
            item5->setOpacity(255);
            ToolBurst(item5->getPosition());
            break;
        case 6: {
            playSound("Sparkle73.mp3");
            // Only the flowers fall in this step. They keep falling after the picture has closed,
            // until CompleteCeremony() stops them.
            flowerFall->resetSystem();
            engine::Action* closed = engine::CallFunc::create([this] {
                ToolBurst(DesignCentre());
                setPanelItem(7);
            });
            // The ceremony is complete 1 s after the last pop-up has closed.
            popup6->runAction(PopupShowing({closed, engine::DelayTime::create(1.0f),
                                            engine::CallFunc::create([this] { CompleteCeremony(); })}));
            break;
        }
        default: break;
    }
}

// Reached about 3.2 s after the tap on tool 6: 2.2 s of pop-up and 1 s of delay, the time the last
// tool needs to slide away.
void WeddingView::CompleteCeremony() {
    if (nextButton->getNumberOfRunningActions() > 0) return;
    flowerFall->stopSystem();
    CompleteActivity(kPulseQuick);
}
