// The two front ends: the headless one steps the virtual clock and draws
// only for shots; the window one (on SDL's dummy video driver here) turns
// mouse, keys and focus changes into the engine's input and life cycle.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/input/input.h"
#include "engine/platform/front_end.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class CountingApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0;
    int foreground = 0;
};

std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + "front_end_" + std::to_string(getpid()) + "_" + name;
}

}  // namespace

using HeadlessFrontEndTest = EngineTest;

TEST_F(HeadlessFrontEndTest, StepsOneVirtualFrameAndStampsTheLog) {
    auto front = makeHeadlessFrontEnd({320, 240});
    EXPECT_TRUE(front->headless());
    View* view = director().createView("Joyful");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->name(), "Joyful");
    EXPECT_EQ(view->frameSize(), Size(320, 240));
    EXPECT_EQ(front->windowSize(), Size(320, 240));

    const uint64_t before = director().frameCount();
    for (int i = 0; i < 90; ++i) front->frame();
    EXPECT_EQ(director().frameCount(), before + 90);
    eventLog().event("log probe");
    EXPECT_EQ(logLines().back(), "1.500 log probe");

    EXPECT_TRUE(front->running());
    director().end(0);
    EXPECT_FALSE(front->running());
}

TEST_F(HeadlessFrontEndTest, ShotDrawsTheRunningSceneAtWindowSize) {
    auto front = makeHeadlessFrontEnd({320, 240});
    director().createView("Joyful");
    ColorLayer* floor = ColorLayer::create({255, 0, 0, 255}, 1024, 384);
    layer->addChild(floor);
    const std::string path = tempPath("shot.png");
    ASSERT_TRUE(front->saveShot(path));
    ASSERT_TRUE(front->saveShot(path));  // the second shot reuses the surface and overwrites

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(image->w, 320);
    EXPECT_EQ(image->h, 240);
    auto at = [&](int x, int y) {
        const auto* p = static_cast<const unsigned char*>(image->pixels) + y * image->pitch + x * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(10, 230), (std::vector<int>{255, 0, 0, 255}));  // the floor at the bottom
    EXPECT_EQ(at(10, 10), (std::vector<int>{0, 0, 0, 255}));     // opaque black above it
    SDL_FreeSurface(image);
    std::filesystem::remove(path);
}

// Drives the window front end with SDL events as the window system would
// send them.
class WindowFrontEndTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        front = makeWindowFrontEnd({320, 240});
        if (!front) GTEST_SKIP() << "no video driver";
        ASSERT_NE(director().createView("Joyful"), nullptr);
        ASSERT_TRUE(front->running()) << "the window did not open";
        front->frame();  // drains what the window system sent on opening

        TouchListener* touch = TouchListener::create();
        touch->onTouchBegan = [this](Touch* t) { record("began", t); return true; };
        touch->onTouchMoved = [this](Touch* t) { record("moved", t); };
        touch->onTouchEnded = [this](Touch* t) { record("ended", t); };
        touch->onTouchCancelled = [this](Touch* t) { record("cancelled", t); };
        director().dispatcher().addTouchListener(touch, layer);
        KeyboardListener* keys = KeyboardListener::create();
        keys->onKeyReleased = [this](int code) { this->keys.push_back(code); };
        director().dispatcher().addKeyboardListener(keys, layer);
    }
    void TearDown() override {
        front.reset();
        EngineTest::TearDown();
    }
    void record(const char* phase, Touch* t) {
        touches.push_back(std::string(phase) + " " + std::to_string(int(t->getLocation().x)) + " " +
                          std::to_string(int(t->getLocation().y)));
    }
    static void mouseButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void mouseMotion(int x, int y, Uint32 state) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = state;
        SDL_PushEvent(&e);
    }
    static void keyUp(SDL_Keycode sym, Uint32 type = SDL_KEYUP) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    static void windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        SDL_PushEvent(&e);
    }

    CountingApplication app;
    std::unique_ptr<FrontEnd> front;
    std::vector<std::string> touches;
    std::vector<int> keys;
};

TEST_F(WindowFrontEndTest, LeftMouseIsTheTouchInDesignPoints) {
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);  // not the touch
    mouseMotion(20, 20, 0);                                      // no button held
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 80, 60);
    mouseMotion(160, 120, SDL_BUTTON_LMASK);
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 320, 240);
    mouseMotion(100, 100, SDL_BUTTON_LMASK);  // after the release: ignored
    front->frame();
    EXPECT_EQ(touches, (std::vector<std::string>{"began 256 576", "moved 512 384", "ended 1024 0"}));
}

TEST_F(WindowFrontEndTest, EscapeAndBrowserBackAreTheBackKey) {
    keyUp(SDLK_ESCAPE, SDL_KEYDOWN);
    keyUp(SDLK_a);
    keyUp(SDLK_ESCAPE);
    keyUp(SDLK_AC_BACK);
    front->frame();
    EXPECT_EQ(keys, (std::vector<int>{kKeyBack, kKeyBack}));
}

TEST_F(WindowFrontEndTest, FocusAndMinimiseDriveBackgroundOnce) {
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 160, 120);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    front->frame();
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 0);
    // The held touch cannot end while the window is away: it is cancelled.
    EXPECT_EQ(touches, (std::vector<std::string>{"began 512 384", "cancelled 512 384"}));

    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    front->frame();
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    front->frame();
    EXPECT_EQ(app.foreground, 1) << "foreground only after a background";
}

TEST_F(WindowFrontEndTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    front->frame();
    EXPECT_FALSE(front->running());
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().exitCode(), 0);
}
