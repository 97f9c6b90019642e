#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/platform/front_end.h"
#include "engine/platform/game_controllers.h"
#include "engine/platform/gl_surface.h"
#include "engine/platform/picture_memory.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/window_manager.h"
#include "engine/render/render_canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// The game's view of the window: its frame is the part of the window that
// shows the game, so with a fixed orientation the launch picks that
// orientation's design whatever the window's shape.
class WindowView : public View {
public:
    WindowView(std::string name, std::function<Size()> frame) : name_(std::move(name)), frame_(std::move(frame)) {}
    const std::string& name() const override { return name_; }
    Size frameSize() const override { return frame_(); }

private:
    std::string name_;
    std::function<Size()> frame_;
};

// Sends standard error to nowhere while alive: the window system's and the
// sound libraries' own start-up chatter would bury the one line that says
// what went wrong.
class QuietStandardError {
public:
    QuietStandardError() {
#if defined(__unix__) || defined(__APPLE__)
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStandardError() {
#if defined(__unix__) || defined(__APPLE__)
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
#endif
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

// The display the mouse pointer is on, else the first one.
int currentDisplay() {
    int mouseX = 0, mouseY = 0;
    SDL_GetGlobalMouseState(&mouseX, &mouseY);
    const SDL_Point pointer{mouseX, mouseY};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&pointer, &bounds)) return i;
    }
    return 0;
}

double secondsNow() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

class WindowFrontEnd : public FrontEnd {
public:
    explicit WindowFrontEnd(const WindowSettings& settings)
        : requested_(settings.pixels), orientation_(settings.orientation), frame_(settings.frame),
          title_(settings.title), iconFile_(settings.iconFile) {
        director().setViewFactory([this](const std::string& name) { return createView(name); });
        director().audio().setBackend(makeSdlMixerBackend());
        eventLog().setTimeSource([] { return director().clockTime(); });
        tuneAllocatorForPictures();
        // The window decodes the next scene's pictures on a worker thread.
        TextureCache::instance().setWorker(true);
    }

    ~WindowFrontEnd() override {
        for (const auto& view : views_) {
            if (director().getView() == view.get()) director().setView(nullptr);
        }
        director().setViewFactory(nullptr);
        gameControllers().stop();
        TextureCache::instance().setWorker(false);
        // The mixer backend goes before the audio subsystem it plays through.
        director().audio().setBackend(std::make_unique<NullAudioBackend>());
        canvas_.reset();
        renderer_.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool headless() const override { return false; }

    Size windowSize() const override {
        if (!window_) return requested_;
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        return {float(width), float(height)};
    }

    PixelRect viewport() const override { return framedViewport(orientation_, windowSize(), frame_); }
    Rect shownArea() const override { return shownPart(frame_, director().getDesignSize()); }

    void frame() override {
        const double start = monotonicMs();
        pollEvents();
        director().stepFrame();
        bool presented = false;
        // The picture is drawn and presented only when something visible
        // changed value (a node, particles, a transition) or the window
        // system lost it (exposed or resized); while paused it stands still.
        const bool changed = director().takeNeedsRedraw() && !director().isPaused();
        if (renderer_) {
            // Copies of the prepared pictures of the next scene, a few a
            // frame, so the fade's midpoint does not make them all at once.
            renderer_->uploadPrepared(kUploadsPerFrame);
            if (changed || needsRedraw_) {
                renderer_->setDesign(director().getDesignSize());
                applyViewport();
                renderer_->setShownArea(shownArea());
                renderer_->clear({0, 0, 0, 255});
                director().drawFrame(*renderer_);
                renderer_->flush();
                presented = true;
                needsRedraw_ = false;
            }
        }
        const Scene* scene = director().currentScene();
        director().stats().record(monotonicMs() - start, scene);
        if (presented) {
            director().stats().countDrawn();
            renderer_->present();
        }
        pace(presented);
    }

    bool running() const override { return !director().hasEnded() && !failed_; }

    void switchFullscreen() override { toggleFullscreen(); }

    bool saveShot(const std::string& path) override {
        Size size = windowSize();
        const int width = int(size.width), height = int(size.height);
        if (width <= 0 || height <= 0) return false;
        if (!canvas_ || canvas_->width() != width || canvas_->height() != height)
            canvas_ = std::make_unique<RenderCanvas>(width, height);
        const PixelRect shown = viewport();
        const Rect area(float(shown.x), float(shown.y), float(shown.width), float(shown.height));
        canvas_->drawFrame(director(), area, shownArea(), true);
        return canvas_->saveToFile(path);
    }

private:
    View* createView(const std::string& name) {
        if (!window_) openWindow();
        views_.push_back(std::make_unique<WindowView>(name, [this] {
            const PixelRect shown = viewport();
            return Size{float(shown.width), float(shown.height)};
        }));
        return views_.back().get();
    }

    // The largest window of the design's ratio whose outer frame fits the
    // usable area (the display without its panels and docks).
    Size openingSize(const SDL_Rect& usable, int top, int left, int bottom, int right) const {
        const Size area{float(std::max(usable.w - left - right, 1)), float(std::max(usable.h - top - bottom, 1))};
        // With auto the window's shape is still to be chosen: it opens in
        // the landscape shape, as the headless default.
        const Orientation shape = orientation_ == Orientation::Auto ? Orientation::Landscape : orientation_;
        return largestFit(shownPart(frame_, designRatio(shape, area)).size, area);
    }

    void openWindow() {
        const bool fitDisplay = requested_.width <= 0 || requested_.height <= 0;
        const int display = currentDisplay();
        SDL_Rect usable{0, 0, 1024, 768};
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
            usable = SDL_Rect{0, 0, 1024, 768};
        Size size = fitDisplay ? openingSize(usable, 0, 0, 0, 0) : requested_;
        // Drawn at the screen's own pixels: on a high-density display the
        // drawable has more pixels than the window has coordinates (the
        // viewport is scaled to them; touches stay in window coordinates).
        const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        // The surface SDL's GL renderer makes its context with.
        requestGlSurface();
        window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                   SDL_WINDOWPOS_CENTERED_DISPLAY(display), int(size.width), int(size.height), flags);
        if (!window_) {
            std::fprintf(stderr, "joyfulday: cannot open a window: %s\n", SDL_GetError());
            failed_ = true;
            director().end(1);
            return;
        }
        SDL_Renderer* sdl = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdl) sdl = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl) {
            std::fprintf(stderr, "joyfulday: cannot draw in the window: %s\n", SDL_GetError());
            failed_ = true;
            director().end(1);
            return;
        }
        renderer_ = std::make_unique<SdlRenderer>(sdl, true, SdlRenderer::Copies::KeepCopies);
        // Beside the game's picture the scene's backdrop goes on to the
        // window's edges; touches there still reach nothing.
        renderer_->setBleed(true);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sdl, &info);
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        updateRefreshRate();
        // After the renderer: making it may recreate the window for the
        // drawing system, which would forget what was set before.
        SDL_SetWindowMinimumSize(window_, 120, 120);
        setIcon();
        if (fitDisplay) fitIntoUsableArea(usable, size);
    }

    // The title bar and borders are known once the window is on the screen;
    // the picture shrinks so that the whole frame fits the usable area, and
    // the window is centred in it.
    void fitIntoUsableArea(const SDL_Rect& usable, Size size) {
        // The window manager tells them shortly after the window is mapped
        // (never without one): wait a tenth of a second at most.
        int top = 0, left = 0, bottom = 0, right = 0;
        for (int tries = 0; tries < 10; ++tries) {
            SDL_PumpEvents();  // the events stay queued for the frame loop
            if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
                top = left = bottom = right = 0;
                break;  // not supported by this video driver
            }
            if (top + left + bottom + right > 0) break;
            SDL_Delay(10);
        }
        if (top + left + bottom + right > 0) {
            size = openingSize(usable, top, left, bottom, right);
            SDL_SetWindowSize(window_, int(size.width), int(size.height));
        }
        SDL_SetWindowPosition(window_, usable.x + left + (usable.w - left - right - int(size.width)) / 2,
                              usable.y + top + (usable.h - top - bottom - int(size.height)) / 2);
    }

    void setIcon() {
        if (iconFile_.empty()) return;
        SDL_Surface* icon = IMG_Load(iconFile_.c_str());
        if (!icon) return;  // the window system's default icon
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }

    // The viewport in the renderer's output pixels, which are more than the
    // window's on a high-density display.
    void applyViewport() {
        SDL_Renderer* sdl = renderer_ ? renderer_->sdl() : nullptr;
        if (!sdl || !window_) return;
        int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
        SDL_GetWindowSize(window_, &windowW, &windowH);
        SDL_GetRendererOutputSize(sdl, &outputW, &outputH);
        const Size window{float(windowW), float(windowH)};
        const PixelRect shown =
            outputRect(framedViewport(orientation_, window, frame_), window, {float(outputW), float(outputH)});
        const SDL_Rect rect{shown.x, shown.y, shown.width, shown.height};
        SDL_RenderSetViewport(sdl, &rect);
    }

    void toggleFullscreen() {
        if (!window_) return;
        // A held touch would end at a position of the old layout.
        finger_.cancel();
        fingers_.cancel();
        if (covering_ || !windowManagerRuns(window_)) {
            toggleCovering();
            needsRedraw_ = true;
            return;
        }
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (!full) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        // Leaving fullscreen, SDL keeps the display's size until the window
        // system reports the window's; with no window manager none comes
        // (the window never changed size), and the picture and the touches
        // would stay laid out for the whole display. The size before the
        // fullscreen is the window's again, told to SDL at once; a window
        // manager restoring it reports the same.
        if (full && windowedWidth_ > 0 && windowedHeight_ > 0)
            SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        needsRedraw_ = true;
    }

    // Fullscreen where no window manager would carry it out: the window
    // itself, without its border, is laid over the whole display it is on,
    // and put back where it was and at its size afterwards. The window
    // system then reports the sizes it really has, so the picture, the
    // viewport and the clicks follow.
    void toggleCovering() {
        if (!covering_) {
            SDL_Rect bounds{};
            const int display = SDL_GetWindowDisplayIndex(window_);
            if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
                return;
            SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
            SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_RaiseWindow(window_);
            covering_ = true;
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
            SDL_SetWindowPosition(window_, windowedX_, windowedY_);
            covering_ = false;
        }
    }

    // Whether the display refreshes once per frame interval (within 1 Hz).
    bool displayRateIsFrameRate() const {
        const double framesPerSecond = 1.0 / director().getAnimationInterval();
        return refreshRate_ >= framesPerSecond - 1 && refreshRate_ <= framesPerSecond + 1;
    }

    void updateRefreshRate() {
        SDL_DisplayMode mode{};
        refreshRate_ = window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
        vsyncInterval_ = director().getAnimationInterval();
        // A display that reports 0 Hz (unknown) or another rate than the
        // frame rate does not pace the loop: the timer does, alone, so the
        // two never wait one after the other.
        const bool displayPaces = displayRateIsFrameRate();
        if (renderer_ && vsync_ != displayPaces && SDL_RenderSetVSync(renderer_->sdl(), displayPaces ? 1 : 0) == 0)
            vsync_ = displayPaces;
    }

    void enterBackground() {
        finger_.cancel();
        fingers_.cancel();
        lifeCycle_.enterBackground();
    }

    void enterForeground() {
        if (lifeCycle_.enterForeground()) needsRedraw_ = true;
    }

    // A press in the window while it lost the focus is the player coming
    // back. A window manager gives the focus to the window clicked (and SDL
    // then passes the click on, as the hint asks); with none, the window
    // system sends only the press, and the focus stays where it went: the
    // game comes back at the press and takes the focus, so the keys follow.
    void comeBackOnPress(const SDL_Event& event) {
        if (event.type != SDL_MOUSEBUTTONDOWN || !lifeCycle_.inBackground() || !window_) return;
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) return;
        enterForeground();
        SDL_SetWindowInputFocus(window_);
    }

    void pollEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            comeBackOnPress(event);
            if (finger_.handle(event) || fingers_.handle(event) || queueBackKey(event) || queueEnterKey(event) ||
                queueDigitKey(event) || queueFocusKey(event) || gameControllers().handle(event, queueController))
                continue;
            switch (event.type) {
            case SDL_KEYDOWN:
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_F11 ||
                    ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
                     (event.key.keysym.mod & KMOD_ALT)))
                    toggleFullscreen();
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    enterBackground();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    enterForeground();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The next drawing re-fits the design to the new size.
                    needsRedraw_ = true;
                    break;
                case SDL_WINDOWEVENT_MOVED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    updateRefreshRate();
                    break;
                default:
                    break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                enterBackground();
                break;
            case SDL_APP_WILLENTERFOREGROUND:
                enterForeground();
                break;
            case SDL_APP_LOWMEMORY:
                // The system's low-memory warning (Android and iOS send it):
                // every picture the screen does not show goes.
                TextureCache::instance().releaseForLowMemory();
                break;
            case SDL_QUIT:
                director().end(0);
                break;
            default:
                break;
            }
        }
    }

    // One frame per frame interval (1/60 s as the game sets it): a vsync'd
    // present on a display of that rate already waits for the frame;
    // otherwise (nothing presented, or a display that does not pace) sleep
    // until the frame's deadline. A frame with nothing to draw is only the
    // step of the clock, so a still screen costs almost nothing between its
    // sleeps.
    void pace(bool presented) {
        const double interval = director().getAnimationInterval();
        if (interval != vsyncInterval_) updateRefreshRate();
        const double now = secondsNow();
        if (deadline_ == 0 || now - deadline_ > 0.25) deadline_ = now;  // first frame, or far behind
        deadline_ += interval;
        const bool displayPaces = presented && vsync_ && displayRateIsFrameRate();
        if (displayPaces) return;
        const double wait = deadline_ - secondsNow();
        if (wait > 0) SDL_Delay(Uint32(wait * 1000.0));
    }

    Size requested_;
    Orientation orientation_;
    DesignFrame frame_;
    std::string title_;
    std::string iconFile_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<RenderCanvas> canvas_;
    std::vector<std::unique_ptr<WindowView>> views_;
    bool failed_ = false;
    // The window's size before it went fullscreen (0: never was), and its
    // place before it covered the display by hand.
    int windowedWidth_ = 0, windowedHeight_ = 0;
    int windowedX_ = 0, windowedY_ = 0;
    bool covering_ = false;  // laid over the display without a window manager
    bool vsync_ = false;
    int refreshRate_ = 0;
    double vsyncInterval_ = 0;  // the frame interval the vsync choice was made for
    // The mouse is the finger: a press on a bar beside the picture is not a
    // touch, and one that has begun on the picture stays on it, following
    // its border past the edge, so it still ends where the game sees it.
    MouseFinger finger_{
        [this](int x, int y) {
            return clampedViewportToDesign({float(x), float(y)}, viewport(), shownArea());
        },
        [this](int x, int y) { return viewport().contains(float(x), float(y)); }};
    // The fingers of a touch screen, each its own touch, mapped as the mouse is.
    TouchFingers fingers_{
        [this](int x, int y) {
            return clampedViewportToDesign({float(x), float(y)}, viewport(), shownArea());
        },
        [this](int x, int y) { return viewport().contains(float(x), float(y)); }, [this] { return windowSize(); }};
    // A controller's buttons reach the game at the next frame, as keys do.
    static void queueController(const InputEvent& event) { director().queueInput(event); }
    AppLifeCycle lifeCycle_;
    bool needsRedraw_ = true;
    double deadline_ = 0;
    // Copies of prepared pictures made per frame.
    static constexpr int kUploadsPerFrame = 2;
};

}  // namespace

namespace {

// SDL falls back to its invisible drivers when no window system answers;
// they count as a display only when asked for by name (tests do).
bool reachesADisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && SDL_strcasecmp(asked, driver) == 0;
}

}  // namespace

WindowStart startWindowFrontEnd(const WindowSettings& settings) {
    WindowStart start;
    {
        // The click that gives the window the focus back is a touch like any
        // other (SDL drops it otherwise): a player who comes back from another
        // window and taps play expects the game to answer.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // A window system that scales windows for a high-density display
        // would stretch a picture drawn at its coordinates: the game says
        // it draws at the display's pixels (the window flag does the rest).
        SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
        QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            start.failure = WindowFailure::NoDisplay;
            start.detail = SDL_GetError();
            return start;
        }
        if (!reachesADisplay()) {
            start.failure = WindowFailure::NoDisplay;
            start.detail = "no window system answered";
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return start;
        }
        // Without a sound device the game still runs; the mixer backend
        // made by the front end stays silent.
        start.frontEnd = std::make_unique<WindowFrontEnd>(settings);
        // Without controller support (no joystick devices to read) the game
        // plays with the mouse and the keyboard; controllers plugged in
        // later arrive as SDL's device-added events.
        gameControllers().start();
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
            start.noSound = true;
            start.detail = Mix_GetError();
        }
    }
    return start;
}

std::unique_ptr<FrontEnd> makeWindowFrontEnd(Size windowPixels, Orientation orientation) {
    WindowSettings settings;
    settings.pixels = windowPixels;
    settings.orientation = orientation;
    WindowStart start = startWindowFrontEnd(settings);
    if (start.failure == WindowFailure::NoDisplay)
        std::fprintf(stderr, "cannot start the video system: %s\n", start.detail.c_str());
    else if (start.noSound)
        std::fprintf(stderr, "no sound device: %s\n", start.detail.c_str());
    return std::move(start.frontEnd);
}

}  // namespace engine
