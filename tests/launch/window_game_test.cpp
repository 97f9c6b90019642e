// The game in a real window (SDL's dummy video driver) of a laptop's shape:
// the portrait design shown whole with bars beside it, played with the mouse.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/app/director.h"
#include "engine/platform/front_end.h"
#include "engine/scene/node.h"
#include "support/headless_game.h"
#include "support/sdl_events.h"

using engine::director;
using testsupport::HeadlessGameTest;

namespace {

void mouse(Uint32 type, int x, int y) { testsupport::PushMouseButton(type, SDL_BUTTON_LEFT, x, y); }

// Press, one frame, release, one frame: a click as the window system sends it.
void click(engine::FrontEnd& front, int x, int y) {
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    front.frame();
    mouse(SDL_MOUSEBUTTONUP, x, y);
    front.frame();
}

TEST_F(HeadlessGameTest, APortraitWindowOnALaptopShowsTheWholeGameAndTakesClicksOnThePictureOnly) {
    std::unique_ptr<engine::FrontEnd> window = engine::makeWindowFrontEnd({1280, 720}, engine::Orientation::Portrait);
    if (!window) GTEST_SKIP() << "no video driver";
    engine::FrontEnd& front = *window;
    game.launchWith(std::move(window));

    EXPECT_EQ(director().getDesignSize(), (engine::Size{768, 1024}));
    const engine::PixelRect shown = front.viewport();
    EXPECT_EQ(shown, (engine::PixelRect{370, 0, 540, 720}));

    ASSERT_TRUE(game.waitForScreen("MainScreen"));
    game.stepSeconds(2.5);  // the title screen takes touches 2 s after it opens
    const engine::Sprite* play = game.findImage("MS_play-button.png");
    ASSERT_NE(play, nullptr);
    const engine::Vec2 centre = testsupport::HeadlessGame::screenCentre(play);
    const int x = shown.x + int(centre.x * shown.width / 768.0f);
    const int y = shown.y + int((1024.0f - centre.y) * shown.height / 1024.0f);
    game.clearLog();

    // A click on the bar does nothing, even where the design stretched over
    // the whole window would have the play button.
    const int stretchedX = int(centre.x * 1280 / 768.0f);
    ASSERT_LT(stretchedX, shown.x) << "that point is on the left bar";
    click(front, stretchedX, y);
    click(front, 1200, y);
    game.stepSeconds(1.5);
    EXPECT_FALSE(game.hasLine("replace")) << "a click on a bar reached the game";
    EXPECT_EQ(play->getOpacity(), 255) << "the play latch is still open";

    // A click on the play button starts the way to the level screen.
    click(front, x, y);
    game.stepSeconds(1.5);
    EXPECT_TRUE(game.hasLine("replace LoadingScreen")) << "the play button did not answer";
}

}  // namespace
