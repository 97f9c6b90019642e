// The built-in playthrough: every activity of the chain played as a player
// would, from launch back to the title screen. It serves the demo (`--demo`:
// a player watches it; headless it writes a picture of every completed
// scene) and the store gallery (`--screenshots DIR`: every screen at its
// start and its completed state in both orientations, with an index page).
#pragma once

#include <cstdint>
#include <string>

#include "driver/game_runner.h"
#include "driver/options.h"

namespace driver {

// The playthrough script for the orientation; `shot {SHOTS}/NAME-start.png`
// and `shot {SHOTS}/NAME-done.png` lines mark each scene's two states.
const std::string& PlaythroughScript(bool landscape);

// The script with {SHOTS} set to `shotsDir`; `keepStart` keeps the start
// pictures, `keepDone` the completed ones (a dropped shot line is removed).
std::string PreparePlaythrough(const std::string& script, const std::string& shotsDir, bool keepStart,
                               bool keepDone);

// How long the hint pass waits at each scene's start before its hint
// picture: every scene takes its start picture once it accepts touches and
// before its idle hint comes, so the hint has come by then (at most 5 s
// later) and has finished its taps, and it has not started again yet.
constexpr double kHintPictureWait = 6.8;

// The gallery's second pass: the script with every picture left out and,
// in place of each scene's start picture, a wait of kHintPictureWait and
// `shot DIR/NAME-hint.png` (the scene with its idle hint showing), then a
// first key and `shot DIR/NAME-focus.png` (the focus ring on the next step).
std::string PrepareHintPass(const std::string& script, const std::string& shotsDir);

// --demo: plays the playthrough in the window, or headless with a picture of
// every completed scene in options.demoShotsDir.
int runDemo(const Options& options, const HostMaker& makeHost);

// The gallery's seed when none is given.
constexpr uint32_t kGallerySeed = 1;

// --screenshots DIR: both orientations headless, each played twice (its
// start and completed pictures, then its hint pictures), and a short run
// that opens the album before anything went into it
// (NN-album-empty.png), then DIR/index.html; with
// --compare GOLDEN_DIR, each picture is compared with its golden and the
// index shows golden, new and difference (exit 1 when any fails).
int runGallery(const Options& options, const HostMaker& makeHost);

// Writes an index page showing every PNG of `dir` with its name; true when
// written.
bool WriteGalleryIndex(const std::string& dir);

}  // namespace driver
