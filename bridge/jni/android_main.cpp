// The game's start on Android. SDL's Java activity loads this library and
// calls SDL_main on SDL's own thread once the drawing surface exists; that
// thread becomes the game's main thread. The host activity has unpacked the
// assets into the app's files directory before (see docs/android.md).
#include <SDL.h>
#include <SDL_main.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/launch.h"
#include "bridge/jni/game_thread.h"
#include "bridge/jni/jni_host_calls.h"
#include "engine/app/director.h"
#include "engine/platform/front_end.h"
#include "engine/store/key_value_store.h"
#include "screens/scene_table.h"

namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// "/data/user/0/pkg/files/" -> "/data/user/0/pkg/"
std::string parentOf(const std::string& dir) {
    const std::size_t end = dir.find_last_not_of('/');
    if (end == std::string::npos) return "/";
    const std::size_t slash = dir.rfind('/', end);
    return slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
}

}  // namespace

int main(int argc, char* argv[]) {
    (void)argc;
    (void)argv;
    // The back key reaches the game (SDL would otherwise finish the
    // activity), the game is played upright, a finger is the game's one
    // touch (SDL reports it as the left mouse button, as on the desktop), and
    // the game's thread stands still while the app is in the background.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "1");

    const char* internal = SDL_AndroidGetInternalStoragePath();
    if (!internal) {
        joyjni::logLine("no internal storage: %s", SDL_GetError());
        return 1;
    }
    const std::string filesDir = withSlash(internal);
    LaunchSettings settings;
    settings.dataDir = filesDir;
    settings.assetsDir = filesDir + "assets/";
    // The key-value store is the host's own preferences file, so the host
    // reads the game's keys with getSharedPreferences("SaffronJoyfulDayPrefs").
    const std::string prefsDir = parentOf(filesDir) + "shared_prefs/";
    mkdir(prefsDir.c_str(), 0771);
    settings.storeFile = prefsDir + engine::KeyValueStore::kFileName;
    LaunchedGame game(settings);
    if (!game.ok()) {
        joyjni::logLine("cannot use the files directory %s", filesDir.c_str());
        return 1;
    }

    std::unique_ptr<engine::FrontEnd> frontEnd = engine::makeWindowFrontEnd({768, 1024});
    if (!frontEnd) {
        joyjni::logLine("cannot start the video system: %s", SDL_GetError());
        return 1;
    }

    // From here on the host's calls into the game are brought to this thread.
    joyjni::bindGameThread();
    game.launch(*frontEnd, joyjni::transport(), SceneTableRoutes());
    while (frontEnd->running()) frontEnd->frame();

    const int status = engine::director().hasEnded() ? engine::director().exitCode() : 0;
    joyjni::unbindGameThread();
    engine::director().store().flush();
    frontEnd.reset();
    // All game state is process-wide and must start afresh: Android would
    // otherwise keep the process, and this library's globals, for the next
    // start of the activity.
    std::exit(status);
}
