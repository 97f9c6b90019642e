// Every static method of the host activity that the bridge calls, as one
// table: the game calls its host by a row's id (bridge/host_calls.h), the
// JNI transport looks the Java method up by the row's name and signature
// (and passes the arguments the signature names), a host without an
// advertisement network answers with the row's reply (bridge/host_replies.h),
// the event log names both, and the Android guide's table of host methods is
// generated from it. A new host call is one more row in JOYFUL_HOST_METHODS;
// the build then names every host that must answer it: the desktop host's
// switch (-Werror=switch), the page's script host and the Android host
// template (the page_tables and android_tables checks).
#pragma once

#include <cstddef>

#include "bridge/host_dialogs.h"

// What a host that fakes the advertisement network answers, on the
// driver's clock (bridge/host_replies.h).
enum class HostReply {
    None,                  // nothing comes back
    InterstitialLoaded,    // callCheckFullScreenAdStatus after the interstitial delay
    RewardedVideoLoaded,   // callCheckRewardedVideoAdStatus after the video delay
    RewardedVideoWatched,  // callSetRewardedVideoClosed(true), callSetRewardedVideoCompleted(true) after it
};

// X(id, method name, JNI signature, reply, when the game calls it, what the host must do)
#define JOYFUL_HOST_METHODS(X)                                                                                   \
    X(RequestBannerAd, "requestBannerAd", "()V", None, "level screen set-up",                                         \
      "start loading a banner advertisement; return at once")                                                   \
    X(ShowBannerAd, "showBannerAd", "()V", None, "at the end of every loading screen",                                \
      "show the banner (once it has loaded); return at once")                                                   \
    X(HideBannerAd, "hideBannerAd", "()V", None, "not called by the current screens",                                 \
      "hide the banner")                                                                                        \
    X(RequestNewInterstitial, "requestNewInterstitial", "()V", InterstitialLoaded,                                                  \
      "a loading screen that shows an interstitial, 2 s after it opened",                                       \
      "start loading an interstitial; when it has loaded, call `callCheckFullScreenAdStatus`")                  \
    X(ShowFullScreenAd, "ShowFullScreenAd", "()V", None, "the loading screen, once the interstitial was reported",    \
      "show the loaded interstitial; return at once")                                                           \
    X(RequestNewRewardedVideo, "requestNewRewardedVideo", "()V", RewardedVideoLoaded, "the rewarded-video loading screen",          \
      "start loading a rewarded video; when it has loaded, call `callCheckRewardedVideoAdStatus`")              \
    X(ShowRewardedVideo, "ShowRewardedVideo", "()V", RewardedVideoWatched, "the rewarded-video button of an activity",                \
      "show the video; when it ends call `callSetRewardedVideoClosed(true)`, and "                              \
      "`callSetRewardedVideoCompleted(true)` when it was watched to the end")                                   \
    X(OpenShare, "openShare", "()V", None,                                                                      \
      "the title screen's share button, past the grown-ups' gate, after the picture was saved",                 \
      "share the picture `" JOYFUL_SHARED_PICTURE "` in the app's files directory")                             \
    X(SaveToGallary, "saveToGallary", "(Ljava/lang/String;)V", None,                                            \
      "the album screen's export of a photo (its file's path), past the grown-ups' gate",                        \
      "copy the picture at the given path into the device gallery")                                             \
    X(MoreApps, "moreApps", "()V", None, "the title screen's more-apps button, past the grown-ups' gate",       \
      "open the publisher's page in the store")                                                                 \
    X(RateUs, "RateUs", "()V", None, "not called by the current screens", "open the app's page in the store")         \
    X(ExitGamePopup, "exitGamePopup", "()V", None, "not called by the current screens",                               \
      "ask whether to quit; on yes call `callBackOnKeyBack`")                                                   \
    X(ExitGameAdPopup, "exitGameAdPopup", "()V", None, "the back key on the title screen",                            \
      "show the exit dialog (it may carry an advertisement); on yes call `callBackOnKeyBack`")

enum class HostMethodId {
#define JOYFUL_HOST_METHOD_ID(id, name, signature, reply, when, hostMust) id,
    JOYFUL_HOST_METHODS(JOYFUL_HOST_METHOD_ID)
#undef JOYFUL_HOST_METHOD_ID
};

struct HostMethod {
    const char* name;
    const char* signature;  // JNI signature
    HostReply reply;        // what a host without an advertisement network answers
    const char* when;       // when the game calls it
    const char* hostMust;   // what the host has to do
};

inline constexpr HostMethod kHostMethods[] = {
#define JOYFUL_HOST_METHOD_ROW(id, name, signature, reply, when, hostMust) \
    {name, signature, HostReply::reply, when, hostMust},
    JOYFUL_HOST_METHODS(JOYFUL_HOST_METHOD_ROW)
#undef JOYFUL_HOST_METHOD_ROW
};

inline constexpr std::size_t kHostMethodCount = sizeof kHostMethods / sizeof kHostMethods[0];

constexpr const HostMethod& hostMethod(HostMethodId id) { return kHostMethods[static_cast<std::size_t>(id)]; }

namespace hostmethods {
constexpr bool sameText(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}
inline constexpr const char* kNoArguments = "()V";
inline constexpr const char* kOneString = "(Ljava/lang/String;)V";
}  // namespace hostmethods

// Whether a host method takes the one string argument, read off its
// signature (the JNI transport passes exactly what the signature names).
constexpr bool hostMethodTakesString(HostMethodId id) {
    return hostmethods::sameText(hostMethod(id).signature, hostmethods::kOneString);
}

// The transports pass no arguments or one string: a row with another
// signature needs a transport that passes it before it can be added.
constexpr bool everySignaturePassable() {
    for (const HostMethod& row : kHostMethods)
        if (!hostmethods::sameText(row.signature, hostmethods::kNoArguments) &&
            !hostmethods::sameText(row.signature, hostmethods::kOneString))
            return false;
    return true;
}
static_assert(everySignaturePassable(), "a host method's signature takes arguments no transport passes");
