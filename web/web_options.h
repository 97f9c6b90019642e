// The browser build's own options, read before the desktop's parser sees the
// rest: `--fast` (the virtual clock as fast as it can go) and
// `--orientation portrait|landscape|auto`, `--renderer webgl|software`, and
// the size of the drawing area
// they lead to.
#pragma once

#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/platform/front_end.h"

namespace web {

enum class Orientation { Portrait, Landscape, Auto };

struct WebOptions {
    bool fast = false;
    Orientation orientation = Orientation::Portrait;
    bool softwareRenderer = false;  // --renderer software: SDL's software renderer
    bool hasWindow = false;         // --window was given (it is passed on as well)
};

// Takes the browser's options out of `args` into `out`, the rest into
// `rest` in their order. False with a message for a bad orientation or
// renderer.
bool takeWebOptions(const std::vector<std::string>& args, WebOptions& out, std::vector<std::string>& rest,
                    std::string& error);

// The design the game gets: 768 x 1024 portrait, 1024 x 768 landscape; auto
// follows the window's shape (wider than tall is landscape).
engine::Size designFor(const WebOptions& options, engine::Size window);
// The canvas in pixels: the largest rectangle of the design's ratio inside
// the window when one was given, else the design size itself. With a
// `frame` (the page without a banner shows only the game's content), the
// ratio and the size are those of the part of the design it shows.
engine::Size canvasFor(const WebOptions& options, engine::Size window, const engine::DesignFrame& frame = nullptr);

}  // namespace web
