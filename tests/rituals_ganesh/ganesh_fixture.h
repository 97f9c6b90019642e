// A headless game for the Ganesh sthapana stages. Pictures are plain colour
// blocks of known sizes, so the hit areas and the drop tests are exact; the
// helpers play the stages as a player would, through touches on the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "rituals/puja_drag.h"
#include "support/headless_game.h"

namespace ganeshtest {

// Sizes of the pictures the stages show.
constexpr float kUseItemSize = 120;   // GV1_UseItem%d, GV2_UseItem%d
constexpr float kPanelIconSize = 100;

class GaneshTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a stage in a window of the given size and waits until it takes
    // touches (2 s after its set-up; the first stage's panel is up by then).
    template <typename StageT>
    StageT* Open(int width = 1024, int height = 768) {
        start = game.openScene([] { return StageT::createScene(); }, width, height);
        return Current<StageT>();
    }
    template <typename StageT>
    StageT* Current() const {
        return dynamic_cast<StageT*>(game.layer());
    }
    PujaDragScene* Puja() const { return dynamic_cast<PujaDragScene*>(game.layer()); }

    // Steps until `seconds` after the stage's set-up.
    void StepTo(double seconds) { game.stepUntil(start + seconds); }
    int Count(const std::string& prefix) const { return int(game.linesStartingWith(prefix).size()); }
    bool TouchEnabled() const;

    // Screen points of a layer point and of a panel icon's centre.
    engine::Vec2 Screen(engine::Vec2 layerPoint) const { return game.layerToScreen(layerPoint); }
    engine::Vec2 IconOnScreen(int index) const;
    // The finger position (layer) at which the dragged picture is centred on `layerPoint`.
    static engine::Vec2 FingerFor(engine::Vec2 layerPoint) {
        return {layerPoint.x, layerPoint.y - PujaDragScene::kLiftAboveFinger};
    }

    // Touches down on icon `index`, moves (one move per frame, 0.5 s) until
    // the dragged picture is centred on `layerPoint`; lifts when `lift`.
    void DragIconTo(int index, engine::Vec2 layerPoint, bool lift = true);
    // Drags item `index` onto its target and waits for the next icon to settle.
    void PlaceItem(int index);
    // Touches down on icon `index` and moves the finger through the layer
    // points, one frame per step of about 10 points; lifts when `lift`.
    void DragIconAlong(int index, const std::vector<engine::Vec2>& fingerPath, bool lift = true);

    // Whole stages as a player plays them, from the moment they take touches.
    void PlayStage1();
    void Pour();
    void Wipe();
    void PlayStage2();
    void PlayStage3();
    // Taps kanku (2) or chokha (3) of the second stage where the other does
    // not overlap it.
    void TapMark(int index);
    // Taps the stage's next button.
    void TapNext();

    double start = 0;
};

}  // namespace ganeshtest
