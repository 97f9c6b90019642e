// QA scripts from anywhere: a script either reads completely, every command
// holding finite arguments within the range of what receives them, or stops
// at a line that exists, saying why.
// Shared by the fuzz target and the tests that replay its inputs.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "driver/script.h"
#include "fuzz/fuzz_check.h"

namespace fuzzing::script {

inline bool finite(engine::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

inline void checkInput(const uint8_t* data, size_t size) {
    using namespace driver;
    const std::string text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char ch : text) lines += ch == '\n';

    std::vector<Command> commands;
    ScriptError error;
    if (!parseScript(text, commands, error)) {
        FUZZ_REQUIRE(error.line >= 1 && error.line <= lines);
        FUZZ_REQUIRE(!error.message.empty());
        FUZZ_REQUIRE(error.describe().rfind("line " + std::to_string(error.line) + ": ", 0) == 0);
        return;
    }
    int previous = 0;
    for (const Command& c : commands) {
        FUZZ_REQUIRE(c.line > previous && c.line <= lines);
        previous = c.line;
        FUZZ_REQUIRE(finite(c.a) && finite(c.b));
        FUZZ_REQUIRE(std::isfinite(c.seconds) && c.seconds >= 0);
        FUZZ_REQUIRE(framesFor(c.seconds) >= 0);
        // Host arguments reach entry points that take a float or an int.
        FUZZ_REQUIRE(std::fabs(c.hostArg) <= std::numeric_limits<float>::max());
        FUZZ_REQUIRE(c.index >= 0);
        if (c.kind == CommandKind::TapNode || c.kind == CommandKind::DragNode || c.kind == CommandKind::Shot)
            FUZZ_REQUIRE(!c.text.empty());
        // A key is a key code or the fullscreen switch; a button one of the controller's seven.
        if (c.kind == CommandKind::Key) FUZZ_REQUIRE(c.fullscreen != (c.keyCode != 0));
        if (c.kind == CommandKind::Pad) FUZZ_REQUIRE(c.padButton >= 0 && c.padButton <= 6);
    }
}

}  // namespace fuzzing::script
