package android.content.res;

import java.io.IOException;
import java.io.InputStream;

public final class AssetManager {
    public String[] list(String path) throws IOException {
        return new String[0];
    }

    public InputStream open(String path) throws IOException {
        throw new IOException("no package assets here: " + path);
    }
}
