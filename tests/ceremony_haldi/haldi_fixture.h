// The haldi scenes in a headless game whose pictures are plain blocks of
// known sizes (so hit areas are predictable) and whose pouring and stirring
// sounds have real lengths, plus the moves a player makes in them.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ceremony/haldi.h"
#include "ceremony/haldi_making.h"
#include "engine/core/geometry.h"
#include "support/headless_game.h"

namespace engine {
inline void PrintTo(const Vec2& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }
}  // namespace engine

namespace halditest {

// Positions reached by moves carry float rounding: equal within 0.01 point.
inline ::testing::AssertionResult NearPoint(const char* actualText, const char* expectedText, engine::Vec2 actual,
                                            engine::Vec2 expected) {
    if (actual.distance(expected) <= 0.01f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualText << " is (" << actual.x << ", " << actual.y << "), expected "
                                         << expectedText << " = (" << expected.x << ", " << expected.y << ")";
}
#define EXPECT_AT(actual, expected) EXPECT_PRED_FORMAT2(::halditest::NearPoint, actual, expected)

struct Size {
    int width;
    int height;
};

// The block size each test picture gets.
Size PictureSize(const std::string& file);

class HaldiTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the scene and waits for its touch registration (2 s); `start`
    // is the time its clock began.
    HaldiMaking* OpenMaking(bool landscape = true);
    Haldi* OpenHaldi(bool landscape = true);
    HaldiMaking* Making() const;
    Haldi* Application() const;

    // Touches in the running screen's layer coordinates.
    void Down(engine::Vec2 layerPoint) { game.touchDown(game.layerToScreen(layerPoint)); }
    void Move(engine::Vec2 layerPoint) { game.touchMove(game.layerToScreen(layerPoint)); }
    void Up(engine::Vec2 layerPoint) { game.touchUp(game.layerToScreen(layerPoint)); }
    // Down at `from`, then one move a frame along the line for `seconds`;
    // the finger stays down at `to`.
    void DragHeld(engine::Vec2 from, engine::Vec2 to, double seconds);

    // Paste making: picks panel item `index` up and drags it until its
    // picture (100 points above the finger) is over the bowl; the finger
    // stays down. Returns the time of the move that reached the bowl.
    double DragItemOntoBowl(int index);
    // The same with the spoon (held 60 points above the finger).
    double DragSpoonOntoBowl();
    // Pours item `index` and lets its chain run to the end.
    void PourAndSettle(int index);

    // Haldi application: a two-point stroke that leaves the probe at
    // `probeAt`, given the tool's offset (the finger must be down).
    void StrokeProbeTo(engine::Vec2 probeAt, engine::Vec2 offset);
    engine::Vec2 LeafOffset() const;
    engine::Vec2 SpongeOffset() const;
    int CheckpointsIn(int state) const;

    int Count(const std::string& prefix) const { return int(game.linesStartingWith(prefix).size()); }
    // Id of the first "sound[-loop] FILE ID" line for `file` after `from`, or 0.
    unsigned int SoundId(const std::string& file, double from = 0) const;
    bool TouchEnabled() const;

    double start = 0;
    std::string soundsDir;

private:
    engine::Vec2 lastTouch_;
};

}  // namespace halditest
