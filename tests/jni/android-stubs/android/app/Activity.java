package android.app;

import android.content.ComponentCallbacks2;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.os.Bundle;
import java.io.File;

public class Activity implements ComponentCallbacks2 {
    protected void onCreate(Bundle savedInstanceState) {}

    @Override
    public void onTrimMemory(int level) {}

    public AssetManager getAssets() {
        return new AssetManager();
    }

    public File getFilesDir() {
        return new File(System.getProperty("java.io.tmpdir"));
    }

    public PackageManager getPackageManager() {
        return null;
    }

    public String getPackageName() {
        return "org.saffron.joyfulday";
    }

    public final void runOnUiThread(Runnable action) {
        action.run();
    }
}
