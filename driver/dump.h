// The QA dump: one line of JSON describing the running scene, the game's
// globals, the key-value store and the input listeners.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/platform/viewport.h"

namespace engine {
class Node;
}

namespace driver {

// Small numbers for nodes, handed out in the order nodes are first seen and
// kept for the whole run, so a node keeps its number from dump to dump.
class DumpIds {
public:
    int idFor(const engine::Node* node);

private:
    std::unordered_map<uint64_t, int> ids_;
    int next_ = 1;
};

// The dump of the director's current state (JSON, one line). `viewport`
// is the part of the window that shows the game ([x, y, w, h] in window
// pixels from the top-left). `shown` is the part of the design it shows
// (design points); only when that is not the whole design does the dump
// name it, as "shown": [x, y, w, h] after the viewport.
std::string sceneDump(DumpIds& ids, const engine::PixelRect& viewport, const engine::Rect* shown = nullptr);

// JSON text of a string (quoted and escaped) and of a number (up to six
// significant digits; non-finite values print as null).
std::string jsonString(const std::string& text);
std::string jsonNumber(double value);

}  // namespace driver
