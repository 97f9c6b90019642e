// Every scene of the game with the generated assets: how long it takes to
// build once its pictures are in the texture cache (plus its first update
// and first software draw), one update a few seconds in, one software
// frame, and the peak memory of the whole built-in playthrough.
//
// The game is launched once, headless, the way the desktop program does it
// (design resolution, screen fit, null audio, a store in a temporary
// directory); every benchmark then swaps its own scene in with a cut.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "app/game_state.h"
#include "driver/showcase.h"
#include "engine/app/director.h"
#include "engine/audio/audio.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/platform/front_end.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/draw_order.h"
#include "engine/scene/node.h"
#include "engine/store/key_value_store.h"
#include "screens/loading_screen.h"
#include "screens/scene_pictures.h"
#include "screens/scene_table.h"

using engine::director;

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kFramesPerSecond = 60;

struct SceneEntry {
    const char* name;
    engine::Scene* (*create)();
    // Seconds played before the update and draw are measured. The loading
    // screens leave for the title screen at 3 s, so they are measured from
    // 2 s (the poll has run, the one-second wait before leaving is going).
    double settle;
};

// The two loading screens, then every place of the scene table in the
// order of play.
const std::vector<SceneEntry>& Scenes() {
    static const std::vector<SceneEntry> scenes = [] {
        std::vector<SceneEntry> out = {
            {"LoadingScreen", [] { return LoadingScreen::createScene(kTitleLevel, false); }, 2.0},
            {"LoadingVideo", [] { return LoadingVideo::createScene(kTitleLevel, false); }, 2.0},
        };
        for (const Place& place : PlacesInPlayOrder()) out.push_back({place.facts->scene, place.make, 3.0});
        return out;
    }();
    return scenes;
}

std::string MakeTempDirectory(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return {};
    return std::string(buffer.data()) + "/";
}

// The launched game and a software renderer over a 1024×768 RGBA surface.
struct Game {
    std::string dataDir;
    std::unique_ptr<engine::FrontEnd> frontEnd;
    std::unique_ptr<GameApplication> app;
    SDL_Surface* surface = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;

    Game() {
        director().reset();
        director().setView(nullptr);
        ResetGameStateForTests();
        engine::Random::instance().seed(20240601u);
        engine::eventLog().setCapture(false);

        dataDir = MakeTempDirectory("joyful-bench-");
        engine::FileSystem::instance().setWritableDirectory(dataDir);
        engine::FileSystem::instance().setAssetsDirectory(JOYFUL_DEFAULT_ASSETS);
        director().store().open(engine::FileSystem::instance().writableDirectory() +
                                engine::KeyValueStore::kFileName);
        frontEnd = engine::makeHeadlessFrontEnd({float(kWidth), float(kHeight)});
        director().audio().setBackend(std::make_unique<engine::NullAudioBackend>());
        InstallSceneTable();
        app = std::make_unique<GameApplication>();
        app->applicationDidFinishLaunching();  // design resolution, isIphone5, the loading screen

        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = std::make_unique<engine::SdlRenderer>(SDL_CreateSoftwareRenderer(surface), true);
    }

    static Game& get() {
        static Game game;
        return game;
    }

    void draw() {
        director().drawFrame(*renderer);
        renderer->flush();
    }

    // Cuts to a fresh copy of the scene and finishes the cut.
    engine::Scene* show(const SceneEntry& entry) {
        engine::Scene* scene = entry.create();
        director().replaceScene(scene, 0);
        director().stepFrame();
        return scene;
    }

    // Cuts to an empty scene, so that the next build is not charged with
    // taking the previous scene down. The cut releases the pictures nothing
    // shows any more.
    void clear() {
        director().replaceScene(engine::Scene::create(), 0);
        director().stepFrame();
    }

    // Decodes the scene's pictures ahead, as the game does while the screen
    // before it is up.
    static void prepare(const SceneEntry& entry) {
        engine::TextureCache& cache = engine::TextureCache::instance();
        cache.prepare(ScenePictures(entry.name));
        while (cache.pendingPreparation() > 0) cache.pump();
    }

    static void play(double seconds) {
        const int frames = int(seconds * kFramesPerSecond + 0.5);
        for (int i = 0; i < frames; ++i) director().stepFrame();
    }

    // The scene running, settled, and not leaving.
    engine::Scene* settle(const SceneEntry& entry) {
        engine::Scene* scene = show(entry);
        play(entry.settle);
        return scene;
    }

    static bool stillOn(engine::Scene* scene) {
        return director().getRunningScene() == scene && !director().isInTransition() && !director().hasEnded();
    }
};

// This process's peak resident size (VmHWM) in KiB.
double OwnPeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6);
    }
    return 0;
}

// 4. The built-in playthrough (landscape, no pictures) played headless by
// the desktop program in a child process; its peak resident size. Linux
// carries the peak of the launching address space over an exec into the
// child's figure, so this runs before the scene benchmarks fill this
// process, and a figure no higher than this process's own peak is refused.
void BM_PlaythroughPeakMemory(benchmark::State& state) {
    const std::string dir = MakeTempDirectory("joyful-bench-play-");
    const std::string scriptFile = dir + "playthrough.txt";
    {
        std::ofstream out(scriptFile);
        out << driver::PreparePlaythrough(driver::PlaythroughScript(true), "", false, false);
    }
    std::vector<std::string> args = {JOYFUL_PROGRAM, "--headless",     "--window",   "1024x768",
                                     "--seed",       "20240601",       "--assets",   JOYFUL_DEFAULT_ASSETS,
                                     "--data-dir",   dir + "data",     "--script",   scriptFile};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The script's dumps and the program's messages are not wanted here.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    double peakKiB = 0;
    const double launcherKiB = OwnPeakKiB();
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, JOYFUL_PROGRAM, &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the desktop program");
            break;
        }
        int status = 0;
        struct rusage usage {};
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the playthrough failed");
            break;
        }
        if (double(usage.ru_maxrss) <= launcherKiB) {
            state.SkipWithError("the child's peak is hidden by this process's own; run it alone");
            break;
        }
        peakKiB = std::max(peakKiB, double(usage.ru_maxrss));  // kilobytes on Linux
    }
    posix_spawn_file_actions_destroy(&quiet);
    state.counters["peak_rss_MiB"] = peakKiB / 1024.0;
    state.counters["launcher_peak_MiB"] = launcherKiB / 1024.0;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PlaythroughPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void SceneArgs(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < int(Scenes().size()); ++i) b->Arg(i);
}

// 1. createScene and the cut to it, its pictures prepared ahead as the game
// does during the screen before it (the time reported); counters: the
// first update (which finishes the cut), the first software draw and all
// three together in milliseconds, and pictures still decoded by the build.
void BM_SceneBuild(benchmark::State& state) {
    const SceneEntry& entry = Scenes()[state.range(0)];
    Game& game = Game::get();
    state.SetLabel(entry.name);
    // A first build and draw fill the texture cache and the renderer's textures.
    game.show(entry);
    game.draw();
    double build = 0, update = 0, draw = 0;
    size_t nodes = 0;
    double decodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.clear();
        Game::prepare(entry);
        engine::TextureCache::instance().takeFrameDecodes();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        engine::Scene* scene = entry.create();
        director().replaceScene(scene, 0);
        const auto t1 = Clock::now();
        director().stepFrame();
        const auto t2 = Clock::now();
        game.draw();
        const auto t3 = Clock::now();
        nodes = engine::drawOrder(scene, true).size();
        decodes += engine::TextureCache::instance().takeFrameDecodes();
        state.SetIterationTime(Seconds(t0, t1));
        build += Seconds(t0, t1);
        update += Seconds(t1, t2);
        draw += Seconds(t2, t3);
    }
    const double n = double(state.iterations());
    state.counters["decodes"] = decodes / n;
    state.counters["build_ms"] = 1e3 * build / n;
    state.counters["first_update_ms"] = 1e3 * update / n;
    state.counters["first_draw_ms"] = 1e3 * draw / n;
    state.counters["first_frame_ms"] = 1e3 * (build + update + draw) / n;
    state.counters["nodes"] = double(nodes);
}
// A fixed count: each iteration also clears, updates and draws untimed by
// the manual clock, so a time-based count would run for long.
BENCHMARK(BM_SceneBuild)->Apply(SceneArgs)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

// 1b. The same build with cold pictures, as every cut was before pictures
// were prepared: the build decodes them all. Counters: the decodes and the
// pictures' MiB.
void BM_SceneBuildCold(benchmark::State& state) {
    const SceneEntry& entry = Scenes()[state.range(0)];
    Game& game = Game::get();
    state.SetLabel(entry.name);
    engine::TextureCache& cache = engine::TextureCache::instance();
    // Nothing kept for a revisit either: no recent pictures, no packed copies.
    const double recentShare = cache.recentShare(), packedShare = cache.packedShare();
    cache.setRecentShare(0);
    cache.setPackedShare(0);
    double decodes = 0, bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.clear();
        cache.prepare({});
        cache.releaseUnused();
        cache.takeFrameDecodes();
        const size_t before = cache.decodedBytes();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        director().replaceScene(entry.create(), 0);
        director().stepFrame();
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
        decodes += cache.takeFrameDecodes();
        bytes += double(cache.decodedBytes() - std::min(before, cache.decodedBytes()));
    }
    cache.setRecentShare(recentShare);
    cache.setPackedShare(packedShare);
    const double n = double(state.iterations());
    state.counters["decodes"] = decodes / n;
    state.counters["pictures_MiB"] = bytes / n / (1024.0 * 1024.0);
}
BENCHMARK(BM_SceneBuildCold)->Apply(SceneArgs)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// 2. One director frame with the scene running, after it settled. A scene
// that leaves by itself is set up again (untimed).
void BM_SceneUpdate(benchmark::State& state) {
    const SceneEntry& entry = Scenes()[state.range(0)];
    Game& game = Game::get();
    state.SetLabel(entry.name);
    engine::Scene* scene = game.settle(entry);
    // What the frame has to step once settled.
    state.counters["actions"] = double(director().actions().size());
    state.counters["timers"] = double(director().scheduler().size());
    int restarts = 0;
    for (auto _ : state) {
        director().stepFrame();
        if (!Game::stillOn(scene)) {
            state.PauseTiming();
            scene = game.settle(entry);
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.counters["restarts"] = restarts;
}
BENCHMARK(BM_SceneUpdate)->Apply(SceneArgs)->Unit(benchmark::kMicrosecond);

// 3. One software-rendered frame of the settled scene (1024×768 RGBA).
void BM_SceneDraw(benchmark::State& state) {
    const SceneEntry& entry = Scenes()[state.range(0)];
    Game& game = Game::get();
    state.SetLabel(entry.name);
    game.settle(entry);
    game.draw();
    for (auto _ : state) game.draw();
}
BENCHMARK(BM_SceneDraw)->Apply(SceneArgs)->Unit(benchmark::kMicrosecond);


}  // namespace
