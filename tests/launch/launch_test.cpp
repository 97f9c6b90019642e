// Launch sequence, design resolution and the background / foreground cycle.
#include <gtest/gtest.h>

#include "app/game_application.h"
#include "app/game_state.h"
#include "engine/app/director.h"
#include "engine/core/files.h"
#include "engine/platform/gl_surface.h"
#include "engine/store/key_value_store.h"
#include "screens/loading_screen.h"
#include "support/headless_game.h"

using engine::director;
using testsupport::HeadlessGameTest;

namespace {

// Launches the game through the headless harness in windows of several shapes and checks the
// resulting state, log and store. Each test starts with game.launch, moves game time forward by
// stepping frames, then reads what happened from the log lines, the recorded host calls and the
// director. The director, its store and audio, and globals such as Music are shared with the game
// code, so a test sets them directly and sees the game react. Clearing the log between phases
// matters wherever a test compares an exact list of events.
struct WindowCase {
    int width, height;
    float designWidth, designHeight;
};

class LaunchWindowTest : public HeadlessGameTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(LaunchWindowTest, DesignResolutionViewAndScreenFitFollowTheWindow) {
    const WindowCase& c = GetParam();
    // Checked as false first, so that the true seen later is known to come from the launch. It
    // turns true for wide and tall windows alike.
    EXPECT_FALSE(isIphone5);
    game.launch(c.width, c.height);

    // The parentheses around the Size are needed because the preprocessor splits macro arguments
    // at commas inside braces.
    EXPECT_EQ(director().getDesignSize(), (engine::Size{c.designWidth, c.designHeight}));
    ASSERT_NE(director().getView(), nullptr);
    EXPECT_EQ(director().getView()->name(), "saffronjoyfulday");
    EXPECT_TRUE(isIphone5);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);

    // The first scene is the loading screen for the title, fitted to the shape.
    ASSERT_EQ(game.sceneName(), "LoadingScreen");
    // The cast does no check at run time; it relies on the scene name asserted just before.
    auto* screen = static_cast<LoadingScreen*>(game.layer());
    EXPECT_EQ(screen->levelNumber, 0);
    EXPECT_FALSE(screen->isAdvertisement);
    // The longer design side is scaled to 0.8: a 1024x768 design shrinks in x only, a 768x1024
    // design shrinks in y and also moves down by 102.
    if (c.designWidth > c.designHeight) {
        EXPECT_FLOAT_EQ(screen->getScaleX(), 0.8f);
        EXPECT_FLOAT_EQ(screen->getScaleY(), 1.0f);
        EXPECT_FLOAT_EQ(screen->getPositionY(), 0.0f);
    } else {
        EXPECT_FLOAT_EQ(screen->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(screen->getScaleY(), 0.8f);
        EXPECT_FLOAT_EQ(screen->getPositionY(), -102.0f);
    }

    // The frame interval the launch sets is the length of every frame.
    const double before = director().gameTime();
    game.stepFrames(60);
    // Sixty frames of 1/60 s must add up to one second of game time.
    EXPECT_DOUBLE_EQ(director().gameTime() - before, 1.0);
}

// Only the shape decides the design size. A width one pixel over the height (1025x1024) already
// gives 1024x768, while a square window (700x700) counts as tall and gives 768x1024.
INSTANTIATE_TEST_SUITE_P(Windows, LaunchWindowTest,
                         ::testing::Values(WindowCase{1024, 768, 1024, 768}, WindowCase{1280, 720, 1024, 768},
                                           WindowCase{1025, 1024, 1024, 768}, WindowCase{768, 1024, 768, 1024},
                                           WindowCase{700, 700, 768, 1024}, WindowCase{480, 800, 768, 1024}));

TEST_F(HeadlessGameTest, LaunchStoresTheScaleRatioStartsTheMusicAndRunsTheFirstScene) {
    game.launch();

    std::vector<std::string> events;
    for (const auto& line : game.lines()) {
        // Everything the launch logs must happen before the first frame moves the clock.
        EXPECT_DOUBLE_EQ(line.time, 0.0);
        events.push_back(line.event);
    }
    const std::vector<std::string> expected = {"store AdScaleRatio 1", "flush", "music-loop music.mp3",
                                               "scene LoadingScreen"};
    // Missing-asset reports may sit between them; the order of these is fixed.
    size_t next = 0;
    // Matches the expected events as a subsequence: next moves on only when the event it waits for
    // turns up, and other lines are passed over. If the music started before the flush, next would
    // stop at 2 instead of reaching 4, because the music line would already have gone by.
    for (const std::string& event : events) {
        if (next < expected.size() && event == expected[next]) ++next;
    }
    EXPECT_EQ(next, expected.size()) << ::testing::PrintToString(events);
    EXPECT_FLOAT_EQ(director().store().getFloatForKey("AdScaleRatio"), 1.0f);

    // The value reached the file the host reads.
    engine::KeyValueStore onDisk;
    // A second store opened on the same file reads what was written to disk, not what the
    // director's store holds in memory.
    onDisk.open(game.dataDir() + engine::KeyValueStore::kFileName);
    EXPECT_FLOAT_EQ(onDisk.getFloatForKey("AdScaleRatio"), 1.0f);

    // What the window and the page ask SDL for before they make the window:
    // the game's surface, 8 bits a channel, depth 24, stencil 8, no multisampling.
    EXPECT_EQ(engine::Application::getInstance(), game.app());
    const std::vector<engine::GlSetting> surface = {
        {SDL_GL_RED_SIZE, 8},   {SDL_GL_GREEN_SIZE, 8},  {SDL_GL_BLUE_SIZE, 8},
        {SDL_GL_ALPHA_SIZE, 8}, {SDL_GL_DEPTH_SIZE, 24}, {SDL_GL_STENCIL_SIZE, 8},
        {SDL_GL_MULTISAMPLEBUFFERS, 0}, {SDL_GL_MULTISAMPLESAMPLES, 0},
    };
    EXPECT_TRUE(engine::glSurfaceSettings(game.app()->glContextAttrs()) == surface);
}

TEST_F(HeadlessGameTest, LaunchOverwritesAnEarlierScaleRatio) {
    // A different value is flushed first, so the 1 read afterwards shows that the launch writes
    // the ratio even when an entry exists.
    director().store().setFloatForKey("AdScaleRatio", 0.25f);
    director().store().flush();
    game.launch();
    EXPECT_FLOAT_EQ(director().store().getFloatForKey("AdScaleRatio"), 1.0f);
}

TEST_F(HeadlessGameTest, FirstFadeToTheTitleComesAtThreeSecondsWithOnlyTheBanner) {
    game.launch();
    // Stops just short of the three seconds to show that neither a host call nor a scene change
    // comes early.
    game.stepUntil(2.95);
    EXPECT_TRUE(game.host().calls.empty());
    EXPECT_FALSE(game.hasLine("replace"));

    game.stepUntil(3.5);
    ASSERT_EQ(game.host().methods(), std::vector<std::string>{"showBannerAd"});
    const double banner = game.firstTime("host showBannerAd ()V");
    // The tolerance is one and a half frames, 0.025 s, since events can only fall on frame
    // boundaries.
    EXPECT_NEAR(banner, 3.0, 1.5 / 60);
#if __has_include("screens/main_screen.h")
    // The banner and the start of the fade belong to the same frame, hence the tiny tolerance. The
    // fade lasts one second, so the title becomes the running scene near 4.0 s.
    EXPECT_NEAR(game.firstTime("replace MainScreen 1"), banner, 1e-9);
    game.stepUntil(4.1);
    EXPECT_NEAR(game.firstTime("scene MainScreen"), banner + 1.0, 1.5 / 60);
#else
    EXPECT_FALSE(game.hasLine("replace"));
#endif
    for (const char* advert : {"requestNewInterstitial", "ShowFullScreenAd", "requestNewRewardedVideo",
                               "ShowRewardedVideo"}) {
        EXPECT_EQ(game.host().count(advert), 0) << advert;
    }
}

// The parameter is the value of Music: 0 for sound off, 1 for sound on.
class BackgroundTest : public HeadlessGameTest, public ::testing::WithParamInterface<int> {};

TEST_P(BackgroundTest, BackgroundSilencesAndForegroundRestoresByTheSoundSwitch) {
    game.launch();
    // Set after the launch, because launching takes the switch from the store.
    Music = GetParam();
    game.stepUntil(1.0);
    // Drops the launch's own music and store lines, which would otherwise spoil the exact list
    // compared below.
    game.clearLog();

    game.app()->applicationDidEnterBackground();
    EXPECT_TRUE(director().isPaused());
    EXPECT_EQ(director().audio().getBackgroundMusicVolume(), kSilentVolume);
    EXPECT_EQ(director().audio().getEffectsVolume(), kSilentVolume);
    // This is the smallest positive normal float, so silence is a volume just above zero, and it
    // prints as 1.17549e-38 in the log.
    EXPECT_EQ(kSilentVolume, 0x1p-126f);
    std::vector<std::string> background;
    for (const auto& line : game.lines()) background.push_back(line.event);
    EXPECT_EQ(background, (std::vector<std::string>{"music-pause", "effects-pause", "volume music 1.17549e-38",
                                                    "volume effects 1.17549e-38"}));

    // While in the background the loading screen's clock stands still.
    game.stepSeconds(5);
    EXPECT_FALSE(game.hasLine("host showBannerAd"));
    game.clearLog();

    game.app()->applicationWillEnterForeground();
    EXPECT_FALSE(director().isPaused());
    std::vector<std::string> foreground;
    for (const auto& line : game.lines()) foreground.push_back(line.event);
    if (GetParam() == 1) {
        EXPECT_EQ(foreground, (std::vector<std::string>{"music-resume", "effects-resume", "volume music 1",
                                                        "volume effects 1"}));
        EXPECT_EQ(director().audio().getBackgroundMusicVolume(), 1.0f);
        EXPECT_EQ(director().audio().getEffectsVolume(), 1.0f);
    } else {
        // With the switch off the players resume but no volume is set, so the near-zero level from
        // the background stays in force.
        EXPECT_EQ(foreground, (std::vector<std::string>{"music-resume", "effects-resume"}));
        EXPECT_EQ(director().audio().getBackgroundMusicVolume(), kSilentVolume);
        EXPECT_EQ(director().audio().getEffectsVolume(), kSilentVolume);
    }

    // Two seconds of game time were left before the banner at 3 s.
    game.stepSeconds(2.5);
    // The log's clock counts the paused seconds too: 1 s before the pause, 5 s in the background
    // and the remaining 2 s put the banner at 8.0 s.
    EXPECT_NEAR(game.firstTime("host showBannerAd"), 1.0 + 5.0 + 2.0, 1.5 / 60);
}

INSTANTIATE_TEST_SUITE_P(SoundSwitch, BackgroundTest, ::testing::Values(0, 1));

}  // namespace
