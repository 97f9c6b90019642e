// QA scripts: one command a line. A script file is read completely before
// the game starts, so that an unreadable line stops the program before
// anything runs; a live script (standard input) is read a line at a time as
// the lines arrive (driver/command_source.h).
#pragma once

#include <string>
#include <vector>

#include "bridge/entry_points.h"
#include "engine/core/geometry.h"

namespace driver {

enum class CommandKind {
    Wait,        // seconds
    Tap,         // a
    Down,        // a
    Move,        // a
    Up,          // a
    Cancel,      // a
    Drag,        // a -> b over seconds
    TapNode,     // image, index
    DragNode,    // image -> b over seconds
    KeyBack,
    Gate,        // answer the grown-ups' gate: rightly when `index` is 1
    Key,         // a keyboard key: keyCode, or F11 (fullscreen) when `fullscreen`
    Pad,         // a game-controller button: padButton
    Background,
    Foreground,
    Host,        // host entry point `name`, optional `hostArg`
    Dump,
    Shot,        // file
    Quit,
};

// The native entry point a `host` command calls as the host would: one of
// the bridge's entry-point ids (bridge/entry_points.h).
using HostEntry = EntryPointId;

struct Command {
    CommandKind kind = CommandKind::Quit;
    int line = 0;
    // The points are in the running screen's layer (commands ending in `l`).
    bool layerPoints = false;
    engine::Vec2 a;
    engine::Vec2 b;
    double seconds = 0;
    std::string text;  // image name, host entry name or shot file
    int index = 0;     // which matching node (tapnode)
    HostEntry host = HostEntry::BackOnKeyBack;
    double hostArg = 0;
    int keyCode = 0;          // key: the engine's key code
    bool fullscreen = false;  // key f11
    int padButton = 0;        // pad: engine::VirtualController::Button
};

// Reads one line. Returns false with `error` set when the line cannot be
// read; `isCommand` is false for blank lines and comments.
bool parseScriptLine(const std::string& line, int lineNumber, Command& out, bool& isCommand, std::string& error);

struct ScriptError {
    int line = 0;
    std::string message;
    // "line N: message"
    std::string describe() const;
};

// Reads a whole script; stops at the first unreadable line.
bool parseScript(const std::string& text, std::vector<Command>& out, ScriptError& error);

// Frames a duration takes on the 60-per-second clock: round(S × 60).
int framesFor(double seconds);

}  // namespace driver
