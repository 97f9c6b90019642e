/*
 * Runs the game without a window: each frame() call steps the director once, and a picture is
 * drawn only when saveShot() asks for one. The constructor hooks a view factory, a null audio
 * backend and the event log's clock into process-wide objects, and the destructor takes the
 * factory and its views back out of the director. Drawing time gathered by saveShot() reaches the
 * statistics through shotMs_, which the next record in frame() adds and clears.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/platform/front_end.h"
#include "engine/platform/picture_memory.h"
#include "engine/render/render_canvas.h"

namespace engine {

namespace {

class HeadlessView : public View {
public:
    HeadlessView(std::string name, Size size) : name_(std::move(name)), size_(size) {}
    const std::string& name() const override { return name_; }
    Size frameSize() const override { return size_; }

private:
    std::string name_;
    Size size_;
};

class HeadlessFrontEnd : public FrontEnd {
public:
    HeadlessFrontEnd(Size pixels, Orientation orientation, DesignFrame frame, bool bleed)
        : pixels_(pixels), frame_(std::move(frame)), viewport_(framedViewport(orientation, pixels, frame_)),
          bleed_(bleed) {
        director().setViewFactory([this](const std::string& name) -> View* {
            // Earlier views stay alive: whoever asked for them may still hold them.
            const Size frame{float(viewport_.width), float(viewport_.height)};
            views_.push_back(std::make_unique<HeadlessView>(name, frame));
            return views_.back().get();
        });
        director().audio().setBackend(std::make_unique<NullAudioBackend>());
        eventLog().setTimeSource([] { return director().clockTime(); });
        tuneAllocatorForPictures();
    }

    ~HeadlessFrontEnd() override {
        // The director holds a plain pointer to its view, while views_ owns the object and frees
        // it right after this body, so the pointer has to be cleared first.
        for (const auto& view : views_) {
            if (director().getView() == view.get()) director().setView(nullptr);
        }
        // The factory captured this object and would write to a destroyed views_ if it were called
        // later.
        director().setViewFactory(nullptr);
    }

    bool headless() const override { return true; }
    Size windowSize() const override { return pixels_; }
    PixelRect viewport() const override { return viewport_; }
    Rect shownArea() const override { return shownPart(frame_, director().getDesignSize()); }
    // Exactly one frame of virtual time; nothing is drawn unless a shot asks.
    // The frame's work is measured on the wall clock for the statistics only.
    void frame() override {
        const double start = monotonicMs();
        director().stepFrame();
        director().takeNeedsRedraw();
        // Read after the step, so the time is booked to the scene that is current once the step is
        // done.
        const Scene* scene = director().currentScene();
        director().stats().record(monotonicMs() - start + shotMs_, scene);
        shotMs_ = 0;
    }
    bool running() const override { return !director().hasEnded(); }

    bool saveShot(const std::string& path) override {
        const int width = int(pixels_.width), height = int(pixels_.height);
        // pixels_ is fixed at construction, so the first shot makes the canvas and later ones
        // reuse it; a run without shots never allocates one.
        if (!canvas_ || canvas_->width() != width || canvas_->height() != height)
            canvas_ = std::make_unique<RenderCanvas>(width, height);
        const double start = monotonicMs();
        const Rect area(float(viewport_.x), float(viewport_.y), float(viewport_.width), float(viewport_.height));
        canvas_->drawFrame(director(), area, shownArea(), bleed_);
        // The drawing counts toward the frame it shows; the PNG file does not.
        shotMs_ += monotonicMs() - start;
        director().stats().countDrawn();
        return canvas_->saveToFile(path);
    }

private:
    double shotMs_ = 0;
    Size pixels_;
    // Must stay declared before viewport_: members are initialised in declaration order, and
    // viewport_ is computed from frame_ after the parameter was moved into it.
    DesignFrame frame_;
    PixelRect viewport_;
    bool bleed_;
    std::vector<std::unique_ptr<HeadlessView>> views_;
    std::unique_ptr<RenderCanvas> canvas_;
};

}  // namespace

std::unique_ptr<FrontEnd> makeHeadlessFrontEnd(Size windowPixels, Orientation orientation, DesignFrame frame,
                                               bool bleed) {
    return std::make_unique<HeadlessFrontEnd>(windowPixels, orientation, std::move(frame), bleed);
}

}  // namespace engine
