// A headless game for the styling scenes whose pictures are plain blocks of
// known sizes (tools and items 100 × 100, arrows 60 × 60, the bride's layers
// small squares), so hit areas are predictable, plus the steps a player takes:
// choose a tool, page the side panel, apply an item.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/geometry.h"
#include "styling/bride_styling_scene.h"
#include "support/headless_game.h"

namespace stylingtest {

// Which scene a case runs in.
struct SceneCase {
    const char* name;
    std::function<engine::Scene*()> create;
    float registerDelay;  // seconds until touches are accepted
    int tools;
    int nextLevel;  // where the next button leads
};
const SceneCase& Makeup();
const SceneCase& Dressup();

class StylingTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the scene in a window of the given size and waits until it
    // accepts touches.
    BrideStylingScene* Open(const SceneCase& which, int width = 1024, int height = 768);
    BrideStylingScene* Scene() const;

    // Taps a node's on-screen centre.
    void TapOn(const engine::Node* node) { game.tapOn(node); }
    // Taps and lets every pulse and growth that follows end.
    void TapAndSettle(const engine::Node* node, double seconds = 1.0);
    // Pages the tool panel to `tool` and taps it (the side panel is in afterwards).
    void ChooseTool(int tool);
    // Pages the side panel to `item` of the current tool and taps it; waits
    // `settle` seconds after the tap.
    void ChooseItem(int item, double settle = 1.0);
    void Apply(int tool, int item, double settle = 1.0) {
        ChooseTool(tool);
        ChooseItem(item, settle);
    }

    int Count(const std::string& prefix) const { return int(game.linesStartingWith(prefix).size()); }
    // Particle nodes in the scene's layer showing the sparkle trail.
    int SparkleTrails() const;
    // Waits on the virtual clock until the running screen is `name` (at most
    // `limit` seconds); true when it got there.
    bool WaitForScreen(const std::string& name, double limit = 20) { return game.waitForScreen(name, limit); }
};

}  // namespace stylingtest
