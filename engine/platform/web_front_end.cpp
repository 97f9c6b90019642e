// The browser front end. The page's canvas is the window (the page letterboxes
// it with CSS at the design ratio), SDL's mouse events are the touch (SDL turns
// the page's touches into them too), Escape is the back key, and the page's
// visibility is the life cycle: hidden is the background, shown the
// foreground (the page reports it). The browser's animation frame drives the
// loop; the virtual clock advances one frame interval (1/60 s) a frame, as
// many frames as the wall clock asks for (a 120 Hz display runs one frame every other callback), or in
// fast mode as many as fit in a slice of each callback.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/platform/front_end.h"
#include "engine/platform/gl_surface.h"
#include "engine/platform/sdl_input.h"
#include "engine/render/render_canvas.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

// Wall time a fast callback spends on frames before it lets the page draw.
constexpr double kFastSliceMs = 40.0;
// After a long stall (a hidden page, a debugger) the clock does not try to
// catch up with more than this many frames at once.
constexpr int kMaxCatchUpFrames = 4;
// Prepared pictures copied into WebGL textures per drawn frame.
constexpr int kUploadsPerFrame = 2;

class CanvasView : public View {
public:
    CanvasView(std::string name, Size size) : name_(std::move(name)), size_(size) {}
    const std::string& name() const override { return name_; }
    Size frameSize() const override { return size_; }
    void setFrameSize(Size size) { size_ = size; }

private:
    std::string name_;
    Size size_;
};

class WebFrontEnd : public FrontEnd {
public:
    WebFrontEnd(Size pixels, bool fast, bool software, DesignFrame frame, Orientation orientation)
        : pixels_(pixels), fast_(fast), software_(software), frame_(std::move(frame)), orientation_(orientation) {
        director().setViewFactory([this](const std::string& name) { return createView(name); });
        director().audio().setBackend(makeSdlMixerBackend());
        eventLog().setTimeSource([] { return director().clockTime(); });
    }

    ~WebFrontEnd() override {
        for (const auto& view : views_) {
            if (director().getView() == view.get()) director().setView(nullptr);
        }
        director().setViewFactory(nullptr);
        director().audio().setBackend(std::make_unique<NullAudioBackend>());
        canvas_.reset();
        renderer_.reset();
        if (window_) SDL_DestroyWindow(window_);
    }

    bool headless() const override { return false; }
    Size windowSize() const override { return pixels_; }
    Rect shownArea() const override { return shownPart(frame_, director().getDesignSize()); }
    // The game's picture in the canvas: the largest rectangle of the shown
    // part's shape, centred (the whole canvas when the canvas has that
    // shape); the scene's backdrop goes on beside it to the canvas's edges.
    PixelRect viewport() const override { return framedViewport(orientation_, pixels_, frame_); }

    // Events and one step; drawing is the loop's, once per animation frame.
    void frame() override {
        pollEvents();
        director().stepFrame();
    }

    bool running() const override { return !director().hasEnded() && !failed_; }

    bool saveShot(const std::string& path) override {
        const int width = int(pixels_.width), height = int(pixels_.height);
        if (!canvas_ || canvas_->width() != width || canvas_->height() != height)
            canvas_ = std::make_unique<RenderCanvas>(width, height);
        const PixelRect shown = viewport();
        const Rect area(float(shown.x), float(shown.y), float(shown.width), float(shown.height));
        canvas_->drawFrame(director(), area, shownArea(), true);
        return canvas_->saveToFile(path);
    }

    void draw() {
        if (!renderer_) return;
        // Copies of the prepared pictures of the next scene, a few a frame,
        // so the fade's midpoint does not make them all at once.
        renderer_->uploadPrepared(kUploadsPerFrame);
        // Drawn only when something changed since the last drawing (the
        // flag gathers every frame run since) or the page lost the picture;
        // while paused it is drawn once more, the state at the pause.
        const bool changed = director().takeNeedsRedraw();
        const bool paused = director().isPaused();
        if (!needsRedraw_ && (paused ? pausedDrawn_ : !changed)) return;
        renderer_->setDesign(director().getDesignSize());
        const PixelRect shown = viewport();
        const SDL_Rect rect{shown.x, shown.y, shown.width, shown.height};
        SDL_RenderSetViewport(renderer_->sdl(), &rect);
        renderer_->setShownArea(shownArea());
        renderer_->clear({0, 0, 0, 255});
        director().drawFrame(*renderer_);
        renderer_->present();
        needsRedraw_ = false;
        pausedDrawn_ = paused;
    }

    void resize(Size pixels) {
        pixels = {std::max(1.0f, std::floor(pixels.width)), std::max(1.0f, std::floor(pixels.height))};
        if (pixels == pixels_) return;
        finger_.cancel();  // a held touch would end at a position of the old size
        fingers_.cancel();
        pixels_ = pixels;
        const PixelRect shown = viewport();
        for (const auto& view : views_) view->setFrameSize({float(shown.width), float(shown.height)});
        if (window_) SDL_SetWindowSize(window_, int(pixels_.width), int(pixels_.height));
        needsRedraw_ = true;
    }

    bool fast() const { return fast_; }
    void setRealTime() {
        fast_ = false;
        lastMs_ = 0;
    }

    // Frames to run now for the wall clock at `nowMs`.
    int framesDue(double nowMs) {
        if (lastMs_ == 0) {
            lastMs_ = nowMs;
            return 1;
        }
        owedMs_ += nowMs - lastMs_;
        lastMs_ = nowMs;
        const double frameMs = director().getAnimationInterval() * 1000.0;
        int frames = int(owedMs_ / frameMs);
        if (frames > kMaxCatchUpFrames) {
            frames = kMaxCatchUpFrames;
            owedMs_ = 0;
        } else {
            owedMs_ -= frames * frameMs;
        }
        return frames;
    }

    // The page's visibility (web/host.js: hidden, frozen or left is the
    // background), handled at once rather than at the next frame: a hidden
    // page gets no animation frames, and its sound must stop.
    void setBackground(bool background) {
        if (background) enterBackground();
        else enterForeground();
    }

private:
    View* createView(const std::string& name) {
        if (!window_ && !failed_) {
            // The surface SDL makes its WebGL context with.
            requestGlSurface();
            window_ = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                       int(pixels_.width), int(pixels_.height), 0);
            SDL_Renderer* sdl = nullptr;
            if (window_) {
                if (!software_) sdl = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
                if (!sdl) sdl = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            }
            if (!sdl) {
                std::fprintf(stderr, "cannot draw in the page: %s\n", SDL_GetError());
                failed_ = true;
                director().end(1);
            } else {
                renderer_ = std::make_unique<SdlRenderer>(sdl, true, SdlRenderer::Copies::KeepCopies);
                renderer_->setBleed(true);
            }
        }
        const PixelRect shown = viewport();
        views_.push_back(std::make_unique<CanvasView>(name, Size{float(shown.width), float(shown.height)}));
        return views_.back().get();
    }

    void enterBackground() {
        finger_.cancel();
        fingers_.cancel();
        lifeCycle_.enterBackground();
    }

    void enterForeground() {
        if (!lifeCycle_.enterForeground()) return;
        needsRedraw_ = true;
        lastMs_ = 0;  // no catching up on the time spent hidden
    }

    void pollEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (finger_.handle(event) || fingers_.handle(event) || queueBackKey(event) || queueDigitKey(event) ||
                queueFocusKey(event))
                continue;
            switch (event.type) {
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    needsRedraw_ = true;
                break;
            default:
                break;
            }
        }
    }

    Size pixels_;
    bool fast_;
    bool software_;
    DesignFrame frame_;
    Orientation orientation_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<RenderCanvas> canvas_;
    std::vector<std::unique_ptr<CanvasView>> views_;
    bool failed_ = false;
    // The page's touches: one that begins beside the game's picture (on the
    // backdrop going on past it) is not a touch; one that has begun on the
    // picture stays on it, following its border past the edge.
    MouseFinger finger_{
        [this](int x, int y) { return clampedViewportToDesign({float(x), float(y)}, viewport(), shownArea()); },
        [this](int x, int y) { return viewport().contains(float(x), float(y)); }};
    // A touch screen's fingers, each its own touch, on the same terms. SDL's
    // renderer gives a finger's place in fractions of its viewport (the
    // game's picture, set in draw()), not of the canvas: the positions
    // below are pixels from the picture's corner.
    Vec2 fingerPixel(int x, int y) const {
        const PixelRect shown = viewport();
        return {float(shown.x + x), float(shown.y + y)};
    }
    TouchFingers fingers_{
        [this](int x, int y) { return clampedViewportToDesign(fingerPixel(x, y), viewport(), shownArea()); },
        [this](int x, int y) {
            const Vec2 at = fingerPixel(x, y);
            return viewport().contains(at.x, at.y);
        },
        [this] {
            const PixelRect shown = viewport();
            return Size{float(shown.width), float(shown.height)};
        }};
    AppLifeCycle lifeCycle_;
    bool needsRedraw_ = true;
    bool pausedDrawn_ = false;
    double lastMs_ = 0;
    double owedMs_ = 0;
};

struct BrowserLoop {
    WebFrontEnd* frontEnd = nullptr;
    std::function<bool()> beforeFrame;
    std::function<void()> stopped;
};
BrowserLoop loop;

// One frame, with the caller's work before it; false once the loop is over.
bool runOneFrame() {
    if (!loop.frontEnd->running() || !loop.beforeFrame()) return false;
    loop.frontEnd->frame();
    return true;
}

void stopLoop() {
    emscripten_cancel_main_loop();
    std::function<void()> stopped = std::move(loop.stopped);
    loop = BrowserLoop{};
    if (stopped) stopped();
}

void browserCallback() {
    WebFrontEnd* frontEnd = loop.frontEnd;
    if (!frontEnd) return;
    bool alive = true;
    if (frontEnd->fast()) {
        const double start = emscripten_get_now();
        while (alive && frontEnd->fast() && emscripten_get_now() - start < kFastSliceMs) alive = runOneFrame();
    } else {
        for (int n = frontEnd->framesDue(emscripten_get_now()); alive && n > 0; --n) alive = runOneFrame();
    }
    if (!alive) {
        frontEnd->draw();
        stopLoop();
        return;
    }
    frontEnd->draw();
}

}  // namespace

std::unique_ptr<FrontEnd> makeWebFrontEnd(Size canvasPixels, bool fast, bool software, DesignFrame frame,
                                          Orientation orientation) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "cannot start the video system: %s\n", SDL_GetError());
        return nullptr;
    }
    // Browsers start sound only after the first touch or key; SDL resumes
    // the audio context then. Without one the game stays silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
    return std::make_unique<WebFrontEnd>(canvasPixels, fast, software, std::move(frame), orientation);
}

void runBrowserLoop(FrontEnd& frontEnd, std::function<bool()> beforeFrame, std::function<void()> stopped) {
    loop.frontEnd = static_cast<WebFrontEnd*>(&frontEnd);
    loop.beforeFrame = std::move(beforeFrame);
    loop.stopped = std::move(stopped);
    // Fast runs are not tied to the display: the browser calls back as soon
    // as it can. Otherwise every animation frame.
    emscripten_set_main_loop(&browserCallback, 0, false);
    if (loop.frontEnd->fast()) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

void setBrowserBackground(FrontEnd& frontEnd, bool background) {
    static_cast<WebFrontEnd&>(frontEnd).setBackground(background);
}

void setBrowserCanvas(FrontEnd& frontEnd, Size canvasPixels) {
    static_cast<WebFrontEnd&>(frontEnd).resize(canvasPixels);
}

void setBrowserLoopRealTime(FrontEnd& frontEnd) {
    auto& web = static_cast<WebFrontEnd&>(frontEnd);
    if (!web.fast()) return;
    web.setRealTime();
    if (loop.frontEnd == &web) emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

}  // namespace engine
