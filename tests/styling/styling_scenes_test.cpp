// What the makeup and the bride dress-up scenes share, run in both: the side
// panel's first slide and its touch hold, the dimmed arrows at both ends of
// both panels, completion once every tool was used in this visit, and the
// sparkle guard.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "engine/app/director.h"
#include "engine/scene/node.h"
#include "screens/loading_screen.h"
#include "styling/appearance.h"
#include "styling_fixture.h"

using stylingtest::SceneCase;

namespace {

class StylingScenesTest : public stylingtest::StylingTest, public ::testing::WithParamInterface<const SceneCase*> {
protected:
    BrideStylingScene* Open() { return StylingTest::Open(*GetParam()); }
};

TEST_P(StylingScenesTest, FirstToolChoiceSlidesThePanelInWhileTouchesAreHeld) {
    BrideStylingScene* scene = Open();
    SidePanel& side = scene->sidePanel;
    EXPECT_EQ(side.container->getPosition(), engine::Vec2(1300, 0));

    TapOn(scene->tools[0]);
    const double chosen = game.now();
    EXPECT_EQ(scene->currentTool, 1);
    EXPECT_EQ(scene->tools[0]->getColor(), kChosenTint);
    game.stepSeconds(0.5);
    EXPECT_GT(side.container->getPositionX(), 0);
    EXPECT_LT(side.container->getPositionX(), 1300);
    // Tool 2 is idle and white, but the touch is held.
    TapOn(scene->tools[1]);
    EXPECT_EQ(scene->currentTool, 1);

    game.stepUntil(chosen + 1.0 + 1.0 / 60);
    EXPECT_EQ(side.container->getPositionX(), 0);
    EXPECT_TRUE(side.IsIn());
    // The first page of tool 1 has grown in; the other items stay hidden.
    game.stepSeconds(0.8);
    const int perPage = side.ItemsPerPage(1);
    for (int item = 1; item <= 10; ++item) {
        EXPECT_FLOAT_EQ(side.Item(1, item)->getScale(), item <= perPage ? 1.0f : 0.0f) << item;
        EXPECT_FLOAT_EQ(side.Item(2, item)->getScale(), 0.0f) << item;
    }

    // With the panel in, another tool only re-pages it: no slide, no hold.
    TapOn(scene->tools[1]);
    EXPECT_EQ(scene->currentTool, 2);
    EXPECT_EQ(side.container->getNumberOfRunningActions(), 0);
    game.stepFrames(1);
    TapOn(scene->tools[0]);
    EXPECT_EQ(scene->currentTool, 1);
    EXPECT_EQ(scene->tools[1]->getColor(), kPlainTint);
}

// Page 0 dims the previous (up) arrow and the last page the next (down)
// arrow of either panel; a dimmed arrow ignores taps.
TEST_P(StylingScenesTest, ArrowsAreDimmedAndDeafAtBothEnds) {
    BrideStylingScene* scene = Open();
    ItemPanel& tools = scene->toolPanel;
    EXPECT_EQ(tools.previousArrow->getOpacity(), 150);
    EXPECT_EQ(tools.nextArrow->getOpacity(), 255);
    TapAndSettle(tools.previousArrow, 0.5);
    EXPECT_EQ(tools.page, 0);
    EXPECT_EQ(tools.previousArrow->getNumberOfRunningActions(), 0);

    const int lastToolPage = (scene->toolCount - 1) / 2;
    while (tools.page < lastToolPage) {
        TapAndSettle(tools.nextArrow, 0.5);
        EXPECT_EQ(tools.previousArrow->getOpacity(), 255);
    }
    EXPECT_EQ(tools.nextArrow->getOpacity(), 150);
    TapAndSettle(tools.nextArrow, 0.5);
    EXPECT_EQ(tools.page, lastToolPage);
    for (int tool = 1; tool <= scene->toolCount; ++tool) {
        EXPECT_FLOAT_EQ(scene->tools[tool - 1]->getScale(), (tool - 1) / 2 == lastToolPage ? 1.0f : 0.0f) << tool;
    }

    // The side panel of the first tool on this page.
    TapAndSettle(scene->tools[2 * lastToolPage], 1.0);
    SidePanel& side = scene->sidePanel;
    const int tool = scene->currentTool;
    EXPECT_EQ(side.upArrow->getOpacity(), 150);
    EXPECT_EQ(side.downArrow->getOpacity(), 255);
    TapAndSettle(side.upArrow, 1.0);
    EXPECT_EQ(side.page, 0);
    const int lastSidePage = side.PageCount(tool) - 1;
    while (side.page < lastSidePage) {
        TapAndSettle(side.downArrow, 1.0);
        EXPECT_EQ(side.upArrow->getOpacity(), 255);
    }
    EXPECT_EQ(side.downArrow->getOpacity(), 150);
    TapAndSettle(side.downArrow, 1.0);
    EXPECT_EQ(side.page, lastSidePage);
    // The last page ends at item 10.
    const int first = lastSidePage * side.ItemsPerPage(tool) + 1;
    for (int item = 1; item <= 10; ++item) {
        EXPECT_FLOAT_EQ(side.Item(tool, item)->getScale(), item >= first ? 1.0f : 0.0f) << item;
    }
}

// Every tool must be used once in this visit, even when all selections were
// made on an earlier visit; several items of one tool count once; the
// completion fires once and the next button leads on.
TEST_P(StylingScenesTest, CompletionNeedsEveryToolInThisVisitAndFiresOnce) {
    for (int number = 1; number <= kBrideCategoryCount; ++number) BrideSelection(static_cast<BrideCategory>(number)) = 5;
    BrideStylingScene* scene = Open();
    const int tools = scene->toolCount;
    Apply(1, 2);
    Apply(1, 3);
    for (int tool = 2; tool < tools; ++tool) Apply(tool, 1);
    EXPECT_FLOAT_EQ(scene->nextButton->getScale(), 0.0f);
    EXPECT_FALSE(scene->completed);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 0);

    Apply(tools, 4);
    EXPECT_TRUE(scene->completed);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
    EXPECT_GT(scene->nextButton->getScale(), 0.0f);
    EXPECT_EQ(scene->nextButton->getNumberOfRunningActions(), 1);

    // Styling goes on without a second burst.
    ChooseItem(6);
    Apply(1, 7);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);

    game.stepSeconds(2.0);
    TapOn(scene->nextButton);
    game.stepSeconds(0.5);
    ASSERT_TRUE(engine::director().isInTransition());
    auto* loading = dynamic_cast<LoadingScreen*>(game.layer());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->levelNumber, GetParam()->nextLevel);
    EXPECT_TRUE(loading->isAdvertisement);
}

// A second item within 0.9 s of the previous sparkle changes the bride but
// plays no sparkle sound and sends no particle; after 0.9 s they return.
TEST_P(StylingScenesTest, SparkleGuardKeepsSparklesApart) {
    BrideStylingScene* scene = Open();
    ChooseTool(1);
    const int perPage = scene->sidePanel.ItemsPerPage(1);
    ASSERT_GE(perPage, 3);
    game.clearLog();

    ChooseItem(1, 0.0);
    EXPECT_EQ(Count("sound Sparkle_"), 1);
    EXPECT_EQ(SparkleTrails(), 1);
    game.stepSeconds(0.5);
    ChooseItem(2, 0.0);
    EXPECT_EQ(WhichHairTouch, 2);
    EXPECT_EQ(scene->bride.hair->getFile(), "MV_Hair2.png");
    EXPECT_EQ(Count("sound Sparkle_"), 1);
    EXPECT_EQ(SparkleTrails(), 1);

    // Just past the guard, while the first trail still travels.
    game.stepSeconds(0.42);
    const int trails = SparkleTrails();
    ChooseItem(3, 0.0);
    EXPECT_EQ(scene->bride.hair->getFile(), "MV_Hair3.png");
    EXPECT_EQ(Count("sound Sparkle_"), 2);
    EXPECT_EQ(SparkleTrails(), trails + 1);
    // The trail travels from its first point and removes itself afterwards.
    game.stepSeconds(6.0);
    EXPECT_EQ(SparkleTrails(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, StylingScenesTest, ::testing::Values(&stylingtest::Makeup(), &stylingtest::Dressup()),
                         [](const ::testing::TestParamInfo<const SceneCase*>& info) {
                             return std::string(info.param->name);
                         });

}  // namespace
