// Loading screens: layout, the dot cycle, the advertisement poll and its
// time-out, routing, and the host's back-key callback.
#include <gtest/gtest.h>

#include <optional>

#include "app/game_state.h"
#include "bridge/entry_points.h"
#include "engine/app/director.h"
#include "engine/core/files.h"
#include "engine/scene/node.h"
#include "engine/store/key_value_store.h"
#include "screens/loading_screen.h"
#include "support/headless_game.h"

using engine::director;
using engine::Vec2;
using testsupport::HeadlessGame;
using testsupport::HeadlessGameTest;

namespace {

// Drives the loading screens on a simulated clock and checks when they call the host and where
// they lead. A test puts a screen up with launchInto, steps to a chosen time, and may play the
// host's part by calling an entry:: function, which is how an advertisement report or a back key
// reaches the game. The outcome is read from the recorded host calls and the times of log lines.
// Expected times allow one and a half frames, plus 0.1 s where the result waits for the next poll.
// Routing checks depend on which screen headers the build has.
constexpr double kFrame = 1.0 / 60;

// Name of the scene a level routes to, when that scene exists in this build.
std::optional<std::string> DestinationName(int level) {
#if __has_include("screens/main_screen.h")
    if (level == 0) return "MainScreen";
#endif
#if __has_include("screens/level_screen.h")
    if (level == 20) return "LevelScreen";
#endif
    // Any other level, such as the 15 used below, has no destination; the callers then expect the
    // loading screen to stay.
    return std::nullopt;
}

// Gives null when the running layer is of another type, so callers assert the result before using
// it.
template <typename Screen>
Screen* RunningScreen(HeadlessGame& game) {
    return dynamic_cast<Screen*>(game.layer());
}

// --- layout --------------------------------------------------------------------------

struct LayoutCase {
    int width, height;
    // The picture sits at the centre of the design size. The text is 25 left of centre at a third
    // of the height, and the first dot is 110 right of and 9 below the text: 487 + 110 = 597 and
    // 256 - 9 = 247.
    Vec2 background, text, firstDot;
};

class LoadingLayoutTest : public HeadlessGameTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LoadingLayoutTest, PictureTextAndDotsSitAtTheirPositions) {
    const LayoutCase& c = GetParam();
    game.launch(c.width, c.height);
    auto* screen = RunningScreen<LoadingScreen>(game);
    ASSERT_NE(screen, nullptr);

    // The order counts, since sprites are compared by index with the screen's children. The dots
    // are 15 apart, in the wide layout at x 597, 612 and 627.
    const std::vector<std::pair<std::string, Vec2>> expected = {
        {"LoadingScreen.png", c.background},
        {"LoadingText.png", c.text},
        {"LoadingTextDot.png", c.firstDot},
        {"LoadingTextDot.png", c.firstDot + Vec2{15, 0}},
        {"LoadingTextDot.png", c.firstDot + Vec2{30, 0}},
    };
    std::vector<engine::Sprite*> sprites;
    for (engine::Node* child : screen->getChildren()) {
        // Other children, such as the colour band, are left out here. The kind check is also what
        // justifies the static cast.
        if (child->kind() == engine::NodeKind::Image) sprites.push_back(static_cast<engine::Sprite*>(child));
    }
    ASSERT_EQ(sprites.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sprites[i]->getFile(), expected[i].first);
        EXPECT_EQ(sprites[i]->getPosition(), expected[i].second);
        EXPECT_EQ(sprites[i]->getLocalZOrder(), 0);
        EXPECT_EQ(sprites[i]->getScaleX(), 1.0f);
        EXPECT_EQ(sprites[i]->getScaleY(), 1.0f);
    }

    // The black band is part of the screen.
    int bands = 0;
    for (engine::Node* child : screen->getChildren()) {
        // The condition adds 1 for each colour node at global order 10000, so exactly one such
        // band must exist.
        bands += child->kind() == engine::NodeKind::Color && child->getGlobalZOrder() == 10000;
    }
    EXPECT_EQ(bands, 1);
}

INSTANTIATE_TEST_SUITE_P(Orientations, LoadingLayoutTest,
                         ::testing::Values(LayoutCase{1024, 768, {512, 384}, {487, 256}, {597, 247}},
                                           LayoutCase{768, 1024, {384, 512}, {359, 341}, {469, 332}}));

TEST_F(HeadlessGameTest, FieldsHoldBuildingValuesUntilCreateSceneWritesThem) {
    game.launch();
    // Made without createScene, to show the values a screen has before its level and advertisement
    // flag are written. It is never attached, so it must be read before the next frame is stepped.
    LoadingScreen* bare = LoadingScreen::create();
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->isRequested);
    EXPECT_EQ(bare->levelNumber, kLevelBeingBuilt);
    EXPECT_FALSE(bare->isAdvertisement);

    engine::Scene* scene = LoadingScreen::createScene(7, true);
    ASSERT_EQ(scene->getChildren().size(), 1u);
    auto* screen = dynamic_cast<LoadingScreen*>(scene->getChildren().front());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->levelNumber, 7);
    EXPECT_TRUE(screen->isAdvertisement);
    EXPECT_FALSE(screen->isRequested);
    game.stepFrames(1);  // the unattached layer and scene go at the frame's end
}

TEST_F(HeadlessGameTest, DotsKeepCyclingWhileTheScreenWaits) {
    // An advertisement is asked for but the host never reports one, which keeps the screen waiting
    // past 7.5 s, the last moment sampled.
    game.launchInto([] { return LoadingScreen::createScene(20, true); });
    auto* screen = RunningScreen<LoadingScreen>(game);
    ASSERT_NE(screen, nullptr);
    const std::vector<engine::Sprite*> dots = game.findImages("LoadingTextDot.png");
    ASSERT_EQ(dots.size(), 3u);

    // Within each 4-second cycle dot k shows from second k on.
    struct Phase {
        double offset;
        int shown;
    };
    const Phase phases[] = {{0.5, 0}, {1.5, 1}, {2.5, 2}, {3.5, 3}};
    for (int cycle = 0; cycle < 2; ++cycle) {
        for (const Phase& phase : phases) {
            // Samples fall in the middle of a second, away from the changes. In the second cycle
            // an offset of 1.5 means 5.5 s, when dot 0 alone is opaque.
            game.stepUntil(cycle * 4 + phase.offset);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(dots[k]->getOpacity(), k < phase.shown ? 255 : 0)
                    << "cycle " << cycle << " at " << phase.offset << " dot " << k;
            }
        }
    }
    // All of that while the interstitial was still awaited.
    EXPECT_EQ(game.host().count("requestNewInterstitial"), 1);
    EXPECT_TRUE(screen->isRequested);
    // The poll must still be scheduled, otherwise the dots would have been watched on a screen
    // that had already finished.
    EXPECT_TRUE(screen->isScheduled("removeLoadingScreen"));
}

// --- the poll --------------------------------------------------------------------------

struct PollCase {
    const char* name;
    int level;
    bool advertisement;
    double reportAt;         // when the host reports the interstitial (< 0: never)
    bool leftoverFromEarlierRun;
    double requestAt;        // < 0: no request
    // The test looks only at the sign of this value; the 0.1 s limit is written into the check
    // itself.
    double showAfterReport;  // show expected at the first poll after the report; < 0: never shown
    // Read only when no show is expected, so the rows with a show leave it at 0.
    double bannerAt;         // when there is no show: the banner's time
};

class LoadingPollTest : public HeadlessGameTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(LoadingPollTest, RequestShowBannerAndFadeFollowTheHost) {
    const PollCase& c = GetParam();
    if (c.leftoverFromEarlierRun) {
        // A report left in the store file by an earlier run of the process.
        director().store().setBoolForKey("FullScreenAdStatus", true);
        // The flush has to come before the clear, because the reopened store must find the flag in
        // the file, as a newly started process would.
        director().store().flush();
        director().store().clear();
        director().store().open(game.dataDir() + engine::KeyValueStore::kFileName);
        ASSERT_TRUE(director().store().getBoolForKey("FullScreenAdStatus"));
    }
    game.launchInto([&c] { return LoadingScreen::createScene(c.level, c.advertisement); });
    ASSERT_EQ(game.sceneName(), "LoadingScreen");
    // Removes launchInto's own replace line, which would otherwise break the check that an unknown
    // level causes none.
    game.clearLog();
    game.host().clear();

    if (c.reportAt >= 0) {
        game.stepUntil(c.reportAt);
        entry::callCheckFullScreenAdStatus();
    }
    // Late enough for the slowest case: a banner at about 11.1 s and a one-second fade end before
    // 14 s, so the final scene name is settled.
    game.stepUntil(14.0);

    // Request.
    if (c.requestAt < 0) {
        EXPECT_EQ(game.host().count("requestNewInterstitial"), 0);
    } else {
        EXPECT_EQ(game.host().count("requestNewInterstitial"), 1);
        EXPECT_NEAR(game.firstTime("host requestNewInterstitial ()V"), c.requestAt, 1.5 * kFrame);
    }

    // Show, banner and fade, in that order of time.
    double banner = game.firstTime("host showBannerAd ()V");
    // An event that never happened gives a negative time, so this must hold before the time is
    // used below.
    ASSERT_GE(banner, 0) << "no banner";
    EXPECT_EQ(game.host().count("showBannerAd"), 1);
    if (c.showAfterReport >= 0) {
        ASSERT_EQ(game.host().count("ShowFullScreenAd"), 1);
        const double shown = game.firstTime("host ShowFullScreenAd ()V");
        // The show must come strictly after the report, because the poll makes it and not the
        // callback. For a report at 4.0 s it falls no later than 4.125 s, and the banner follows
        // one second after the show.
        EXPECT_GT(shown, c.reportAt);
        EXPECT_LE(shown, c.reportAt + 0.1 + 1.5 * kFrame);
        EXPECT_NEAR(banner, shown + 1.0, 1.5 * kFrame);
    } else {
        EXPECT_EQ(game.host().count("ShowFullScreenAd"), 0);
        // The two checks together make an uneven window: the banner may be late by one poll but
        // early only by the frame tolerance. For 11.0 s that is 10.975 to 11.125 s.
        EXPECT_NEAR(banner, c.bannerAt, 0.1 + 1.5 * kFrame);
        EXPECT_GE(banner, c.bannerAt - 1.5 * kFrame);
    }

    const std::optional<std::string> destination = DestinationName(c.level);
    if (destination) {
        // The fade starts in the same frame as the banner.
        EXPECT_NEAR(game.firstTime("replace " + *destination + " 1"), banner, 1e-9);
        EXPECT_EQ(game.sceneName(), *destination);
    } else {
        EXPECT_FALSE(game.hasLine("replace"));
        EXPECT_EQ(game.sceneName(), "LoadingScreen");
    }
}

// Without an advertisement the banner comes at 3 s; with one that is never shown it comes at 11 s,
// whether or not the level has a destination. A report at 9.5 s is still in time to be shown.
INSTANTIATE_TEST_SUITE_P(
    Hosts, LoadingPollTest,
    ::testing::Values(PollCase{"TitleWithoutAdvertisement", 0, false, -1, false, -1, -1, 3.0},
                      PollCase{"LevelScreenWithoutAdvertisement", 20, false, -1, false, -1, -1, 3.0},
                      PollCase{"HostReportsAfterFourSeconds", 20, true, 4.0, false, 2.0, 0.1, 0},
                      PollCase{"HostReportsLateInTheWait", 20, true, 9.5, false, 2.0, 0.1, 0},
                      PollCase{"SilentHost", 20, true, -1, false, 2.0, -1, 11.0},
                      // A report before the request is cleared by it, like any leftover.
                      PollCase{"ReportBeforeTheRequest", 20, true, 1.0, false, 2.0, -1, 11.0},
                      PollCase{"LeftoverFromAnEarlierRun", 20, true, -1, true, 2.0, -1, 11.0},
                      PollCase{"UnknownLevel", 15, false, -1, false, -1, -1, 3.0},
                      PollCase{"UnknownLevelWithAdvertisement", 15, true, -1, false, 2.0, -1, 11.0}),
    [](const ::testing::TestParamInfo<PollCase>& info) { return std::string(info.param.name); });

TEST_F(HeadlessGameTest, UnknownLevelNeverLeavesTheLoadingScreen) {
    game.launchInto([] { return LoadingScreen::createScene(15, false); });
    LoadingScreen* screen = RunningScreen<LoadingScreen>(game);
    ASSERT_NE(screen, nullptr);
    game.stepUntil(60.0);
    // Comparing the pointer shows it is the same screen, not a new loading screen that took its
    // place.
    EXPECT_EQ(RunningScreen<LoadingScreen>(game), screen);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(game.linesStartingWith("replace").size(), 1u);  // only launchInto's own
    // The poll ends even though no scene follows, so the banner and the routing are not tried
    // again.
    EXPECT_FALSE(screen->isScheduled("removeLoadingScreen"));
    // The dots still cycle: at 60.5 s (a cycle start + 0.5) all are hidden, at 63.5 all shown.
    game.stepUntil(60.5);
    // Fifteen whole cycles of 4 s end at 60 s, so the cycle has not drifted after a minute.
    for (engine::Sprite* dot : game.findImages("LoadingTextDot.png")) EXPECT_EQ(dot->getOpacity(), 0);
    game.stepUntil(63.5);
    for (engine::Sprite* dot : game.findImages("LoadingTextDot.png")) EXPECT_EQ(dot->getOpacity(), 255);
}

TEST_F(HeadlessGameTest, HostWithoutTheInterstitialMethodIsReleasedByTheTimeOut) {
    // The harness acts as a host that lacks this method, so the request is not recorded. The
    // screen must then time out just as it does with a host that stays silent.
    game.host().missing = {"requestNewInterstitial"};
    game.launchInto([] { return LoadingScreen::createScene(20, true); });
    game.stepUntil(13.0);
    EXPECT_EQ(game.host().count("requestNewInterstitial"), 0);
    EXPECT_FALSE(director().store().getBoolForKey("FullScreenAdStatus"));
    EXPECT_NEAR(game.firstTime("host showBannerAd"), 11.0, 0.1 + 1.5 * kFrame);
}

// --- LoadingVideo ------------------------------------------------------------------------

TEST_F(HeadlessGameTest, LoadingVideoWaitsForTheRewardedVideo) {
    // Both flags start as true, so that reading false at the end proves the screen reset them
    // during the run.
    director().store().setBoolForKey("isVideoClosed", true);
    director().store().setBoolForKey("isVideoCompleted", true);
    game.launchInto([] { return LoadingVideo::createScene(20, true); });
    ASSERT_EQ(game.sceneName(), "LoadingVideo");
    EXPECT_EQ(game.findImages("LoadingTextDot.png").size(), 3u);
    game.stepUntil(4.0);
    EXPECT_NEAR(game.firstTime("host requestNewRewardedVideo ()V"), 2.0, 1.5 * kFrame);
    EXPECT_EQ(game.host().count("ShowRewardedVideo"), 0);
    // Plays the host's report that the video is ready. Until then nothing may be shown, although
    // the request went out two seconds earlier.
    entry::callCheckRewardedVideoAdStatus();
    game.stepUntil(7.0);

    const double shown = game.firstTime("host ShowRewardedVideo ()V");
    EXPECT_GT(shown, 4.0);
    EXPECT_LE(shown, 4.1 + 1.5 * kFrame);
    EXPECT_NEAR(game.firstTime("host showBannerAd ()V"), shown + 1.0, 1.5 * kFrame);
    EXPECT_FALSE(director().store().getBoolForKey("isVideoClosed"));
    EXPECT_FALSE(director().store().getBoolForKey("isVideoCompleted"));
    // The video screen must keep to its own pair of host methods and leave the interstitial ones
    // alone.
    for (const char* interstitial : {"requestNewInterstitial", "ShowFullScreenAd"}) {
        EXPECT_EQ(game.host().count(interstitial), 0) << interstitial;
    }
}

TEST_F(HeadlessGameTest, LoadingVideoWithASilentHostLeavesAfterTheTimeOut) {
    // Level 15 has no destination, so after the time-out the banner appears but the scene stays
    // LoadingVideo.
    game.launchInto([] { return LoadingVideo::createScene(15, true); });
    game.stepUntil(13.0);
    EXPECT_EQ(game.host().count("ShowRewardedVideo"), 0);
    EXPECT_NEAR(game.firstTime("host showBannerAd"), 11.0, 0.1 + 1.5 * kFrame);
    EXPECT_EQ(game.sceneName(), "LoadingVideo");
}

// --- the host's back-key callback ----------------------------------------------------------

struct KeyBackCase {
    int action;
    bool ends;
    // The level and the advertisement flag are not looked at when the action ends the game.
    int level;
    bool advertisement;
};

class KeyBackTest : public HeadlessGameTest, public ::testing::WithParamInterface<KeyBackCase> {};

TEST_P(KeyBackTest, CallbackQuitsOrLeadsThroughALoadingScreen) {
    const KeyBackCase& c = GetParam();
    // A level without a destination has shown its banner by 4 s and starts no fade of its own, so
    // a replace seen afterwards can only come from the callback.
    game.launchInto([] { return LoadingScreen::createScene(15, false); });
    game.stepUntil(4.0);
    game.clearLog();
    game.host().clear();
    // The callback takes its action from this global, so it must be set before the call.
    keyBackPopupAction = c.action;
    entry::callBackOnKeyBack();

    // No frame is stepped between the callback and these checks: the game must have ended by the
    // time the call returns.
    if (c.ends) {
        EXPECT_TRUE(director().hasEnded());
        EXPECT_EQ(director().exitCode(), 0);
        EXPECT_TRUE(game.hasLine("exit 0"));
        EXPECT_FALSE(game.hasLine("replace"));
        return;
    }
    EXPECT_FALSE(director().hasEnded());
    EXPECT_NEAR(game.firstTime("replace LoadingScreen 1"), 4.0, 1e-9);
    ASSERT_TRUE(director().isInTransition());
    // During the fade the harness already gives the incoming layer, so its fields can be checked
    // before it becomes the running scene.
    auto* incoming = dynamic_cast<LoadingScreen*>(game.layer());
    ASSERT_NE(incoming, nullptr);
    EXPECT_EQ(incoming->levelNumber, c.level);
    EXPECT_EQ(incoming->isAdvertisement, c.advertisement);

    game.stepUntil(5.1);
    EXPECT_NEAR(game.firstTime("scene LoadingScreen"), 5.0, 1.5 * kFrame);
    EXPECT_FALSE(director().isInTransition());
    // The new screen's clock started with the fade: its first poll is 2 s later.
    game.stepUntil(6.5);
    if (c.advertisement) {
        // Counted from the callback at 4.0 s the request is due at 6.0 s. A clock that started
        // only when the fade ended would give 7.0 s, after the last step at 6.5 s.
        EXPECT_NEAR(game.firstTime("host requestNewInterstitial"), 6.0, 1.5 * kFrame);
    } else {
        EXPECT_EQ(game.host().count("requestNewInterstitial"), 0);
    }
}

// Action -1 quits and 0 leads to the title without an advertisement, while 10 and 3 both lead to
// the level screen with one.
INSTANTIATE_TEST_SUITE_P(Actions, KeyBackTest,
                         ::testing::Values(KeyBackCase{-1, true, 0, false}, KeyBackCase{0, false, 0, false},
                                           KeyBackCase{10, false, 20, true}, KeyBackCase{3, false, 20, true}));

}  // namespace
