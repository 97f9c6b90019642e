// The screens that stand between every two places: an animated loading
// picture for at least three seconds, optionally an advertisement from the
// host, then the destination of the level number through a one-second fade.
#pragma once

#include <functional>

#include "engine/scene/node.h"

// Level number of a screen that is still being built (its real value is
// written by createScene after creation).
constexpr int kLevelBeingBuilt = 100;

// The host calls one kind of advertisement is handled with: ask for a new
// one, whether the host has reported it ready, show it.
struct LoadingAdvertisement {
    void (*request)();
    bool (*isReady)();
    void (*show)();
};

// What both loading screens share: the picture and its dots, the poll from
// 2 s on every 0.1 s, the 10-second time-out and the routing step. They
// differ only in the advertisement they wait for and the key of their poll.
class LoadingBase : public engine::Layer {
public:
    bool isRequested = false;      // an advertisement was requested by this screen
    int levelNumber = kLevelBeingBuilt;
    bool isAdvertisement = false;  // this screen wants an advertisement

protected:
    // `pollKey` names the poll in the scheduler (the poll's own name).
    LoadingBase(const char* pollKey, LoadingAdvertisement advertisement)
        : pollKey_(pollKey), advertisement_(advertisement) {}

    // The set-up: the picture, the building values, `poll` scheduled under
    // the poll key and the time-out. False when the base layer fails.
    bool SetUp(std::function<void()> poll);

    // One poll: requests the advertisement once, and leaves when it is ready
    // or was never requested (or the time-out cleared the request).
    void Poll();

private:
    const char* pollKey_;
    LoadingAdvertisement advertisement_;
};

// Waits for and shows an interstitial when asked to.
class LoadingScreen final : public LoadingBase {
public:
    // A new scene holding one fresh loading screen for `level`; `advertisement`
    // asks for an interstitial before leaving.
    static engine::Scene* createScene(int level, bool advertisement);
    static LoadingScreen* create();
    bool init() override { return SetUp([this] { removeLoadingScreen(); }); }

    // The poll, every 0.1 s from 2 s after set-up until it unschedules itself.
    void removeLoadingScreen() { Poll(); }

private:
    LoadingScreen();
};

// The same screen built around a rewarded video instead of an interstitial.
class LoadingVideo final : public LoadingBase {
public:
    static engine::Scene* createScene(int level, bool advertisement);
    static LoadingVideo* create();
    bool init() override { return SetUp([this] { removeLoadingVideo(); }); }

    void removeLoadingVideo() { Poll(); }

private:
    LoadingVideo();
};
