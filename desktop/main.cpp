// The program joyfulday: the game in a window, headless for tests and QA,
// and the QA driver's replays, monkey and gallery, all with the desktop host.
#include <memory>
#include <string>
#include <vector>

#include "desktop/desktop_host.h"
#include "driver/game_runner.h"
#include "driver/options.h"
#include "engine/platform/standard_streams.h"

int main(int argc, char** argv) {
    // Before anything opens a file: a closed standard descriptor would be
    // taken by it (see standard_streams.h).
    engine::guardStandardStreams();
    std::vector<std::string> args(argv + 1, argv + argc);
    return driver::joyfulMain(args, [](engine::FrontEnd* ui, const driver::Options& options) {
        return std::make_unique<desktop::DesktopHost>(ui, options.interstitialDelay, options.videoDelay);
    });
}
