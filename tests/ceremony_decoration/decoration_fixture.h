// The two decoration scenes in a headless game whose pictures are plain
// blocks of known sizes, so hit areas are predictable, plus a table of each
// scene's numbers and a few steps a player takes (turn to a tool's page, tap
// a tool and let its pulse finish).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceremony/decoration_panel.h"
#include "engine/core/geometry.h"
#include "support/headless_game.h"

namespace decorationtest {

struct SceneCase {
    const char* name;
    engine::Scene* (*createScene)();
    int level;
    int nextLevel;
    int categories;
    int perPage;
    const char* designPattern;  // "%d" category, "%d" design
    const char* toolPattern;
    // Slots by page place (the pages share them).
    std::vector<engine::Vec2> slots;
    engine::Vec2 nextArrowLandscape, nextArrowPortrait, previousArrow;
    float panelY;  // the arrows' y
    int panelZ;
    std::vector<engine::Vec2> decorationPositionsLandscape, decorationPositionsPortrait;
    std::vector<int> decorationZ;
    int visibleFromStart;  // categories 1..n show design 1 before any tap
};

const SceneCase& Doli();
const SceneCase& Mandap();

// File name of design `design` of `category`.
std::string Design(const SceneCase& c, int category, int design);

class DecorationTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the scene and waits for its touch registration (2 s).
    DecorationScene* Open(const SceneCase& c, bool landscape = true);
    DecorationScene* Current() const;

    // Taps a point of the scene's layer and lets a tap effect finish.
    void TapAndSettle(engine::Vec2 layerPoint);
    // Turns the panel with its arrows until `category` is on the page shown.
    void ShowPageOf(int category);
    // Taps `category`'s tool (turning to its page first) and lets it settle.
    void TapCategory(int category);

    int Count(const std::string& prefix) const { return int(game.linesStartingWith(prefix).size()); }

    const SceneCase* scene = nullptr;
    double start = 0;
};

}  // namespace decorationtest
