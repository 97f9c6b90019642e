// A headless game whose pictures are plain colour blocks of known sizes, so
// hit areas are predictable and captures can be checked by colour.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/scene/node.h"
#include "support/headless_game.h"
#include "support/solid_pictures.h"

namespace screentest {

using Picture = testsupport::SolidPicture;

// Little-endian packing of R, G, B, A into the memory order of RGBA32.
constexpr uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// The pictures every screen test may show.
const std::vector<Picture>& Pictures();

class ScreenTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps until `seconds` have passed since `from`.
    void StepTo(double from, double seconds) { game.stepUntil(from + seconds); }
    // Number of log lines whose event starts with `prefix`.
    int Count(const std::string& prefix) const { return int(game.linesStartingWith(prefix).size()); }
    // Taps a point of a node's parent layer.
    void TapAt(engine::Vec2 layerPoint) { game.tapLayer(layerPoint); }
    void TapOn(const engine::Node* node) { game.tapOn(node); }
};

}  // namespace screentest
