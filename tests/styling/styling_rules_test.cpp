// Where the makeup and the dress-up scenes differ: the grey tool and item of
// the makeup ignore taps, the dress-up's selected item applies again, its
// items wait for the side panel to stand still; and both scenes play through
// in portrait.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_state.h"
#include "engine/scene/node.h"
#include "styling/appearance.h"
#include "styling_fixture.h"

namespace {

using stylingtest::SceneCase;

class StylingRulesTest : public stylingtest::StylingTest {};

TEST_F(StylingRulesTest, MakeupGreyToolAndItemIgnoreTaps) {
    BrideStylingScene* scene = Open(stylingtest::Makeup());
    Apply(1, 2, 1.0);
    SidePanel& side = scene->sidePanel;
    EXPECT_EQ(side.Item(1, 2)->getColor(), kChosenTint);
    const int taps = Count("sound TapItem.mp3");
    const int sparkles = Count("sound Sparkle_");

    TapAndSettle(side.Item(1, 2));
    TapAndSettle(scene->tools[0]);
    EXPECT_EQ(Count("sound TapItem.mp3"), taps);
    EXPECT_EQ(Count("sound Sparkle_"), sparkles);

    // Chosen again later, the tool still shows its earlier item grey.
    ChooseTool(2);
    ChooseTool(1);
    EXPECT_EQ(side.Item(1, 2)->getColor(), kChosenTint);
    TapAndSettle(side.Item(1, 2));
    EXPECT_EQ(Count("sound TapItem.mp3"), taps + 2);  // the two tool choices only

    // Another item frees it.
    ChooseItem(3);
    EXPECT_EQ(side.Item(1, 2)->getColor(), kPlainTint);
    EXPECT_EQ(side.Item(1, 3)->getColor(), kChosenTint);
    ChooseItem(2);
    EXPECT_EQ(WhichHairTouch, 2);
}

TEST_F(StylingRulesTest, DressupSelectedItemAppliesAgainAndOnlyTheLastIsGrey) {
    BrideStylingScene* scene = Open(stylingtest::Dressup());
    ChooseTool(4);  // nose ring, four a page
    SidePanel& side = scene->sidePanel;
    ChooseItem(4);
    const int sparkles = Count("sound Sparkle_");
    ChooseItem(4);
    EXPECT_EQ(Count("sound Sparkle_"), sparkles + 1);
    EXPECT_EQ(side.Item(4, 4)->getColor(), kChosenTint);
    EXPECT_EQ(WhichNoseRingTouch, 4);

    ChooseItem(7);
    EXPECT_EQ(WhichNoseRingTouch, 7);
    EXPECT_EQ(scene->bride.noseRing->getFile(), "MV_Nosering7.png");
    for (int item = 1; item <= 10; ++item) {
        EXPECT_EQ(side.Item(4, item)->getColor(), item == 7 ? kChosenTint : kPlainTint) << item;
    }
}

// The side arrows and items answer only once the side container stands
// exactly at x 0: while it still slides in, a touch that gets through does
// nothing there.
TEST_F(StylingRulesTest, DressupItemsWaitForTheSidePanelToStandStill) {
    BrideStylingScene* scene = Open(stylingtest::Dressup());
    SidePanel& side = scene->sidePanel;
    TapOn(scene->tools[0]);
    // The items have grown in, the container is still on its way.
    game.stepSeconds(0.9);
    ASSERT_GT(side.container->getPositionX(), 0);
    ASSERT_EQ(side.Item(1, 1)->getNumberOfRunningActions(), 0);
    scene->EnableTouch();
    const engine::Vec2 itemSlot = game.layerToScreen(side.Item(1, 1)->getPosition());
    const engine::Vec2 downSlot = game.layerToScreen(side.downArrow->getPosition());
    game.tap(itemSlot);
    game.tap(downSlot);
    EXPECT_EQ(WhichHairTouch, 0);
    EXPECT_EQ(side.page, 0);

    game.stepSeconds(0.2);
    ASSERT_TRUE(side.IsIn());
    game.tap(itemSlot);
    EXPECT_EQ(WhichHairTouch, 1);
    EXPECT_EQ(scene->bride.hair->getFile(), "MV_Hair1.png");
}

class PortraitTest : public stylingtest::StylingTest, public ::testing::WithParamInterface<const SceneCase*> {};

TEST_P(PortraitTest, PlaysThroughToThePulsingNextButton) {
    BrideStylingScene* scene = Open(*GetParam(), 768, 1024);
    for (int tool = 1; tool <= scene->toolCount; ++tool) Apply(tool, 10);
    EXPECT_TRUE(scene->completed);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
    EXPECT_GT(scene->nextButton->getScale(), 0.0f);
    std::vector<BrideCategory> written;
    if (scene->toolCount == 11) {
        for (int tool = 1; tool <= 11; ++tool) written.push_back(static_cast<BrideCategory>(tool));
    } else {
        written = {BrideCategory::Hair, BrideCategory::Dress, BrideCategory::Tikka,
                   BrideCategory::NoseRing, BrideCategory::Earing, BrideCategory::Necklace};
    }
    for (BrideCategory category : written) {
        EXPECT_EQ(BrideSelection(category), 10) << BrideImagePattern(category);
        EXPECT_EQ(scene->bride.LayerOf(category)->getFile(), BrideImage(category, 10));
        EXPECT_TRUE(scene->bride.LayerOf(category)->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, PortraitTest, ::testing::Values(&stylingtest::Makeup(), &stylingtest::Dressup()),
                         [](const ::testing::TestParamInfo<const SceneCase*>& info) {
                             return std::string(info.param->name);
                         });

}  // namespace
