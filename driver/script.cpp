/*
 * Turns script text into Command records, checking form and ranges but running nothing.
 * parseScript cuts the text into lines and gives each one to parseScriptLine, which splits it into
 * words, matches the first word against tables and branches, and fills the fields that command
 * uses. The helpers return false with a message set, and that message goes up unchanged until
 * parseScript adds the line number. Lines share no state, so one line can be parsed without the
 * rest of its script.
 */
#include "driver/script.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <limits>

#include "driver/numbers.h"
#include "engine/input/input.h"
#include "engine/platform/game_controllers.h"
#include "driver/quoting.h"

namespace driver {

namespace {

// A word of the line and where it starts, so that names with spaces can be
// cut out of the original text unchanged.
struct Word {
    std::string text;
    // Byte offsets into the line, `end` being one past the last byte: in "wait  6.2" the words lie
    // at 0..4 and 6..9.
    size_t begin;
    size_t end;
};

// No word is ever empty, so a caller that has checked the word count may read a word's first
// character.
std::vector<Word> splitWords(const std::string& line) {
    std::vector<Word> words;
    size_t i = 0;
    // The cast to unsigned char matters below: isspace is undefined for the negative values that
    // bytes of non-ASCII names can have where char is signed.
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Spaces at the end of the line lead here; without the break they would add an empty word.
        if (i >= line.size()) break;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        words.push_back({line.substr(start, i - start), start, i});
    }
    return words;
}

// Longest duration a script may ask for in one command: a day of frames.
constexpr double kMaxSeconds = 86400.0;

// The upper limit also keeps framesFor within an int: 86400 seconds are 5,184,000 frames.
bool readSeconds(const std::string& text, double& out, std::string& error) {
    if (!readDouble(text, out) || out < 0 || out > kMaxSeconds) {
        error = quotedText(text) + " is not a duration in seconds";
        return false;
    }
    return true;
}

// Points are kept as floats: a number beyond their range would become an
// infinite coordinate, so it does not read as one.
bool readCoordinate(const std::string& text, float& out, std::string& error) {
    // Read as a double first, so that the range is checked before narrowing; on failure `out`
    // keeps its old value.
    double value = 0;
    if (!readDouble(text, value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        error = quotedText(text) + " is not a coordinate";
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

// Doesn't check the word count: the caller must make sure that words `at` and `at + 1` exist.
// `out` is set only when both numbers read, and the error names the first that did not.
bool readPoint(const std::vector<Word>& words, size_t at, engine::Vec2& out, std::string& error) {
    float x = 0, y = 0;
    if (!readCoordinate(words[at].text, x, error) || !readCoordinate(words[at + 1].text, y, error)) return false;
    out = engine::Vec2(x, y);
    return true;
}

// The text between word `first` and word `last` (exclusive), as written.
std::string textBetween(const std::string& line, const std::vector<Word>& words, size_t first, size_t last) {
    // Needs first < last. For "tapnode My  Pic.png 2" with first 1 and last 3 this cuts 11 bytes
    // from offset 8, "My  Pic.png", with both inner spaces kept.
    return line.substr(words[first].begin, words[last - 1].end - words[first].begin);
}

// `count` includes the command word itself, so "wait S" wants 2.
bool wantWords(const std::vector<Word>& words, size_t count, const char* usage, std::string& error) {
    if (words.size() == count) return true;
    error = std::string("expected '") + usage + "'";
    return false;
}

bool parseHost(const std::vector<Word>& words, Command& out, std::string& error) {
    if (words.size() < 2) {
        error = "expected 'host NAME [ARG]'";
        return false;
    }
    const std::string& name = words[1].text;
    const EntryPoint* found = findEntryPoint(name);
    if (!found) {
        error = "unknown host entry point " + quotedText(name);
        return false;
    }
    out.host = found->id;
    out.text = name;
    const bool wantsArgument = found->argument != EntryArgument::None;
    // The count covers `host` and the entry name too. A surplus word is refused, not ignored.
    if (words.size() != (wantsArgument ? 3u : 2u)) {
        error = wantsArgument ? name + " wants one argument" : name + " takes no argument";
        return false;
    }
    if (!wantsArgument) return true;
    const std::string& arg = words[2].text;
    switch (found->argument) {
    case EntryArgument::Int: {
        long long n = 0;
        if (!readInteger(arg, INT_MIN, INT_MAX, n)) {
            error = quotedText(arg) + " is not an integer";
            return false;
        }
        out.hostArg = static_cast<double>(n);
        return true;
    }
    case EntryArgument::Float:
        // The entry point takes a float: a larger number would arrive infinite.
        if (!readDouble(arg, out.hostArg) || std::fabs(out.hostArg) > std::numeric_limits<float>::max()) {
            error = quotedText(arg) + " is not a number";
            return false;
        }
        return true;
    case EntryArgument::Bool:
        if (arg == "1" || arg == "true") out.hostArg = 1;
        else if (arg == "0" || arg == "false") out.hostArg = 0;
        else {
            error = quotedText(arg) + " is not 0, 1, true or false";
            return false;
        }
        return true;
    // Already returned above, before the switch; the case is here so that the switch names every
    // kind handled.
    case EntryArgument::None:
        break;
    }
    return true;
}

// Touch commands with one point: tap, down, move, up, cancel.
struct PointCommand {
    const char* name;
    CommandKind kind;
    // Whether the name with an added `l` is accepted as well: "tapl" is, while "cancell" ends as
    // an unknown command.
    bool hasLayerForm;
};

const PointCommand kPointCommands[] = {
    {"tap", CommandKind::Tap, true},     {"down", CommandKind::Down, true}, {"move", CommandKind::Move, true},
    {"up", CommandKind::Up, true},       {"cancel", CommandKind::Cancel, false},
};

}  // namespace

// Rounds to the nearest frame: 6.2 s gives 372 frames, 0.01 s gives 1 (from 0.6), and 0.008 s
// gives 0 (from 0.48).
int framesFor(double seconds) { return static_cast<int>(std::llround(seconds * 60.0)); }

// `out` is reset first, so nothing carries over from an earlier line. On failure it may be partly
// filled, and `isCommand` is already true, so the return value has to be looked at first.
bool parseScriptLine(const std::string& line, int lineNumber, Command& out, bool& isCommand, std::string& error) {
    out = Command();
    out.line = lineNumber;
    isCommand = false;
    const std::vector<Word> words = splitWords(line);
    // The empty test must come first, as words[0] is read next. `#` counts only at the start of
    // the first word; after a command it is one more word, so "tap 1 2 # x" fails the word count.
    if (words.empty() || words[0].text[0] == '#') return true;
    isCommand = true;
    const std::string& name = words[0].text;

    // Whole words are compared, so "tapnode" does not match "tap" here and goes on to its own
    // branch.
    for (const PointCommand& pc : kPointCommands) {
        const bool plain = name == pc.name;
        const bool layered = pc.hasLayerForm && name == std::string(pc.name) + "l";
        if (!plain && !layered) continue;
        out.kind = pc.kind;
        out.layerPoints = layered;
        if (!wantWords(words, 3, (name + " X Y").c_str(), error)) return false;
        return readPoint(words, 1, out.a, error);
    }

    if (name == "wait") {
        out.kind = CommandKind::Wait;
        // The order of the two calls matters: the count check is what makes words[1] exist. The
        // drag commands below rely on the same short circuit.
        return wantWords(words, 2, "wait S", error) && readSeconds(words[1].text, out.seconds, error);
    }
    if (name == "drag" || name == "dragl") {
        out.kind = CommandKind::Drag;
        out.layerPoints = name == "dragl";
        return wantWords(words, 6, (name + " X1 Y1 X2 Y2 S").c_str(), error) && readPoint(words, 1, out.a, error) &&
               readPoint(words, 3, out.b, error) && readSeconds(words[5].text, out.seconds, error);
    }
    if (name == "tapnode") {
        out.kind = CommandKind::TapNode;
        if (words.size() < 2) {
            error = "expected 'tapnode IMAGE [K]'";
            return false;
        }
        // One past the last word of the name. "tapnode A.png 2" lowers it from 3 to 2, giving
        // index 2 and the name "A.png"; "tapnode 12" keeps it at 2, so "12" is the name and the
        // index stays 0.
        size_t nameEnd = words.size();
        long long k = 0;
        // A trailing integer is the index, unless it is all there is.
        if (words.size() >= 3 && readInteger(words.back().text, 0, INT_MAX, k)) {
            out.index = static_cast<int>(k);
            --nameEnd;
        } else if (words.size() >= 3) {
            // A last word that is a number but no valid index is refused; otherwise "tapnode A.png
            // -1" would look for an image called "A.png -1".
            double number = 0;
            if (readDouble(words.back().text, number)) {
                error = quotedText(words.back().text) + " is not a node index (0, 1, 2, ...)";
                return false;
            }
        }
        out.text = textBetween(line, words, 1, nameEnd);
        return true;
    }
    if (name == "dragnode" || name == "dragnodel") {
        out.kind = CommandKind::DragNode;
        out.layerPoints = name == "dragnodel";
        if (words.size() < 5) {
            error = "expected '" + name + " IMAGE X Y S'";
            return false;
        }
        // Counted from the end, because the name may have spaces: in "dragnode My Pic.png 100 200
        // 0.5" n is 6, the name is words 1 and 2, the point words 3 and 4, and the duration word
        // 5. The minimum of 5 words leaves at least one for the name.
        const size_t n = words.size();
        out.text = textBetween(line, words, 1, n - 3);
        return readPoint(words, n - 3, out.b, error) && readSeconds(words[n - 1].text, out.seconds, error);
    }
    if (name == "key") {
        // Stands for "key back" only; a match in the table below replaces it. So "key escape"
        // becomes a Key command carrying kKeyBack, not a KeyBack command.
        out.kind = CommandKind::KeyBack;
        if (words.size() == 2 && words[1].text == "back") return true;
        struct NamedKey {
            const char* name;
            // 0 marks the entry that sets `fullscreen` instead of naming an engine key, so an
            // ordinary key must not be listed with code 0.
            int code;
        };
        static const NamedKey kKeys[] = {
            {"left", engine::kKeyLeft},   {"right", engine::kKeyRight},       {"up", engine::kKeyUp},
            {"down", engine::kKeyDown},   {"tab", engine::kKeyTab},           {"shift-tab", engine::kKeyBackTab},
            {"enter", engine::kKeyEnter}, {"space", engine::kKeySpace},       {"escape", engine::kKeyBack},
            {"f11", 0},
        };
        for (const NamedKey& key : kKeys) {
            // The size test guards words[1]: a bare "key" matches no entry and reaches the usage
            // error below.
            if (words.size() != 2 || words[1].text != key.name) continue;
            out.kind = CommandKind::Key;
            out.keyCode = key.code;
            out.fullscreen = key.code == 0;
            return true;
        }
        error = "expected 'key back' or 'key NAME', NAME one of left right up down tab shift-tab enter space escape f11";
        return false;
    }
    if (name == "pad") {
        using Button = engine::VirtualController::Button;
        struct NamedButton {
            const char* name;
            Button button;
        };
        static const NamedButton kButtons[] = {{"up", Button::Up}, {"down", Button::Down}, {"left", Button::Left},
                                               {"right", Button::Right}, {"a", Button::A}, {"b", Button::B},
                                               {"start", Button::Start}};
        for (const NamedButton& button : kButtons) {
            if (words.size() != 2 || words[1].text != button.name) continue;
            out.kind = CommandKind::Pad;
            out.padButton = static_cast<int>(button.button);
            return true;
        }
        error = "expected 'pad BUTTON', BUTTON one of up down left right a b start";
        return false;
    }
    if (name == "gate") {
        out.kind = CommandKind::Gate;
        if (words.size() == 2 && (words[1].text == "pass" || words[1].text == "fail")) {
            // `index`, a node number for tapnode, carries the answer here.
            out.index = words[1].text == "pass" ? 1 : 0;
            return true;
        }
        error = "expected 'gate pass' or 'gate fail'";
        return false;
    }
    if (name == "host") {
        out.kind = CommandKind::Host;
        return parseHost(words, out, error);
    }
    if (name == "shot") {
        out.kind = CommandKind::Shot;
        if (words.size() < 2) {
            error = "expected 'shot FILE'";
            return false;
        }
        out.text = textBetween(line, words, 1, words.size());
        return true;
    }

    struct Bare {
        const char* name;
        CommandKind kind;
    };
    static const Bare kBare[] = {{"background", CommandKind::Background},
                                 {"foreground", CommandKind::Foreground},
                                 {"dump", CommandKind::Dump},
                                 {"quit", CommandKind::Quit}};
    for (const Bare& bare : kBare) {
        if (name != bare.name) continue;
        out.kind = bare.kind;
        // The usage text is the bare name, so "quit now" reports "expected 'quit'".
        return wantWords(words, 1, bare.name, error);
    }

    // Names are matched with their case, so "Tap" ends here too.
    error = "unknown command " + quotedText(name);
    return false;
}

std::string ScriptError::describe() const { return "line " + std::to_string(line) + ": " + message; }

// Lines are numbered from 1, with blank lines and comments counted, so errors agree with a text
// editor. After a failure `out` still holds the commands read before the bad line.
bool parseScript(const std::string& text, std::vector<Command>& out, ScriptError& error) {
    out.clear();
    int lineNumber = 0;
    size_t pos = 0;
    // `<=` lets an empty text, or one ending in a newline, yield a last empty line, which parses
    // as blank and adds nothing.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        ++lineNumber;
        Command command;
        bool isCommand = false;
        std::string message;
        if (!parseScriptLine(line, lineNumber, command, isCommand, message)) {
            error.line = lineNumber;
            error.message = message;
            return false;
        }
        // A blank line or comment leaves a default Command, whose kind is Quit; storing it would
        // end the replay at that line.
        if (isCommand) out.push_back(command);
        if (end == text.size()) break;
        pos = end + 1;
    }
    return true;
}

}  // namespace driver
