// The screens that stand between every two places: an animated loading
// picture for at least three seconds, optionally an advertisement from the
// host, then the destination of the level number through a one-second fade.
#pragma once

#include "engine/scene/node.h"

// Level number of a screen that is still being built (its real value is
// written by createScene after creation).
constexpr int kLevelBeingBuilt = 100;

// Waits for and shows an interstitial when asked to.
class LoadingScreen : public engine::Layer {
public:
    // A new scene holding one fresh loading screen for `level`; `advertisement`
    // asks for an interstitial before leaving.
    static engine::Scene* createScene(int level, bool advertisement);
    static LoadingScreen* create();
    bool init() override;

    // The poll, every 0.1 s from 2 s after set-up until it unschedules itself.
    void removeLoadingScreen();

    bool isRequested = false;      // an interstitial was requested by this screen
    int levelNumber = kLevelBeingBuilt;
    bool isAdvertisement = false;  // this screen wants an interstitial

protected:
    LoadingScreen() = default;
};

// The same screen built around a rewarded video instead of an interstitial.
class LoadingVideo : public engine::Layer {
public:
    static engine::Scene* createScene(int level, bool advertisement);
    static LoadingVideo* create();
    bool init() override;

    void removeLoadingVideo();

    bool isRequested = false;
    int levelNumber = kLevelBeingBuilt;
    bool isAdvertisement = false;

protected:
    LoadingVideo() = default;
};
