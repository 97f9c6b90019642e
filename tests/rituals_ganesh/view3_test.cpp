// The third stage: items dragged into the pot (the first and third in a
// bowl, hopping as they land), kanku and chokha applied on touch-down, the
// return flight that keeps the selection, and the way on to level 5.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "engine/scene/node.h"
#include "ganesh_fixture.h"
#include "rituals/ganesh_sthapan_view3.h"
#include "screens/loading_screen.h"

using engine::Vec2;

namespace ganeshtest {
namespace {

// Follows items from the panel into the pot and checks tags, opacity, positions and doneCounter
// frame by frame. Items 0, 1, 2, 5 and 6 are dragged, while 3 and 4 are applied by the touch-down
// itself and never become the selection. The items come up in index order, so a test has to use up
// the earlier ones before it can reach a later one. Times are counted from the release or touch
// that starts a movement.
class View3Test : public GaneshTest {
protected:
    GaneshSthapanView3* OpenStage() { return Open<GaneshSthapanView3>(); }
};

TEST_F(View3Test, ReleaseShortOfThePotKeepsTheSelectionDuringTheFlightBack) {
    GaneshSthapanView3* s = OpenStage();
    const Vec2 icon = s->PanelItemInLayer(0);
    DragIconTo(0, s->targetItems[0]->getPosition() + Vec2{250, 0});
    const double released = game.now();
    // Unlike the first stage, which clears the selection on release, this one holds it until the
    // flight ends. Touches must stay off meanwhile, or a new pick could meet the old selection.
    EXPECT_EQ(s->selectedIndex, 0);
    EXPECT_FALSE(TouchEnabled());
    EXPECT_EQ(s->targetItems[0]->getOpacity(), 0);
    // The bowl's back and front are separate sprites and must hide and return together with the
    // icon.
    for (engine::Sprite* bowl : {s->bowlBack1, s->bowlFront1}) EXPECT_EQ(bowl->getOpacity(), 0);

    game.stepUntil(released + 0.48);
    EXPECT_EQ(s->selectedIndex, 0);
    EXPECT_EQ(s->panelItems[0]->getOpacity(), 0);
    EXPECT_LT(s->dragItems[0]->getPosition().distance(icon), 20);
    // The last frame before the end: nothing may be released early.
    game.stepUntil(released + 0.5 - 1.0 / 60);
    EXPECT_EQ(s->selectedIndex, 0);
    EXPECT_FALSE(TouchEnabled());
    // The icon and its bowl are back after 0.49 s (the frame at 0.5 s); the
    // drag item is gone and the selection cleared at 0.5 s.
    game.stepUntil(released + 0.5);
    EXPECT_EQ(s->panelItems[0]->getOpacity(), 255);
    for (engine::Sprite* bowl : {s->bowlBack1, s->bowlFront1}) EXPECT_EQ(bowl->getOpacity(), 255);
    EXPECT_EQ(s->dragItems[0]->getPosition(), PujaDragScene::kParked);
    EXPECT_EQ(s->selectedIndex, -1);
    EXPECT_TRUE(TouchEnabled());
    EXPECT_EQ(s->doneCounter, 0);
}

TEST_F(View3Test, OnlyTheFirstThreeItemsHopIntoThePot) {
    GaneshSthapanView3* s = OpenStage();
    for (int i : {0, 1, 2, 5, 6}) {
        SCOPED_TRACE(i);
        // Items 3 and 4 are used up by taps, since item 5 takes its turn on the panel only after
        // them.
        if (i == 5) {
            for (int tapped : {3, 4}) {
                game.tap(IconOnScreen(tapped));
                game.stepSeconds(0.6);
            }
        }
        engine::Sprite* target = s->targetItems[i];
        const Vec2 place = target->getPosition();
        game.touchDown(IconOnScreen(i));
        game.stepFrames(1);
        game.touchMove(Screen(FingerFor(place)));
        EXPECT_EQ(target->getTag(), PujaDragScene::kPlacedTag);
        EXPECT_EQ(target->getOpacity(), 255);
        // Behind the panel the used icon can't be picked again.
        EXPECT_EQ(s->panelItems[i]->getLocalZOrder(), -1);
        game.stepSeconds(0.1);
        // The hop rises 50 points in 0.1 s and falls back in the next 0.1 s, so the first check
        // catches its top. Items 5 and 6 must not move at all.
        if (i <= 2) {
            EXPECT_NEAR(target->getPositionY(), place.y + 50, 1);
        } else {
            EXPECT_EQ(target->getPosition(), place);
        }
        game.stepSeconds(0.1);
        EXPECT_NEAR(target->getPositionY(), place.y, 0.01);
        game.touchUp(IconOnScreen(i));
        // Gives the next icon time to settle before it is touched.
        game.stepSeconds(0.5);
    }
    // The first item's picture is in the pot twice.
    EXPECT_EQ(s->targetItems[0]->getFile(), s->targetItems[2]->getFile());
    EXPECT_EQ(s->targetItems[0]->getPosition(), s->targetItems[2]->getPosition());
}

TEST_F(View3Test, KankuAndChokhaAreAppliedOnTouchDown) {
    GaneshSthapanView3* s = OpenStage();
    for (int i : {0, 1, 2}) PlaceItem(i);
    for (int i : {3, 4}) {
        SCOPED_TRACE(i);
        game.touchDown(IconOnScreen(i));
        engine::Sprite* mark = s->targetItems[i];
        EXPECT_EQ(mark->getTag(), PujaDragScene::kPlacedTag);
        EXPECT_EQ(mark->getOpacity(), 255);
        EXPECT_EQ(mark->getNumberOfRunningActions(), 0);  // no blinking, no hop
        EXPECT_EQ(s->panelItems[i]->getOpacity(), 0);
        EXPECT_EQ(s->selectedIndex, -1);
        // Already counted while the finger is down: item 3 brings the counter to 4 and item 4 to
        // 5.
        EXPECT_EQ(s->doneCounter, i + 1);
        EXPECT_EQ(s->dragItems[i]->getPosition(), PujaDragScene::kParked);
        game.stepFrames(3);
        // With nothing selected, the move and lift must neither drag the item nor start a return
        // flight, which would switch touches off.
        game.touchMove(IconOnScreen(i) + Vec2{0, 200});
        game.touchUp(IconOnScreen(i) + Vec2{0, 200});
        EXPECT_TRUE(TouchEnabled());
        game.stepSeconds(0.6);
        // The next icon has moved into the spot that the first one had.
        EXPECT_EQ(s->PanelItemInLayer(i + 1), s->PanelItemInLayer(0));
    }
    // Three picks for the dragged items and two for the marks.
    EXPECT_EQ(Count("sound TapItem.mp3"), 5);
}

TEST_F(View3Test, SeventhItemCompletesTheStageAndNextLeadsToTheMakeupLevel) {
    GaneshSthapanView3* s = OpenStage();
    PlayStage3();
    EXPECT_EQ(s->doneCounter, 7);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
    game.stepSeconds(0.3);
    EXPECT_GT(s->nextButton->getScale(), 0.8f);
    TapNext();
    game.stepSeconds(0.4);
    // The way to another level goes through the loading screen, unlike the steps between the
    // stages.
    EXPECT_TRUE(game.hasLine("replace LoadingScreen 1"));
    game.stepSeconds(1.0);
    const LoadingScreen* loading = dynamic_cast<LoadingScreen*>(game.layer());
    ASSERT_NE(loading, nullptr);
    // The loading screen carries the coming level itself, while whichLevel still holds 4.
    EXPECT_EQ(loading->levelNumber, 5);
    EXPECT_TRUE(loading->isAdvertisement);
    EXPECT_EQ(whichLevel, 4);
}

}  // namespace
}  // namespace ganeshtest
