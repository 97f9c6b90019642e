package org.saffron.joyfulday;

import java.io.File;
import java.io.FileNotFoundException;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;

/**
 * Copies the game's assets out of the package into a folder, since the game
 * reads them as plain files. The copy is made once per installed version: a
 * stamp file in the folder names the version it was made for. A new copy is
 * built beside the old one and swapped in only when complete, so an
 * interrupted copy is never taken for a finished one.
 */
public final class AssetUnpacker {
    /** Where the assets are read from (the package's AssetManager on a device). */
    public interface Source {
        /** The names inside folder {@code path}; empty for a file. */
        String[] list(String path) throws IOException;

        InputStream open(String path) throws IOException;
    }

    static final String STAMP_FILE = ".unpacked";

    private AssetUnpacker() {}

    /**
     * Makes {@code target} hold a copy of everything under {@code root} in
     * {@code source}, unless it already holds the copy made for {@code stamp}.
     *
     * @return true when it copied
     */
    public static boolean unpack(Source source, String root, File target, String stamp) throws IOException {
        if (stamp.equals(readStamp(target))) return false;
        File parent = target.getAbsoluteFile().getParentFile();
        File fresh = new File(parent, target.getName() + ".new");
        File old = new File(parent, target.getName() + ".old");
        deleteTree(fresh);
        deleteTree(old);
        if (!fresh.mkdirs()) throw new IOException("cannot create " + fresh);
        int copied = copyTree(source, root, fresh);
        if (copied == 0) throw new IOException("no assets under '" + root + "' in the package");
        Files.write(new File(fresh, STAMP_FILE).toPath(), stamp.getBytes(StandardCharsets.UTF_8));
        if (target.exists() && !target.renameTo(old)) throw new IOException("cannot move " + target + " aside");
        if (!fresh.renameTo(target)) throw new IOException("cannot move " + fresh + " to " + target);
        deleteTree(old);
        return true;
    }

    static String readStamp(File target) {
        try {
            return new String(Files.readAllBytes(new File(target, STAMP_FILE).toPath()), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return null;
        }
    }

    private static int copyTree(Source source, String path, File into) throws IOException {
        String[] names = source.list(path);
        if (names == null || names.length == 0) {
            // A file, or an empty folder: the package's AssetManager lists
            // both as empty and refuses to open a folder as not found.
            InputStream in;
            try {
                in = source.open(path);
            } catch (FileNotFoundException emptyFolder) {
                return 0;
            }
            try (InputStream input = in; OutputStream out = new FileOutputStream(into)) {
                byte[] buffer = new byte[64 * 1024];
                for (int n; (n = input.read(buffer)) > 0;) out.write(buffer, 0, n);
            }
            return 1;
        }
        if (!into.isDirectory() && !into.mkdirs()) throw new IOException("cannot create " + into);
        int copied = 0;
        for (String name : names) {
            if (name.isEmpty() || name.equals(".") || name.equals("..") || name.contains("/")) continue;
            String child = path.isEmpty() ? name : path + "/" + name;
            copied += copyTree(source, child, new File(into, name));
        }
        return copied;
    }

    static void deleteTree(File file) {
        File[] children = file.listFiles();
        if (children != null) {
            for (File child : children) deleteTree(child);
        }
        file.delete();
    }
}
