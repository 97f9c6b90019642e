#include "screens/loading_screen.h"

#include <utility>

#include "app/helpers.h"
#include "bridge/bridge_class.h"
#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/render/texture.h"
#include "screens/scene_table.h"

using engine::director;

namespace {

constexpr float kPollInterval = 0.1f;
constexpr float kFirstPoll = 2.0f;
constexpr float kTimeout = 10.0f;

// A dot that hides at the start of the common 4-second cycle and shows again
// after `showAfter` seconds.
void AddDot(engine::Layer* layer, engine::Vec2 position, float showAfter) {
    engine::Sprite* dot = createSprite(layer, "LoadingTextDot.png", position, 0, 1, 1);
    dot->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeOut::create(0), engine::DelayTime::create(showAfter), engine::FadeIn::create(0),
         engine::DelayTime::create(4.0f - showAfter)})));
}

// The loading picture: screen fit, the black band, the background, the text
// and its three cycling dots.
void CreateLoadingPicture(engine::Layer* layer) {
    ApplyScreenFit(layer);
    AddBlackPartAtBottom(layer);
    const bool landscape = IsLandscape();
    createSprite(layer, "LoadingScreen.png", landscape ? engine::Vec2{512, 384} : engine::Vec2{384, 512}, 0, 1, 1);
    createSprite(layer, "LoadingText.png", landscape ? engine::Vec2{487, 256} : engine::Vec2{359, 341}, 0, 1, 1);
    const float dotY = landscape ? 247.0f : 332.0f;
    const float firstDotX = landscape ? 597.0f : 469.0f;
    AddDot(layer, {firstDotX, dotY}, 1.0f);
    AddDot(layer, {firstDotX + 15, dotY}, 2.0f);
    AddDot(layer, {firstDotX + 30, dotY}, 3.0f);
}

// Shows the banner and replaces the running scene with the level's scene; a
// level outside the table leaves the loading screen up.
void RouteToLevel(int level) {
    BridgeClass::showBannerAd();
    if (engine::Scene* scene = CreateLevelScene(level)) director().replaceScene(scene, 1.0f);
}

template <typename Screen>
engine::Scene* WrapInScene(int level, bool advertisement) {
    engine::Scene* scene = engine::Scene::create();
    Screen* layer = Screen::create();
    if (!layer) return scene;
    scene->addChild(layer);
    // Written after creation: the set-up has already run with the building values.
    layer->levelNumber = level;
    layer->isAdvertisement = advertisement;
    return scene;
}

template <typename Screen>
Screen* CreateScreen(Screen* screen) {
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

}  // namespace

// --- the shared screen ------------------------------------------------------------

bool LoadingBase::SetUp(std::function<void()> poll) {
    if (!Layer::init()) return false;
    CreateLoadingPicture(this);

    isRequested = false;
    levelNumber = kLevelBeingBuilt;
    isAdvertisement = false;

    schedule(std::move(poll), pollKey_, kPollInterval, kFirstPoll);
    // Time-out: a screen still waiting leaves at the next poll without an advertisement.
    runAction(engine::Sequence::create({engine::DelayTime::create(kTimeout), engine::CallFunc::create([this] {
                                            isAdvertisement = false;
                                            isRequested = false;
                                        })}));
    return true;
}

void LoadingBase::Poll() {
    if (levelNumber == kLevelBeingBuilt) return;
    // In the page the next scene's files may still be on their way: the
    // screen stays up until they come (the page shows that it waits).
    if (!engine::TextureCache::instance().awaitPreparation()) return;
    if (!isRequested && isAdvertisement) {
        isRequested = true;
        advertisement_.request();
    }
    if (advertisement_.isReady() || !isRequested) {
        unschedule(pollKey_);
        if (isAdvertisement) advertisement_.show();
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { RouteToLevel(levelNumber); })}));
    }
}

// --- LoadingScreen: an interstitial -----------------------------------------------

LoadingScreen::LoadingScreen()
    : LoadingBase("removeLoadingScreen", {&BridgeClass::requestFullScreenAd, &BridgeClass::checkFullScreenAdStatus,
                                          &BridgeClass::showFullScreenAd}) {}

engine::Scene* LoadingScreen::createScene(int level, bool advertisement) {
    return WrapInScene<LoadingScreen>(level, advertisement);
}

LoadingScreen* LoadingScreen::create() { return CreateScreen(new LoadingScreen()); }

// --- LoadingVideo: a rewarded video ------------------------------------------------

LoadingVideo::LoadingVideo()
    : LoadingBase("removeLoadingVideo", {&BridgeClass::requestRewardedVideo,
                                         &BridgeClass::checkRewardedVideoAdStatus, &BridgeClass::showRewardedVideo}) {}

engine::Scene* LoadingVideo::createScene(int level, bool advertisement) {
    return WrapInScene<LoadingVideo>(level, advertisement);
}

LoadingVideo* LoadingVideo::create() { return CreateScreen(new LoadingVideo()); }
