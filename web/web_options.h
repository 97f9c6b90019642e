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

// What the page says of itself (web/host.js): the room it has for the
// canvas in CSS pixels and the device's pixels per CSS pixel; a zero room:
// not known.
struct PageRoom {
    engine::Size area{0, 0};
    float devicePixelRatio = 1;
    float deviceMemoryGiB = 0;  // what the browser reports; 0: not known
    bool known() const { return area.width >= 1 && area.height >= 1; }
};

// Device pixels per CSS pixel the canvas is drawn at: the device's own,
// at most kMaxPixelRatio, and lower where the canvas of `cssPixels` would
// pass the pixel count memory allows (kMaxCanvasPixels, half of it on a
// device of 2 GiB or less). The software renderer draws one pixel per CSS
// pixel, as headless pictures are drawn.
constexpr float kMaxPixelRatio = 3;
constexpr float kMaxCanvasPixels = 4194304;  // 2048 x 2048: 16 MiB a drawing buffer
float pixelRatioFor(const WebOptions& options, const PageRoom& room, engine::Size cssPixels);

// The design the game gets: 768 x 1024 portrait, 1024 x 768 landscape; auto
// follows the shape it is given (wider than tall is landscape; the query's
// window when there is one, else the page's room: shapeFor()).
engine::Size designFor(const WebOptions& options, engine::Size window);
engine::Size shapeFor(const WebOptions& options, engine::Size window, const PageRoom& room);
// The canvas in pixels: the largest rectangle of the design's ratio inside
// the window when one was given, else the design size itself. With a
// `frame` (the page without a banner shows only the game's content), the
// ratio and the size are those of the part of the design it shows.
engine::Size canvasFor(const WebOptions& options, engine::Size window, const engine::DesignFrame& frame = nullptr);
// The canvas in device pixels for the page's room (no window given): the
// whole room, at the pixel ratio pixelRatioFor() allows, so the picture is
// drawn at the device's own pixels rather than stretched; the game's
// picture is the largest rectangle of the shown part's shape in it, the
// scene's backdrop going on beside it. Without a room: the shown part's
// size.
engine::Size canvasForRoom(const WebOptions& options, const PageRoom& room, const engine::DesignFrame& frame = nullptr);

}  // namespace web
