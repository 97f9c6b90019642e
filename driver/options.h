// Command-line options of the desktop program. Each option is one row of the
// table in options.cpp; a new option adds a field here and a row there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/platform/front_end.h"
#include "engine/platform/viewport.h"

namespace driver {

// A host reply delay meaning "never reports".
constexpr double kNever = -1.0;

struct Options {
    bool headless = false;
    engine::Size window{1024, 768};
    bool windowSet = false;       // --window given (else a window fits the display)
    bool orientationSet = false;  // --orientation given
    engine::Orientation orientation = engine::Orientation::Auto;
    std::string assetsDir;
    std::string dataDir;
    bool dataDirSet = false;  // --data-dir was given
    bool hasSeed = false;
    uint32_t seed = 0;
    std::string scriptFile;  // empty: no script; "-": standard input
    bool logSet = false;
    std::string logFile;     // "-": standard output
    double interstitialDelay = 1.0;  // seconds, or kNever
    double videoDelay = 1.0;         // seconds, or kNever
    bool checkAssets = false;
    bool help = false;
    bool demo = false;            // play the built-in playthrough
    std::string demoShotsDir;     // headless demo pictures (default: DATA-DIR/demo-shots)
    std::string screenshotsDir;   // store gallery destination (empty: none)
    std::string compareDir;       // golden pictures the gallery is compared with (empty: none)
    uint64_t monkeyEvents = 0;    // --monkey N: random events to send (0: none)
    bool stats = false;           // --stats: frame and memory statistics at exit
    bool banner = false;          // --banner: a window frames the whole design, the banner's band included
    bool bleed = false;           // --bleed: headless pictures as a window frames them, the backdrop to its edges
    bool oneSwitchSet = false;    // --one-switch given: kept in the store from this run on
    bool oneSwitch = false;
    std::string language;         // --language CODE ("": the kept choice or the system's)
};

// Defaults: the assets built with the game and the user's data directory.
Options defaultOptions();
// The installed assets beside the program (PREFIX/share/saffronjoyfulday/
// assets for PREFIX/bin/joyfulday) when they are there, else the assets
// built with it.
std::string defaultAssetsDirectory();
// $XDG_DATA_HOME/saffronjoyfulday, else ~/.local/share/saffronjoyfulday.
std::string defaultDataDirectory();

// Reads the arguments after the program name into `out` (which holds the
// defaults). On a bad option returns false with a message in `error`.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

std::string usageText();

// The largest --window size, either way.
constexpr int kMaxWindowSide = 16384;

// The design the run shows: --orientation when given, else portrait in a
// window (the game's screens are laid out for a tall screen) and auto
// headless (the window's shape decides, as replays and the gallery expect).
engine::Orientation effectiveOrientation(const Options& options);
// True when the run plays the landscape design: a fixed orientation says
// so; with auto, a window strictly wider than tall (the default window
// when no size is given is landscape, as headless).
bool playsLandscape(const Options& options);

// What a window (or the page) of these options frames: in portrait the
// game's content, without the band kept for a phone's banner and the strip
// the screen fit leaves empty; in landscape, whose top bar lies in that band,
// the whole design, as a phone shows it; with --banner (none) the whole
// design in both. Headless runs always show the whole design.
engine::DesignFrame windowFrame(const Options& options);

// Where the event log goes for these options: "" none, "-" standard output.
// A monkey run writes no log unless --log asks for one.
std::string effectiveLogFile(const Options& options);

}  // namespace driver
