// Every static method of the host activity that the bridge calls, as one
// table: the game calls its host by a row's id (bridge/host_calls.h), the
// JNI transport looks the Java method up by the row's name and signature,
// the event log names both, and the Android guide's table of host methods is
// generated from it. A new host call is one more row in JOYFUL_HOST_METHODS,
// and one more case in every host's switch (the build names each host that
// lacks it).
#pragma once

#include <cstddef>

// X(id, method name, JNI signature, when the game calls it, what the host must do)
#define JOYFUL_HOST_METHODS(X)                                                                                   \
    X(RequestBannerAd, "requestBannerAd", "()V", "level screen set-up",                                         \
      "start loading a banner advertisement; return at once")                                                   \
    X(ShowBannerAd, "showBannerAd", "()V", "at the end of every loading screen",                                \
      "show the banner (once it has loaded); return at once")                                                   \
    X(HideBannerAd, "hideBannerAd", "()V", "not called by the current screens",                                 \
      "hide the banner")                                                                                        \
    X(RequestNewInterstitial, "requestNewInterstitial", "()V",                                                  \
      "a loading screen that shows an interstitial, 2 s after it opened",                                       \
      "start loading an interstitial; when it has loaded, call `callCheckFullScreenAdStatus`")                  \
    X(ShowFullScreenAd, "ShowFullScreenAd", "()V", "the loading screen, once the interstitial was reported",    \
      "show the loaded interstitial; return at once")                                                           \
    X(RequestNewRewardedVideo, "requestNewRewardedVideo", "()V", "the rewarded-video loading screen",          \
      "start loading a rewarded video; when it has loaded, call `callCheckRewardedVideoAdStatus`")              \
    X(ShowRewardedVideo, "ShowRewardedVideo", "()V", "the rewarded-video button of an activity",                \
      "show the video; when it ends call `callSetRewardedVideoClosed(true)`, and "                              \
      "`callSetRewardedVideoCompleted(true)` when it was watched to the end")                                   \
    X(OpenShare, "openShare", "()V",                                                                            \
      "the title screen's share button, past the grown-ups' gate, after the picture was saved",                 \
      "share the picture `imageNameToSave.png` in the app's files directory")                                   \
    X(SaveToGallary, "saveToGallary", "(Ljava/lang/String;)V",                                                  \
      "the album screen's export of a photo (its file's path), past the grown-ups' gate",                        \
      "copy the picture at the given path into the device gallery")                                             \
    X(MoreApps, "moreApps", "()V", "the title screen's more-apps button, past the grown-ups' gate",             \
      "open the publisher's page in the store")                                                                 \
    X(RateUs, "RateUs", "()V", "not called by the current screens", "open the app's page in the store")         \
    X(ExitGamePopup, "exitGamePopup", "()V", "not called by the current screens",                               \
      "ask whether to quit; on yes call `callBackOnKeyBack`")                                                   \
    X(ExitGameAdPopup, "exitGameAdPopup", "()V", "the back key on the title screen",                            \
      "show the exit dialog (it may carry an advertisement); on yes call `callBackOnKeyBack`")

enum class HostMethodId {
#define JOYFUL_HOST_METHOD_ID(id, name, signature, when, hostMust) id,
    JOYFUL_HOST_METHODS(JOYFUL_HOST_METHOD_ID)
#undef JOYFUL_HOST_METHOD_ID
};

struct HostMethod {
    const char* name;
    const char* signature;  // JNI signature
    const char* when;       // when the game calls it
    const char* hostMust;   // what the host has to do
};

inline constexpr HostMethod kHostMethods[] = {
#define JOYFUL_HOST_METHOD_ROW(id, name, signature, when, hostMust) {name, signature, when, hostMust},
    JOYFUL_HOST_METHODS(JOYFUL_HOST_METHOD_ROW)
#undef JOYFUL_HOST_METHOD_ROW
};

inline constexpr std::size_t kHostMethodCount = sizeof kHostMethods / sizeof kHostMethods[0];

constexpr const HostMethod& hostMethod(HostMethodId id) { return kHostMethods[static_cast<std::size_t>(id)]; }
