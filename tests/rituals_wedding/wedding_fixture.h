// A headless game for the wedding ceremony and the griha pravesh. Pictures
// are plain blocks of known sizes, so the hit areas are exact; the helpers
// open a scene, play its steps as a player would, through touches on the
// screen, and wait for the screen that follows.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/geometry.h"
#include "rituals/grah_pravesh.h"
#include "rituals/wedding_view.h"
#include "support/headless_game.h"

namespace weddingtest {

// Sizes of the pictures the touches and the layout checks rely on.
constexpr float kToolWidth = 200, kToolHeight = 170;   // WV_PanelTool_%d
constexpr float kPopupWidth = 628, kPopupHeight = 560;  // WV_Use_3 and WV_Use_6
constexpr float kPanelItemSize = 100;                   // GP_PanelItem%d

// A window shape and what the design gives for it.
struct Orientation {
    const char* name;
    int width;
    int height;
    engine::Vec2 centre;  // the design centre
};
inline const Orientation kLandscape{"landscape", 1024, 768, {512, 384}};
inline const Orientation kPortrait{"portrait", 768, 1024, {384, 512}};
inline void PrintTo(const Orientation& o, std::ostream* os) { *os << o.name; }
inline std::string OrientationName(const ::testing::TestParamInfo<Orientation>& info) { return info.param.name; }

class WeddingTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the scene in a window of the given size and waits until it
    // takes touches (2 s after its set-up).
    WeddingView* OpenWedding(int width = 1024, int height = 768);
    GrahPravesh* OpenGrahPravesh(int width = 1024, int height = 768);
    WeddingView* Wedding() const { return dynamic_cast<WeddingView*>(game.layer()); }
    GrahPravesh* Griha() const { return dynamic_cast<GrahPravesh*>(game.layer()); }

    // Steps until `seconds` after the scene's set-up.
    void StepTo(double seconds) { game.stepUntil(start + seconds); }
    double SinceStart() const { return game.now() - start; }
    int Count(const std::string& prefix) const { return int(game.linesStartingWith(prefix).size()); }
    void TapOn(const engine::Node* node) { game.tapOn(node); }

    // Taps wedding tool `tool` (1 to 6) where it stands.
    void TapTool(int tool) { TapOn(Wedding()->tools[tool - 1]); }
    // Taps tool `tool` and waits until the next tool has slid into place (for
    // the pop-up steps: until the pop-up has closed and the next tool is in).
    void PlayStep(int tool);
    // Steps 1 to `last`, each as soon as its tool is in place.
    void PlaySteps(int last);

    // Taps panel item `index` of the griha pravesh.
    void TapPanelItem(int index) { TapOn(Griha()->panelItems[index]); }

    // Waits on the virtual clock until the running screen is `name` and no
    // fade runs (at most `limit` seconds); true when it got there.
    bool WaitForScreen(const std::string& name, double limit = 20) { return game.waitForScreen(name, limit); }

    double start = 0;
};

// The same checks in both window shapes (one game per shape: the design
// resolution is chosen once, at launch).
class WeddingOrientationTest : public WeddingTest, public ::testing::WithParamInterface<Orientation> {};

}  // namespace weddingtest
