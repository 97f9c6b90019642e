// Haldi application: the probe's walk along each stroke, covering and wiping
// the checkpoints with the leaf and the sponge, the overlay and the counter,
// the two completions, the throttled rub and wipe sounds, the tools' pictures
// and releases, and the way on to level 4.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/game_state.h"
#include "engine/app/director.h"
#include "engine/input/input.h"
#include "haldi_fixture.h"
#include "screens/loading_screen.h"

using engine::director;
using engine::Vec2;

namespace halditest {
namespace {

constexpr double kFrame = 1.0 / 60;
// Far from every other checkpoint, so it can be left for last.
constexpr int kLoneCheckpoint = 1;
constexpr Vec2 kLeafPanel{464, 190};

class HaldiApplicationTest : public HaldiTest {
protected:
    Vec2 CheckpointAt(int index) const { return Application()->checkpoints[index]->getPosition(); }

    // Picks the leaf up and rubs it over every checkpoint but `skip`, one
    // stroke each, in index order; the finger stays down.
    void RubAllBut(int skip) {
        Down(kLeafPanel);
        for (int i = 0; i < Haldi::kCheckpointCount; ++i) {
            if (i != skip) StrokeProbeTo(CheckpointAt(i), LeafOffset());
        }
    }
    // The same with the sponge, which has slid in to y 153.
    void WipeAllBut(int skip) {
        Down(SpongeRest());
        for (int i = 0; i < Haldi::kCheckpointCount; ++i) {
            if (i != skip) StrokeProbeTo(CheckpointAt(i), SpongeOffset());
        }
    }
    Vec2 SpongeRest() const { return ByOrientation(Vec2{512, 153}, Vec2{384, 153}); }
    void Complete() {
        RubAllBut(-1);
        Up(kLeafPanel);
        game.stepSeconds(1.1);
        WipeAllBut(-1);
        Up(SpongeRest());
    }
};

// The probe's walk, called directly with a touch of the given layer points.
struct StrokeCase {
    const char* name;
    Vec2 previous;
    Vec2 current;
    bool moves;
};

class DrawTextureTest : public HaldiApplicationTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(DrawTextureTest, TheProbeEndsOnTheLastWholeStepOrStaysPut) {
    const StrokeCase& c = GetParam();
    Haldi* scene = OpenHaldi();
    const Vec2 before{-500, -500};
    scene->brushProbe->setPosition(before);
    engine::Touch touch;
    touch.previousLocation = scene->convertToWorldSpace(c.previous);
    touch.location = scene->convertToWorldSpace(c.current);
    const Vec2 offset{7, -3};

    scene->drawTexture(&touch, offset);

    const Vec2 at = scene->brushProbe->getPosition();
    if (!c.moves) {
        EXPECT_EQ(at, before);
        return;
    }
    // Steps of one point from the current location: the last one is the
    // last whole step short of the previous location.
    const float length = c.previous.distance(c.current);
    const float lastStep = (std::ceil(length) - 1) / length;
    const Vec2 expected = c.current + (c.previous - c.current) * lastStep + offset;
    EXPECT_NEAR(at.x, expected.x, 0.01);
    EXPECT_NEAR(at.y, expected.y, 0.01);
    EXPECT_LE(at.distance(c.previous + offset), 1.0f);
}

// Vertical strokes keep their length exact through the landscape screen fit.
INSTANTIATE_TEST_SUITE_P(
    Strokes, DrawTextureTest,
    ::testing::Values(StrokeCase{"Still", {300, 300}, {300, 300}, false},
                      StrokeCase{"HalfPoint", {300, 300.5f}, {300, 300}, false},
                      StrokeCase{"OnePoint", {300, 301}, {300, 300}, false},
                      StrokeCase{"PointAndAHalf", {300, 301.5f}, {300, 300}, true},
                      StrokeCase{"TwoPoints", {300, 302}, {300, 300}, true},
                      StrokeCase{"Diagonal", {300, 300}, {306, 308.5f}, true},
                      StrokeCase{"SevenAndAHalf", {300, 200}, {300, 207.5f}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HaldiApplicationTest, SlowDragsOfOnePointAStepCoverNothing) {
    Haldi* scene = OpenHaldi();
    Down(kLeafPanel);
    // Through checkpoints 19 to 15, never more than one point per move.
    Vec2 at{360, 225};
    Move(at);
    const Vec2 probe = scene->brushProbe->getPosition();
    for (int i = 0; i < 90; ++i) {
        at = at + Vec2{0, 0.9f};
        game.stepFrames(1);
        Move(at);
    }
    EXPECT_AT(scene->brushProbe->getPosition(), probe);
    EXPECT_EQ(CheckpointsIn(Haldi::kCovered), 0);
    EXPECT_EQ(scene->coverageCounter, 0);
    // One longer move leaves the probe about where the finger was before it.
    game.stepFrames(1);
    Move(at + Vec2{0, 3});
    EXPECT_LE(scene->brushProbe->getPosition().distance(at + LeafOffset()), 1.0f);
    EXPECT_GT(CheckpointsIn(Haldi::kCovered), 0);
}

TEST_F(HaldiApplicationTest, OneMoveCanCoverSeveralCheckpoints) {
    Haldi* scene = OpenHaldi();
    Down(kLeafPanel);
    // Between checkpoints 16, 17 and 18, which lie 13 and 17 points apart.
    StrokeProbeTo({360, 262}, LeafOffset());
    for (int i : {16, 17, 18}) EXPECT_EQ(scene->checkpoints[i]->getOpacity(), Haldi::kCovered) << i;
    EXPECT_EQ(CheckpointsIn(Haldi::kCovered), 3);
    EXPECT_EQ(scene->coverageCounter, 3);
    EXPECT_EQ(scene->haldiOverlay->getOpacity(), 15);
    EXPECT_EQ(Count("sound wax liquid rub.mp3"), 1);
}

TEST_F(HaldiApplicationTest, TheLeafStepEndsExactlyAtTheThirtyFirstCheckpoint) {
    Haldi* scene = OpenHaldi(false);
    Down(kLeafPanel);
    for (int i = 0; i < Haldi::kCheckpointCount; ++i) {
        if (i == kLoneCheckpoint) continue;
        StrokeProbeTo(CheckpointAt(i), LeafOffset());
        // Each newly covered checkpoint adds 1 and 5, and nothing else.
        ASSERT_EQ(scene->coverageCounter, CheckpointsIn(Haldi::kCovered));
        ASSERT_EQ(scene->haldiOverlay->getOpacity(), 5 * scene->coverageCounter);
    }
    EXPECT_EQ(scene->coverageCounter, 30);
    EXPECT_EQ(scene->haldiOverlay->getOpacity(), 150);
    EXPECT_TRUE(scene->leafMode);
    EXPECT_EQ(scene->spongePanel->getNumberOfRunningActions(), 0);
    EXPECT_EQ(Count("sound Sparkle_"), 0);

    StrokeProbeTo(CheckpointAt(kLoneCheckpoint), LeafOffset());
    EXPECT_EQ(scene->coverageCounter, Haldi::kWipingStart);
    EXPECT_EQ(scene->haldiOverlay->getOpacity(), 255);
    EXPECT_FALSE(scene->leafMode);
    EXPECT_FALSE(scene->handLeaf->isVisible());
    EXPECT_TRUE(scene->leafPanel->isVisible());
    EXPECT_EQ(scene->leafPanel->getFile(), "H_PanelLeaf.png");
    EXPECT_EQ(Count("sound Sparkle_"), 1);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 0);

    // Moving on and lifting the finger change nothing more.
    StrokeProbeTo(CheckpointAt(0), LeafOffset());
    Up(kLeafPanel);
    EXPECT_EQ(scene->coverageCounter, Haldi::kWipingStart);
    EXPECT_EQ(scene->haldiOverlay->getOpacity(), 255);

    // The leaf and the bowl leave, the sponge slides in over 1 s.
    game.stepSeconds(1.0 + kFrame);
    EXPECT_AT(scene->leafPanel->getPosition(), (Vec2{2464, 190}));
    for (engine::Sprite* bowlPart : {scene->bowl, scene->mixture, scene->bowlFront}) {
        EXPECT_AT(bowlPart->getPosition(), (Vec2{-1536, 190}));
    }
    EXPECT_AT(scene->spongePanel->getPosition(), (Vec2{384, 153}));
}

TEST_F(HaldiApplicationTest, TheSpongeStepEndsExactlyAtTheThirtyFirstWipe) {
    Haldi* scene = OpenHaldi(false);
    RubAllBut(-1);
    Up(kLeafPanel);
    game.stepSeconds(1.1);
    ASSERT_EQ(scene->coverageCounter, Haldi::kWipingStart);

    Down(SpongeRest());
    for (int i = 0; i < Haldi::kCheckpointCount; ++i) {
        if (i == kLoneCheckpoint) continue;
        StrokeProbeTo(CheckpointAt(i), SpongeOffset());
        ASSERT_EQ(scene->coverageCounter, Haldi::kWipingStart + CheckpointsIn(Haldi::kWiped));
        ASSERT_EQ(scene->haldiOverlay->getOpacity(), 255 - 5 * CheckpointsIn(Haldi::kWiped));
    }
    EXPECT_EQ(scene->coverageCounter, 62);
    EXPECT_EQ(scene->haldiOverlay->getOpacity(), 105);
    EXPECT_EQ(scene->nextButton->getScale(), 0);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 0);

    StrokeProbeTo(CheckpointAt(kLoneCheckpoint), SpongeOffset());
    EXPECT_EQ(scene->coverageCounter, Haldi::kDone);
    EXPECT_EQ(scene->haldiOverlay->getOpacity(), 0);
    EXPECT_FALSE(scene->spongeMode);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
    EXPECT_GT(scene->nextButton->getNumberOfRunningActions(), 0);

    // The sponge leaves; lifting the finger does not bring it back.
    Up(SpongeRest());
    game.stepSeconds(1.0 + kFrame);
    EXPECT_AT(scene->spongePanel->getPosition(), (Vec2{1672, 223}));
    EXPECT_EQ(CheckpointsIn(Haldi::kWiped), Haldi::kCheckpointCount);
}

TEST_F(HaldiApplicationTest, RubSoundsStartAtMostOncePerTimerAndReplaceEachOther) {
    Haldi* scene = OpenHaldi();
    Down(kLeafPanel);
    StrokeProbeTo(CheckpointAt(16), LeafOffset());
    const double first = game.now();
    const unsigned int firstId = SoundId("wax liquid rub.mp3");
    ASSERT_NE(firstId, 0u);

    // Inside the bowl's 0.73 s a newly covered checkpoint plays nothing.
    game.stepUntil(first + 0.5);
    StrokeProbeTo(CheckpointAt(20), LeafOffset());
    EXPECT_EQ(scene->checkpoints[20]->getOpacity(), Haldi::kCovered);
    EXPECT_EQ(Count("sound wax liquid rub.mp3"), 1);

    // After it, the next one stops the last sound and starts a new one.
    game.stepUntil(first + 0.75);
    StrokeProbeTo(CheckpointAt(23), LeafOffset());
    EXPECT_EQ(Count("sound wax liquid rub.mp3"), 2);
    const double second = game.firstTime("sound wax liquid rub.mp3", first + 0.1);
    EXPECT_GE(game.firstTime("sound-stop " + std::to_string(firstId), first), 0);
    EXPECT_EQ(SFX, SoundId("wax liquid rub.mp3", second));
}

TEST_F(HaldiApplicationTest, TheToolsShowTheirPicturesAndComeBackOnRelease) {
    Haldi* scene = OpenHaldi(false);
    // A touch on the leaf shows the leaf on the panel until the release (of
    // a touch that wandered off and back: a tap sends the leaf on its own).
    Down(kLeafPanel);
    EXPECT_TRUE(scene->leafMode);
    EXPECT_EQ(scene->leafPanel->getFile(), "H_lefe.png");
    Move(kLeafPanel + Vec2{0, 40});
    Move(kLeafPanel);
    Up(kLeafPanel);
    EXPECT_FALSE(scene->leafMode);
    EXPECT_EQ(scene->leafPanel->getFile(), "H_PanelLeaf.png");

    // Moving it hides the panel and shows the hand leaf beside the finger.
    Down(kLeafPanel);
    game.stepFrames(1);
    Move({300, 400});
    EXPECT_FALSE(scene->leafPanel->isVisible());
    EXPECT_TRUE(scene->handLeaf->isVisible());
    EXPECT_AT(scene->handLeaf->getPosition(), (Vec2{280, 400}));
    Up({300, 400});
    EXPECT_TRUE(scene->leafPanel->isVisible());
    EXPECT_FALSE(scene->handLeaf->isVisible());

    RubAllBut(-1);
    Up(kLeafPanel);
    game.stepSeconds(1.1);

    // The sponge follows the finger 100 points above it with the remover
    // picture, and on release rests at y 103, not 153.
    Down(SpongeRest());
    EXPECT_TRUE(scene->spongeMode);
    EXPECT_EQ(scene->spongePanel->getFile(), "H_haldiremover.png");
    game.stepFrames(1);
    Move({200, 500});
    EXPECT_AT(scene->spongePanel->getPosition(), (Vec2{200, 600}));
    Up({200, 500});
    EXPECT_FALSE(scene->spongeMode);
    EXPECT_EQ(scene->spongePanel->getFile(), "H_SpongePanel.png");
    EXPECT_AT(scene->spongePanel->getPosition(), (Vec2{384, 103}));
}

TEST_F(HaldiApplicationTest, TheSpongeWaitsOffScreenUntilTheLeafStepEnds) {
    Haldi* scene = OpenHaldi(false);
    EXPECT_AT(scene->spongePanel->getPosition(), (Vec2{1632, 103}));
    // Where it will rest there is nothing to pick yet.
    Down(SpongeRest());
    EXPECT_FALSE(scene->spongeMode);
    EXPECT_FALSE(scene->leafMode);
    Up(SpongeRest());
    EXPECT_EQ(scene->spongePanel->getFile(), "H_SpongePanel.png");
}

TEST_F(HaldiApplicationTest, TheNextButtonLeadsToLevelFourThroughTheLoadingScreen) {
    Haldi* scene = OpenHaldi(false);
    EXPECT_EQ(whichLevel, 3);
    // Before completion the next button cannot be hit.
    game.tap(testsupport::HeadlessGame::screenCentre(scene->nextButton));
    EXPECT_EQ(scene->homeButton->getOpacity(), 255);

    Complete();
    ASSERT_EQ(scene->coverageCounter, Haldi::kDone);
    game.stepSeconds(1.0);
    game.clearLog();
    game.tap(testsupport::HeadlessGame::screenCentre(scene->nextButton));
    EXPECT_EQ(scene->homeButton->getOpacity(), 254);
    game.stepSeconds(0.4 + 2 * kFrame);
    EXPECT_TRUE(game.hasLine("replace LoadingScreen 1"));
    game.stepSeconds(1.0);
    LoadingScreen* loading = dynamic_cast<LoadingScreen*>(game.layer());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->levelNumber, 4);
    EXPECT_TRUE(loading->isAdvertisement);
}

}  // namespace
}  // namespace halditest
