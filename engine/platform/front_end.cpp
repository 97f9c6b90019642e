/*
 * Works out which part of the design is shown and the viewport that part gets, on top of the
 * shared viewport arithmetic.
 */
#include "engine/platform/front_end.h"

#include "engine/app/director.h"

namespace engine {

Rect shownPart(const DesignFrame& frame, Size design) {
    const Rect whole(0, 0, design.width, design.height);
    if (!frame) return whole;
    const Rect part = frame(design);
    return part.size.width > 0 && part.size.height > 0 ? part : whole;
}

PixelRect framedViewport(Orientation orientation, Size window, const DesignFrame& frame) {
    if (orientation == Orientation::Auto) return viewportFor(orientation, window);
    // Portrait with a frame that cuts 768 × 1024 down to 768 × 924 gives, in a 768 × 1024 window,
    // a 768 × 924 viewport at y 50.
    return viewportFor(orientation, window, shownPart(frame, designRatio(orientation, window)).size);
}

Rect FrontEnd::shownArea() const { return shownPart(nullptr, director().getDesignSize()); }

Vec2 windowToDesign(Vec2 pixel, Size window, Size design) {
    // Exact fit: the design rectangle is stretched over the whole window.
    return viewportToDesign(pixel, viewportFor(Orientation::Auto, window), design);
}

}  // namespace engine
