// Where the design picture sits in a window, and which design the game gets.
// Pure arithmetic, shared by the front ends and testable without a window.
//
// A fixed orientation shows its design (portrait 768 × 1024, landscape
// 1024 × 768) whole at its own aspect ratio, centred, with bars beside it;
// `Auto` lets the window's shape decide and stretches the design over the
// whole window (exact fit, no bars). A front end may show only a part of
// the design (the game's content, without the band it keeps for a phone's
// banner): the viewport then has that part's proportions and shows it alone.
//
// Threads: any thread; values are not shared.
#pragma once

#include <string>

#include "engine/core/geometry.h"

namespace engine {

enum class Orientation { Auto, Portrait, Landscape };

// "portrait", "landscape" or "auto"; false for anything else.
bool parseOrientation(const std::string& text, Orientation& out);
const char* orientationName(Orientation orientation);

// A rectangle of window pixels, origin at the top-left, y growing downwards.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
    bool contains(float px, float py) const {
        return px >= float(x) && px < float(x + width) && py >= float(y) && py < float(y + height);
    }
};

// The design's proportions: fixed for portrait and landscape; for `Auto`,
// landscape when `area` is strictly wider than tall, else portrait (as the
// game's launch decides).
Size designRatio(Orientation orientation, Size area);

// The largest whole-pixel size with the proportions of `ratio` that fits in
// `area` (at least 1 × 1).
Size largestFit(Size ratio, Size area);

// The part of a window of `window` pixels that shows the game: the whole
// window for `Auto`, else the largest centred rectangle of the design ratio.
PixelRect viewportFor(Orientation orientation, Size window);
// The same for a shown part of `shownRatio`'s proportions (any orientation
// but `Auto`, which always takes the whole window).
PixelRect viewportFor(Orientation orientation, Size window, Size shownRatio);

// A rectangle of window coordinates in the drawing's own pixels, which are
// more than the window's on a high-density display (`output` pixels for a
// window of `window` coordinates): edges rounded to the nearest pixel.
PixelRect outputRect(const PixelRect& rect, Size window, Size output);

// A window pixel position to design points (origin bottom-left) through
// the viewport. Positions outside it map beyond the design's edges.
Vec2 viewportToDesign(Vec2 pixel, const PixelRect& viewport, Size design);
// The same for a viewport that shows the part `shown` of the design.
Vec2 viewportToDesign(Vec2 pixel, const PixelRect& viewport, const Rect& shown);

// The same, with the position first pulled onto the viewport's edge: a
// touch that wanders onto a bar stays on the picture's border.
Vec2 clampedViewportToDesign(Vec2 pixel, const PixelRect& viewport, Size design);
Vec2 clampedViewportToDesign(Vec2 pixel, const PixelRect& viewport, const Rect& shown);

}  // namespace engine
