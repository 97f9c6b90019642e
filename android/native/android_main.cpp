// The game's start on Android. SDL's Java activity loads this library and
// calls SDL_main on SDL's own thread once the drawing surface exists; that
// thread becomes the game's main thread. The host activity has unpacked the
// assets into the app's files directory before (see docs/android.md).
#include <SDL.h>
#include <SDL_main.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "android/native/android_game.h"
#include "bridge/jni/jni_host_calls.h"
#include "engine/platform/front_end.h"

int main(int argc, char* argv[]) {
    (void)argc;
    (void)argv;
    // The back key reaches the game (SDL would otherwise finish the
    // activity), the game is played upright, every finger is a touch of its
    // own (the front end reads SDL's finger events and leaves the mouse SDL
    // makes of the first finger alone), and the game's thread stands still
    // while the app is in the background.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "1");

    const char* internal = SDL_AndroidGetInternalStoragePath();
    if (!internal) {
        joyjni::logLine("no internal storage: %s", SDL_GetError());
        return 1;
    }
    // From here on this thread is the game's: the host's calls from its UI
    // thread run at this thread's next frame.
    joyandroid::AndroidGame game({internal, ""});
    if (!game.ok()) {
        joyjni::logLine("cannot use the files directory %s", internal);
        return 1;
    }

    std::unique_ptr<engine::FrontEnd> frontEnd = joyandroid::makeFrontEnd({768, 1024});
    if (!frontEnd) {
        joyjni::logLine("cannot start the video system: %s", SDL_GetError());
        return 1;
    }
    if (!game.launch(*frontEnd)) {
        joyjni::logLine("the library was not loaded through JNI: no host to talk to");
        return 1;
    }
    while (game.frame()) {
    }
    const int status = game.finish();
    frontEnd.reset();
    // All game state is process-wide and must start afresh: Android would
    // otherwise keep the process, and this library's globals, for the next
    // start of the activity.
    std::exit(status);
}
