// The bride between scenes, reached the way a player reaches them: choices
// made in the makeup show in the dress-up and back, they survive the level
// screen, and a visit to the title screen starts a new bride.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "engine/scene/node.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"
#include "styling/appearance.h"
#include "styling/makeup_view.h"
#include "styling_fixture.h"

namespace {

class StylingFlowTest : public stylingtest::StylingTest {
protected:
    // From the level screen (once it accepts touches) to the activity of
    // `level`: page to it and tap its picture.
    BrideStylingScene* OpenFromLevelScreen(int level, const char* name) {
        EXPECT_TRUE(WaitForScreen("LevelScreen"));
        game.stepSeconds(2.1);
        auto* screen = dynamic_cast<LevelScreen*>(game.layer());
        while (screen->page < level - 1) TapAndSettle(screen->nextArrow, 0.5);
        while (screen->page > level - 1) TapAndSettle(screen->previousArrow, 0.5);
        game.tapLayer({384, 412});
        EXPECT_TRUE(WaitForScreen(name));
        game.stepSeconds(2.1);
        return Scene();
    }
    void Home() { TapOn(Scene()->homeButton); }
};

TEST_F(StylingFlowTest, ChoicesCarryBetweenTheScenesUntilTheTitleScreen) {
    Open(stylingtest::Makeup());
    Apply(1, 3);  // hair
    Apply(2, 2);  // bindi, makeup only
    Apply(3, 4);  // tikka
    Apply(6, 7);  // necklace
    Home();

    BrideStylingScene* dressup = OpenFromLevelScreen(6, "DressupView");
    const BrideFigure& bride = dressup->bride;
    EXPECT_EQ(bride.hair->getFile(), "MV_Hair3.png");
    EXPECT_EQ(bride.tikka->getFile(), "MV_Tikka4.png");
    EXPECT_TRUE(bride.tikka->isVisible());
    EXPECT_EQ(bride.necklace->getFile(), "MV_Necklace7.png");
    EXPECT_TRUE(bride.necklace->isVisible());
    EXPECT_TRUE(bride.bindi->isVisible());
    EXPECT_FALSE(bride.noseRing->isVisible());
    Apply(1, 8);  // hair again
    Apply(5, 6);  // earrings
    Apply(2, 9);  // dress
    game.keyBack();

    BrideStylingScene* makeup = OpenFromLevelScreen(5, "MakeupView");
    EXPECT_EQ(makeup->bride.hair->getFile(), "MV_Hair8.png");
    EXPECT_EQ(makeup->bride.earings->getFile(), "MV_Earing6.png");
    EXPECT_TRUE(makeup->bride.earings->isVisible());
    EXPECT_EQ(makeup->bride.bindi->getFile(), "MV_Bindi2.png");
    EXPECT_EQ(makeup->bride.dress, nullptr);
    EXPECT_EQ(WhichDressTouch, 9);
    // The tools start unused on every visit.
    EXPECT_EQ(makeup->used, std::vector<bool>(11, false));

    // Level screen, then its home button: the title screen.
    Home();
    ASSERT_TRUE(WaitForScreen("LevelScreen"));
    game.stepSeconds(2.1);
    TapOn(dynamic_cast<LevelScreen*>(game.layer())->homeButton);
    ASSERT_TRUE(WaitForScreen("MainScreen"));
    for (int number = 1; number <= kBrideCategoryCount; ++number) {
        EXPECT_EQ(BrideSelection(static_cast<BrideCategory>(number)), 0) << number;
    }
    game.stepSeconds(2.1);
    TapOn(dynamic_cast<MainScreen*>(game.layer())->playButton);

    BrideStylingScene* fresh = OpenFromLevelScreen(6, "DressupView");
    EXPECT_EQ(fresh->bride.hair->getFile(), "MV_Hair1.png");
    EXPECT_EQ(fresh->bride.dress->getFile(), "DV_Dress1.png");
    EXPECT_FALSE(fresh->bride.tikka->isVisible());
    EXPECT_FALSE(fresh->bride.earings->isVisible());
    EXPECT_FALSE(fresh->bride.necklace->isVisible());
}

}  // namespace
