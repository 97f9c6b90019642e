// Where the design picture sits in a window of any shape, and how window
// pixels map back to design points through it.
#include <gtest/gtest.h>

#include "engine/platform/viewport.h"

using namespace engine;

TEST(Viewport, FixedOrientationsAreCentredAtTheirRatioAutoFillsTheWindow) {
    const struct {
        Orientation orientation;
        Size window;
        PixelRect expected;
    } cases[] = {
        {Orientation::Portrait, {1280, 720}, {370, 0, 540, 720}},    // laptop: bars left and right
        {Orientation::Portrait, {1366, 768}, {395, 0, 576, 768}},
        {Orientation::Portrait, {768, 1024}, {0, 0, 768, 1024}},     // exactly the ratio: no bars
        {Orientation::Portrait, {600, 1000}, {0, 100, 600, 800}},    // taller: bars above and below
        {Orientation::Portrait, {601, 800}, {0, 0, 600, 800}},       // one odd pixel: the picture keeps its ratio
        {Orientation::Landscape, {1280, 720}, {160, 0, 960, 720}},
        {Orientation::Landscape, {800, 800}, {0, 100, 800, 600}},
        {Orientation::Auto, {1280, 720}, {0, 0, 1280, 720}},
        {Orientation::Auto, {500, 900}, {0, 0, 500, 900}},
        {Orientation::Portrait, {1, 1}, {0, 0, 1, 1}},               // never an empty picture
        {Orientation::Portrait, {0, 0}, {0, 0, 0, 0}},               // no window yet
    };
    for (const auto& c : cases) {
        EXPECT_EQ(viewportFor(c.orientation, c.window), c.expected)
            << orientationName(c.orientation) << " " << c.window.width << "x" << c.window.height;
    }
}

TEST(Viewport, DesignRatioAndLargestFit) {
    EXPECT_EQ(designRatio(Orientation::Portrait, {2000, 100}), Size(768, 1024));
    EXPECT_EQ(designRatio(Orientation::Landscape, {100, 2000}), Size(1024, 768));
    EXPECT_EQ(designRatio(Orientation::Auto, {1025, 1024}), Size(1024, 768));
    EXPECT_EQ(designRatio(Orientation::Auto, {1024, 1024}), Size(768, 1024)) << "square is portrait";
    // The opening window: the largest of the ratio in the display's usable area.
    EXPECT_EQ(largestFit({768, 1024}, {1920, 1040}), Size(780, 1040));
    EXPECT_EQ(largestFit({768, 1024}, {1280, 800}), Size(600, 800));
    EXPECT_EQ(largestFit({1024, 768}, {1280, 1024}), Size(1280, 960));
    EXPECT_EQ(largestFit({768, 1024}, {0, 0}), Size(1, 1));
}

TEST(Viewport, PixelsMapThroughTheViewportAndBarsLieOutside) {
    const PixelRect shown = viewportFor(Orientation::Portrait, {1280, 720});
    const Size design{768, 1024};
    const struct {
        Vec2 pixel;
        bool inside;
        Vec2 design;         // unclamped
        Vec2 clampedDesign;  // pulled onto the picture's edge
    } cases[] = {
        {{370, 0}, true, {0, 1024}, {0, 1024}},                  // top-left of the picture
        {{640, 360}, true, {384, 512}, {384, 512}},              // centre
        {{909, 719}, true, {766.578f, 1.42188f}, {766.578f, 1.42188f}},
        {{100, 360}, false, {-384, 512}, {0, 512}},              // left bar
        {{1200, 180}, false, {1180.4445f, 768}, {768, 768}},      // right bar
        {{910, 360}, false, {768, 512}, {768, 512}},             // first pixel past the picture
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown.contains(c.pixel.x, c.pixel.y), c.inside) << c.pixel.x << "," << c.pixel.y;
        const Vec2 d = viewportToDesign(c.pixel, shown, design);
        EXPECT_NEAR(d.x, c.design.x, 1e-3) << c.pixel.x;
        EXPECT_NEAR(d.y, c.design.y, 1e-3) << c.pixel.y;
        const Vec2 k = clampedViewportToDesign(c.pixel, shown, design);
        EXPECT_NEAR(k.x, c.clampedDesign.x, 1e-3) << c.pixel.x;
        EXPECT_NEAR(k.y, c.clampedDesign.y, 1e-3) << c.pixel.y;
    }
}

// A viewport that shows a part of the design (the content without the
// banner's band): its proportions and its mapping are that part's.
TEST(Viewport, AShownPartFillsTheViewportAtItsShape) {
    const Rect content(0, 0.4f, 768, 819.2f);
    const PixelRect shown = viewportFor(Orientation::Portrait, {1280, 720}, content.size);
    EXPECT_EQ(shown, (PixelRect{302, 0, 675, 720}));
    EXPECT_EQ(viewportFor(Orientation::Auto, {1280, 720}, content.size), (PixelRect{0, 0, 1280, 720}));
    const struct {
        Vec2 pixel;
        Vec2 design;
        Vec2 clampedDesign;
    } cases[] = {
        {{302, 0}, {0, 819.6f}, {0, 819.6f}},        // top-left: the content's top, not the design's
        {{639.5f, 360}, {384, 410}, {384, 410}},     // centre
        {{977, 720}, {768, 0.4f}, {768, 0.4f}},      // bottom-right corner
        {{100, 360}, {-229.831f, 410}, {0, 410}},    // left bar
    };
    for (const auto& c : cases) {
        const Vec2 d = viewportToDesign(c.pixel, shown, content);
        EXPECT_NEAR(d.x, c.design.x, 1e-3) << c.pixel.x;
        EXPECT_NEAR(d.y, c.design.y, 1e-3) << c.pixel.y;
        const Vec2 k = clampedViewportToDesign(c.pixel, shown, content);
        EXPECT_NEAR(k.x, c.clampedDesign.x, 1e-3) << c.pixel.x;
        EXPECT_NEAR(k.y, c.clampedDesign.y, 1e-3) << c.pixel.y;
    }
    // The whole design as the shown part maps exactly as before.
    const PixelRect whole = viewportFor(Orientation::Portrait, {1280, 720});
    for (const Vec2 pixel : {Vec2{370, 0}, Vec2{640, 360}, Vec2{909, 719}}) {
        EXPECT_EQ(viewportToDesign(pixel, whole, Rect(0, 0, 768, 1024)), viewportToDesign(pixel, whole, Size{768, 1024}));
    }
}

TEST(Viewport, OrientationNames) {
    for (Orientation o : {Orientation::Portrait, Orientation::Landscape, Orientation::Auto}) {
        Orientation read = Orientation::Auto;
        ASSERT_TRUE(parseOrientation(orientationName(o), read));
        EXPECT_EQ(read, o);
    }
    Orientation untouched = Orientation::Landscape;
    for (const char* bad : {"", "Portrait", "tall", "portrait "}) {
        EXPECT_FALSE(parseOrientation(bad, untouched)) << bad;
        EXPECT_EQ(untouched, Orientation::Landscape);
    }
}

// A high-density display draws more pixels than the window has
// coordinates: the viewport is scaled to the drawing's pixels, its edges
// on whole pixels, so the picture meets the bars without a gap.
TEST(Viewport, TheViewportScalesToTheDrawingsOwnPixels) {
    const struct {
        PixelRect rect;
        Size window, output;
        PixelRect expected;
    } cases[] = {
        {{370, 0, 540, 720}, {1280, 720}, {1280, 720}, {370, 0, 540, 720}},
        {{370, 0, 540, 720}, {1280, 720}, {2560, 1440}, {740, 0, 1080, 1440}},
        {{101, 33, 333, 444}, {1000, 600}, {1500, 900}, {152, 50, 499, 666}},
        {{0, 0, 10, 10}, {0, 0}, {20, 20}, {0, 0, 10, 10}},
    };
    for (const auto& c : cases) {
        const PixelRect out = outputRect(c.rect, c.window, c.output);
        EXPECT_EQ(out, c.expected) << out.x << "," << out.y << " " << out.width << "x" << out.height;
        EXPECT_EQ(out.x + out.width, outputRect({c.rect.x + c.rect.width, 0, 1, 1}, c.window, c.output).x)
            << "the right edge lies where a rectangle starting there would";
    }
}
