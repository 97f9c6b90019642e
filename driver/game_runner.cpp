/*
 * Turns a command line into one run of the game and an exit status. joyfulMain() parses and checks
 * the options, then picks the asset check, the gallery, the demo or runGame() with a source of
 * commands. runGame() sets up the log, the game, the front end and the host in that order, then
 * alternates one step of the monkey or the script with one frame until something ends the loop.
 * Shutdown runs the other way, with the log closed last, and a status that already tells of a
 * failure is not turned back into success.
 */
#include "driver/game_runner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include <sys/resource.h>
#include <unistd.h>

#include "app/kept_settings.h"
#include "app/language.h"
#include "app/launch.h"
#include "bridge/host_calls.h"
#include "driver/quoting.h"
#include "driver/replay.h"
#include "driver/showcase.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/render/texture.h"
#include "engine/platform/front_end.h"
#include "engine/platform/standard_streams.h"
#include "engine/platform/system_locales.h"
#include "screens/asset_manifest.h"
#include "screens/scene_table.h"

namespace driver {

using engine::director;

namespace {

// Where the event log goes; closes a file it opened.
class LogSink {
public:
    // Covers the early returns of runGame(). After an explicit finish() file_ is null, so nothing
    // is closed twice.
    ~LogSink() {
        std::string ignored;
        finish(ignored);
    }
    // Closes the file; false when any line could not be written.
    bool finish(std::string& error) {
        bool ok = !engine::eventLog().streamFailed();
        // Detached before the file is closed, so that no later event is written to a closed
        // stream.
        engine::eventLog().setStream(nullptr);
        // Closing flushes what is still buffered, so a full disk may show only here. For "-" file_
        // stays null and standard output is left open.
        if (file_ && std::fclose(file_) != 0) ok = false;
        file_ = nullptr;
        if (!ok) error = "the event log is incomplete: writing to " + quotedText(target_) + " failed";
        return ok;
    }
    bool open(const std::string& target, std::string& error) {
        // No target means no log, which counts as success.
        if (target.empty()) return true;
        target_ = target;
        if (target == "-") {
            engine::eventLog().setStream(stdout);
            return true;
        }
        file_ = std::fopen(target.c_str(), "w");
        if (!file_) {
            error = "cannot write the log file " + quotedText(target);
            return false;
        }
        engine::eventLog().setStream(file_);
        return true;
    }

private:
    std::FILE* file_ = nullptr;
    std::string target_;
};

// An assets folder that is not there, or holds none of the game's files
// (a wrong --assets), would give a black window and no word why.
bool assetsFolderUsable(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    // With an error code the file system calls do not throw: a folder that cannot be examined is
    // reported like one that is not there.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "the assets folder " + quotedText(dir) + " does not exist";
        return false;
    }
    // One file found is enough to go on; a folder that is merely incomplete passes here, and
    // checkAssets() is what lists the gaps.
    for (const std::string& name : AllAssetNames())
        if (fs::is_regular_file(fs::path(dir) / name, ec)) return true;
    error = "the assets folder " + quotedText(dir) + " holds none of the game's pictures, sounds or particle files";
    return false;
}

int checkAssets(const Options& options) {
    // The names go to standard output one per line, and the exit status is 1 as soon as one is
    // missing, so a script can use either.
    const std::vector<std::string> missing = MissingAssets(options.assetsDir);
    for (const std::string& name : missing) std::printf("%s\n", name.c_str());
    return missing.empty() ? 0 : 1;
}

// Peak resident memory of this process so far, in MiB (0 where unknown).
double peakRssMiB() {
    struct rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    // For example, 204800 KiB gives 200.0.
    return double(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

}  // namespace

std::string StatsLine(const engine::FrameStats& stats, double peakRssMiB, const PictureStats& pictures) {
    char line[512];
    // snprintf cuts the line at 511 characters, so a very long scene name costs the last fields
    // but cannot overrun the buffer. Bytes become MiB here: 52428800 prints as 50.0.
    std::snprintf(line, sizeof line,
                  "stats frames %llu slowest-ms %.2f slowest-scene %s over-budget %llu peak-rss-mib %.1f "
                  "peak-pictures-mib %.1f decodes %llu cache-hits %llu unpacks %llu",
                  static_cast<unsigned long long>(stats.frames()), stats.slowestMs(), stats.slowestScene().c_str(),
                  static_cast<unsigned long long>(stats.overBudget()), peakRssMiB,
                  double(pictures.peakBytes) / (1024.0 * 1024.0), static_cast<unsigned long long>(pictures.decodes),
                  static_cast<unsigned long long>(pictures.cacheHits),
                  static_cast<unsigned long long>(pictures.unpacks));
    return line;
}

bool readScriptText(const std::string& file, std::string& text, std::string* why) {
    // A named script is a regular file ("-", read live, is the way to read from a pipe).
    std::vector<unsigned char> bytes;
    // Kept apart from `why`, which may be null; `text` is left as it was when the read fails.
    std::string reason;
    if (!engine::readFile(file, bytes, engine::FileKind::Script, &reason)) {
        if (why) *why = reason;
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

int runGame(const Options& options, std::unique_ptr<CommandSource> script, const HostMaker& makeHost,
            MonkeyReport* monkeyReport) {
    // Declared first and so destroyed last: on an early return the game and the front end go down
    // while the log still has its stream.
    LogSink log;
    std::string error;
    bool logLost = false;
    if (effectiveLogFile(options) == "-" && engine::standardStreamsAtStart().outputClosed) {
        // Standard output was closed (it is /dev/null now): the lines would
        // go nowhere. A headless run is its log, so it ends; in a window the
        // player plays on.
        std::fprintf(stderr, "joyfulday: standard output is closed: the event log cannot be written\n");
        if (options.headless) return 1;
        // Remembered until the end, where it turns a status of 0 into 1.
        logLost = true;
    } else if (!log.open(effectiveLogFile(options), error)) {
        std::fprintf(stderr, "joyfulday: %s\n", error.c_str());
        return kUsageExit;
    }

    // The monkey needs its seed even when none is given, to print it.
    uint32_t seed = options.seed;
    // The clock's count is cut to its low 32 bits, the part that differs from one run to the next.
    if (!options.hasSeed && options.monkeyEvents > 0)
        seed = static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    LaunchSettings settings;
    settings.assetsDir = options.assetsDir;
    settings.dataDir = options.dataDir;
    // A monkey run gives the game the same seed as the monkey, so that one number covers both. In
    // a plain run without a seed the setting keeps its default.
    if (options.hasSeed || options.monkeyEvents > 0) settings.seed = seed;
    settings.language = options.language;
    settings.systemLanguages = engine::systemLocales();
    LaunchedGame game(settings);
    // Checked before the front end starts, so a data directory that cannot be made ends the run
    // before a window opens.
    if (!game.ok()) {
        std::fprintf(stderr, "joyfulday: cannot create the data directory %s\n", quotedText(options.dataDir).c_str());
        return kUsageExit;
    }

    std::unique_ptr<engine::FrontEnd> frontEnd;
    if (options.headless) {
        // Headless pictures show the whole design with bars, unless asked
        // to show it as a window does.
        frontEnd = options.bleed ? engine::makeHeadlessFrontEnd(options.window, effectiveOrientation(options),
                                                                windowFrame(options), true)
                                 : engine::makeHeadlessFrontEnd(options.window, effectiveOrientation(options));
    } else {
        engine::WindowSettings settings;
        settings.pixels = options.windowSet ? options.window : engine::Size{0, 0};
        settings.orientation = effectiveOrientation(options);
        settings.iconFile = options.assetsDir + "/" + kWindowIconName;
        settings.frame = windowFrame(options);
        engine::WindowStart start = engine::startWindowFrontEnd(settings);
        // Only a missing display gets its own message and the usage status. Any other start that
        // yields no front end falls through to the check below and ends with 1.
        if (start.failure == engine::WindowFailure::NoDisplay) {
            std::fprintf(stderr, "joyfulday: no display to open a window on (%s); try --headless\n",
                         start.detail.c_str());
            return kUsageExit;
        }
        if (start.noSound) std::fprintf(stderr, "joyfulday: no sound device, playing without sound\n");
        frontEnd = std::move(start.frontEnd);
    }
    if (!frontEnd) {
        std::fprintf(stderr, "joyfulday: cannot start the %s front end\n", options.headless ? "headless" : "window");
        return 1;
    }

    // The host is given the bare front end pointer, so the front end has to exist first, and both
    // must be there for the launch.
    std::unique_ptr<bridge::HostCalls> host = makeHost(frontEnd.get(), options);

    // Made before the launch so that it sees the first scene.
    std::unique_ptr<Monkey> monkey;
    if (options.monkeyEvents > 0) monkey = std::make_unique<Monkey>(options.monkeyEvents, seed, frontEnd.get());

    game.launch(*frontEnd, *host, SceneTableRoutes());
    if (options.oneSwitchSet) KeepOneSwitch(options.oneSwitch);

    // Headless runs end with their script (no script: right after launch);
    // in the window the player carries on once the script is done.
    Replay replay(script ? std::move(script) : std::make_unique<ParsedScript>(std::vector<Command>()), frontEnd.get());
    bool replaying = true;
    int status = 0;
    while (frontEnd->running()) {
        // With a monkey the replay is never advanced, so a script given beside it has no effect.
        if (monkey) {
            if (monkey->advance() == Monkey::Status::Finished) break;
        } else if (replaying) {
            const Replay::Status step = replay.advance();
            // The usage status set here is kept: the game's own exit code is only asked for while
            // the status is still 0.
            if (step == Replay::Status::Failed) {
                std::fprintf(stderr, "%s\n", replay.error().c_str());
                status = kUsageExit;
                break;
            }
            if (step == Replay::Status::Quit) break;
            if (step == Replay::Status::Finished) {
                // Keeps a finished replay from being advanced again while the window goes on
                // drawing frames. A headless run leaves at once, without another frame.
                replaying = false;
                if (options.headless) break;
            }
        }
        frontEnd->frame();
    }
    if (status == 0 && director().hasEnded()) status = director().exitCode();
    if (monkey) {
        const MonkeyReport report = monkey->report();
        // The event log may share standard output, so its lines are flushed first. The second
        // flush puts the summary out before the stats line, which goes to standard error.
        std::fflush(stdout);
        std::printf("%s\n", report.summary().c_str());
        std::fflush(stdout);
        // A monkey run succeeds only if the game outlives it. An end by the game itself counts as
        // failure even with exit code 0, and an exit code of 3 becomes 1 as well.
        if (report.gameEnded || director().hasEnded() || !frontEnd->running()) status = 1;
        if (monkeyReport) *monkeyReport = report;
        // Dropped here because it was given the bare front end pointer, and the front end goes
        // below.
        monkey.reset();
    }

    // Read before the shutdown below, while the game is still up, and sent to standard error so
    // that it does not mix with a log on standard output.
    if (options.stats) {
        const engine::TextureCache& cache = engine::TextureCache::instance();
        const std::string line =
            StatsLine(director().stats(), peakRssMiB(), {cache.peakDecodedBytes(), cache.decodes(), cache.cacheHits(), cache.unpacks()});
        std::fprintf(stderr, "%s\n", line.c_str());
    }

    // The game was launched on this front end, so it ends first. The log is finished after both,
    // so that lines written while they go down are kept and their failures noticed.
    game.end();
    frontEnd.reset();
    // A log that lost lines is not a successful run for whoever reads it.
    if (!log.finish(error)) {
        std::fprintf(stderr, "joyfulday: %s\n", error.c_str());
        if (status == 0) status = 1;
    }
    if (logLost && status == 0) status = 1;
    return status;
}

int joyfulMain(const std::vector<std::string>& args, const HostMaker& makeHost) {
    Options options = defaultOptions();
    std::string error;
    if (!parseOptions(args, options, error)) {
        std::fprintf(stderr, "joyfulday: %s\n(joyfulday --help lists the options)\n", error.c_str());
        return kUsageExit;
    }
    // Handled before the assets are looked at, so the help works without an assets folder.
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    // An unknown language is no reason to stop: the run goes on with "en". An empty one means none
    // was asked for and is passed on as it is.
    if (!options.language.empty() && FindLanguage(options.language) < 0) {
        std::fprintf(stderr, "joyfulday: the game has no language %s; it shows English\n",
                     quotedText(options.language).c_str());
        options.language = "en";
    }
    std::string assetsError;
    // This comes before the asset check too, so a folder with none of the files gives an error
    // instead of a list of every name.
    if (!assetsFolderUsable(options.assetsDir, assetsError)) {
        std::fprintf(stderr, "joyfulday: %s\n", assetsError.c_str());
        return kUsageExit;
    }
    if (options.checkAssets) return checkAssets(options);
    // Tested before the gallery is chosen, since a folder to compare with would otherwise be
    // dropped silently and an ordinary game started.
    if (!options.compareDir.empty() && options.screenshotsDir.empty()) {
        std::fprintf(stderr, "joyfulday: --compare needs --screenshots DIR\n");
        return kUsageExit;
    }
    // The gallery wins when the demo is asked for as well.
    if (!options.screenshotsDir.empty()) return runGallery(options, makeHost);
    if (options.demo) return runDemo(options, makeHost);

    // Standard input is read line by line as it arrives, while the game runs;
    // headless, the game waits for each line.
    if (options.scriptFile == "-")
        return runGame(options, std::make_unique<LiveScript>(STDIN_FILENO, options.headless), makeHost);
    // A script file is read and parsed whole before runGame(), so a mistake in its last line is
    // reported before the log is opened or a window appears. A live script can only fail in the
    // middle of a run.
    std::vector<Command> script;
    if (!options.scriptFile.empty()) {
        std::string text;
        std::string why;
        if (!readScriptText(options.scriptFile, text, &why)) {
            std::fprintf(stderr, "joyfulday: cannot read the script %s: %s\n", quotedText(options.scriptFile).c_str(),
                         why.c_str());
            return kUsageExit;
        }
        ScriptError scriptError;
        if (!parseScript(text, script, scriptError)) {
            std::fprintf(stderr, "%s\n", scriptError.describe().c_str());
            return kUsageExit;
        }
    }
    // runGame() puts an empty script in place of the null: headless it ends right after the
    // launch, in a window the player simply plays.
    if (options.scriptFile.empty()) return runGame(options, nullptr, makeHost);
    return runGame(options, std::make_unique<ParsedScript>(std::move(script)), makeHost);
}

}  // namespace driver
