#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/platform/front_end.h"
#include "engine/platform/picture_memory.h"
#include "engine/render/render_canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

class WindowView : public View {
public:
    WindowView(std::string name, SDL_Window* window) : name_(std::move(name)), window_(window) {}
    const std::string& name() const override { return name_; }
    Size frameSize() const override {
        int width = 0, height = 0;
        if (window_) SDL_GetWindowSize(window_, &width, &height);
        return {float(width), float(height)};
    }

private:
    std::string name_;
    SDL_Window* window_;
};

double secondsNow() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

class WindowFrontEnd : public FrontEnd {
public:
    explicit WindowFrontEnd(Size pixels) : requested_(pixels) {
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
        TextureCache::instance().setWorker(false);
        // The mixer backend goes before the audio subsystem it plays through.
        director().audio().setBackend(std::make_unique<NullAudioBackend>());
        canvas_.reset();
        renderer_.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS);
    }

    bool headless() const override { return false; }

    Size windowSize() const override {
        if (!window_) return requested_;
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        return {float(width), float(height)};
    }

    void frame() override {
        const double start = monotonicMs();
        pollEvents();
        director().stepFrame();
        bool presented = false;
        // The picture is drawn and presented only when something changed
        // (an action, a timer, particles, a transition, input) or the window
        // system lost it (exposed or resized); while paused it stands still.
        const bool changed = director().takeNeedsRedraw() && !director().isPaused();
        if (renderer_) {
            // Copies of the prepared pictures of the next scene, a few a
            // frame, so the fade's midpoint does not make them all at once.
            renderer_->uploadPrepared(kUploadsPerFrame);
            if (changed || needsRedraw_) {
                renderer_->setDesign(director().getDesignSize());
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

    bool saveShot(const std::string& path) override {
        Size size = windowSize();
        const int width = int(size.width), height = int(size.height);
        if (width <= 0 || height <= 0) return false;
        if (!canvas_ || canvas_->width() != width || canvas_->height() != height)
            canvas_ = std::make_unique<RenderCanvas>(width, height);
        canvas_->drawFrame();
        return canvas_->saveToFile(path);
    }

    bool confirm(const std::string& title, const std::string& message) override {
        const SDL_MessageBoxButtonData buttons[2] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        };
        SDL_MessageBoxData data{};
        data.flags = SDL_MESSAGEBOX_INFORMATION;
        data.window = window_;
        data.title = title.c_str();
        data.message = message.c_str();
        data.numbuttons = 2;
        data.buttons = buttons;
        int pressed = 0;
        if (SDL_ShowMessageBox(&data, &pressed) != 0) return false;
        needsRedraw_ = true;
        return pressed == 1;
    }

    void message(const std::string& title, const std::string& text) override {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window_);
        needsRedraw_ = true;
    }

private:
    View* createView(const std::string& name) {
        if (!window_) {
            window_ = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       int(requested_.width), int(requested_.height), SDL_WINDOW_RESIZABLE);
            if (!window_) {
                std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
                failed_ = true;
                director().end(1);
            } else {
                SDL_Renderer* sdl =
                    SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
                if (!sdl) sdl = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
                if (!sdl) {
                    std::fprintf(stderr, "cannot draw in the window: %s\n", SDL_GetError());
                    failed_ = true;
                    director().end(1);
                } else {
                    renderer_ = std::make_unique<SdlRenderer>(sdl, true, SdlRenderer::Copies::KeepCopies);
                    SDL_RendererInfo info{};
                    SDL_GetRendererInfo(sdl, &info);
                    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
                    updateRefreshRate();
                }
            }
        } else {
            SDL_SetWindowTitle(window_, name.c_str());
        }
        views_.push_back(std::make_unique<WindowView>(name, window_));
        return views_.back().get();
    }

    void updateRefreshRate() {
        SDL_DisplayMode mode{};
        refreshRate_ = window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
        // A display that reports 0 Hz (unknown) or another rate than 60 does
        // not pace the loop: the timer does, alone, so the two never wait
        // one after the other.
        const bool displayPaces = refreshRate_ >= 59 && refreshRate_ <= 61;
        if (renderer_ && vsync_ != displayPaces && SDL_RenderSetVSync(renderer_->sdl(), displayPaces ? 1 : 0) == 0)
            vsync_ = displayPaces;
    }

    void queueTouch(TouchPhase phase, int x, int y) {
        InputEvent event;
        event.kind = InputEvent::Kind::Touch;
        event.phase = phase;
        event.touchId = 0;
        event.location = windowToDesign({float(x), float(y)}, windowSize(), director().getDesignSize());
        director().queueInput(event);
        lastX_ = x;
        lastY_ = y;
    }

    void enterBackground() {
        // A touch held while the window loses focus would never end.
        if (mouseDown_) {
            queueTouch(TouchPhase::Cancelled, lastX_, lastY_);
            mouseDown_ = false;
        }
        if (background_) return;
        background_ = true;
        if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
    }

    void enterForeground() {
        if (!background_) return;
        background_ = false;
        needsRedraw_ = true;
        if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
    }

    void pollEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    queueTouch(TouchPhase::Began, event.button.x, event.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && (event.motion.state & SDL_BUTTON_LMASK))
                    queueTouch(TouchPhase::Moved, event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    queueTouch(TouchPhase::Ended, event.button.x, event.button.y);
                }
                break;
            case SDL_KEYUP:
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                    InputEvent key;
                    key.kind = InputEvent::Kind::Key;
                    key.keyCode = kKeyBack;
                    director().queueInput(key);
                }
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
            case SDL_QUIT:
                director().end(0);
                break;
            default:
                break;
            }
        }
    }

    // 60 frames a second: a vsync'd present on a 60 Hz display already
    // waits for the frame; otherwise (nothing presented, or a display that
    // does not pace) sleep until the frame's deadline. A frame with nothing
    // to draw is only the step of the clock, so a still screen costs almost
    // nothing between its sleeps.
    void pace(bool presented) {
        double interval = director().getAnimationInterval();
        if (interval <= 0) interval = kFrameSeconds;
        const double now = secondsNow();
        if (deadline_ == 0 || now - deadline_ > 0.25) deadline_ = now;  // first frame, or far behind
        deadline_ += interval;
        const bool displayPaces = presented && vsync_ && refreshRate_ >= 59 && refreshRate_ <= 61;
        if (displayPaces) return;
        const double wait = deadline_ - secondsNow();
        if (wait > 0) SDL_Delay(Uint32(wait * 1000.0));
    }

    Size requested_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<RenderCanvas> canvas_;
    std::vector<std::unique_ptr<WindowView>> views_;
    bool failed_ = false;
    bool vsync_ = false;
    int refreshRate_ = 0;
    bool mouseDown_ = false;
    int lastX_ = 0, lastY_ = 0;
    bool background_ = false;
    bool needsRedraw_ = true;
    double deadline_ = 0;
    // Copies of prepared pictures made per frame.
    static constexpr int kUploadsPerFrame = 2;
};

}  // namespace

std::unique_ptr<FrontEnd> makeWindowFrontEnd(Size windowPixels) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "cannot start the video system: %s\n", SDL_GetError());
        return nullptr;
    }
    // Without a sound device the game still runs; the mixer backend stays silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        std::fprintf(stderr, "no sound device: %s\n", SDL_GetError());
    return std::make_unique<WindowFrontEnd>(windowPixels);
}

}  // namespace engine
