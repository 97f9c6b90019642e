// The native entry points the host activity calls (JNI exports forward to
// these; the desktop host and the QA driver call them directly). They run on
// the engine's main thread.
//
// JOYFUL_ENTRY_POINTS is the one list of them: the JNI exports are checked
// against it at compile time, and the Android guide's table of entry points
// is generated from it. A new entry point is a function here, a row in the
// list and its export in bridge/jni/jni_main.cpp.
#pragma once

#include <cstddef>
#include <string>

#include "bridge/jni_signature.h"

namespace entry {

void callSetAppType(int appType);
void callScaleMyView(float ratio);
void callCheckFullScreenAdStatus();
void callCheckRewardedVideoAdStatus();
void callSetRewardedVideoClosed(bool closed);
void callSetRewardedVideoCompleted(bool completed);
void callBackOnKeyBack();
void callOnLowMemory();

}  // namespace entry

// X(function in namespace entry, what it does, when the host calls it)
#define JOYFUL_ENTRY_POINTS(X)                                                                                    \
    X(callSetAppType, "1 marks the Amazon build (`isAmazonApp`); any other value changes nothing",               \
      "at start-up, optional")                                                                                   \
    X(callScaleMyView, "stores the float `AdScaleRatio` in the key-value store", "at start-up, optional")         \
    X(callCheckFullScreenAdStatus, "sets `FullScreenAdStatus`: the requested interstitial has loaded",           \
      "when the interstitial asked for by `requestNewInterstitial` has loaded")                                 \
    X(callCheckRewardedVideoAdStatus, "sets `RewardedVideoAdStatus`: the requested rewarded video has loaded",  \
      "when the video asked for by `requestNewRewardedVideo` has loaded")                                       \
    X(callSetRewardedVideoClosed, "true sets `isVideoClosed`; false does nothing",                               \
      "when a rewarded video was closed")                                                                        \
    X(callSetRewardedVideoCompleted, "true sets `isVideoCompleted`; false does nothing",                        \
      "when a rewarded video was watched to the end")                                                            \
    X(callBackOnKeyBack,                                                                                         \
      "by `keyBackPopupAction`: -1 (the title screen) ends the app with exit status 0, 0 opens the title "      \
      "screen, any other value the level screen with an interstitial, each through a loading screen",            \
      "when the player confirmed the exit dialog")                                                             \
    X(callOnLowMemory,                                                                                           \
      "releases every picture nothing on the screen shows (the next screen's preparation and the pinned "       \
      "pictures included; they are decoded again when needed) and logs `low memory: N KiB of pictures released`", \
      "when the system is low on memory (the activity's `onTrimMemory`)")

struct EntryPoint {
    const char* name;
    std::string signature;  // JNI signature of the host's static native method
    const char* does;
    const char* when;
};

// The rows of JOYFUL_ENTRY_POINTS, with each signature taken from the
// function's own type.
inline const EntryPoint* entryPoints(std::size_t& count) {
    static const EntryPoint rows[] = {
#define JOYFUL_ENTRY_POINT_ROW(function, does, when) \
    {#function, jnisig::signature<decltype(entry::function)>(), does, when},
        JOYFUL_ENTRY_POINTS(JOYFUL_ENTRY_POINT_ROW)
#undef JOYFUL_ENTRY_POINT_ROW
    };
    count = sizeof rows / sizeof rows[0];
    return rows;
}
