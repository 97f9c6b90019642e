// The desktop program: reads the options and the script, sets up the
// engine (directories, random seed, event log, key-value store, front end,
// desktop host), launches the game and runs the frame loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driver/command_source.h"
#include "driver/monkey.h"
#include "driver/options.h"
#include "driver/script.h"
#include "engine/app/frame_stats.h"

namespace bridge {
class HostCalls;
}
namespace engine {
class FrontEnd;
}

namespace driver {

// Exit status for a bad option, an unreadable script line or a failed
// script command.
constexpr int kUsageExit = 2;

// The window's icon, drawn by the asset generator beside the game's assets.
constexpr const char* kWindowIconName = "joyfulday-icon.png";

// The host of one run, made by the program that runs the driver (the
// desktop host for joyfulday) once the run's front end exists; `ui` shows
// the host's dialogs and is headless in a headless run.
using HostMaker = std::function<std::unique_ptr<bridge::HostCalls>(engine::FrontEnd* ui, const Options& options)>;

// The whole program for the arguments after the program name; returns the
// process exit status.
int joyfulMain(const std::vector<std::string>& args, const HostMaker& makeHost);

// Runs the game with parsed options. `script` is null without --script
// (a script file parsed beforehand, or a live script on standard input).
// Returns the exit status: the engine's when it ended, else 0 (2 when a
// script command failed).
// With options.monkeyEvents the monkey plays instead of the script; it
// prints its summary line on standard output, fills `monkeyReport` when
// given, and the status is 1 when the game ended during the run.
int runGame(const Options& options, std::unique_ptr<CommandSource> script, const HostMaker& makeHost,
            MonkeyReport* monkeyReport = nullptr);

// What the --stats line tells of the pictures: the most decoded at once,
// how many were decoded from their files, how many were found among the
// recent or packed ones instead, and how many of those were unpacked.
struct PictureStats {
    size_t peakBytes = 0;
    uint64_t decodes = 0;
    uint64_t cacheHits = 0;
    uint64_t unpacks = 0;
};

// The --stats line: "stats frames N slowest-ms X slowest-scene S over-budget K
// peak-rss-mib R peak-pictures-mib P decodes D cache-hits H unpacks U".
std::string StatsLine(const engine::FrameStats& stats, double peakRssMiB, const PictureStats& pictures);

// Reads a script file whole; false if it cannot be read (not a regular
// file, over the script size cap, a read error), with the reason in `why`.
// ("-" names no file here: joyfulday reads standard input live, line by
// line, through LiveScript.)
bool readScriptText(const std::string& file, std::string& text, std::string* why = nullptr);

}  // namespace driver
