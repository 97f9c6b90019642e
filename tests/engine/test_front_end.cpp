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
#include "engine/platform/game_controllers.h"
#include "support/engine_fixture.h"
#include "support/sdl_events.h"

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
        director().setDesignResolution(design.width, design.height);
        front = makeWindowFrontEnd(pixels, orientation);
        if (!front) GTEST_SKIP() << "no video driver";
        view = director().createView("Joyful");
        ASSERT_NE(view, nullptr);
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
        points.push_back(t->getLocation());
        ids.push_back(t->id);
    }
    static void mouseButton(Uint32 type, Uint8 button, int x, int y) {
        testsupport::PushMouseButton(type, button, x, y);
    }
    static void mouseMotion(int x, int y, Uint32 state) { testsupport::PushMouseMotion(x, y, state); }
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

    static void keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    // The one window the front end opened.
    static SDL_Window* openWindow() {
        for (Uint32 id = 1; id < 100000; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
        return nullptr;
    }

    // What the window is opened with; subclasses change it before SetUp.
    Size pixels{320, 240};
    Orientation orientation = Orientation::Auto;
    Size design{1024, 768};

    CountingApplication app;
    std::unique_ptr<FrontEnd> front;
    View* view = nullptr;
    std::vector<std::string> touches;
    std::vector<Vec2> points;  // of `touches`, unrounded
    std::vector<int> ids;      // of `touches`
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

// The keys a keyboard player moves and acts with, on release only; Shift
// turns Tab around.
TEST_F(WindowFrontEndTest, FocusKeysArriveAsTheirCodes) {
    keyUp(SDLK_LEFT, SDL_KEYDOWN);
    for (SDL_Keycode sym : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_KP_4, SDLK_KP_6, SDLK_KP_8, SDLK_KP_2,
                            SDLK_TAB, SDLK_SPACE, SDLK_RETURN})
        keyUp(sym);
    SDL_Event shiftTab{};
    shiftTab.type = SDL_KEYUP;
    shiftTab.key.keysym.sym = SDLK_TAB;
    shiftTab.key.keysym.mod = KMOD_LSHIFT;
    SDL_PushEvent(&shiftTab);
    front->frame();
    EXPECT_EQ(keys, (std::vector<int>{kKeyLeft, kKeyRight, kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyUp, kKeyDown,
                                      kKeyTab, kKeySpace, kKeyEnter, kKeyBackTab}));
}

// Each finger of a touch screen is a touch of its own: one resting on the
// screen leaves a second one's tap whole. The mouse SDL makes of the first
// finger is not a second touch.
TEST_F(WindowFrontEndTest, FingersAreTouchesOfTheirOwn) {
    const auto finger = testsupport::PushFinger;
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);  // rests
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.which = SDL_TOUCH_MOUSEID;
    SDL_PushEvent(&mouse);
    finger(SDL_FINGERDOWN, 9, 0.75f, 0.5f);
    finger(SDL_FINGERUP, 9, 0.75f, 0.5f);
    finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    front->frame();
    EXPECT_EQ(touches, (std::vector<std::string>{"began 256 384", "began 768 384", "ended 768 384", "moved 512 384"}));
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(ids[1], ids[2]);
    EXPECT_EQ(ids[0], ids[3]);
    // The resting finger is cancelled when the window goes away.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    front->frame();
    EXPECT_EQ(touches.back(), "cancelled 512 384");
}

// A controller plugged in while the game runs (SDL's virtual joystick, as a
// device would come) is opened by the window's own event loop and works at
// the next frame: its buttons, released, arrive as key events.
TEST_F(WindowFrontEndTest, AControllerPluggedInWhileRunningWorksAtOnce) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // the dummy window has no focus
    const int device =
        SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(gameControllers().count(), 0);
    front->frame();
    EXPECT_EQ(gameControllers().count(), 1);
    for (int button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_START,
                       SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X}) {
        const size_t before = keys.size();
        SDL_JoystickSetVirtualButton(stick, button, 1);
        front->frame();
        EXPECT_EQ(keys.size(), before) << "nothing until the release";
        SDL_JoystickSetVirtualButton(stick, button, 0);
        front->frame();
    }
    EXPECT_EQ(keys, (std::vector<int>{kButtonA, kButtonRight, kButtonStart, kButtonB}));
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    front->frame();
    EXPECT_EQ(gameControllers().count(), 0);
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

// A portrait game in a laptop-shaped window: the picture is centred at its
// own ratio with bars beside it, and only the picture takes touches.
class LetterboxedWindowTest : public WindowFrontEndTest {
protected:
    void SetUp() override {
        pixels = {1280, 720};
        orientation = Orientation::Portrait;
        design = {768, 1024};
        WindowFrontEndTest::SetUp();
    }
};

TEST_F(LetterboxedWindowTest, TheGameGetsThePortraitFrameCentredAndItsBackdropGoesOn) {
    EXPECT_EQ(front->windowSize(), Size(1280, 720));
    EXPECT_EQ(front->viewport(), (PixelRect{370, 0, 540, 720}));
    // The frame the game decides its design by is the picture's, not the window's.
    EXPECT_EQ(view->frameSize(), Size(540, 720));
    SDL_Window* window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Saffron Joyful Day");
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);

    // The picture fills its part; beside it the backdrop (a colour layer
    // over the whole design here) goes on to the window's edges, what does
    // not cover the whole design (a strip along its left edge) does not.
    ColorLayer* floor = ColorLayer::create({255, 0, 0, 255}, 768, 1024);
    layer->addChild(floor);
    ColorLayer* strip = ColorLayer::create({0, 0, 255, 255}, 40, 1024);
    layer->addChild(strip);
    const std::string path = tempPath("letterbox.png");
    ASSERT_TRUE(front->saveShot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    auto red = [&](int x, int y) {
        const auto* p = static_cast<const unsigned char*>(image->pixels) + y * image->pitch + x * 4;
        return p[0] == 255 && p[1] == 0 && p[2] == 0;
    };
    EXPECT_EQ(image->w, 1280);
    for (int x : {0, 369, 640, 908, 910, 1279}) EXPECT_TRUE(red(x, 360)) << x;
    for (int x : {371, 390}) EXPECT_FALSE(red(x, 360)) << "the strip at " << x;
    SDL_FreeSurface(image);
    std::filesystem::remove(path);
}

TEST_F(LetterboxedWindowTest, BarsTakeNoTouchesAndATouchStaysOnThePicture) {
    // A press and release on a bar is no touch at all.
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 360);
    mouseMotion(640, 360, SDL_BUTTON_LMASK);
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 640, 360);
    front->frame();
    EXPECT_TRUE(touches.empty()) << touches.front();

    // One begun on the picture follows the picture's edge onto the bar and ends.
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360);
    mouseMotion(1200, 180, SDL_BUTTON_LMASK);
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 719);
    front->frame();
    EXPECT_EQ(touches, (std::vector<std::string>{"began 384 512", "moved 768 768", "ended 0 1"}));
}

TEST_F(LetterboxedWindowTest, AResizeKeepsTheRatioAndTouchesLandOnThePicture) {
    SDL_Window* window = openWindow();
    ASSERT_NE(window, nullptr);
    const struct {
        int width, height;
        PixelRect viewport;
    } shapes[] = {
        {900, 900, {112, 0, 675, 900}},
        {600, 1000, {0, 100, 600, 800}},
        {1280, 720, {370, 0, 540, 720}},
    };
    for (const auto& shape : shapes) {
        SDL_SetWindowSize(window, shape.width, shape.height);
        windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
        touches.clear();
        points.clear();
        front->frame();
        EXPECT_EQ(front->viewport(), shape.viewport) << shape.width << "x" << shape.height;
        EXPECT_EQ(view->frameSize(),
                  Size(float(shape.viewport.width), float(shape.viewport.height)));
        // The picture's bottom-right quarter point, in the new layout.
        const int x = shape.viewport.x + shape.viewport.width * 3 / 4;
        const int y = shape.viewport.y + shape.viewport.height * 3 / 4;
        mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
        mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
        front->frame();
        ASSERT_EQ(points.size(), 2u) << shape.width << "x" << shape.height;
        const double pixel = 768.0 / shape.viewport.width;  // one window pixel in design points
        for (const Vec2& p : points) {
            EXPECT_NEAR(p.x, 576, pixel) << shape.width << "x" << shape.height;
            EXPECT_NEAR(p.y, 256, pixel) << shape.width << "x" << shape.height;
        }
    }
}

TEST_F(LetterboxedWindowTest, F11AndAltEnterToggleFullscreen) {
    SDL_Window* window = openWindow();
    ASSERT_NE(window, nullptr);
    const auto fullscreen = [&] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    ASSERT_FALSE(fullscreen());
    keyDown(SDLK_F11);
    front->frame();
    EXPECT_TRUE(fullscreen());
    // Whatever the screen's shape, the picture keeps the portrait ratio.
    const PixelRect shown = front->viewport();
    EXPECT_NEAR(double(shown.width) / shown.height, 0.75, 0.01);
    keyDown(SDLK_RETURN, KMOD_LALT);
    front->frame();
    EXPECT_FALSE(fullscreen());
    keyDown(SDLK_RETURN);  // Enter alone is no toggle
    front->frame();
    EXPECT_FALSE(fullscreen());
    EXPECT_TRUE(keys.empty()) << "the toggle is not the back key";
}

// Leaving fullscreen, SDL keeps the display's size until the window system
// reports the window's own; with no window manager (and on the dummy
// driver) no report comes, since the window never changed size. However fast
// the toggles come, the window ends at its size before them, and the picture
// and the touches are laid out for it.
TEST_F(LetterboxedWindowTest, ToggledFullscreenAtAnySpeedLeavesTheWindowsLayout) {
    SDL_Window* window = openWindow();
    ASSERT_NE(window, nullptr);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display), 0);
    const Size screen{float(display.w), float(display.h)};
    const struct {
        const char* rhythm;
        int toggles;
        int perFrame;  // toggles handled by one frame
        bool fullscreen;
    } cases[] = {
        {"all in one frame", 50, 50, false},
        {"one a frame", 50, 1, false},
        {"two a frame", 50, 2, false},
        {"odd, one a frame", 51, 1, true},
        {"back, in one frame", 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rhythm);
        for (int i = 0; i < c.toggles; ++i) {
            keyDown(SDLK_F11);
            if ((i + 1) % c.perFrame == 0) front->frame();
        }
        front->frame();
        EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0, c.fullscreen);
        const Size expectedSize = c.fullscreen ? screen : Size{1280, 720};
        EXPECT_EQ(front->windowSize(), expectedSize);
        const PixelRect expected = viewportFor(Orientation::Portrait, expectedSize);
        ASSERT_EQ(front->viewport(), expected);
        EXPECT_EQ(view->frameSize(), Size(float(expected.width), float(expected.height)));
        // A click at the picture's bottom-right quarter point lands there.
        touches.clear();
        points.clear();
        const int x = expected.x + expected.width * 3 / 4, y = expected.y + expected.height * 3 / 4;
        mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
        mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
        front->frame();
        ASSERT_EQ(points.size(), 2u);
        const double pixel = 768.0 / expected.width;
        for (const Vec2& p : points) {
            EXPECT_NEAR(p.x, 576, pixel);
            EXPECT_NEAR(p.y, 256, pixel);
        }
    }
}

// With no size asked for, the window is the largest of the design's ratio
// that fits the display's usable area (the dummy display is 1024 × 768).
TEST(WindowOpening, FitsTheDesignRatioIntoTheDisplay) {
    director().reset();
    const struct {
        Orientation orientation;
        Size expected;
    } cases[] = {{Orientation::Portrait, {576, 768}}, {Orientation::Landscape, {1024, 768}}};
    for (const auto& c : cases) {
        auto front = makeWindowFrontEnd({0, 0}, c.orientation);
        if (!front) GTEST_SKIP() << "no video driver";
        ASSERT_NE(director().createView("Joyful"), nullptr);
        SDL_Rect usable{};
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
        const Size area{float(usable.w), float(usable.h)};
        EXPECT_EQ(front->windowSize(), largestFit(c.expected, area)) << orientationName(c.orientation);
        EXPECT_EQ(front->viewport(), (PixelRect{0, 0, int(front->windowSize().width), int(front->windowSize().height)}));
        director().setView(nullptr);
        front.reset();
    }
    director().reset();
}

// The left stick pushed past half way is the D-pad's button of that way,
// once a push; SDL's y axis grows downwards.
TEST(GameControllerTest, TheLeftStickCountsOnceAPush) {
    VirtualController pad;
    std::string why;
    if (!pad.attach(&why)) GTEST_SKIP() << "no controller support: " << why;
    std::vector<int> codes;
    auto deliver = [&codes](const InputEvent& event) { codes.push_back(event.keyCode); };
    using B = VirtualController::Button;
    for (B way : {B::Right, B::Down, B::Left, B::Up, B::Up}) pad.pushStick(way, deliver);
    EXPECT_EQ(codes, (std::vector<int>{kButtonRight, kButtonDown, kButtonLeft, kButtonUp, kButtonUp}));
}
