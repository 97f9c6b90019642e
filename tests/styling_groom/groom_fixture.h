// A headless game for the groom's dress-up and the photo shoot whose
// pictures are plain blocks of known sizes (tools and thumbnails 100 × 100,
// arrows 60 × 60, the outfit 200 × 720, the bride's dress 200 × 640), so hit
// areas are predictable, plus the steps a player takes there.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/geometry.h"
#include "styling/men_dressup.h"
#include "styling/photo_shoot.h"
#include "support/headless_game.h"

namespace groomtest {

// Sizes the hit tests depend on.
constexpr float kOutfitWidth = 200;
constexpr float kOutfitHeight = 720;
constexpr float kDressWidth = 200;
constexpr float kDressHeight = 640;

class GroomTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the scene in a window of the given size and waits until it
    // accepts touches (2 s).
    MenDressup* OpenDressup(int width = 1024, int height = 768);
    PhotoShoot* OpenPhotoShoot(int width = 1024, int height = 768);
    MenDressup* Dressup() const { return dynamic_cast<MenDressup*>(game.layer()); }
    PhotoShoot* Shoot() const { return dynamic_cast<PhotoShoot*>(game.layer()); }

    // Taps a node's on-screen centre.
    void TapOn(const engine::Node* node) { game.tapOn(node); }
    void TapAndSettle(const engine::Node* node, double seconds = 1.0);
    // Pages the tool panel to `tool` and taps it; waits for the side panel.
    void ChooseTool(int tool);
    // Pages the side panel to `item` of the current tool and taps it; waits
    // `settle` seconds after the tap.
    void ChooseItem(int item, double settle = 2.0);
    void Apply(int tool, int item, double settle = 2.0) {
        ChooseTool(tool);
        ChooseItem(item, settle);
    }

    int Count(const std::string& prefix) const { return int(game.linesStartingWith(prefix).size()); }
    // Sparkle trails (particle effects at scale 0.3) in the scene's layer.
    int SparkleTrails() const;
    // Waits on the virtual clock until `name` runs with no transition (at
    // most `limit` seconds); true when it got there.
    bool WaitForScreen(const std::string& name, double limit = 20) { return game.waitForScreen(name, limit); }
    // From the level screen (waiting for it and its touches) to the activity
    // of `level`: page to it and tap its picture; waits until it accepts touches.
    void OpenFromLevelScreen(int level, const std::string& name);
};

}  // namespace groomtest
