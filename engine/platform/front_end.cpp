#include "engine/platform/front_end.h"

namespace engine {

Vec2 windowToDesign(Vec2 pixel, Size window, Size design) {
    // Exact fit: the design rectangle is stretched over the whole window;
    // window rows grow downwards, design y grows upwards.
    float x = window.width > 0 ? pixel.x * design.width / window.width : 0.0f;
    float y = window.height > 0 ? design.height - pixel.y * design.height / window.height : 0.0f;
    return {x, y};
}

}  // namespace engine
