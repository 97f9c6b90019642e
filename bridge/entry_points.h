// The native entry points the host activity calls (JNI exports forward to
// these; the desktop host, the page's host and the QA driver reach them by
// id through callEntryPoint). They run on the engine's main thread.
//
// JOYFUL_ENTRY_POINTS is the one list of them: the JNI exports are checked
// against it at compile time, the Android guide's table of entry points is
// generated from it, the QA script's `host NAME [ARG]` reads names and
// arguments from it, and web/host.js is checked against it. A new entry
// point is a function here, a row in the list and its export in
// bridge/jni/jni_exports.cpp.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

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

// X(id, function in namespace entry, what it does, when the host calls it)
#define JOYFUL_ENTRY_POINTS(X)                                                                                    \
    X(SetAppType, callSetAppType,                                                                                \
      "1 marks the Amazon build (`isAmazonApp`); any other value changes nothing", "at start-up, optional")      \
    X(ScaleMyView, callScaleMyView, "stores the float `AdScaleRatio` in the key-value store",                    \
      "at start-up, optional")                                                                                   \
    X(CheckFullScreenAdStatus, callCheckFullScreenAdStatus,                                                      \
      "sets `FullScreenAdStatus`: the requested interstitial has loaded",                                        \
      "when the interstitial asked for by `requestNewInterstitial` has loaded")                                 \
    X(CheckRewardedVideoAdStatus, callCheckRewardedVideoAdStatus,                                                \
      "sets `RewardedVideoAdStatus`: the requested rewarded video has loaded",                                   \
      "when the video asked for by `requestNewRewardedVideo` has loaded")                                       \
    X(SetRewardedVideoClosed, callSetRewardedVideoClosed, "true sets `isVideoClosed`; false does nothing",       \
      "when a rewarded video was closed")                                                                        \
    X(SetRewardedVideoCompleted, callSetRewardedVideoCompleted,                                                  \
      "true sets `isVideoCompleted`; false does nothing", "when a rewarded video was watched to the end")        \
    X(BackOnKeyBack, callBackOnKeyBack,                                                                          \
      "by `keyBackPopupAction`: -1 (the title screen) ends the app with exit status 0, 0 opens the title "      \
      "screen, any other value the level screen with an interstitial, each through a loading screen",            \
      "when the player confirmed the exit dialog")                                                             \
    X(OnLowMemory, callOnLowMemory,                                                                              \
      "releases every picture nothing on the screen shows (the next screen's preparation and the pinned "       \
      "pictures included; they are decoded again when needed) and logs `low memory: N KiB of pictures released`", \
      "when the system is low on memory (the activity's `onTrimMemory`)")

enum class EntryPointId {
#define JOYFUL_ENTRY_POINT_ID(id, function, does, when) id,
    JOYFUL_ENTRY_POINTS(JOYFUL_ENTRY_POINT_ID)
#undef JOYFUL_ENTRY_POINT_ID
};

// The one argument an entry point takes, as a kind of number.
enum class EntryArgument { None, Int, Float, Bool };

namespace entrydetail {
template <typename F>
struct ArgumentOf;  // an entry point of another type does not compile
template <>
struct ArgumentOf<void()> {
    static constexpr EntryArgument value = EntryArgument::None;
};
template <>
struct ArgumentOf<void(int)> {
    static constexpr EntryArgument value = EntryArgument::Int;
};
template <>
struct ArgumentOf<void(float)> {
    static constexpr EntryArgument value = EntryArgument::Float;
};
template <>
struct ArgumentOf<void(bool)> {
    static constexpr EntryArgument value = EntryArgument::Bool;
};
}  // namespace entrydetail

struct EntryPoint {
    EntryPointId id;
    const char* name;        // the function's name, which the host calls
    EntryArgument argument;  // from the function's type
    std::string signature;   // JNI signature of the host's static native method
    const char* does;
    const char* when;
};

// The rows of JOYFUL_ENTRY_POINTS in their order (row i has the id i), with
// each argument and signature taken from the function's own type.
inline std::span<const EntryPoint> entryPoints() {
    static const EntryPoint rows[] = {
#define JOYFUL_ENTRY_POINT_ROW(id, function, does, when)                                                     \
    {EntryPointId::id, #function, entrydetail::ArgumentOf<decltype(entry::function)>::value,                  \
     jnisig::signature<decltype(entry::function)>(), does, when},
        JOYFUL_ENTRY_POINTS(JOYFUL_ENTRY_POINT_ROW)
#undef JOYFUL_ENTRY_POINT_ROW
    };
    return rows;
}

inline const EntryPoint& entryPoint(EntryPointId id) { return entryPoints()[static_cast<std::size_t>(id)]; }

// The entry point of that name; null for a name that is none.
inline const EntryPoint* findEntryPoint(std::string_view name) {
    for (const EntryPoint& row : entryPoints())
        if (name == row.name) return &row;
    return nullptr;
}

// Calls an entry point with its argument given as a number, as the QA
// driver and the page's host have it: an Int entry point gets the number
// truncated (clamped to int's range, 0 for NaN), a Float one the nearest
// float, a Bool one true for anything but 0; one without argument ignores it.
void callEntryPoint(EntryPointId id, double argument = 0);
