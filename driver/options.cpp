/*
 * Turns the program's arguments into an Options value and answers the questions that depend on
 * several options at once. One table drives both the parser and the help: parseOptions looks a
 * name up in it and runs that row's function, and usageText prints the same rows. The defaults
 * come first and parsing overwrites only what the arguments name, so parseOptions has to be handed
 * a value that is already filled. The functions at the end are for use after parsing, because they
 * weigh the "was it given" flags against headless and monkey runs.
 */
#include "driver/options.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "driver/command_source.h"
#include "app/helpers.h"
#include "driver/numbers.h"
#include "driver/quoting.h"

#ifndef JOYFUL_DEFAULT_ASSETS
// Taken only when the build passes no path. It is relative, so it is looked up from the working
// directory.
#define JOYFUL_DEFAULT_ASSETS "assets"
#endif
#ifndef JOYFUL_INSTALLED_ASSETS_FROM_BIN
// Counted from the folder of the executable, not from the working directory: for
// /usr/bin/joyfulday it leads to /usr/share/saffronjoyfulday/assets.
#define JOYFUL_INSTALLED_ASSETS_FROM_BIN "../share/saffronjoyfulday/assets"
#endif

namespace driver {

namespace {

// The help is a string literal and cannot follow the constant, so a changed limit stops the build
// until both agree.
static_assert(kMaxLiveLineBytes == 65536, "the help of --script names the longest line of a live script");

// One command-line option. `value` names the argument in the usage text;
// options without one get an empty value.
struct OptionSpec {
    const char* name;
    // Must not be null: parsing and the usage text both read its first character to tell whether
    // the option takes an argument.
    const char* value;
    const char* help;
    // On false the function has filled `error`, which parseOptions passes on unchanged.
    std::function<bool(Options&, const std::string& value, std::string& error)> apply;
};

// Writes `out` only on success and leaves the wording of the message to the caller. The word
// 'never' is the one way to get kNever: that constant is -1, so a typed -1 has to be refused,
// while 0 is accepted.
bool readDelay(const std::string& text, double& out) {
    if (text == "never") {
        out = kNever;
        return true;
    }
    double seconds = 0;
    if (!readDouble(text, seconds) || seconds < 0) return false;
    out = seconds;
    return true;
}

// "WxH" with both sides from 1 to kMaxWindowSide; a readable size past
// the limit gets its own message, so the player knows what fits.
bool readWindow(const std::string& text, engine::Size& out, std::string& error) {
    // Splits at the first x or X. A second one ends up in the height's text, where the strict
    // number reading refuses it, so 10x20x30 fails.
    const size_t x = text.find_first_of("xX");
    long long w = 0, h = 0;
    const std::string limit = std::to_string(kMaxWindowSide);
    if (x != std::string::npos && readInteger(text.substr(0, x), 1, kMaxWindowSide, w) &&
        readInteger(text.substr(x + 1), 1, kMaxWindowSide, h)) {
        out = engine::Size(static_cast<float>(w), static_cast<float>(h));
        return true;
    }
    // Reads both sides again with a far higher ceiling, only to choose the message: 20000x100 is
    // readable but too large and is told the limit, while 0x100 and 12xab fail here as well and
    // are told the format.
    long long anyW = 0, anyH = 0;
    if (x != std::string::npos && readInteger(text.substr(0, x), 1, 1LL << 62, anyW) &&
        readInteger(text.substr(x + 1), 1, 1LL << 62, anyH)) {
        error = "--window is at most " + limit + "x" + limit + " pixels, not " + quotedText(text);
    } else {
        error = "--window wants WxH with sizes from 1 to " + limit + ", not " + quotedText(text);
    }
    return false;
}

// Built on the first call and kept for the rest of the run, so the pointers findOption hands out
// stay valid. The order of the rows is the order of the help.
const std::vector<OptionSpec>& optionTable() {
    static const std::vector<OptionSpec> table = {
        {"--headless", "", "no window and no sound device; virtual clock, 60 frames per second",
         [](Options& o, const std::string&, std::string&) { o.headless = true; return true; }},
        {"--window", "WxH", "window size in pixels (default: 1024x768 headless; a window is the largest of the "
                            "design's shape that fits the screen)",
         [](Options& o, const std::string& v, std::string& e) {
             if (!readWindow(v, o.window, e)) return false;
             // Tells a typed 1024x768 from the default, which has the same size.
             o.windowSet = true;
             return true;
         }},
        {"--orientation", "O", "portrait, landscape or auto: the design the game shows, whole and centred with "
                               "bars beside it in any window shape; auto: the window's shape decides and the "
                               "picture fills it (default: portrait in a window, auto headless)",
         [](Options& o, const std::string& v, std::string& e) {
             if (!engine::parseOrientation(v, o.orientation)) {
                 e = "--orientation wants portrait, landscape or auto, not " + quotedText(v);
                 return false;
             }
             // Needed because auto is also the initial value: effectiveOrientation treats a typed
             // auto differently from no option at all.
             o.orientationSet = true;
             return true;
         }},
        {"--assets", "DIR", "where the pictures, sounds and particle files are",
         [](Options& o, const std::string& v, std::string&) { o.assetsDir = v; return true; }},
        {"--data-dir", "DIR", "the writable directory (key-value store file, shared picture)",
         [](Options& o, const std::string& v, std::string&) {
             o.dataDir = v;
             o.dataDirSet = true;
             return true;
         }},
        {"--seed", "N", "seed of the game's random generator (default: from the clock)",
         [](Options& o, const std::string& v, std::string& e) {
             long long n = 0;
             // The upper bound is the largest 32-bit value, so the cast below loses nothing. Seed
             // 0 is valid, which is why hasSeed has to mark it as given.
             if (!readInteger(v, 0, 0xFFFFFFFFLL, n)) {
                 e = "--seed wants an integer from 0 to 4294967295, not " + quotedText(v);
                 return false;
             }
             o.hasSeed = true;
             o.seed = static_cast<uint32_t>(n);
             return true;
         }},
        {"--script", "FILE", "replay FILE; headless runs exit when it ends. '-' = standard input, read and obeyed "
                             "line by line as it arrives, so another program can drive the game live and read each "
                             "line's effect in the event log before it sends the next (headless, the game waits for "
                             "each line; a line is at most 65536 bytes)",
         [](Options& o, const std::string& v, std::string&) { o.scriptFile = v; return true; }},
        {"--log", "FILE", "write the event log to FILE ('-' = standard output)",
         [](Options& o, const std::string& v, std::string&) {
             // An empty name counts as given too: --log= turns the log off even for a headless
             // run, which otherwise writes to standard output.
             o.logSet = true;
             o.logFile = v;
             return true;
         }},
        {"--interstitial-delay", "S", "seconds until a requested interstitial reports loaded, or 'never' (default 1)",
         [](Options& o, const std::string& v, std::string& e) {
             if (readDelay(v, o.interstitialDelay)) return true;
             e = "--interstitial-delay wants seconds >= 0 or 'never', not " + quotedText(v);
             return false;
         }},
        {"--video-delay", "S", "seconds until a rewarded video reports loaded, or 'never' (default 1)",
         [](Options& o, const std::string& v, std::string& e) {
             if (readDelay(v, o.videoDelay)) return true;
             e = "--video-delay wants seconds >= 0 or 'never', not " + quotedText(v);
             return false;
         }},
        {"--check-assets", "", "list every asset the game can ask for that is missing; exit 1 if any",
         [](Options& o, const std::string&, std::string&) { o.checkAssets = true; return true; }},
        {"--demo", "", "play the built-in playthrough; headless, save every completed scene",
         [](Options& o, const std::string&, std::string&) { o.demo = true; return true; }},
        {"--demo-shots", "DIR", "where the headless demo saves its pictures (default: DATA-DIR/demo-shots)",
         [](Options& o, const std::string& v, std::string&) { o.demoShotsDir = v; return true; }},
        {"--screenshots", "DIR", "save every screen at its start, at its end and with its idle hint, both orientations, and DIR/index.html",
         [](Options& o, const std::string& v, std::string&) { o.screenshotsDir = v; return true; }},
        {"--compare", "GOLDEN_DIR", "with --screenshots: compare every picture with the golden of the same name; exit 1 if any differs",
         [](Options& o, const std::string& v, std::string&) { o.compareDir = v; return true; }},
        {"--one-switch", "on|off", "play with one switch from now on, or no longer (kept): the focus ring steps by itself "
                                   "every 1.5 s and Space, Enter or a controller's A taps what it rings",
         [](Options& o, const std::string& v, std::string& e) {
             if (v != "on" && v != "off") {
                 e = "--one-switch wants on or off, not " + quotedText(v);
                 return false;
             }
             // Off is a request of its own. Without this flag it would look the same as the option
             // being absent, since oneSwitch starts out false.
             o.oneSwitchSet = true;
             o.oneSwitch = v == "on";
             return true;
         }},
        {"--monkey", "N", "send N random taps, drags, keys and host reports, then print a summary line",
         [](Options& o, const std::string& v, std::string& e) {
             long long n = 0;
             // 0 is refused because monkeyEvents uses it to say that there is no monkey run.
             if (!readInteger(v, 1, 1000000000000LL, n)) {
                 e = "--monkey wants a number of events from 1 to 1000000000000, not " + quotedText(v);
                 return false;
             }
             o.monkeyEvents = static_cast<uint64_t>(n);
             return true;
         }},
        {"--banner", "", "frame the whole design, the banner's band and the empty strip above the content "
                         "included (a portrait window otherwise shows the game's content only, as large as it "
                         "fits; a landscape one always shows the whole design, its top bar in the band)",
         [](Options& o, const std::string&, std::string&) { o.banner = true; return true; }},
        {"--bleed", "", "headless pictures as a window or the page shows them: the game's content framed (the "
                        "whole design with --banner), the scene's backdrop going on past it to the window's edges",
         [](Options& o, const std::string&, std::string&) { o.bleed = true; return true; }},
        {"--language", "CODE", "the language the game shows (en, hi, bn, mr, te, ta), whatever the system's; "
                               "an unknown CODE is English (default: the language chosen on the title, else "
                               "the system's preferred language that the game has, else en)",
         [](Options& o, const std::string& v, std::string&) { o.language = v; return true; }},
        {"--stats", "", "at exit, one line of frame and memory statistics on standard error (docs/stats.md)",
         [](Options& o, const std::string&, std::string&) { o.stats = true; return true; }},
        {"--help", "", "this text",
         [](Options& o, const std::string&, std::string&) { o.help = true; return true; }},
    };
    return table;
}

// Exact match, leading dashes included, with no abbreviations. Returns null for an unknown name,
// and parseOptions makes the message.
const OptionSpec* findOption(const std::string& name) {
    for (const OptionSpec& spec : optionTable())
        if (name == spec.name) return &spec;
    return nullptr;
}

}  // namespace

// Only builds the path and creates nothing. XDG_DATA_HOME=/data gives /data/saffronjoyfulday; an
// empty variable counts as unset, here and for HOME.
std::string defaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative XDG paths are invalid and ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/saffronjoyfulday";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/saffronjoyfulday";
    // With neither variable usable the folder is relative, so where the saved data goes depends on
    // where the program is started.
    return "saffronjoyfulday";
}

std::string defaultAssetsDirectory() {
    // An installed program keeps its assets under the same prefix; a program
    // run from its build folder uses the assets built with it.
    namespace fs = std::filesystem;
    std::error_code ec;
    // Linux's link to the running executable. The overloads that take an error code do not throw
    // when the file system call fails, so a system without the link simply falls through to the
    // build's own path.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // The program's name is dropped first, then the ".." is folded by text alone, which keeps
        // the path short where the help prints it.
        const fs::path installed = (program.parent_path() / JOYFUL_INSTALLED_ASSETS_FROM_BIN).lexically_normal();
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    return JOYFUL_DEFAULT_ASSETS;
}

Options defaultOptions() {
    Options options;
    options.assetsDir = defaultAssetsDirectory();
    options.dataDir = defaultDataDirectory();
    return options;
}

// Works from left to right, so the last of a repeated option wins. It stops at the first bad
// argument without undoing the earlier ones: after false, `out` is a mix of defaults and whatever
// was applied before the error.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // "--name=value" is accepted as well as "--name value".
        const size_t eq = name.find('=');
        // Only a name with two dashes is split, and at the first "=", so the value may hold more
        // of them: --data-dir=/tmp/a=b gives /tmp/a=b. A plain a=b stays whole and shows whole in
        // the message.
        if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const OptionSpec* spec = findOption(name);
        if (!spec) {
            // No argument stands on its own here: -x is reported as an unknown option, level.txt
            // as an unexpected argument.
            error = (name.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + quotedText(name);
            return false;
        }
        const bool wantsValue = spec->value[0] != '\0';
        // The flag decides, not whether the value is empty, so --log= passes as a given, empty
        // value and does not swallow the next argument.
        if (wantsValue && !inlineValue) {
            if (i + 1 >= args.size()) {
                error = name + " wants a value (" + spec->value + ")";
                return false;
            }
            // Takes the next argument whatever it looks like, which lets "-" through for --script
            // and --log. It also means that --log --stats logs to a file named --stats. Moving `i`
            // on keeps the value from being read again as an option.
            value = args[++i];
        } else if (!wantsValue && inlineValue) {
            error = name + " takes no value";
            return false;
        }
        if (!spec->apply(out, value, error)) return false;
    }
    return true;
}

namespace {

// `text` in lines of at most `width` characters, every line after the
// first indented by `indent` spaces.
std::string wrapped(const std::string& text, size_t indent, size_t width) {
    std::string out, line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // `line` holds the words without the indent, so the indent is added for the test: with 28
        // and 100, a line takes up to 72 characters. A single longer word is not cut, and the
        // check for an empty line keeps it from leaving a blank line before it.
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    // The loop only flushes a line when another word needs room, so the last one is still waiting
    // here.
    return out + line;
}

}  // namespace

// Takes no Options, so the folders it lists are the defaults of this machine, even when --assets
// or --data-dir came before --help.
std::string usageText() {
    constexpr size_t kColumn = 28, kWidth = 100;
    std::string text =
        "usage: joyfulday [options]\n\n"
        "Plays Saffron Joyful Day in a window; with --headless it replays scripts for tests and QA.\n\n"
        "options:\n";
    for (const OptionSpec& spec : optionTable()) {
        std::string left = std::string("  ") + spec.name;
        if (spec.value[0]) left += std::string(" ") + spec.value;
        // "  --interstitial-delay S" has 24 characters and gets 4 spaces. A left part of 28 or
        // more would get two spaces instead, and its first help line would then run past the
        // width, since wrapping counts from the column.
        if (left.size() < kColumn) left.resize(kColumn, ' ');
        else left += "  ";
        text += left + wrapped(spec.help, kColumn, kWidth) + "\n";
    }
    text +=
        "\ncontrols:\n"
        "  mouse or touch            the left button is a finger: tap, or hold and drag\n"
        "  Escape                    back (on the title screen it asks whether to leave); in a dialog: No, OK;\n"
        "                            closes the grown-ups' gate\n"
        "  0 to 9                    the grown-ups' gate: its number's two digits answer it\n"
        "  Enter                     in a dialog: Yes, OK\n"
        "  Escape                    back (on the title screen it asks whether to leave); in a dialog: No, OK\n"
        "  Enter                     in a dialog: Yes, OK; else as Space\n"
        "  arrows, Tab, Shift+Tab    move the focus ring (it shows from the first key, a touch hides it)\n"
        "  Space                     tap what the ring rings (a dragged item goes to its place)\n"
        "  game controller           D-pad or left stick move the ring, A taps, B back, Start the next step\n"
        "  F11, Alt+Enter            fullscreen on and off\n"
        "\nfiles:\n"
        "  assets                    " + defaultAssetsDirectory() + " (--assets)\n"
        "  saved data                " + defaultDataDirectory() +
        " (--data-dir): the game's settings file, the shared picture and the album (album/)\n"
        "  shared pictures           the pictures folder (xdg-user-dir PICTURES, else ~/Pictures), in\n"
        "                            Saffron Joyful Day/, one new file for every share (in a window)\n";
    return text;
}

// The orientation field alone cannot answer this. In a window, no option gives portrait, while a
// typed --orientation auto gives auto.
engine::Orientation effectiveOrientation(const Options& options) {
    if (options.orientationSet) return options.orientation;
    return options.headless ? engine::Orientation::Auto : engine::Orientation::Portrait;
}

// The window's size counts only under auto: 1024x768 headless is landscape and 800x800 is not. In
// a window without --orientation the answer is false, however wide the window.
bool playsLandscape(const Options& options) {
    switch (effectiveOrientation(options)) {
    case engine::Orientation::Portrait: return false;
    case engine::Orientation::Landscape: return true;
    case engine::Orientation::Auto: break;
    }
    return options.window.width > options.window.height;
}

// The banner choice is settled now, while the design's shape is looked at on each call of the
// returned function. That function captures nothing, so it does not depend on `options` staying
// alive.
engine::DesignFrame windowFrame(const Options& options) {
    if (options.banner) return nullptr;
    return [](engine::Size design) {
        // The landscape screens put their top bar (home, next) in the band:
        // framed without it they could not be finished.
        if (design.width > design.height) return engine::Rect(0, 0, design.width, design.height);
        return ScreenContentArea(design);
    };
}

// The order decides: --log comes first, so it also works for a monkey run, and the monkey check
// comes before the headless default. --headless alone logs to standard output, --headless --monkey
// 500 logs nothing.
std::string effectiveLogFile(const Options& options) {
    if (options.logSet) return options.logFile;
    if (options.monkeyEvents > 0) return "";
    return options.headless ? "-" : "";
}

}  // namespace driver
