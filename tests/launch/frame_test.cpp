// The whole screen: a window or a page without a banner frames the game's
// content, without the band kept for the phone's banner and the strip the
// screen fit leaves empty; the picture keeps its proportions, nothing of the
// content is cut, and touches map through the same viewport.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>

#include "app/game_state.h"
#include "app/helpers.h"
#include "engine/app/director.h"
#include "engine/platform/front_end.h"
#include "engine/render/render_canvas.h"
#include "engine/scene/node.h"
#include "screens/main_screen.h"
#include "support/headless_game.h"
#include "support/sdl_events.h"

using engine::director;
using testsupport::HeadlessGameTest;

namespace {

const engine::DesignFrame kContent = [](engine::Size design) { return ScreenContentArea(design); };

void ExpectRect(const engine::Rect& got, const engine::Rect& want, const std::string& what) {
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3) << what;
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3) << what;
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3) << what;
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3) << what;
}

TEST_F(HeadlessGameTest, TheContentAreaIsWhatTheFittedScreensFillBelowTheBand) {
    for (const engine::Size window : {engine::Size{1024, 768}, engine::Size{768, 1024}}) {
        game.launch(int(window.width), int(window.height));
        ASSERT_TRUE(isIphone5);
        const engine::Size design = director().getDesignSize();
        // A screen as every screen sets itself up: the fit, then the band.
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        ApplyScreenFit(layer);
        AddBlackPartAtBottom(layer);
        const engine::Vec2 low = layer->convertToWorldSpace({0, 0});
        const engine::Vec2 high = layer->convertToWorldSpace({design.width, design.height});
        float bandBottom = design.height;
        for (engine::Node* child : layer->getChildren())
            if (child->kind() == engine::NodeKind::Color)
                bandBottom = layer->convertToWorldSpace(child->getPosition()).y;
        const engine::Rect fitted(low.x, low.y, high.x - low.x, std::min(high.y, bandBottom) - low.y);
        ExpectRect(ScreenContentArea(design), fitted, design.width > design.height ? "landscape" : "portrait");
    }
    ExpectRect(ScreenContentArea({1024, 768}), engine::Rect(102.4f, 0, 819.2f, 668), "landscape");
    ExpectRect(ScreenContentArea({768, 1024}), engine::Rect(0, 0.4f, 768, 819.2f), "portrait");
}

struct FrameCase {
    const char* name;
    engine::Orientation orientation;
    bool content;  // framed without the banner's band (no --banner)
    engine::PixelRect viewport;
    double contentShare;  // of the window covered by the game's content
};

class FrameTest : public HeadlessGameTest, public ::testing::WithParamInterface<FrameCase> {};

// A 1366 × 768 screen, fullscreen: the content covers over half of it
// without the banner's band, a third with it.
TEST_P(FrameTest, AFullscreenShowsTheContentAtItsShape) {
    const FrameCase& c = GetParam();
    game.launchWith(engine::makeHeadlessFrontEnd({1366, 768}, c.orientation, c.content ? kContent : nullptr));
    engine::FrontEnd& front = *game.frontEnd();
    const engine::Size design = director().getDesignSize();
    EXPECT_EQ(front.viewport(), c.viewport);
    const engine::Rect content = ScreenContentArea(design);
    const engine::Rect shown = front.shownArea();
    ExpectRect(shown, c.content ? content : engine::Rect(0, 0, design.width, design.height), "shown");
    // The picture keeps its proportions (within a pixel's rounding).
    EXPECT_NEAR(double(c.viewport.width) / c.viewport.height, shown.size.width / shown.size.height, 0.002);
    const double share = double(c.viewport.width) * c.viewport.height * (content.size.width * content.size.height) /
                         (shown.size.width * shown.size.height) / (1366.0 * 768.0);
    EXPECT_NEAR(share, c.contentShare, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FrameTest,
    ::testing::Values(
        FrameCase{"PortraitContent", engine::Orientation::Portrait, true, {323, 0, 720, 768}, 0.527},
        FrameCase{"PortraitBanner", engine::Orientation::Portrait, false, {395, 0, 576, 768}, 0.337},
        FrameCase{"LandscapeContent", engine::Orientation::Landscape, true, {212, 0, 942, 768}, 0.690},
        FrameCase{"LandscapeBanner", engine::Orientation::Landscape, false, {171, 0, 1024, 768}, 0.522}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// Pixel (x, y) of a picture, RGBA.
uint32_t PixelAt(SDL_Surface* picture, int x, int y) {
    return static_cast<const uint32_t*>(picture->pixels)[y * (picture->pitch / 4) + x];
}

bool RowIsBlack(SDL_Surface* picture, int y) {
    for (int x = 0; x < picture->w; ++x)
        if ((PixelAt(picture, x, y) & 0x00ffffffu) != 0) return false;
    return true;
}

TEST_F(HeadlessGameTest, TheFramedPictureStartsWithTheContentAndTheBannerOneWithTheBand) {
    // The title screen in a 720 × 768 window: exactly the portrait content's shape.
    game.launchWith(engine::makeHeadlessFrontEnd({720, 768}, engine::Orientation::Portrait, kContent));
    ASSERT_TRUE(game.waitForScreen("MainScreen"));
    game.stepSeconds(2);
    EXPECT_EQ(game.frontEnd()->viewport(), (engine::PixelRect{0, 0, 720, 768}));
    const std::string framed = game.dataDir() + "framed.png";
    ASSERT_TRUE(game.frontEnd()->saveShot(framed));

    // The same moment as the full design shows it (the gallery's pictures).
    engine::RenderCanvas whole(768, 1024);
    whole.drawFrame(director());
    // The full design's top 20 % is the band and the strip: black.
    EXPECT_TRUE(RowIsBlack(whole.image(), 0));
    EXPECT_TRUE(RowIsBlack(whole.image(), 200));
    EXPECT_FALSE(RowIsBlack(whole.image(), 210));

    engine::RenderCanvas content(720, 768);
    content.drawFrame(director(), engine::Rect(0, 0, 720, 768), game.frontEnd()->shownArea());
    // The framed picture has content from its first row to its last, and its
    // rows are those of the full design below the strip, scaled.
    for (int y : {0, 1, 383, 766, 767}) EXPECT_FALSE(RowIsBlack(content.image(), y)) << "row " << y;
    const float scale = 768.0f / 819.2f;
    for (int y : {40, 300, 600}) {
        for (int x : {100, 360, 620}) {
            const int wx = int((x + 0.5f) / scale), wy = int(1024 - 819.6f + (y + 0.5f) / scale);
            const uint32_t a = PixelAt(content.image(), x, y), b = PixelAt(whole.image(), wx, wy);
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((a >> shift) & 0xff), int((b >> shift) & 0xff), 40) << x << "," << y;
        }
    }
}

void mouse(Uint32 type, int x, int y) { testsupport::PushMouseButton(type, SDL_BUTTON_LEFT, x, y); }

TEST_F(HeadlessGameTest, ATouchOnThePlayButtonOfTheFramedWindowStillHitsIt) {
    engine::WindowSettings settings;
    settings.pixels = {1366, 768};
    settings.orientation = engine::Orientation::Portrait;
    settings.frame = kContent;
    engine::WindowStart start = engine::startWindowFrontEnd(settings);
    if (!start.frontEnd) GTEST_SKIP() << "no video driver: " << start.detail;
    engine::FrontEnd& front = *start.frontEnd;
    game.launchWith(std::move(start.frontEnd));
    EXPECT_EQ(director().getDesignSize(), (engine::Size{768, 1024}));
    const engine::PixelRect viewport = front.viewport();
    EXPECT_EQ(viewport, (engine::PixelRect{323, 0, 720, 768}));

    ASSERT_TRUE(game.waitForScreen("MainScreen"));
    game.stepSeconds(2.5);
    auto* screen = dynamic_cast<MainScreen*>(game.layer());
    ASSERT_NE(screen, nullptr);
    const engine::Vec2 centre = testsupport::HeadlessGame::screenCentre(screen->playButton);
    // Design point to window pixel through the framed viewport.
    const engine::Rect shown = front.shownArea();
    const int x = viewport.x + int((centre.x - shown.origin.x) * viewport.width / shown.size.width);
    const int y = viewport.y + int((shown.origin.y + shown.size.height - centre.y) * viewport.height / shown.size.height);
    game.clearLog();

    // The press lands where the game drew the button, in the layer's points.
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    front.frame();
    const engine::Vec2 expected = screen->convertToNodeSpace(centre);
    EXPECT_NEAR(screen->touchPoint.x, expected.x, 2.0);
    EXPECT_NEAR(screen->touchPoint.y, expected.y, 2.0);
    mouse(SDL_MOUSEBUTTONUP, x, y);
    front.frame();
    game.stepSeconds(1.5);
    EXPECT_TRUE(game.hasLine("replace LoadingScreen")) << "the play button did not answer";
}

}  // namespace
