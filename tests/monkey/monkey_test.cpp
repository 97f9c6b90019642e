// The monkey in-process: long random runs end normally, reach every scene of
// the game and never leave a loading screen up past its time-out; a seed
// replays the same run; the option and the summary line read as documented.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game_state.h"
#include "desktop/desktop_host.h"
#include "driver/game_runner.h"
#include "driver/monkey.h"
#include "driver/options.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"

namespace {

using driver::MonkeyReport;
using driver::Options;

// Every scene class the game can run.
const std::vector<std::string> kAllScenes = {
    "LoadingScreen",      "MainScreen",         "LevelScreen",        "DoliDecoration",
    "MandapDecoration",   "HaldiMaking",        "Haldi",              "GaneshSthapanView1",
    "GaneshSthapanView2", "GaneshSthapanView3", "MakeupView",         "DressupView",
    "MenDressup",         "PhotoShoot",         "WeddingView",        "GrahPravesh",
    "AlbumScreen",
};

// A loading screen leaves at the latest 10 s after it is built, plus its
// poll, its one-second pause and the fade out.
constexpr double kLongestLoading = 11.2;

// Fixture for tests that drive the whole game in this process. The director, the game state and
// the event log outlive a single test, so they are put back around each one; otherwise a scene or
// saved progress from one run would leak into the next.
class MonkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::director().reset();
        ResetGameStateForTests();
    }
    void TearDown() override {
        // A test that stops early may leave capture on, so it is switched off here whatever
        // happened.
        engine::eventLog().setCapture(false);
        ResetGameStateForTests();
    }

    // A fresh headless run in its own data directory; returns the exit status.
    int run(uint64_t events, uint32_t seed, MonkeyReport& report, const std::vector<std::string>& extra = {}) {
        // The game flushes its store often; a memory file system keeps that cheap.
        std::error_code ec;
        // The error_code overload returns false instead of throwing, so a system without this
        // folder falls back to the ordinary temporary directory.
        const std::string base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm/" : ::testing::TempDir();
        // Seed and process id together keep parallel test processes apart. Two runs with one seed
        // in the same process share the name, as in the replay test with seed 99, so the folder
        // must be emptied before each run.
        const std::string dir = base + "joyful_monkey_test_" + std::to_string(seed) + "_" + std::to_string(::getpid());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Options options = driver::defaultOptions();
        options.assetsDir = JOYFUL_TEST_ASSETS;
        options.dataDir = dir;
        std::vector<std::string> args = {"--headless", "--monkey", std::to_string(events), "--seed",
                                         std::to_string(seed)};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        // The ASSERT macros need a function returning void, so a parse failure is recorded here
        // and the run still goes on.
        EXPECT_TRUE(driver::parseOptions(args, options, error)) << error;
        // SetUp runs once per test, but a test may call run() more than once; each run must start
        // from the same game state.
        ResetGameStateForTests();
        const driver::HostMaker desktopHost = [](engine::FrontEnd* ui, const Options& run) {
            return std::make_unique<desktop::DesktopHost>(ui, run.interstitialDelay, run.videoDelay);
        };
        const int status = driver::runGame(options, nullptr, desktopHost, &report);
        // Cleanup passes an error code, so a folder that cannot be removed does not throw and hide
        // the run's status.
        std::filesystem::remove_all(dir, ec);
        return status;
    }

    // Shared checks for a long run. Finding each of the 17 distinct names and then matching the
    // size means the report lists exactly those scenes, with no duplicate and no unknown name.
    static void expectFullRun(int status, const MonkeyReport& report, uint64_t events) {
        EXPECT_EQ(status, 0) << report.summary();
        EXPECT_FALSE(report.gameEnded);
        EXPECT_EQ(report.events, events);
        for (const std::string& scene : kAllScenes)
            EXPECT_NE(std::find(report.scenes.begin(), report.scenes.end(), scene), report.scenes.end())
                << scene << " never ran: " << report.summary();
        EXPECT_EQ(report.scenes.size(), kAllScenes.size()) << report.summary();
        EXPECT_LE(report.longestLoading, kLongestLoading) << report.summary();
        EXPECT_GT(report.guided, 0u);
    }
};

TEST_F(MonkeyTest, FiftyThousandEventsReachEverySceneInLandscape) {
    MonkeyReport report;
    const int status = run(50000, 20261223, report);
    expectFullRun(status, report, 50000);
}

// Hosts that never deliver an advertisement leave every loading screen to
// its time-out.
TEST_F(MonkeyTest, FiftyThousandEventsReachEverySceneInPortraitWithoutAdvertisements) {
    // With both delays set to "never", the longest loading screen must fall above 10.0 s and at or
    // below 11.2 s, which shows that the time-out ended it and not an advertisement.
    MonkeyReport report;
    const int status =
        run(50000, 7, report, {"--window", "768x1024", "--interstitial-delay", "never", "--video-delay", "never"});
    expectFullRun(status, report, 50000);
    EXPECT_GT(report.longestLoading, 10.0) << report.summary();
}

TEST_F(MonkeyTest, TheSameSeedReplaysTheSameRun) {
    std::vector<std::string> logs[2];
    MonkeyReport reports[2];
    for (int i = 0; i < 2; ++i) {
        engine::eventLog().setCapture(true);
        EXPECT_EQ(run(3000, 99, reports[i]), 0);
        logs[i] = engine::eventLog().captured();
        engine::eventLog().setCapture(false);
        // run() resets the game state but not the director, so the second pass needs this to start
        // where the first did.
        engine::director().reset();
    }
    // Two empty logs would also compare equal, so the log must first be shown to hold real
    // content.
    EXPECT_GT(logs[0].size(), 100u);
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_EQ(reports[0].summary(), reports[1].summary());
}

// The report is filled by hand and no game runs. The scene count comes from the list, and 3.5 is
// printed with three decimals.
TEST_F(MonkeyTest, SummaryLine) {
    MonkeyReport report;
    report.events = 12;
    report.scenes = {"LoadingScreen", "MainScreen"};
    report.longestLoading = 3.5;
    report.seed = 4;
    EXPECT_EQ(report.summary(),
              "monkey: events 12, scenes visited 2 (LoadingScreen, MainScreen), longest loading screen 3.500 s, "
              "seed 4");
}

TEST(MonkeyOptions, TakesAPositiveEventCountAndLogsNothingByDefault) {
    Options options = driver::defaultOptions();
    std::string error;
    ASSERT_TRUE(driver::parseOptions({"--headless", "--monkey", "250"}, options, error)) << error;
    EXPECT_EQ(options.monkeyEvents, 250u);
    EXPECT_EQ(driver::effectiveLogFile(options), "");
    // This parses into the same options, so the monkey count is still set; an explicit log choice
    // wins over the monkey's silent default.
    ASSERT_TRUE(driver::parseOptions({"--log", "-"}, options, error)) << error;
    EXPECT_EQ(driver::effectiveLogFile(options), "-");

    for (const char* bad : {"0", "-3", "many", ""}) {
        // Fresh options for each bad value, so the 250 accepted above cannot influence the
        // outcome.
        Options o = driver::defaultOptions();
        EXPECT_FALSE(driver::parseOptions({"--monkey", bad}, o, error)) << bad;
        EXPECT_NE(error.find("--monkey"), std::string::npos) << error;
    }
    EXPECT_NE(driver::usageText().find("--monkey N"), std::string::npos);
}

TEST(MonkeyRandom, IsRepeatableAndStaysInRange) {
    driver::MonkeyRandom a(5), b(5), c(6);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const uint64_t x = a.next();
        EXPECT_EQ(x, b.next());
        differs |= x != c.next();
        const int r = a.between(1, 30);
        // The result is dropped, but b must make the same draws as a, or their next() values would
        // no longer line up in the following round.
        b.between(1, 30);
        EXPECT_GE(r, 1);
        EXPECT_LE(r, 30);
        const double u = a.unit();
        b.unit();
        EXPECT_GE(u, 0.0);
        // unit() excludes 1.0, while between() includes both of its ends.
        EXPECT_LT(u, 1.0);
    }
    EXPECT_TRUE(differs);
}

TEST(MonkeyPlaythrough, EveryActivityHasAGuidedPart) {
    for (bool landscape : {true, false})
        for (const std::string& scene : kAllScenes) {
            // These two scenes are exempt from needing a guided part; the other 15 are checked in
            // both orientations.
            if (scene == "LoadingScreen" || scene == "LevelScreen") continue;
            EXPECT_FALSE(driver::PlaythroughPart(scene, landscape).empty()) << scene << " " << landscape;
        }
    // An unknown scene gives an empty part, so the emptiness check above does tell a missing part
    // from a present one.
    EXPECT_TRUE(driver::PlaythroughPart("NoSuchScene", true).empty());
}

}  // namespace
