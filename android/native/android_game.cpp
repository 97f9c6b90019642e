#include "android/native/android_game.h"

#include <sys/stat.h>

#include "bridge/jni/jni_host_calls.h"
#include "engine/app/director.h"
#include "engine/platform/front_end.h"
#include "engine/platform/system_locales.h"
#include "engine/store/key_value_store.h"
#include "screens/scene_table.h"

namespace joyandroid {

namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

LaunchSettings settingsFor(const AndroidFolders& folders) {
    const std::string filesDir = withSlash(folders.filesDir);
    LaunchSettings settings;
    settings.dataDir = filesDir;
    settings.assetsDir = folders.assetsDir.empty() ? filesDir + "assets/" : withSlash(folders.assetsDir);
    const std::string prefsDir = parentFolder(filesDir) + "shared_prefs/";
    mkdir(prefsDir.c_str(), 0771);
    settings.storeFile = prefsDir + engine::KeyValueStore::kFileName;
    // The device's languages (SDL reads them from the system).
    settings.systemLanguages = engine::systemLocales();
    return settings;
}

}  // namespace

std::string parentFolder(const std::string& dir) {
    const std::size_t end = dir.find_last_not_of('/');
    if (end == std::string::npos) return "/";
    const std::size_t slash = dir.rfind('/', end);
    return slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
}

std::unique_ptr<engine::FrontEnd> makeFrontEnd(engine::Size pixels) {
#ifdef __ANDROID__
    return engine::makeWindowFrontEnd(pixels);
#else
    return engine::makeHeadlessFrontEnd(pixels);
#endif
}

AndroidGame::AndroidGame(const AndroidFolders& folders) : game_(settingsFor(folders)) {}

AndroidGame::~AndroidGame() { finish(); }

bool AndroidGame::launch(engine::FrontEnd& frontEnd) {
    joyjni::JniHostCalls* host = transport();
    if (!ok() || !host || frontEnd_) return false;
    frontEnd_ = &frontEnd;
    game_.launch(frontEnd, *host, SceneTableRoutes());
    return true;
}

bool AndroidGame::frame() {
    if (!frontEnd_ || finished_ || !frontEnd_->running()) return false;
    frontEnd_->frame();
    return frontEnd_->running();
}

int AndroidGame::finish() {
    const int status = engine::director().hasEnded() ? engine::director().exitCode() : 0;
    if (finished_) return status;
    finished_ = true;
    // The host's last calls (a confirmed exit, an advertisement report) run
    // here on the game's thread; then the store is written whole. The thread
    // stays the game's: a call that comes after waits and never races this.
    engine::director().runQueuedWork();
    engine::director().store().flush();
    game_.end();
    frontEnd_ = nullptr;
    return status;
}

}  // namespace joyandroid
