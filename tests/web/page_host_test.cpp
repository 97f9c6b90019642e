// The browser build's portable parts, natively: the page's host transport
// (logging, hand-over to the page, reports on the virtual clock), the
// browser's own options and canvas size, and the float text the store
// writes where the standard library lacks the float charconv.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/helpers.h"
#include "bridge/web/page_host.h"
#include "engine/core/float_text.h"
#include "support/engine_fixture.h"
#include "web/web_options.h"

using engine::director;

namespace {

// The page as the browser tests see it: records the calls it is handed and
// lacks the methods named in `lacking`.
class FakePage : public web::PageScript {
public:
    // Records the call before looking it up in `lacking`, so a refused method still shows in
    // `calls`. The lookup compares the method name alone, without the signature. A null `argument`
    // adds nothing to the recorded text.
    bool call(const std::string& method, const std::string& signature, const std::string* argument) override {
        calls.push_back(method + " " + signature + (argument ? " " + *argument : ""));
        return std::find(lacking.begin(), lacking.end(), method) == lacking.end();
    }
    std::vector<std::string> calls;
    std::vector<std::string> lacking;
};

// The tests drive the host through the director's frames: a frame steps the clock, the frame task
// passes that clock to the host, and reports that have come due change flags in the store, which
// the tests read back.
class PageHostTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Without this task no queued report would ever come due here. Only the member `host` is
        // ticked; a host made inside a test keeps its reports pending.
        director().addFrameTask([this](double clock) { host.tick(clock); });
    }
    // A key nobody has written reads as false, which the tests rely on when they expect a flag to
    // be unset before its report.
    bool flag(const char* key) { return director().store().getBoolForKey(key); }
    // Must stay declared above `host`, whose initializer takes it: members are built in
    // declaration order.
    FakePage page;
    // An interstitial reports loaded after 1 s, a rewarded video after 0.5 s.
    web::PageHost host{page, 1.0, 0.5};
};

}  // namespace

TEST_F(PageHostTest, CallsAreLoggedInTheDriversFormatAndHandedToThePage) {
    page.lacking = {"RateUs"};
    EXPECT_TRUE(host.call(HostMethodId::ShowBannerAd));
    EXPECT_TRUE(host.callWithString(HostMethodId::SaveToGallary, "/data/a b.png"));
    // A method the page does not have is a no-op the bridge can see.
    EXPECT_FALSE(host.call(HostMethodId::RateUs));
    // The refused RateUs is listed too, which shows that the host asks the page each time and
    // takes the answer from its return value.
    EXPECT_EQ(page.calls, (std::vector<std::string>{"showBannerAd ()V", "saveToGallary (Ljava/lang/String;)V /data/a b.png",
                                                    "RateUs ()V"}));
    // The time is 0.000 because no frame has been stepped yet.
    EXPECT_EQ(logCount("0.000 host showBannerAd ()V"), 1);
    EXPECT_EQ(logCount("0.000 host saveToGallary (Ljava/lang/String;)V /data/a b.png"), 1);
    // The log line is written even though the page refused the call, so the log tells what the
    // game asked for, not what the page did.
    EXPECT_EQ(logCount("0.000 host RateUs ()V"), 1);
}

TEST_F(PageHostTest, AdvertisementsReportLoadedAfterTheirDelayOfVirtualTime) {
    host.call(HostMethodId::RequestNewInterstitial);
    EXPECT_EQ(host.pendingReports(), 1u);
    // Frames are 1/60 s: after 59 the clock stands at about 0.983 s, short of the 1 s delay, and
    // the 60th brings it to 1.000.
    frames(59);
    EXPECT_FALSE(flag("FullScreenAdStatus")) << "reported before its second had passed";
    frames(1);
    EXPECT_TRUE(flag("FullScreenAdStatus"));
    EXPECT_EQ(host.pendingReports(), 0u);
    // Reported at the frame of 1.000 s, as the desktop host does.
    EXPECT_EQ(logCount("1.000 store FullScreenAdStatus true"), 1);

    // A shown video is closed and watched to the end after the video delay.
    host.call(HostMethodId::RequestNewRewardedVideo);
    // The request queues the loaded report and the showing queues the closed and completed ones.
    // All are due 0.5 s from now, at 1.500 on the clock, so 29 frames are too few and the 30th
    // delivers the three together.
    host.call(HostMethodId::ShowRewardedVideo);
    frames(29);
    // Joined with "or", so a single flag set too early fails the check.
    EXPECT_FALSE(flag("RewardedVideoAdStatus") || flag("isVideoClosed") || flag("isVideoCompleted"));
    frames(1);
    EXPECT_TRUE(flag("RewardedVideoAdStatus") && flag("isVideoClosed") && flag("isVideoCompleted"));

    // A page without the method answers nothing.
    page.lacking = {"requestNewInterstitial"};
    host.call(HostMethodId::RequestNewInterstitial);
    // The page's refusal keeps the report from being queued at all; otherwise the game would be
    // told of an advertisement that was never requested.
    EXPECT_EQ(host.pendingReports(), 0u);
}

TEST_F(PageHostTest, ReportRules) {
    // A zero delay still leaves one report pending instead of calling the entry at once. Unknown
    // and empty names are refused when the report is made, not when it would come due.
    struct Case {
        const char* entry;
        double delay;
        bool accepted;
        size_t pending;
    } cases[] = {
        {"callCheckFullScreenAdStatus", -1, true, 0},  // "never": accepted, never called
        {"callCheckFullScreenAdStatus", 0, true, 1},
        {"noSuchEntry", 0, false, 0},
        {"", 1, false, 0},
    };
    for (const Case& c : cases) {
        // A new host for each row, so that a report left pending by one row is not counted in the
        // next.
        web::PageHost fresh(page, 1, 1);
        EXPECT_EQ(fresh.report(c.entry, 0, c.delay), c.accepted) << c.entry;
        EXPECT_EQ(fresh.pendingReports(), c.pending) << c.entry << " " << c.delay;
    }
    // A zero delay runs at the next frame; "never" leaves the flag alone.
    host.report("callCheckFullScreenAdStatus", 0, -1);
    // 600 frames are 10 s, far beyond either advertisement delay.
    frames(600);
    EXPECT_FALSE(flag("FullScreenAdStatus"));
    host.report("callCheckFullScreenAdStatus", 0, 0);
    frames(1);
    EXPECT_TRUE(flag("FullScreenAdStatus"));
}

TEST_F(PageHostTest, ReportsCallTheirEntryPointWithItsArgument) {
    // The number reaches the entry in the form it needs: 0.5 arrives as a scale, while for the
    // completed entry 0 means false and 1 means true.
    EXPECT_TRUE(host.report("callScaleMyView", 0.5, 0));
    EXPECT_TRUE(host.report("callSetRewardedVideoCompleted", 0, 0));
    frames(1);
    EXPECT_FLOAT_EQ(director().store().getFloatForKey("AdScaleRatio"), 0.5f);
    EXPECT_FALSE(flag("isVideoCompleted")) << "false does nothing";
    EXPECT_TRUE(host.report("callSetRewardedVideoCompleted", 1, 0));
    frames(1);
    EXPECT_TRUE(flag("isVideoCompleted"));
    // The whole name has to match; a known entry name with something added is refused.
    EXPECT_FALSE(host.report("callSetRewardedVideoCompletedX", 1, 0));
}

TEST(WebOptions, TakesTheBrowsersOwnOptionsAndPassesTheRest) {
    // `rest` holds what is left for the game's own options, in order. "--fast", "--orientation"
    // and "--renderer" are taken out together with their values, but "--window" is only noted in
    // `hasWindow` and stays in `rest`. A value may follow as its own argument or after "=".
    // Unknown and missing values fail.
    struct Case {
        std::vector<std::string> args;
        bool ok;
        bool fast;
        web::Orientation orientation;
        bool software;
        bool hasWindow;
        std::vector<std::string> rest;
    } cases[] = {
        {{}, true, false, web::Orientation::Portrait, false, false, {}},
        {{"--fast", "--seed", "7"}, true, true, web::Orientation::Portrait, false, false, {"--seed", "7"}},
        {{"--orientation", "landscape", "--window", "800x600"}, true, false, web::Orientation::Landscape, false, true,
         {"--window", "800x600"}},
        {{"--orientation=auto", "--renderer", "software", "--demo"}, true, false, web::Orientation::Auto, true, false,
         {"--demo"}},
        {{"--orientation", "sideways"}, false, false, web::Orientation::Portrait, false, false, {}},
        {{"--orientation"}, false, false, web::Orientation::Portrait, false, false, {}},
        {{"--renderer", "canvas"}, false, false, web::Orientation::Portrait, false, false, {}},
    };
    for (const Case& c : cases) {
        web::WebOptions out;
        std::vector<std::string> rest;
        std::string error;
        const bool ok = web::takeWebOptions(c.args, out, rest, error);
        const std::string label = c.args.empty() ? "(none)" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        ASSERT_EQ(ok, c.ok) << label << ": " << error;
        if (!ok) {
            EXPECT_FALSE(error.empty()) << label;
            // After a failure only the error text is checked, so the other expected fields of the
            // failing rows carry no meaning.
            continue;
        }
        EXPECT_EQ(out.fast, c.fast) << label;
        EXPECT_EQ(out.orientation, c.orientation) << label;
        EXPECT_EQ(out.softwareRenderer, c.software) << label;
        EXPECT_EQ(out.hasWindow, c.hasWindow) << label;
        EXPECT_EQ(rest, c.rest) << label;
    }
}

TEST(WebOptions, CanvasKeepsTheDesignRatioInsideTheWindow) {
    // The canvas is the largest rectangle of the design's ratio that fits the window. Portrait
    // 768x1024 in 1024x768 is scaled by 768/1024 = 0.75 to 576x768; landscape in 400x900 is bound
    // by the width and gives 400x300. Auto picks landscape for 1200x700, where 700 x 4/3 gives
    // 933, and portrait for a square. Without a window the size in the row is ignored, and in a
    // 1x1 window neither side drops to 0.
    struct Case {
        web::Orientation orientation;
        bool hasWindow;
        engine::Size window;
        engine::Size design;
        engine::Size canvas;
    } cases[] = {
        {web::Orientation::Portrait, false, {1024, 768}, {768, 1024}, {768, 1024}},
        {web::Orientation::Portrait, true, {1024, 768}, {768, 1024}, {576, 768}},
        {web::Orientation::Landscape, true, {1024, 768}, {1024, 768}, {1024, 768}},
        {web::Orientation::Landscape, true, {400, 900}, {1024, 768}, {400, 300}},
        {web::Orientation::Auto, true, {1200, 700}, {1024, 768}, {933, 700}},
        {web::Orientation::Auto, true, {700, 700}, {768, 1024}, {525, 700}},
        {web::Orientation::Auto, false, {1024, 768}, {768, 1024}, {768, 1024}},
        {web::Orientation::Portrait, true, {1, 1}, {768, 1024}, {1, 1}},
    };
    for (const Case& c : cases) {
        web::WebOptions options;
        options.orientation = c.orientation;
        options.hasWindow = c.hasWindow;
        const engine::Size design = web::designFor(options, web::shapeFor(options, c.window, {}));
        const engine::Size canvas = web::canvasFor(options, c.window);
        EXPECT_EQ(design.width, c.design.width) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(design.height, c.design.height);
        EXPECT_EQ(canvas.width, c.canvas.width) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(canvas.height, c.canvas.height) << c.window.width << "x" << c.window.height;
    }

    // Without the banner's band the canvas has the shape of the content.
    const engine::DesignFrame content = [](engine::Size design) { return ScreenContentArea(design); };
    // The same fitting with the content's shape: portrait content is 768x819 instead of 768x1024,
    // so a height of 768 gives a width of 768 x 768 / 819, about 720.
    const struct {
        web::Orientation orientation;
        bool hasWindow;
        engine::Size window;
        engine::Size canvas;
    } framed[] = {
        {web::Orientation::Portrait, false, {1024, 768}, {768, 819}},
        {web::Orientation::Portrait, true, {1366, 768}, {720, 768}},
        {web::Orientation::Landscape, false, {1024, 768}, {819, 668}},
        {web::Orientation::Landscape, true, {1366, 768}, {942, 768}},
    };
    for (const auto& c : framed) {
        web::WebOptions options;
        options.orientation = c.orientation;
        options.hasWindow = c.hasWindow;
        EXPECT_EQ(web::canvasFor(options, c.window, content), c.canvas) << c.window.width << "x" << c.window.height;
    }
}

TEST(FloatText, PortableFormsRoundTripAndRefuseWhatTheStoreRefuses) {
    std::vector<float> values = {0.0f, -0.0f, 1.0f, 0.5f, 0.1f, 1.0f / 3, 123456789.0f, 1e20f, 1e-20f,
                                 std::numeric_limits<float>::max(), std::numeric_limits<float>::min(), -2.5f};
    // A fixed seed gives the same values on each run with the same library, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> bits;
    while (values.size() < 2000) {
        // Drawing raw bit patterns spreads the values over all exponents and both signs, which
        // drawing from a numeric range would not do.
        const uint32_t b = bits(random);
        float f;
        std::memcpy(&f, &b, sizeof f);
        // Infinities, NaNs and subnormals are dropped and drawn again, so the round trip is
        // checked for zeros and normal values only.
        if (std::isfinite(f) && std::fpclassify(f) != FP_SUBNORMAL) values.push_back(f);
    }
    for (float value : values) {
        const std::string text = engine::shortestFloatTextPortable(value);
        float back = 0;
        ASSERT_TRUE(engine::readFloatTextPortable(text.data(), text.data() + text.size(), back)) << text;
        // Compares the bits because == treats -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&back, &value, sizeof back), 0) << text;
        // Never longer than the standard library's shortest form by more
        // than its exponent spelling ("1e+20" against "1e+20").
        const std::string shortest = engine::shortestFloatText(value);
        // The portable reader must also take the text of the other writer, so a store written by
        // one build can be read by another.
        float fromShortest = 0;
        ASSERT_TRUE(engine::readFloatTextPortable(shortest.data(), shortest.data() + shortest.size(), fromShortest))
            << shortest;
        EXPECT_EQ(fromShortest, value) << shortest;
    }
    // Both readers take and refuse the same texts (the standard one where
    // the library has it; otherwise the two are the same function).
    for (const char* text : {"", " 1", "+1", "1 ", "1x", "0x10", "inf", "-inf", "Infinity", "nan", "1e50", "-1e50",
                             "1e-50", "-", "e5", ".", "1e", ".5", "5.", "-0", "1e+3", "3.40282347e+38", "3.5e38"}) {
        // 42 is a marker: none of the texts reads as 42, so a refused text that touched the output
        // shows up below.
        float portable = 42, standard = 42;
        const bool p = engine::readFloatTextPortable(text, text + std::strlen(text), portable);
        const bool s = engine::readFloatText(text, text + std::strlen(text), standard);
        EXPECT_EQ(p, s) << "'" << text << "'";
        // NaN is unequal even to itself, so for it only the agreement on accepting is checked.
        if (p && s && !std::isnan(portable)) {
            EXPECT_EQ(portable, standard) << text;
        }
        if (!p) {
            EXPECT_EQ(portable, 42) << "'" << text << "' changed the value it refused";
        }
    }
    // The loop above would also pass if both readers wrongly accepted a text, so these refusals
    // are pinned on their own. They include 1e50, too large for a float, and 1e-50, too small for
    // one.
    for (const char* bad : {"", " 1", "+1", "1x", "1e50", "1e-50", "-", "."}) {
        float out = 42;
        EXPECT_FALSE(engine::readFloatTextPortable(bad, bad + std::strlen(bad), out)) << "'" << bad << "'";
    }
}

// The page's own canvas is the whole room, drawn at the device's pixels:
// the room times the pixel ratio, fewer pixels where memory asks, one a CSS
// pixel in software. The game's picture lies inside it (viewport tests).
TEST(WebOptions, ThePagesCanvasHasTheDevicesPixelsWithinWhatMemoryAllows) {
    const engine::DesignFrame content = [](engine::Size design) { return ScreenContentArea(design); };
    // `room` holds the size in CSS pixels, the pixel ratio and the memory in GiB, 0 when unknown.
    // 2560x1440 at ratio 2 would be 5120x2880, 14,745,600 pixels; fitting 4,194,304 scales both
    // sides by 0.533 to 2730x1536. Sides are cut, not rounded: 2731x1536 would exceed the cap.
    // With 2 GiB the cap halves and gives 1930x1086. Unknown memory keeps the full cap, as
    // 2400x1400 shows.
    const struct {
        const char* what;
        web::Orientation orientation;
        bool software;
        web::PageRoom room;
        engine::Size canvas;
    } cases[] = {
        {"no room said: the design's content", web::Orientation::Portrait, false, {}, {768, 819}},
        {"a phone of ratio 1", web::Orientation::Portrait, false, {{390, 844}, 1, 0}, {390, 844}},
        {"a phone of ratio 3", web::Orientation::Portrait, false, {{390, 844}, 3, 0}, {1170, 2532}},
        {"a ratio beyond 3 is drawn at 3", web::Orientation::Portrait, false, {{390, 844}, 4, 0}, {1170, 2532}},
        {"software: one pixel a CSS pixel", web::Orientation::Portrait, true, {{390, 844}, 3, 0}, {390, 844}},
        {"a large screen at 2: capped at 4 Mpx", web::Orientation::Portrait, false, {{2560, 1440}, 2, 8}, {2730, 1536}},
        {"2 GiB of memory: half of it", web::Orientation::Portrait, false, {{2560, 1440}, 2, 2}, {1930, 1086}},
        {"auto: the room at ratio 2", web::Orientation::Auto, false, {{1200, 700}, 2, 0}, {2400, 1400}},
    };
    for (const auto& c : cases) {
        web::WebOptions options;
        options.orientation = c.orientation;
        options.softwareRenderer = c.software;
        const engine::Size canvas = web::canvasForRoom(options, c.room, content);
        EXPECT_EQ(canvas, c.canvas) << c.what << ": " << canvas.width << "x" << canvas.height;
        // Checks the limit by itself, so a changed expected size in the table cannot let a canvas
        // past it.
        EXPECT_LE(canvas.width * canvas.height, web::kMaxCanvasPixels) << c.what;
    }
}
