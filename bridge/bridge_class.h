// The game's only door to the host activity: static functions that call one
// static method of the host class each, or read and write the advertisement
// status flags in the persistent key-value store (the host reports
// asynchronous outcomes through the entry points, which set those flags).
#pragma once

#include <string>

#include "bridge/host_dialogs.h"  // kSharedPictureName

class BridgeClass {
public:
    static void requestBannerAd();
    static void showBannerAd();
    static void hideBannerAd();

    // Clears "FullScreenAdStatus" before asking, so a leftover report cannot
    // stand for the new interstitial.
    static void requestFullScreenAd();
    static void showFullScreenAd();
    static bool checkFullScreenAdStatus();

    static void requestRewardedVideo();
    // Clears both outcome flags before asking the host.
    static void showRewardedVideo();
    static bool checkRewardedVideoAdStatus();
    static void setRewardedVideoClosed();
    static void setRewardedVideoCompleted();
    static bool checkRewardedVideoClosed();
    static bool checkRewardedVideoCompleted();

    // Captures the running scene into the writable directory's
    // "imageNameToSave.png" and asks the host to share it; when the picture
    // could not be written, the failure is logged and the host is told that
    // instead (HostCalls::sharedPictureNotWritten).
    static void shareImage();
    static void saveToGallary(std::string path);
    static void moreApps();
    static void rateUs();
    static void privacyPolicy();
    static void exitGamePopup();
    static void exitGameAdPopup();
};

// Store keys shared with the host.
constexpr const char* kFullScreenAdStatusKey = "FullScreenAdStatus";
constexpr const char* kRewardedVideoAdStatusKey = "RewardedVideoAdStatus";
constexpr const char* kVideoClosedKey = "isVideoClosed";
constexpr const char* kVideoCompletedKey = "isVideoCompleted";
constexpr const char* kAdScaleRatioKey = "AdScaleRatio";
