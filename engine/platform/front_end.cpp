#include "engine/platform/front_end.h"

namespace engine {

Vec2 windowToDesign(Vec2 pixel, Size window, Size design) {
    // Exact fit: the design rectangle is stretched over the whole window.
    return viewportToDesign(pixel, viewportFor(Orientation::Auto, window), design);
}

}  // namespace engine
