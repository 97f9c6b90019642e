#include "app/launch.h"

#include <filesystem>

#include "app/game_application.h"
#include "app/language.h"
#include "app/routes.h"
#include "bridge/host_calls.h"
#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/store/key_value_store.h"

using engine::director;

LaunchedGame::LaunchedGame(const LaunchSettings& settings) {
    engine::FileSystem& files = engine::FileSystem::instance();
    files.setAssetsDirectory(settings.assetsDir);
    files.setWritableDirectory(settings.dataDir);
    // From here the host's calls from other threads wait for this thread's
    // frames (before the launch they would race the store being opened).
    director().bindMainThread();
    std::error_code ec;
    if (!std::filesystem::is_directory(files.writableDirectory(), ec)) return;

    RequestLanguage(settings.language, settings.systemLanguages);
    if (settings.seed) engine::Random::instance().seed(*settings.seed);
    else engine::Random::instance().seedFromClock();

    director().store().open(settings.storeFile.empty()
                                ? files.writableDirectory() + engine::KeyValueStore::kFileName
                                : settings.storeFile);
    ok_ = true;
}

void LaunchedGame::launch(engine::FrontEnd& frontEnd, bridge::HostCalls& host, const Routes& routes) {
    (void)frontEnd;  // made before: its view factory serves the launch sequence
    if (!ok_ || host_) return;
    host_ = &host;
    bridge::setHostCalls(host_);
    hostTask_ = director().addFrameTask([this](double clock) { host_->tick(clock); });
    SetRoutes(routes);

    engine::Application* application = engine::Application::getInstance();
    if (!application) {
        ownApplication_ = std::make_unique<GameApplication>();
        application = ownApplication_.get();
    }
    application->applicationDidFinishLaunching();
}

LaunchedGame::~LaunchedGame() {
    end();
    director().unbindMainThread();
}

void LaunchedGame::end() {
    // What other threads queued still reaches the game before it goes; the
    // thread stays bound (until the destructor), so what comes later waits
    // instead of racing the winding down.
    director().runQueuedWork();
    if (!host_) return;
    director().removeFrameTask(hostTask_);
    hostTask_ = 0;
    if (bridge::hostCalls() == host_) bridge::setHostCalls(nullptr);
    host_ = nullptr;
    director().reset();
    ownApplication_.reset();
}
