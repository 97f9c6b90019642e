package org.saffron.joyfulday;

import java.io.File;

/**
 * What the app provides behind the game: advertisements, sharing, store
 * pages and the exit dialog. {@link HostActivity} calls these on the UI
 * thread, one for each host method the game calls; every method must return
 * at once and report later outcomes through the static native methods of
 * {@link HostActivity} (from any thread).
 */
public interface HostServices {
    /** Start loading a banner. */
    void requestBannerAd();

    /** Show the banner once it has loaded. */
    void showBannerAd();

    void hideBannerAd();

    /** Start loading an interstitial; once loaded call {@code HostActivity.callCheckFullScreenAdStatus()}. */
    void requestNewInterstitial();

    /** Show the interstitial that was reported loaded. */
    void showFullScreenAd();

    /** Start loading a rewarded video; once loaded call {@code HostActivity.callCheckRewardedVideoAdStatus()}. */
    void requestNewRewardedVideo();

    /**
     * Show the rewarded video; when it ends call
     * {@code HostActivity.callSetRewardedVideoClosed(true)}, and
     * {@code HostActivity.callSetRewardedVideoCompleted(true)} when it was
     * watched to the end.
     */
    void showRewardedVideo();

    /** Share the picture the game has just saved (through a FileProvider, for instance). */
    void openShare(File picture);

    /** Copy the picture at {@code path} into the device gallery. */
    void saveToGallary(String path);

    /** Open the publisher's page in the store. */
    void moreApps();

    /** Open the app's page in the store. */
    void rateUs();

    /** Ask whether to quit; on yes call {@code HostActivity.callBackOnKeyBack()}. */
    void exitGamePopup();

    /** The exit dialog of the title screen's back key; on yes call {@code HostActivity.callBackOnKeyBack()}. */
    void exitGameAdPopup();
}
