/*
 * Builds a paged picker of activities and leaves for the chosen one. Setting up creates the
 * picture and caption of every page at once, stacked in one place at scale 0, and only the current
 * page is scaled up. A touch on an arrow moves the page index and redraws from it, while a touch
 * on the picture stores the level in whichLevel, which the delayed redirect reads. All the exits
 * go through the loading screen. Touches and the back key act only while the home button's opacity
 * is 255.
 */
#include "screens/level_screen.h"

#include <cstdio>

#include "app/activity_scene.h"
#include "app/completed_activities.h"
#include "app/game_state.h"
#include "app/helpers.h"
#include "bridge/bridge_class.h"
#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "screens/loading_screen.h"

using engine::director;
using engine::Vec2;

namespace {

constexpr const char* kRedirectKey = "LevelRedirect";
// These opacities are also the arrows' state: the touch test, the hint and the focus list compare
// against kActive to tell whether there is a page to turn to.
constexpr uint8_t kActive = 255;
constexpr uint8_t kDimmed = 150;
constexpr Vec2 kPicturePosition{384, 412};
constexpr float kPictureRadius = 100;

// rotate-to t1 → a1, rotate-to t2 → -a2, for good. Durations are
// r × width / 4294967295 + low (double precision), angles
// r × 4 × 2^-32 + 1 degrees (single precision).
void Wobble(engine::Node* node, double secondsWidth, double secondsLow) {
    auto seconds = [&] {
        // With a width and low of 0.5 this gives 0.5 to 1.0 seconds.
        return static_cast<float>(static_cast<double>(engine::random32()) * secondsWidth / 4294967295.0 + secondsLow);
    };
    // The result runs from 1 to 5 degrees, so the swing always passes through upright.
    auto degrees = [] { return static_cast<float>(engine::random32()) * 4.0f * 0x1p-32f + 1.0f; };
    // Drawing into locals fixes the order of the random numbers; as call arguments their order
    // would be left to the compiler.
    const float t1 = seconds();
    const float t2 = seconds();
    const float a1 = degrees();
    const float a2 = degrees();
    // The whole wobble is one running action, which is the count ArrowReacts expects of an idle
    // arrow.
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::RotateTo::create(t1, a1), engine::RotateTo::create(t2, -a2)})));
}

}  // namespace

engine::Scene* LevelScreen::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (LevelScreen* layer = create()) scene->addChild(layer);
    return scene;
}

LevelScreen* LevelScreen::create() {
    LevelScreen* layer = new LevelScreen();
    if (!layer->init()) {
        // Not yet autoreleased here, so a failed layer has to be deleted by hand.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LevelScreen::~LevelScreen() = default;

bool LevelScreen::init() {
    if (!Layer::init()) return false;
    // The banner is requested every time; the loading screens show it.
    BridgeClass::requestBannerAd();
    keyBackPopupAction = 0;
    ApplyScreenFit(this);
    AddBlackPartAtBottom(this);

    background = createSprite(this, "Levelbg.png", DesignCentre(), 0, 1, 1);
    char file[32];
    // File names count from 1 and the vectors from 0: Level3.png ends up in pictures[2].
    for (int n = 1; n <= kPageCount; ++n) {
        std::snprintf(file, sizeof file, "LevelText%d.png", n);
        captions.push_back(createSprite(this, file, {375, 753}, 0, 1, 1));
        std::snprintf(file, sizeof file, "Level%d.png", n);
        pictures.push_back(createSprite(this, file, kPicturePosition, 0, 1, 1));
        captions.back()->setScale(0);
        pictures.back()->setScale(0);
    }
    // Must follow the loop above, because the stars are attached to the finished pictures.
    AddStars();

    nextArrow = createSprite(this, "LevelNext.png", ByOrientation(Vec2{924, 150}, Vec2{668, 150}), 0, 1, 1);
    Wobble(nextArrow, 0.5, 0.5);
    previousArrow = createSprite(this, "LevelNext.png", {100, 150}, 0, 1, 1);
    previousArrow->setOpacity(kDimmed);
    previousArrow->setFlippedX(true);
    Wobble(previousArrow, 0.5, 0.5);

    homeButton = createSprite(this, "home.png", DesignCentre(), 0, 1, 1);
    homeButton->setPosition(ByOrientation(Vec2{55, 713}, Vec2{55, 969}));
    Wobble(homeButton, 1.0, 1.0);

    // Opens on the page of the activity played last. whichLevel only ever
    // holds 1 to 10; anything else opens on the nearest page.
    if (whichLevel != 0) page = whichLevel - 1;
    // The page indexes the vectors below, so it has to lie between 0 and kPageCount - 1.
    if (page < 0) page = 0;
    if (page > kPageCount - 1) page = kPageCount - 1;
    pictures[page]->setScale(1);
    captions[page]->setScale(1);
    // The arrows were created for the first page, previous dimmed and next active; these two lines
    // correct them for any other opening page.
    if (page > 0) previousArrow->setOpacity(kActive);
    if (page > kPageCount - 2) nextArrow->setOpacity(kDimmed);

    RegisterTouchAfter(2.0f);
    return true;
}

// On the picture's top-right corner; it shows and grows with its page.
void LevelScreen::AddStars() {
    for (int n = 1; n <= kPageCount; ++n) {
        engine::Sprite* star = nullptr;
        if (IsActivityCompleted(n)) {
            const engine::Size size = pictures[n - 1]->getContentSize();
            star = createSprite(pictures[n - 1], "LevelStar.png", {size.width - 44, size.height - 44}, 1, 1, 1);
        }
        // The null entries keep stars[p] in step with pictures[p].
        stars.push_back(star);
    }
}

// The pointer is null until init has created the button, which counts as not accepting input.
bool LevelScreen::IsAcceptingInput() const { return homeButton && homeButton->getOpacity() == 255; }

HintTarget LevelScreen::WhatNext() {
    if (!IsActivityCompleted(page + 1)) return TapHint(this, pictures[page]);
    for (int step = 1; step < kPageCount; ++step) {
        // With ten pages and page 8 showing, the steps look at page 9, then 0, 1 and so on up to
        // 7.
        const int other = (page + step) % kPageCount;
        if (IsActivityCompleted(other + 1)) continue;
        // The search wraps around but the arrows do not, so an activity found on an earlier page
        // is reached with the previous arrow.
        engine::Sprite* arrow = other > page ? nextArrow : previousArrow;
        return arrow->getOpacity() == kActive ? TapHint(this, arrow) : HintTarget{};
    }
    return TapHint(this, homeButton);
}

// A dimmed arrow has no page to turn to.
std::vector<const engine::Sprite*> LevelScreen::FocusTargets() {
    std::vector<const engine::Sprite*> targets = {homeButton, pictures[page]};
    for (const engine::Sprite* arrow : {previousArrow, nextArrow})
        if (arrow->getOpacity() == kActive) targets.push_back(arrow);
    return targets;
}

void LevelScreen::NextPreviousMethod() {
    // Every page is reset, not just the one being left. The actions stop first, since a ScaleTo
    // still running would overwrite the zero scale.
    for (int i = 0; i < kPageCount; ++i) {
        pictures[i]->stopAllActions();
        pictures[i]->setScale(0);
        captions[i]->stopAllActions();
        captions[i]->setScale(0);
    }
    nextArrow->setOpacity(kActive);
    previousArrow->setOpacity(kActive);
    if (page == 0) {
        previousArrow->setOpacity(kDimmed);
    } else if (page == kPageCount - 1) {
        nextArrow->setOpacity(kDimmed);
    }
    pictures[page]->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 1.0f), 1.0f));
    captions[page]->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 1.0f), 1.0f));
}

void LevelScreen::LevelRedirect() { director().replaceScene(LoadingScreen::createScene(whichLevel, false), 1.0f); }

bool LevelScreen::ArrowReacts(engine::Sprite* arrow) const {
    // While a second action runs beside the wobble, further taps on the arrow are ignored. The
    // opacity test keeps the page in range, as the arrow is dimmed at its end of the row.
    return IsTouchOnNode(arrow, touchPoint) && arrow->getNumberOfRunningActions() == 1 &&
           arrow->getOpacity() == kActive;
}

bool LevelScreen::onTouchBegan(engine::Touch* touch) {
    // Stored before anything else because the hit tests below read touchPoint.
    StoreTouchPoint(touch);
    if (homeButton->getOpacity() != 255) return true;

    if (IsTouchOnNode(homeButton, touchPoint)) {
        TapButton();
        // One step below 255 closes the latch with no visible change, so a second tap cannot start
        // another scene change during the 0.4 seconds of animation.
        homeButton->setOpacity(254);
        homeButton->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.2f, 0.9f), engine::ScaleTo::create(0.2f, 1.0f), engine::CallFunc::create([] {
                 director().replaceScene(LoadingScreen::createScene(kTitleLevel, false), 1.0f);
             })}));
    } else if (ArrowReacts(nextArrow)) {
        TapButton();
        TapEffect(nextArrow);
        ++page;
        NextPreviousMethod();
    } else if (ArrowReacts(previousArrow)) {
        TapButton();
        TapEffect(previousArrow);
        --page;
        NextPreviousMethod();
    } else if (engine::Rect(touchPoint.x, touchPoint.y, 1, 1).intersectsCircle(pictures[page]->getPosition(),
                                                                                 kPictureRadius)) {
        // The picture is hit by the circle, not by its image bounds.
        HoldTouchOFF(0.5f);
        setParticle(this, pictures[page]->getPosition(), false);
        keyBackPopupAction = 10;
        // Set before the redirect is scheduled, which reads it half a second later. Page 4 gives
        // level 5, and the next visit opens on page 4 again.
        whichLevel = page + 1;
        scheduleOnce([this] { LevelRedirect(); }, kRedirectKey, 0.5f);
    }
    return true;
}

void LevelScreen::onKeyReleased(int keyCode) {
    // Shares the home button's latch, so the key and a tap cannot both start leaving.
    if (keyCode != engine::kKeyBack || homeButton->getOpacity() != 255) return;
    homeButton->setOpacity(254);
    homeButton->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f), engine::CallFunc::create([] {
                                                        director().replaceScene(
                                                            LoadingScreen::createScene(kTitleLevel, false), 1.0f);
                                                    })}));
}
