// The first stage: the panel's arrival, picking an item only off the visible
// icon, the drop test during the drag, the return flight with its touch
// hold, and the way on to the second stage.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "engine/scene/node.h"
#include "ganesh_fixture.h"
#include "rituals/ganesh_sthapan_view1.h"

using engine::Vec2;

namespace ganeshtest {
namespace {

// Plays the stage through simulated touches on a stepped clock, then checks its sprites, counters
// and log lines. A touch-down on the shown icon sets selectedIndex, the moves run the drop test,
// and the item ends either placed or flown back, with selectedIndex at -1 again both ways.
// OpenStage returns once touches are taken, so only the panel test launches the stage directly.
// DropCase feeds the parameterised class, which repeats one drop at offsets around the picture's
// edge. Sound counts add up over a whole test, so later checks include earlier picks.
class View1Test : public GaneshTest {
protected:
    GaneshSthapanView1* OpenStage() { return Open<GaneshSthapanView1>(); }
};

// Launches without OpenStage, which would return after the 2 s wait with the slide already over.
// The panel climbs 350 points in one second: -350 at 0.5 s, -175 at 1.0 s and 0 at 1.5 s.
TEST_F(View1Test, PanelSlidesUpAfterHalfASecondWithOnlyTheFirstIconShowing) {
    game.launchInto([] { return GaneshSthapanView1::createScene(); });
    // Taken back one frame so that StepTo counts from the stage's set-up.
    start = game.now() - 1.0 / 60;
    GaneshSthapanView1* stage = Current<GaneshSthapanView1>();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(whichLevel, 4);

    StepTo(0.5);
    EXPECT_FLOAT_EQ(stage->panel->getPositionY(), -350);
    StepTo(1.0);
    EXPECT_NEAR(stage->panel->getPositionY(), -175, 1);
    StepTo(1.5);
    EXPECT_NEAR(stage->panel->getPositionY(), 0, 0.01);

    // One spot for all icons; only the first can be seen.
    for (int i = 0; i < GaneshSthapanView1::kItemCount; ++i) {
        // With a shared spot, position can't tell the icons apart; the scale of 0 is what keeps
        // the waiting ones out of sight.
        EXPECT_EQ(stage->panelItems[i]->getPosition(), stage->panelItems[0]->getPosition());
        EXPECT_FLOAT_EQ(stage->panelItems[i]->getScale(), i == 0 ? 1 : 0) << i;
        EXPECT_EQ(stage->targetItems[i]->getOpacity(), 0) << i;
    }
}

TEST_F(View1Test, TouchThatBeginsOffTheVisibleIconSelectsNothing) {
    GaneshSthapanView1* stage = OpenStage();
    const Vec2 icon = stage->PanelItemInLayer(0);  // bottom centre of the icon
    const Vec2 target = stage->targetItems[0]->getPosition();
    // The icon reaches 50 points to each side of its bottom centre and 100 points up, so the first
    // two cases, at 55 across and 105 up, miss it by 5 points.
    const struct {
        const char* where;
        Vec2 layerPoint;
    } cases[] = {
        {"on the panel beside the icon", {icon.x + kPanelIconSize / 2 + 5, icon.y + 50}},
        {"on the panel above the icon", {icon.x, icon.y + kPanelIconSize + 5}},
        {"on the item's place", target},
        {"on the idol", stage->idol->getPosition()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        game.touchDown(Screen(c.layerPoint));
        game.stepFrames(1);
        // This finger position would place the item if it were held, so an untouched target proves
        // that the touch-down picked nothing.
        game.touchMove(Screen(FingerFor(target)));
        game.stepFrames(1);
        game.touchUp(Screen(FingerFor(target)));
        game.stepFrames(1);
        EXPECT_EQ(stage->selectedIndex, -1);
        EXPECT_EQ(Count("sound TapItem.mp3"), 0);
        EXPECT_EQ(stage->targetItems[0]->getTag(), -1);
        EXPECT_EQ(stage->targetItems[0]->getOpacity(), 0);
        EXPECT_EQ(stage->dragItems[0]->getPosition(), PujaDragScene::kParked);
        EXPECT_EQ(stage->panelItems[0]->getOpacity(), 255);
        EXPECT_TRUE(TouchEnabled());
    }
}

TEST_F(View1Test, DraggedItemShowsItsPlaceBlinkingAndTheIconEmpties) {
    GaneshSthapanView1* stage = OpenStage();
    game.touchDown(IconOnScreen(0));
    const double down = game.now();
    EXPECT_EQ(Count("sound TapItem.mp3"), 1);
    EXPECT_EQ(stage->selectedIndex, 0);
    EXPECT_EQ(stage->panelItems[0]->getOpacity(), 0);
    EXPECT_EQ(stage->dragItems[0]->getLocalZOrder(), 10);

    game.stepUntil(down + 0.5);
    EXPECT_EQ(stage->targetItems[0]->getOpacity(), 150);
    game.stepUntil(down + 1.0);
    EXPECT_EQ(stage->targetItems[0]->getOpacity(), 0);
    game.stepUntil(down + 1.25);
    EXPECT_NEAR(stage->targetItems[0]->getOpacity(), 75, 3);
    for (int i = 1; i < GaneshSthapanView1::kItemCount; ++i) EXPECT_EQ(stage->targetItems[i]->getOpacity(), 0);
}

TEST_F(View1Test, ReleaseShortOfThePlaceFliesBackAndHoldsTouchesForHalfASecond) {
    GaneshSthapanView1* stage = OpenStage();
    const Vec2 target = stage->targetItems[0]->getPosition();
    // 200 points to the side is well beyond the picture's half width of 60, so the drag ends
    // without a placement.
    DragIconTo(0, target + Vec2{200, 0});
    const double released = game.now();
    const Vec2 pickedAt = stage->dragStart;
    // Read before the clock moves on, since the flight starts changing this position with the next
    // frames.
    const Vec2 releasedAt = stage->dragItems[0]->getPosition();
    EXPECT_EQ(stage->selectedIndex, -1);
    EXPECT_EQ(stage->targetItems[0]->getTag(), -1);
    EXPECT_EQ(stage->targetItems[0]->getOpacity(), 0);
    EXPECT_EQ(stage->targetItems[0]->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(TouchEnabled());

    // Back to where the touch began in 0.2 s, then gone.
    game.stepUntil(released + 0.2 - 1.0 / 60);
    // The flight takes 12 frames, so one frame before its end a steady flight has about a twelfth
    // of the way left, just under the tenth allowed here.
    EXPECT_LT(stage->dragItems[0]->getPosition().distance(pickedAt), releasedAt.distance(pickedAt) / 10);
    game.stepUntil(released + 0.2);
    EXPECT_EQ(stage->dragItems[0]->getPosition(), PujaDragScene::kParked);
    // The icon shows again after 0.23 s.
    EXPECT_EQ(stage->panelItems[0]->getOpacity(), 0);
    // 0.23 s falls between two frames; 0.25 s is safely past it.
    game.stepUntil(released + 0.25);
    EXPECT_EQ(stage->panelItems[0]->getOpacity(), 255);

    // Touches are dropped until the half second is over.
    game.stepUntil(released + 0.45);
    game.tap(IconOnScreen(0));
    // Still the one pick from the first drag, so the early tap was dropped and not kept for later.
    EXPECT_EQ(Count("sound TapItem.mp3"), 1);
    EXPECT_EQ(stage->selectedIndex, -1);
    // One frame beyond the half second, so the hold's end has surely been handled before the
    // check.
    game.stepUntil(released + 0.5 + 1.0 / 60);
    EXPECT_TRUE(TouchEnabled());
    game.touchDown(IconOnScreen(0));
    EXPECT_EQ(stage->selectedIndex, 0);
    EXPECT_EQ(Count("sound TapItem.mp3"), 2);
}

TEST_F(View1Test, ItemIsPlacedDuringTheDragAndTheReleaseThatFollowsDoesNothing) {
    GaneshSthapanView1* stage = OpenStage();
    // The finger stays down, so what follows is the work of the moves alone.
    DragIconTo(0, stage->targetItems[0]->getPosition(), false);
    EXPECT_EQ(stage->targetItems[0]->getTag(), PujaDragScene::kPlacedTag);
    EXPECT_EQ(stage->targetItems[0]->getOpacity(), 255);
    EXPECT_EQ(stage->targetItems[0]->getNumberOfRunningActions(), 0);
    EXPECT_EQ(stage->dragItems[0]->getPosition(), PujaDragScene::kParked);
    EXPECT_EQ(stage->selectedIndex, -1);
    EXPECT_EQ(stage->placedCount, 1);
    EXPECT_EQ(Count("sound Sparkle_"), 1);

    // With selectedIndex already -1 the release has no item to send back. A return flight would
    // switch touches off, which the next check rules out.
    game.touchUp(IconOnScreen(0));
    EXPECT_TRUE(TouchEnabled());
    // The next item grows in at the same spot.
    game.stepSeconds(0.2);
    EXPECT_FLOAT_EQ(stage->panelItems[1]->getScale(), 1);
    game.touchDown(IconOnScreen(1));
    EXPECT_EQ(stage->selectedIndex, 1);
}

// The dragged picture (120 x 120) floats 100 points above the finger; its
// rectangle, edges included, must hold the place's centre.
struct DropCase {
    // Kept relative to the place, so the cases hold wherever the stage puts it.
    Vec2 pictureOffset;  // of the picture's centre from the place's centre
    bool placed;
};

class View1DropTest : public View1Test, public testing::WithParamInterface<DropCase> {};

// Jumps to the tested offset in a single move. A gradual drag could cross the place on its way and
// be placed before it got there.
TEST_P(View1DropTest, PictureRectangleMustHoldThePlaceCentre) {
    GaneshSthapanView1* stage = OpenStage();
    const Vec2 target = stage->targetItems[0]->getPosition();
    game.touchDown(IconOnScreen(0));
    game.stepFrames(1);
    game.touchMove(Screen(FingerFor(target + GetParam().pictureOffset)));
    EXPECT_EQ(stage->targetItems[0]->getTag() == PujaDragScene::kPlacedTag, GetParam().placed);
    EXPECT_EQ(stage->placedCount, GetParam().placed ? 1 : 0);
}

constexpr float kHalf = kUseItemSize / 2;
// Half a point decides: with a half size of 60, an offset of 59.5 is placed and 60.5 is not. The
// corner case lies about 84 points from the centre yet is placed, so the test is a rectangle and
// not a circle.
INSTANTIATE_TEST_SUITE_P(Edges, View1DropTest,
                         testing::Values(DropCase{{0, 0}, true}, DropCase{{kHalf - 0.5f, 0}, true},
                                         DropCase{{kHalf + 0.5f, 0}, false}, DropCase{{0, -(kHalf - 0.5f)}, true},
                                         DropCase{{0, -(kHalf + 0.5f)}, false},
                                         DropCase{{-(kHalf - 0.5f), kHalf - 0.5f}, true},
                                         // The finger itself on the place: the picture is 100 points too high.
                                         DropCase{{0, 100}, false}));

// Six placements must leave the button at scale 0 and the finishing sound unplayed; the seventh
// brings the sound, and the way on opens.
TEST_F(View1Test, SeventhItemCompletesTheStageAndNextLeadsStraightToStageTwo) {
    GaneshSthapanView1* stage = OpenStage();
    // Before completion the next button cannot be pressed.
    TapNext();
    EXPECT_EQ(Count("replace"), 0);

    for (int i = 0; i < 6; ++i) PlaceItem(i);
    EXPECT_EQ(stage->placedCount, 6);
    EXPECT_FLOAT_EQ(stage->nextButton->getScale(), 0);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 0);
    PlaceItem(6);
    EXPECT_EQ(stage->placedCount, 7);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
    for (engine::Sprite* target : stage->targetItems) {
        EXPECT_EQ(target->getTag(), PujaDragScene::kPlacedTag);
        EXPECT_EQ(target->getOpacity(), 255);
    }
    // Every icon is used: touching the spot picks nothing.
    game.tap(IconOnScreen(6));
    EXPECT_EQ(stage->selectedIndex, -1);

    TapNext();
    game.stepSeconds(0.4);
    EXPECT_TRUE(game.hasLine("replace GaneshSthapanView2 1"));
    // Stages one and two belong to the same level, so no loading screen comes between them and
    // whichLevel stays 4.
    EXPECT_FALSE(game.hasLine("replace LoadingScreen"));
    game.stepSeconds(1.5);
    EXPECT_EQ(game.sceneName(), "GaneshSthapanView2");
    EXPECT_EQ(whichLevel, 4);
}

}  // namespace
}  // namespace ganeshtest
