// Command-line options: every documented option, its defaults and the
// values it refuses.
#include <gtest/gtest.h>

#include <cstdlib>

#include "driver/options.h"

namespace {

using driver::Options;

// Resets `out` to the defaults before parsing, so a test can reuse one Options for several command
// lines and nothing set by an earlier call carries over. `error` is not cleared here.
bool parse(const std::vector<std::string>& args, Options& out, std::string& error) {
    out = driver::defaultOptions();
    return driver::parseOptions(args, out, error);
}

TEST(Options, DefaultsFollowTheDocumentedTable) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.window, engine::Size(1024, 768));
    EXPECT_EQ(o.assetsDir, JOYFUL_TEST_ASSETS);
    EXPECT_FALSE(o.hasSeed);
    EXPECT_TRUE(o.scriptFile.empty());
    EXPECT_DOUBLE_EQ(o.interstitialDelay, 1.0);
    EXPECT_DOUBLE_EQ(o.videoDelay, 1.0);
    // Without --log the log target depends on the mode: an empty name for a window run, "-" for a
    // headless one. A name given with --log wins over the headless default.
    EXPECT_EQ(driver::effectiveLogFile(o), "");

    ASSERT_TRUE(parse({"--headless"}, o, error));
    EXPECT_EQ(driver::effectiveLogFile(o), "-");
    ASSERT_TRUE(parse({"--headless", "--log", "run.log"}, o, error));
    EXPECT_EQ(driver::effectiveLogFile(o), "run.log");
}

TEST(Options, DataDirectoryFollowsTheUsersEnvironment) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv and unsetenv may invalidate the pointer getenv returned.
    // After this line `oldXdg` only tells whether the variable was set at all.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    EXPECT_EQ(driver::defaultDataDirectory(), "/tmp/xdg-data/saffronjoyfulday");
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The fallback path is built from HOME, so it is checked only where HOME is set and not empty.
    if (home && *home) {
        EXPECT_EQ(driver::defaultDataDirectory(), std::string(home) + "/.local/share/saffronjoyfulday");
    }
    // If the variable was unset at the start, the unsetenv above already left it that way. One
    // that was set but empty is put back as empty.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

TEST(Options, EveryOptionReadsItsValue) {
    Options o;
    std::string error;
    // Covers both ways to pass a value, as the next argument and joined with "=". The seed
    // 4294967295 is 2^32 - 1, the largest that is accepted; one more is refused in
    // BadOptionsAreRefusedWithAReason.
    ASSERT_TRUE(parse({"--headless", "--window", "768x1024", "--assets", "/a", "--data-dir", "/d", "--seed",
                       "4294967295", "--script", "-", "--log", "-", "--interstitial-delay", "never",
                       "--video-delay=2.5", "--check-assets"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.window, engine::Size(768, 1024));
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.scriptFile, "-");
    EXPECT_EQ(o.logFile, "-");
    EXPECT_DOUBLE_EQ(o.interstitialDelay, driver::kNever);
    EXPECT_DOUBLE_EQ(o.videoDelay, 2.5);
    EXPECT_TRUE(o.checkAssets);

    ASSERT_TRUE(parse({"--help"}, o, error));
    EXPECT_TRUE(o.help);
    EXPECT_NE(driver::usageText().find("--interstitial-delay S"), std::string::npos);
}

// A portrait window frames the game's content; a landscape one the whole
// design, whose band holds the top bar; --banner keeps the whole design, the
// banner's band and the empty strip included.
TEST(Options, BannerFramesTheWholeDesign) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_FALSE(o.banner);
    const engine::DesignFrame content = driver::windowFrame(o);
    // Stops the test here if there is no frame, since the next lines call it.
    ASSERT_TRUE(content);
    const engine::Rect portrait = content({768, 1024});
    // The frame spans y from 0.4 to 0.4 + 819.2 = 819.6, well short of the window's 1024. The
    // tolerance is there because neither number is exact as a float.
    EXPECT_NEAR(portrait.origin.y, 0.4f, 1e-3);
    EXPECT_NEAR(portrait.size.height, 819.2f, 1e-3);
    const engine::Rect landscape = content({1024, 768});
    EXPECT_EQ(landscape.origin.x, 0);
    EXPECT_EQ(landscape.origin.y, 0);
    EXPECT_EQ(landscape.size.width, 1024);
    EXPECT_EQ(landscape.size.height, 768);

    ASSERT_TRUE(parse({"--banner"}, o, error)) << error;
    EXPECT_TRUE(o.banner);
    // No frame at all stands for the whole design, so the result tests false instead of returning
    // a full-size rectangle.
    EXPECT_FALSE(driver::windowFrame(o));
    EXPECT_NE(driver::usageText().find("--banner"), std::string::npos);
    EXPECT_FALSE(parse({"--banner=1"}, o, error));
}

TEST(Options, BadOptionsAreRefusedWithAReason) {
    // `mentions` is a fragment looked up in the error text, so the wording around it may change
    // freely.
    struct BadCase {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Sizes 0 and 16385 lie just outside the range 1 to 16384. The twenty-digit height exceeds
    // even 64 bits and must be refused, not wrapped into range.
    const BadCase cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"extra"}, "unexpected argument 'extra'"},
        {{"--window", "1024"}, "WxH"},
        {{"--window", "0x768"}, "WxH"},
        {{"--window", "axb"}, "WxH"},
        {{"--window"}, "wants a value"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--interstitial-delay", "-1"}, "--interstitial-delay"},
        {{"--video-delay", "later"}, "--video-delay"},
        {{"--headless=yes"}, "takes no value"},
        {{"--script"}, "wants a value"},
        {{"--window", "16385x768"}, "at most 16384x16384"},
        {{"--window", "1024x99999999999999999999"}, "from 1 to 16384"},
        {{"--orientation", "tall"}, "portrait, landscape or auto"},
        {{"--orientation"}, "wants a value"},
    };
    for (const BadCase& c : cases) {
        // Options and error are new for each case, so a message left by an earlier case cannot
        // satisfy this one.
        Options o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.args[0] << " -> " << error;
    }
}

// A window shows the portrait design unless told otherwise; headless runs
// keep the window's shape deciding, as replays and outside checks expect.
TEST(Options, OrientationDefaultsToPortraitInAWindowOnly) {
    // A fixed orientation outranks the window's shape: 1280x720 still plays portrait by default.
    // Only Auto compares the sides, so 1280x720 gives landscape and 720x1280 portrait.
    const struct {
        std::vector<std::string> args;
        engine::Orientation orientation;
        bool landscape;
    } cases[] = {
        {{}, engine::Orientation::Portrait, false},
        {{"--window", "1280x720"}, engine::Orientation::Portrait, false},
        {{"--demo"}, engine::Orientation::Portrait, false},
        {{"--orientation", "landscape"}, engine::Orientation::Landscape, true},
        {{"--orientation=auto", "--window", "1280x720"}, engine::Orientation::Auto, true},
        {{"--orientation=auto", "--window", "720x1280"}, engine::Orientation::Auto, false},
        {{"--headless"}, engine::Orientation::Auto, true},  // 1024x768 by default
        {{"--headless", "--window", "768x1024"}, engine::Orientation::Auto, false},
        {{"--headless", "--orientation", "portrait"}, engine::Orientation::Portrait, false},
    };
    for (const auto& c : cases) {
        Options o;
        std::string error;
        ASSERT_TRUE(parse(c.args, o, error)) << error;
        // front() and back() need at least one argument, hence the separate label for the empty
        // case. A lone argument appears twice in the label.
        const std::string what = c.args.empty() ? "(none)" : c.args.front() + " " + c.args.back();
        EXPECT_EQ(driver::effectiveOrientation(o), c.orientation) << what;
        EXPECT_EQ(driver::playsLandscape(o), c.landscape) << what;
    }
    Options o;
    std::string error;
    ASSERT_TRUE(parse({"--window", "800x600"}, o, error));
    EXPECT_TRUE(o.windowSet);
    // `windowSet` separates a size the user asked for from the 1024x768 default, which `window`
    // alone cannot show.
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_FALSE(o.windowSet) << "no --window: the window fits the display";
}

}  // namespace
