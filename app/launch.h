// One start of the game for every main (the window and headless program,
// the page, Android, tests and benchmarks): the folders, the random seed,
// the key-value store, the host and the launch sequence, in the order the
// game relies on, and their winding down in reverse.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct Routes;

namespace bridge {
class HostCalls;
}
namespace engine {
class Application;
class FrontEnd;
}  // namespace engine

struct LaunchSettings {
    std::string assetsDir;    // where the pictures, sounds and particle files are read
    std::string dataDir;      // the writable folder (made when missing)
    std::string storeFile;    // the key-value store; empty: the store file in dataDir
    std::optional<std::uint32_t> seed;  // none: seeded from the clock
    std::string language;               // a language code to show ("": the kept choice or the system's)
    std::vector<std::string> systemLanguages;  // the system's preferred locales, most preferred first
};

// The game, started in two steps. Made, the engine has its folders, its
// seed and the store (so a main can report a data folder it cannot use
// before it opens a window), and the thread that made it is the game's main
// thread: from then on a host's calls from other threads wait for its next
// frame. launch() then runs the game on a front end with a host. Gone, the
// engine is as before: no host, no scene, no frame task, no bound thread.
//
// Threads: main thread only (the one that made it).
class LaunchedGame {
public:
    explicit LaunchedGame(const LaunchSettings& settings);
    ~LaunchedGame();
    LaunchedGame(const LaunchedGame&) = delete;
    LaunchedGame& operator=(const LaunchedGame&) = delete;

    // False when the data folder could not be made; launch() then does nothing.
    bool ok() const { return ok_; }

    // Installs the host (its tick is a frame task of the director, beside
    // any other) and the routes from app/ to the game's places
    // (the scene table's), then runs the launch sequence (the first scene),
    // once. The front end (which makes the view the game asks for) and the
    // host must outlive the game.
    void launch(engine::FrontEnd& frontEnd, bridge::HostCalls& host, const Routes& routes);

    // Winds the game down now (before its front end goes), after running
    // what other threads queued; the destructor does it otherwise.
    void end();

private:
    bridge::HostCalls* host_ = nullptr;
    std::uint64_t hostTask_ = 0;  // the director's frame task for the host's tick
    // The game's application object: made here unless the process already
    // has one (the JNI library makes it when the host loads it).
    std::unique_ptr<engine::Application> ownApplication_;
    bool ok_ = false;
};
