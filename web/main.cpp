// The game in a web browser. The page (web/index.html, web/host.js) turns
// its query into the QA driver's command-line options, mounts the persistent
// store folder and fetches a script, then starts this program. It reads the
// options with the desktop's parser, launches the game on the browser front
// end with the page's host, and replays the script (or the built-in
// playthrough) frame by frame as the desktop driver does. The event log and
// dump lines go to the browser console, one message a line.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/launch.h"
#include "bridge/web/page_host.h"
#include "bridge/web/page_script.h"
#include "driver/game_runner.h"
#include "driver/options.h"
#include "driver/replay.h"
#include "driver/script.h"
#include "driver/showcase.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/platform/front_end.h"
#include "engine/platform/system_locales.h"
#include "engine/render/texture.h"
#include "engine/store/key_value_store.h"
#include "screens/scene_table.h"
#include "web/page_assets.h"
#include "web/web_options.h"

using engine::director;

namespace {

constexpr const char* kAssetsDir = "/assets";
constexpr const char* kDataDir = "/data";
// The demo plays from a fresh store in memory: the player's kept sound
// switch and level-screen page would change its way through the game.
constexpr const char* kDemoDataDir = "/demo-data";

struct WebGame {
    driver::Options options;
    web::WebOptions web;
    std::unique_ptr<engine::FrontEnd> frontEnd;
    web::BrowserPageScript page;
    std::unique_ptr<web::PageHost> host;
    std::unique_ptr<LaunchedGame> launched;
    std::unique_ptr<driver::Replay> replay;
    web::PageAssets assets;
    web::PageRoom room;  // the page's room for the canvas, as it last said
    engine::DesignFrame frame;
    bool replaying = true;
    int status = 0;
};

WebGame* game = nullptr;

// The page's room at the start (web/host.js sets Module.joyfulRoom before
// the program runs: CSS width and height, device pixel ratio, device memory).
web::PageRoom roomAtStart() {
    web::PageRoom room;
    room.area.width = float(EM_ASM_DOUBLE({ var r = Module["joyfulRoom"]; return r ? r[0] : 0; }));
    room.area.height = float(EM_ASM_DOUBLE({ var r = Module["joyfulRoom"]; return r ? r[1] : 0; }));
    room.devicePixelRatio = float(EM_ASM_DOUBLE({ var r = Module["joyfulRoom"]; return r ? r[2] : 1; }));
    room.deviceMemoryGiB = float(EM_ASM_DOUBLE({ var r = Module["joyfulRoom"]; return r ? r[3] : 0; }));
    return room;
}

// Tells the page where the game's picture lies in the canvas (pixels from
// its top-left): the page puts its waiting picture and its turn picture by
// it.
void tellFrame() {
    const engine::PixelRect frame = game->frontEnd->viewport();
    EM_ASM(
        {
            if (Module["joyfulFrame"]) Module["joyfulFrame"]($0, $1, $2, $3);
        },
        frame.x, frame.y, frame.width, frame.height);
}

// The canvas in pixels: the query's window gives them exactly (QA);
// otherwise the page's room at the device's pixels.
engine::Size canvasPixels() {
    if (game->web.hasWindow) return web::canvasFor(game->web, game->options.window, game->frame);
    return web::canvasForRoom(game->web, game->room, game->frame);
}

bool beforeFrame() {
    if (!game->replaying) return true;
    const driver::Replay::Status step = game->replay->advance();
    switch (step) {
    case driver::Replay::Status::NeedFrame:
        return true;
    case driver::Replay::Status::Failed:
        std::fprintf(stderr, "%s\n", game->replay->error().c_str());
        game->status = driver::kUsageExit;
        return false;
    case driver::Replay::Status::Quit:
        return false;
    case driver::Replay::Status::Finished:
        // The script is done: the player carries on, at the wall clock's pace.
        game->replaying = false;
        engine::setBrowserLoopRealTime(*game->frontEnd);
        web::setPageStatus("finished", 0, "");
        return true;
    }
    return true;
}

void stopped() {
    const bool failed = game->status != 0;
    const int code = failed ? game->status : director().exitCode();
    const std::string error = failed && game->replay ? game->replay->error() : "";
    web::setReportTarget(nullptr);
    engine::TextureCache::instance().setPreparationSource(nullptr);
    game->launched.reset();
    game->frontEnd.reset();
    engine::eventLog().setObserver(nullptr);
    web::setPageStatus(failed ? "failed" : "ended", code, error);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "joyfulday: %s\n", message.c_str());
    web::setPageStatus("failed", driver::kUsageExit, message);
    return driver::kUsageExit;
}

}  // namespace

int main(int argc, char** argv) {
    game = new WebGame();  // lives as long as the page
    game->room = roomAtStart();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> rest;
    std::string error;
    if (!web::takeWebOptions(args, game->web, rest, error)) return fail(error);
    game->options = driver::defaultOptions();
    if (!driver::parseOptions(rest, game->options, error)) return fail(error);
    driver::Options& options = game->options;

    std::vector<driver::Command> script;
    if (options.demo) {
        const bool landscape = web::designFor(game->web, web::shapeFor(game->web, options.window, game->room)).width > 768;
        const std::string text =
            driver::PreparePlaythrough(driver::PlaythroughScript(landscape), "", false, false);
        driver::ScriptError scriptError;
        if (!driver::parseScript(text, script, scriptError))
            return fail("built-in playthrough: " + scriptError.describe());
    } else if (!options.scriptFile.empty()) {
        std::string text;
        if (!driver::readScriptText(options.scriptFile, text))
            return fail("cannot read the script '" + options.scriptFile + "'");
        driver::ScriptError scriptError;
        if (!driver::parseScript(text, script, scriptError)) return fail(scriptError.describe());
    }

    // Every line to the console, and the store and the album to the
    // browser's storage after each flush and each picture the album took in
    // or let go (the log's line is written once the files are).
    engine::eventLog().setStream(stdout);
    engine::eventLog().setObserver([](const std::string& line) {
        const std::string tail = " flush";
        if ((line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0) ||
            line.find(" album add ") != std::string::npos || line.find(" album remove ") != std::string::npos)
            web::syncStoreToPage();
    });

    LaunchSettings settings;
    settings.assetsDir = kAssetsDir;
    settings.dataDir = options.demo ? kDemoDataDir : kDataDir;
    if (options.hasSeed) settings.seed = options.seed;
    // The page always says which language it shows (its lang=, the choice
    // kept in the browser, else the browser's languages); SDL's list is
    // the browser's languages too.
    settings.language = options.language;
    settings.systemLanguages = engine::systemLocales();
    game->launched = std::make_unique<LaunchedGame>(settings);
    if (!game->launched->ok()) return fail("cannot use the data folder");

    // Without banner=1 the page shows the game's content only in portrait
    // (the whole design in landscape), as large as the page allows.
    const engine::DesignFrame frame = driver::windowFrame(options);
    game->frame = frame;
    // The design is chosen once, from the shape the page had at the start.
    const bool landscape =
        web::designFor(game->web, web::shapeFor(game->web, options.window, game->room)).width > 768;
    game->frontEnd = engine::makeWebFrontEnd(canvasPixels(), game->web.fast, game->web.softwareRenderer, frame,
                                             landscape ? engine::Orientation::Landscape : engine::Orientation::Portrait);
    if (!game->frontEnd) return fail("cannot start the browser front end");
    game->host = std::make_unique<web::PageHost>(game->page, options.interstitialDelay, options.videoDelay);
    engine::TextureCache::instance().setPreparationSource(&game->assets);
    web::setReportTarget(game->host.get());
    game->launched->launch(*game->frontEnd, *game->host, SceneTableRoutes());
    game->replaying = options.demo || !options.scriptFile.empty();
    game->replay = std::make_unique<driver::Replay>(std::move(script), game->frontEnd.get());
    tellFrame();
    web::setPageStatus("running", 0, "");
    engine::runBrowserLoop(*game->frontEnd, beforeFrame, stopped);
    return 0;
}

// Called by the page when it is hidden, frozen or left (1) and shown again (0).
extern "C" EMSCRIPTEN_KEEPALIVE void joyful_page_background(int background) {
    if (game && game->frontEnd) engine::setBrowserBackground(*game->frontEnd, background != 0);
}

// Called by the page when its room for the canvas changed (a turned phone,
// a resized window): CSS pixels, device pixel ratio, device memory in GiB.
extern "C" EMSCRIPTEN_KEEPALIVE void joyful_page_room(double width, double height, double ratio, double memory) {
    if (!game || !game->frontEnd) return;
    game->room.area = {float(width), float(height)};
    game->room.devicePixelRatio = float(ratio);
    game->room.deviceMemoryGiB = float(memory);
    engine::setBrowserCanvas(*game->frontEnd, canvasPixels());
    tellFrame();
}

// Called by the page for the browser's back button: the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void joyful_page_back() {
    if (!game || !game->frontEnd) return;
    engine::InputEvent key;
    key.kind = engine::InputEvent::Kind::Key;
    key.keyCode = engine::kKeyBack;
    director().queueInput(key);
}
