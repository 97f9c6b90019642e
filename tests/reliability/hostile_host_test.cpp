// The host may call its entry points with any value at any moment, also
// while a scene fades: nothing crashes, the game goes on and the store file
// stays a valid preferences file that holds what was last stored.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/game_state.h"
#include "bridge/entry_points.h"
#include "engine/app/director.h"
#include "engine/store/key_value_store.h"
#include "support/headless_game.h"

using testsupport::HeadlessGameTest;

namespace {

// Every entry point once, with out-of-range and odd values.
void CallEveryEntryPointOddly(int round) {
    const int ints[] = {-1, 0, 1, 2, -2147483647 - 1, 2147483647};
    const float ratios[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), -1.0f, 0.0f, 3.4e38f};
    entry::callSetAppType(ints[round % 6]);
    entry::callScaleMyView(ratios[round % 6]);
    entry::callCheckFullScreenAdStatus();
    entry::callCheckRewardedVideoAdStatus();
    entry::callSetRewardedVideoClosed(round % 2 == 0);
    entry::callSetRewardedVideoCompleted(round % 3 == 0);
}

bool StoreFileIsValid(const std::string& path) {
    engine::KeyValueStore reread;
    reread.open(path);
    // A file that did not parse would have been moved aside, leaving it empty.
    return reread.values().count("AdScaleRatio") == 1;
}

}  // namespace

TEST_F(HeadlessGameTest, OddEntryPointCallsAtAnyMomentLeaveTheGameAndTheStoreSound) {
    game.launch();
    const std::string storePath = engine::director().store().path();
    // Through the launch, the loading screen, the fade to the title and the
    // title itself: calls every few frames, some of them during the fade.
    bool calledDuringFade = false;
    for (int round = 0; round < 240; ++round) {
        CallEveryEntryPointOddly(round);
        calledDuringFade |= engine::director().isInTransition();
        game.stepFrames(2);
    }
    EXPECT_TRUE(calledDuringFade);
    EXPECT_FALSE(engine::director().hasEnded());
    EXPECT_EQ(game.sceneName(), "MainScreen");
    EXPECT_TRUE(isAmazonApp);  // 1 came by among the values
    ASSERT_TRUE(StoreFileIsValid(storePath));

    // The back-key callback for the level screen, during a fade, twice.
    keyBackPopupAction = 10;
    entry::callBackOnKeyBack();
    game.stepFrames(10);
    ASSERT_TRUE(engine::director().isInTransition());
    entry::callBackOnKeyBack();
    CallEveryEntryPointOddly(3);
    EXPECT_TRUE(game.waitForScreen("LoadingScreen", 5));
    game.stepSeconds(15);
    EXPECT_FALSE(engine::director().hasEnded());
    EXPECT_TRUE(StoreFileIsValid(storePath));
}
