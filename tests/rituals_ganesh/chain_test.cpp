// Level 4 from its loading screen through the three stages to the loading
// screen of level 5, played by touches in both orientations.
#include <gtest/gtest.h>

#include <string>

#include "app/game_state.h"
#include "ganesh_fixture.h"
#include "screens/loading_screen.h"

namespace ganeshtest {
namespace {

struct Window {
    const char* name;
    int width;
    int height;
};

class ChainTest : public GaneshTest, public testing::WithParamInterface<Window> {
protected:
    // Steps until `name` is the running screen and it takes touches.
    void WaitForScene(const std::string& name) {
        for (int frame = 0; frame < 60 * 20 && game.sceneName() != name; ++frame) game.stepFrames(1);
        ASSERT_EQ(game.sceneName(), name);
        game.stepSeconds(2.1);
    }
};

TEST_P(ChainTest, LevelFourPlaysThroughAllThreeStages) {
    game.launchInto([] { return LoadingScreen::createScene(4, false); }, GetParam().width, GetParam().height);

    WaitForScene("GaneshSthapanView1");
    game.clearLog();
    PlayStage1();
    TapNext();
    WaitForScene("GaneshSthapanView2");
    EXPECT_EQ(whichLevel, 4);
    PlayStage2();
    game.stepSeconds(0.3);
    TapNext();
    WaitForScene("GaneshSthapanView3");
    EXPECT_EQ(whichLevel, 4);
    PlayStage3();
    game.stepSeconds(0.3);
    TapNext();
    game.stepSeconds(1.5);
    EXPECT_EQ(game.sceneName(), "LoadingScreen");
    EXPECT_EQ(Count("sound ViewDone.mp3"), 3);
    // No loading screen between the stages.
    EXPECT_EQ(Count("replace "), 3);
    EXPECT_EQ(Count("replace LoadingScreen 1"), 1);
    EXPECT_EQ(whichLevel, 4);
}

INSTANTIATE_TEST_SUITE_P(Orientations, ChainTest,
                         testing::Values(Window{"landscape", 1024, 768}, Window{"portrait", 768, 1024}),
                         [](const testing::TestParamInfo<Window>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ganeshtest
