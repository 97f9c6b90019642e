#include "driver/showcase.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/game_state.h"
#include "app/language.h"
#include "driver/game_runner.h"
#include "driver/golden.h"
#include "driver/playthrough_scripts.h"
#include "driver/quoting.h"
#include "driver/script.h"
#include "driver/html.h"
#include "engine/core/files.h"
#include "screens/scene_places.h"

namespace driver {

// Both texts are built on the first call and live until the program ends, so the returned
// reference stays valid.
const std::string& PlaythroughScript(bool landscape) {
    static const std::string landscapeText = kPlaythroughLandscape;
    static const std::string portraitText = kPlaythroughPortrait;
    return landscape ? landscapeText : portraitText;
}

std::string PreparePlaythrough(const std::string& script, const std::string& shotsDir, bool keepStart,
                               bool keepDone) {
    std::istringstream in(script);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("shot {SHOTS}/", 0) == 0) {
            // A picture whose name lacks "-start.png" counts as a completed one, so keepDone
            // decides about it.
            const bool isStart = line.find("-start.png") != std::string::npos;
            if ((isStart && !keepStart) || (!isStart && !keepDone)) {
                out << "\n";  // keep the line numbers of the original
                continue;
            }
            // The cut leaves the slash in place: with shotsDir "out", "shot
            // {SHOTS}/03-doli-start.png" becomes "shot out/03-doli-start.png".
            line = "shot " + shotsDir + line.substr(std::string("shot {SHOTS}").size());
        }
        out << line << "\n";
    }
    return out.str();
}

namespace {

// "shot {SHOTS}/03-doli" names a place of the scene table, each of which
// has its idle hint; the loading screen has none.
bool HasIdleHint(const std::string& shotWithoutMoment) {
    // Searches for the first dash after the last slash, so "shot {SHOTS}/03-doli" gives "doli" and
    // a name with further dashes stays whole. Without a slash rfind returns npos, and npos + 1
    // wraps to 0, which searches the whole string.
    const size_t dash = shotWithoutMoment.find('-', shotWithoutMoment.rfind('/') + 1);
    if (dash == std::string::npos) return false;
    const std::string screen = shotWithoutMoment.substr(dash + 1);
    for (const PlaceFacts& place : kPlaces)
        if (screen == place.gallery) return true;
    return false;
}

}  // namespace

std::string PrepareHintPass(const std::string& script, const std::string& shotsDir) {
    std::istringstream in(script);
    std::ostringstream out;
    const std::string start = "-start.png";
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("shot {SHOTS}/", 0) != 0) {
            out << line << "\n";
            continue;
        }
        const size_t at = line.rfind(start);
        if (at == std::string::npos || at + start.size() != line.size() || !HasIdleHint(line.substr(0, at))) {
            out << "\n";  // keep the line numbers of the original
            continue;
        }
        char wait[32];
        std::snprintf(wait, sizeof wait, "wait %g", kHintPictureWait);
        const std::string name =
            shotsDir + line.substr(std::string("shot {SHOTS}").size(), at - std::string("shot {SHOTS}").size());
        // Then the first key: the hand goes and the focus ring shows on the
        // next step; the touch that follows hides it again.
        out << wait << "\n"
            << "shot " << name << "-hint.png\n"
            << "key tab\n"
            << "shot " << name << "-focus.png\n";
    }
    return out.str();
}

namespace {

// The title, then its album button: the album of a game that has kept nothing yet.
constexpr const char* kEmptyAlbumScript =
    "wait 6.2\n"
    "tapnode MS_Album.png\n"
    "wait 6.5\n"
    "shot {SHOTS}/18-album-empty.png\n";

// The whole text is parsed before runGame is called, so a script error ends with kUsageExit and no
// game is started.
int playScript(const Options& options, const std::string& text, const HostMaker& makeHost) {
    std::vector<Command> script;
    ScriptError error;
    if (!parseScript(text, script, error)) {
        std::fprintf(stderr, "built-in playthrough: %s\n", error.describe().c_str());
        return kUsageExit;
    }
    return runGame(options, std::make_unique<ParsedScript>(std::move(script)), makeHost);
}

// A store of the run's own, so the demo and the gallery do not depend on
// what the player's store holds (a sound switched off changes the title
// screen, the page of the activity played last the way through the level
// screen).
std::string freshStore() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = (ec ? std::string("/tmp") : base.string()) + "/joyfulday-store-XXXXXX";
    // mkdtemp writes the unique name over the XXXXXX in pattern's own buffer, so pattern holds the
    // real path afterwards. An empty result tells the callers that no folder could be made.
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

int runDemo(const Options& options, const HostMaker& makeHost) {
    const bool landscape = playsLandscape(options);
    // The default comes from options.dataDir, not from the store chosen below, so the pictures
    // outlive a temporary store.
    const std::string dir = options.demoShotsDir.empty() ? options.dataDir + "/demo-shots" : options.demoShotsDir;
    if (options.headless && !engine::makeDirectories(dir)) {
        std::fprintf(stderr, "joyfulday: cannot create %s\n", quotedText(dir).c_str());
        return kUsageExit;
    }
    Options run = options;
    const std::string store = options.dataDirSet ? options.dataDir : freshStore();
    if (store.empty()) {
        std::fprintf(stderr, "joyfulday: cannot create a temporary store for the demo\n");
        return kUsageExit;
    }
    run.dataDir = store;
    // In a window both kinds of picture are dropped, so the empty folder name never reaches a shot
    // line.
    const std::string text = options.headless ? PreparePlaythrough(PlaythroughScript(landscape), dir, false, true)
                                              : PreparePlaythrough(PlaythroughScript(landscape), "", false, false);
    const int status = playScript(run, text, makeHost);
    std::error_code ec;
    // Only a store made by freshStore is deleted; a folder named in the options stays. The
    // error_code form reports a failed removal through ec, so status is still returned.
    if (!options.dataDirSet) std::filesystem::remove_all(store, ec);
    return status;
}

namespace {

// Compares the finished gallery with the goldens, prints one line per
// failure and writes the comparison page; 0 when every picture matches.
int compareWithGoldens(const std::string& dir, const std::string& goldenDir) {
    // A missing golden folder is reported but does not end the comparison.
    if (!std::filesystem::is_directory(goldenDir)) std::fprintf(stderr, "joyfulday: no golden folder %s\n", quotedText(goldenDir).c_str());
    const std::vector<GoldenResult> results = CompareGallery(dir, goldenDir);
    int failures = 0;
    for (const GoldenResult& r : results) {
        if (r.status == GoldenResult::Status::Match) continue;
        std::printf("%s\n", r.describe().c_str());
        ++failures;
    }
    // The page is written even when pictures differ, so they can be looked at; failing to write it
    // returns 1 even if every picture matched.
    if (!WriteComparisonIndex(dir, goldenDir, results)) {
        std::fprintf(stderr, "joyfulday: cannot write '%s/index.html'\n", dir.c_str());
        return 1;
    }
    std::printf("%s/index.html: %zu pictures, %d to look at\n", dir.c_str(), results.size(), failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int runGallery(const Options& options, const HostMaker& makeHost) {
    const std::string& dir = options.screenshotsDir;
    const std::string store = options.dataDirSet ? options.dataDir : freshStore();
    if (store.empty()) {
        std::fprintf(stderr, "joyfulday: cannot create a temporary store for the gallery\n");
        return kUsageExit;
    }
    // Another language than English: the words are what changes, so the
    // upright design (a phone's) without the hint pass shows them all.
    const bool english = options.language.empty() || FindLanguage(options.language) == 0;
    int status = 0;
    for (const GalleryShape& o : kGalleryShapes) {
        const bool landscape = o.landscape;
        if (!english && (landscape || o.asWindow)) continue;
        const std::string sub = dir + "/" + o.folder;
        if (!engine::makeDirectories(sub)) {
            std::fprintf(stderr, "joyfulday: cannot create %s\n", quotedText(sub).c_str());
            status = kUsageExit;
            break;
        }
        Options run = options;
        run.headless = true;
        run.window = {float(o.width), float(o.height)};
        // The same build gives the same pictures on any machine: English
        // unless the gallery is asked for a language.
        if (run.language.empty()) run.language = "en";
        run.dataDir = store + "/" + o.folder;
        if (o.asWindow) {
            run.bleed = true;
            run.orientation = o.landscape ? engine::Orientation::Landscape : engine::Orientation::Portrait;
            run.orientationSet = true;
        }
        // The particles' randomness shows in the pictures: a fixed seed
        // makes two galleries of the same build identical.
        if (!run.hasSeed) {
            run.hasSeed = true;
            run.seed = kGallerySeed;
        }
        if (!run.logSet) {
            run.logSet = true;
            run.logFile = sub + "/events.log";
        }
        // Each orientation plays from the state a fresh process starts with:
        // the first run's choices (and the level screen's page) must not
        // carry over into the second.
        ResetGameStateForTests();
        status = playScript(run, PreparePlaythrough(PlaythroughScript(landscape), sub, true, true), makeHost);
        if (status != 0) break;
        // Another language, and the other shapes, show the same screens'
        // idle hints as English upright.
        if (!english || o.asWindow) continue;
        // The hint pictures in a run of their own: its waits move every later
        // moment of the game, so the pictures above are not taken from it.
        Options hints = run;
        hints.dataDir = store + "/" + o.folder + "-hints";
        if (!options.logSet) hints.logFile = sub + "/hints.log";
        ResetGameStateForTests();
        status = playScript(hints, PrepareHintPass(PlaythroughScript(landscape), sub), makeHost);
        if (status != 0) break;
        // The album before anything went into it, from a store of its own.
        Options empty = run;
        empty.dataDir = store + "/" + o.folder + "-empty-album";
        if (!options.logSet) empty.logFile = sub + "/empty-album.log";
        ResetGameStateForTests();
        status = playScript(empty, PreparePlaythrough(kEmptyAlbumScript, sub, true, true), makeHost);
        if (status != 0) break;
    }
    std::error_code ec;
    if (!options.dataDirSet) std::filesystem::remove_all(store, ec);
    if (status != 0) return status;
    if (!options.compareDir.empty()) return compareWithGoldens(dir, options.compareDir);
    if (!WriteGalleryIndex(dir)) {
        std::fprintf(stderr, "joyfulday: cannot write '%s/index.html'\n", dir.c_str());
        return 1;
    }
    std::printf("%s/index.html\n", dir.c_str());
    return 0;
}

bool WriteGalleryIndex(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> pictures;
    // An error in opening or advancing the iterator ends the walk instead of throwing, and the
    // page is written with the pictures found until then.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".png")
            pictures.push_back(fs::relative(it->path(), dir, ec).generic_string());
    }
    // Sorting puts the pictures of one folder next to each other, which the headings below rely
    // on.
    std::sort(pictures.begin(), pictures.end());
    std::ofstream html(dir + "/index.html");
    if (!html) return false;
    html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
            "<title>Saffron Joyful Day - screenshots</title>\n"
            "<style>body{font-family:sans-serif;background:#fdf6e3;margin:24px}"
            "figure{display:inline-block;margin:8px;vertical-align:top;text-align:center}"
            "img{max-width:320px;max-height:320px;border:1px solid #c9a227}"
            "figcaption{font-size:13px;max-width:320px;word-wrap:break-word}</style></head><body>\n"
            "<h1>Saffron Joyful Day</h1>\n<p>Every screen at its start and at its completed state, "
         << "in landscape and portrait (" << pictures.size() << " pictures).</p>\n";
    std::string section;
    for (const std::string& p : pictures) {
        // The part before the first slash names the section, so "portrait/03-doli-done.png" goes
        // under "portrait". Section starts empty, so pictures directly in dir that sort first get
        // no heading.
        const std::string folder = p.find('/') == std::string::npos ? "" : p.substr(0, p.find('/'));
        if (folder != section) {
            section = folder;
            html << "<h2>" << HtmlEscape(section) << "</h2>\n";
        }
        html << "<figure><a href=\"" << HtmlEscape(p) << "\"><img src=\"" << HtmlEscape(p) << "\" alt=\""
             << HtmlEscape(p) << "\"></a><figcaption>" << HtmlEscape(p) << "</figcaption></figure>\n";
    }
    html << "</body></html>\n";
    return static_cast<bool>(html);
}

}  // namespace driver
