// The black backdrop that dims the scene behind a pop-up, shared by the
// wedding ceremony's pop-ups and the griha pravesh's aarti.
#pragma once

#include <cstdint>

#include "engine/core/geometry.h"

namespace engine {
class ColorLayer;
class Node;
}  // namespace engine

// A black colour layer of 1024 × 975.36 (landscape) / 768 × 1300.48
// (portrait), placed by its lower-left corner at `position` in `parent`'s
// coordinates, added at `zOrder` with `opacity`. It grows and shrinks with
// its parent.
engine::ColorLayer* AddDimmingBackdrop(engine::Node* parent, engine::Vec2 position, uint8_t opacity, int zOrder);
