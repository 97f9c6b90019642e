// The exit confirmation in a real window (SDL's dummy video driver), played
// with the mouse and the keyboard as the window system sends them: drawn in
// the window over the title screen, which goes on behind it; a click on No
// closes it, Enter answers Yes and ends the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/game_state.h"
#include "app/helpers.h"
#include "bridge/host_calls.h"
#include "desktop/desktop_host.h"
#include "engine/app/director.h"
#include "engine/platform/front_end.h"
#include "screens/main_screen.h"
#include "support/headless_game.h"
#include "support/sdl_events.h"

using engine::director;
using testsupport::HeadlessGameTest;

namespace {

void key(SDL_Keycode code) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = code;
    SDL_PushEvent(&e);
}

// Design point to window pixel through the front end's framed viewport.
SDL_Point PixelOf(const engine::FrontEnd& front, engine::Vec2 point) {
    const engine::PixelRect v = front.viewport();
    const engine::Rect shown = front.shownArea();
    return {v.x + int((point.x - shown.origin.x) * v.width / shown.size.width),
            v.y + int((shown.origin.y + shown.size.height - point.y) * v.height / shown.size.height)};
}

TEST_F(HeadlessGameTest, TheExitConfirmationIsAnsweredInTheWindowWhileTheTitleGoesOn) {
    engine::WindowSettings settings;
    settings.pixels = {1280, 720};
    settings.orientation = engine::Orientation::Portrait;
    settings.frame = [](engine::Size design) { return ScreenContentArea(design); };
    engine::WindowStart start = engine::startWindowFrontEnd(settings);
    if (!start.frontEnd) GTEST_SKIP() << "no video driver: " << start.detail;
    engine::FrontEnd& front = *start.frontEnd;
    desktop::DesktopHost host(&front, 1, 1, [] { return std::string(); });
    game.launchWith(std::move(start.frontEnd));
    bridge::setHostCalls(&host);
    director().addFrameTask([&host](double clock) { host.tick(clock); });

    ASSERT_TRUE(game.waitForScreen("MainScreen"));
    game.stepSeconds(2.5);
    auto* title = dynamic_cast<MainScreen*>(game.layer());
    ASSERT_NE(title, nullptr);
    game.clearLog();

    // Escape on the title asks; the dialog comes at the next frame.
    key(SDLK_ESCAPE);
    front.frame();
    front.frame();
    ASSERT_TRUE(host.dialog().shown());
    EXPECT_TRUE(game.hasLine("host exitGameAdPopup ()V"));
    for (int i = 0; i < 30; ++i) front.frame();  // popped in

    // The title goes on behind it: its play button keeps swinging.
    const float swing = title->playButton->getRotation();
    game.stepSeconds(0.5);
    EXPECT_NE(title->playButton->getRotation(), swing);

    // A click on No: the dialog goes, the game does not end and heard nothing.
    const SDL_Point no = PixelOf(front, host.dialog().buttonCentre(1));
    testsupport::PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, no.x, no.y);
    front.frame();
    testsupport::PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, no.x, no.y);
    front.frame();
    EXPECT_FALSE(host.dialog().shown());
    EXPECT_FALSE(director().hasEnded());
    EXPECT_FALSE(game.hasLine("replace")) << "the click reached the title";

    // Once the title takes keys again (a second after its back key), Escape
    // asks anew and Enter answers Yes: the game ends.
    game.stepSeconds(1.2);
    key(SDLK_ESCAPE);
    front.frame();
    front.frame();
    ASSERT_TRUE(host.dialog().shown());
    key(SDLK_RETURN);
    front.frame();
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().exitCode(), 0);
    bridge::setHostCalls(nullptr);
}

}  // namespace
