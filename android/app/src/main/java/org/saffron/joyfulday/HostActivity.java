package org.saffron.joyfulday;

import android.content.pm.PackageInfo;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.util.Log;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.util.concurrent.Executor;
import org.libsdl.app.SDLActivity;

/**
 * The host activity of the game's native library. Its class path is the
 * build setting JOYFUL_HOST_CLASS (org/saffron/joyfulday/HostActivity); the
 * library calls the public static methods below by name and signature and
 * exports the static native methods. Keep both lists as they are: the build
 * checks them against the library's own tables.
 *
 * The app's activity extends this class and supplies its services (ads,
 * sharing, store pages, exit dialog) from {@link #createServices()}.
 */
public abstract class HostActivity extends SDLActivity {
    private static final String TAG = "joyfulday";
    /** The folder of the package's assets that holds the game's files. */
    static final String PACKAGE_ASSETS = "joyful";

    private static volatile HostServices services;
    private static volatile Executor uiThread = Runnable::run;
    private static volatile File filesDir;

    /** The app's advertisement, sharing, store and dialog services. */
    protected abstract HostServices createServices();

    /**
     * Installs the services, the executor of the UI thread that they are
     * called on (the activity's own UI thread on a device) and the app's
     * files directory (where the game saves the picture to share).
     */
    public static void useServices(HostServices newServices, Executor ui, File appFilesDir) {
        services = newServices;
        uiThread = ui;
        filesDir = appFilesDir;
    }

    /** SDL's Java side loads these, the last one holding SDL_main. */
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "joyfulday_native"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        // The game reads its assets as files: unpack them before SDL starts
        // the game's thread.
        try {
            AssetUnpacker.unpack(packageAssets(getAssets()), PACKAGE_ASSETS, new File(getFilesDir(), "assets"),
                                 installStamp());
        } catch (IOException e) {
            Log.e(TAG, "cannot unpack the game's assets", e);
        }
        useServices(createServices(), this::runOnUiThread, getFilesDir());
        super.onCreate(savedInstanceState);
    }

    @Override
    public void onTrimMemory(int level) {
        super.onTrimMemory(level);
        // From "running low" on (and whenever the game is hidden), the game
        // gives back every picture its screen does not show; a moderate
        // warning while it runs keeps what the next screen was prepared with.
        if (level >= TRIM_MEMORY_RUNNING_LOW) callOnLowMemory();
    }

    /** Changes with every install or update of the app. */
    private String installStamp() {
        try {
            PackageInfo info = getPackageManager().getPackageInfo(getPackageName(), 0);
            return info.versionCode + ":" + info.lastUpdateTime;
        } catch (Exception e) {
            return "unknown:" + System.currentTimeMillis();
        }
    }

    private static AssetUnpacker.Source packageAssets(final AssetManager assets) {
        return new AssetUnpacker.Source() {
            @Override
            public String[] list(String path) throws IOException {
                return assets.list(path);
            }

            @Override
            public InputStream open(String path) throws IOException {
                return assets.open(path);
            }
        };
    }

    /** Runs a service call on the UI thread; without services it does nothing. */
    private static void onUi(ServiceCall call) {
        final HostServices current = services;
        if (current == null) {
            Log.w(TAG, "a host call arrived before the services were installed");
            return;
        }
        uiThread.execute(() -> call.run(current));
    }

    private interface ServiceCall {
        void run(HostServices services);
    }

    // --- Called by the game, on the game's thread ------------------------------------------

    public static void requestBannerAd() { onUi(HostServices::requestBannerAd); }

    public static void showBannerAd() { onUi(HostServices::showBannerAd); }

    public static void hideBannerAd() { onUi(HostServices::hideBannerAd); }

    public static void requestNewInterstitial() { onUi(HostServices::requestNewInterstitial); }

    public static void ShowFullScreenAd() { onUi(HostServices::showFullScreenAd); }

    public static void requestNewRewardedVideo() { onUi(HostServices::requestNewRewardedVideo); }

    public static void ShowRewardedVideo() { onUi(HostServices::showRewardedVideo); }

    /** The game has saved the picture as imageNameToSave.png in the files directory. */
    public static void openShare() {
        final File dir = filesDir;
        final File picture = new File(dir != null ? dir : new File("."), "imageNameToSave.png");
        onUi(s -> s.openShare(picture));
    }

    public static void saveToGallary(String path) { onUi(s -> s.saveToGallary(path)); }

    public static void moreApps() { onUi(HostServices::moreApps); }

    public static void RateUs() { onUi(HostServices::rateUs); }

    public static void exitGamePopup() { onUi(HostServices::exitGamePopup); }

    public static void exitGameAdPopup() { onUi(HostServices::exitGameAdPopup); }

    // --- Called by the app, from any thread (the library runs them on the game's thread) ---

    public static native void callSetAppType(int appType);

    public static native void callScaleMyView(float ratio);

    public static native void callCheckFullScreenAdStatus();

    public static native void callCheckRewardedVideoAdStatus();

    public static native void callSetRewardedVideoClosed(boolean closed);

    public static native void callSetRewardedVideoCompleted(boolean completed);

    public static native void callBackOnKeyBack();

    public static native void callOnLowMemory();
}
