// The Android program's game, from the activity's start to its end, in the
// pieces SDL's entry point (android_main.cpp) runs in order and the JVM test
// drives the same way: the folders as the app has them, the launch with the
// JNI transport and the scene table's routes, one frame at a time, and the
// winding down.
//
// Threads: every function belongs to the thread that runs the game (SDL's
// own thread on Android). The thread that makes the game becomes the game's
// main thread: the host's calls from its UI thread wait for the next frame
// (bridge/jni/jni_exports.cpp).
#pragma once

#include <memory>
#include <string>

#include "app/launch.h"
#include "engine/core/geometry.h"

namespace engine {
class FrontEnd;
}
namespace joyjni {
class JniHostCalls;
}

namespace joyandroid {

struct AndroidFolders {
    std::string filesDir;   // the app's files directory ("/data/user/0/PKG/files/")
    std::string assetsDir;  // where the host unpacked the assets; empty: filesDir + "assets/"
};

// The JNI transport of this library, made at the library's load
// (jni_library.cpp); null before.
joyjni::JniHostCalls* transport();

class AndroidGame {
public:
    // The data folder is the files directory; the key-value store is the
    // host's own preferences file beside it (../shared_prefs/), so the host
    // reads the game's keys with getSharedPreferences("SaffronJoyfulDayPrefs").
    explicit AndroidGame(const AndroidFolders& folders);
    ~AndroidGame();
    AndroidGame(const AndroidGame&) = delete;
    AndroidGame& operator=(const AndroidGame&) = delete;

    // False when the files directory cannot be used.
    bool ok() const { return game_.ok(); }

    // Runs the launch on `frontEnd` (which must outlive the game) with the
    // JNI transport; false when there is none or the game is not ok().
    bool launch(engine::FrontEnd& frontEnd);
    // One frame; false once the game has ended (the director or the front end).
    bool frame();
    // Winds the game down (what the host's threads queued runs first, the
    // store is written) and answers the process's exit status.
    int finish();

private:
    LaunchedGame game_;
    engine::FrontEnd* frontEnd_ = nullptr;
    bool finished_ = false;
};

// The front end the game runs on: the window on a device; in the JVM (the
// tests' build of this library, which has no drawing surface) a headless
// one of `pixels`. Null when the video system cannot start.
std::unique_ptr<engine::FrontEnd> makeFrontEnd(engine::Size pixels);

// "/data/user/0/pkg/files/" -> "/data/user/0/pkg/"
std::string parentFolder(const std::string& dir);

}  // namespace joyandroid
