// The groom between scenes, reached the way a player reaches them: what he
// wears in the dress-up shows in the photo shoot and in his next dress-up,
// and a visit to the title screen, which starts a new bride, leaves him as
// he is.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "groom_fixture.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"
#include "styling/appearance.h"

namespace {

class GroomFlowTest : public groomtest::GroomTest {
protected:
    void ExpectDressed(const GroomFigure& groom) {
        EXPECT_EQ(groom.face->getFile(), "MD_Face2.png");
        EXPECT_EQ(groom.parts[1]->getFile(), "MDV_Panel1_UI3.png");
        EXPECT_EQ(groom.parts[2]->getFile(), "MDV_Panel2_UI5.png");
        EXPECT_EQ(groom.parts[3]->getFile(), "MDV_Panel3_UI8.png");
        for (int k = 1; k <= 3; ++k) {
            EXPECT_TRUE(groom.parts[k]->isVisible()) << k;
            // A new visit: nothing chosen yet.
            EXPECT_EQ(groom.parts[k]->getOpacity(), 255) << k;
        }
    }
};

TEST_F(GroomFlowTest, TheGroomKeepsHisOutfitAcrossAVisitToTheTitleScreen) {
    game.launch(768, 1024);
    ASSERT_TRUE(WaitForScreen("MainScreen"));
    game.stepSeconds(2.1);
    TapOn(dynamic_cast<MainScreen*>(game.layer())->playButton);
    OpenFromLevelScreen(7, "MenDressup");
    WhichDressTouch = 4;  // as a bride dress-up would have left it
    Apply(1, 3);
    Apply(2, 5);
    Apply(3, 8);
    TapOn(Dressup()->homeButton);

    // Level screen, its home button, the title screen: the bride starts anew.
    ASSERT_TRUE(WaitForScreen("LevelScreen"));
    game.stepSeconds(2.1);
    TapOn(dynamic_cast<LevelScreen*>(game.layer())->homeButton);
    ASSERT_TRUE(WaitForScreen("MainScreen"));
    EXPECT_EQ(WhichDressTouch, 0);
    EXPECT_EQ(WhichMenDressTouch[1], 3);
    EXPECT_EQ(WhichMenDressTouch[2], 5);
    EXPECT_EQ(WhichMenDressTouch[3], 8);
    game.stepSeconds(2.1);
    TapOn(dynamic_cast<MainScreen*>(game.layer())->playButton);

    OpenFromLevelScreen(8, "PhotoShoot");
    ExpectDressed(Shoot()->groom);
    EXPECT_EQ(Shoot()->bride.dress->getFile(), "DV_Dress1.png");
    game.keyBack();

    OpenFromLevelScreen(7, "MenDressup");
    ExpectDressed(Dressup()->groom);
    EXPECT_EQ(Dressup()->nextButton->getScaleX(), 0);
}

}  // namespace
