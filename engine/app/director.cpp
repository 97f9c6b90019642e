/*
 * Advances the game frame by frame and swaps scenes through a fade to black. A scene is retained
 * on request and moves from queued_ to incoming_ to running_; the director gives up its hold when
 * a later request replaces it, its successor's fade ends or reset() runs. stepFrame() ticks the
 * clocks, then handles input, actions, timers, the fade, frame tasks and deferred releases, in
 * that order; drawFrame() only reads the resulting state. Fades are timed on the game clock, so a
 * pause freezes them, while input and frame tasks go on.
 */
#include "engine/app/director.h"

#include <algorithm>

#include "engine/core/event_log.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/draw_order.h"
#include "engine/scene/node.h"

namespace engine {

namespace {
// Slack in seconds for the end of a fade: summed frame lengths can land a hair below the duration,
// which would cost one more frame.
constexpr double kTimeEpsilon = 1e-6;
}

Director& Director::instance() {
    static Director director;
    return director;
}

Director::Director() : context_(NodeContext::standard()) {
    // The log is stamped with driver time, so entries made during a pause still get advancing
    // times.
    eventLog().setTimeSource([this] { return clockTime(); });
}

void Director::setAnimationInterval(double seconds) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(seconds > 0)) return;
    clock_.setFrameSeconds(seconds);
    context_.gameClock().setFrameSeconds(seconds);
}

View* Director::createView(const std::string& name) {
    return viewFactory_ ? viewFactory_(name) : nullptr;
}

void Director::logScene(Scene* scene) { eventLog().event("scene " + scene->contentName()); }

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_ || incoming_) {
        replaceScene(scene, 0);
        return;
    }
    scene->retain();
    running_ = scene;
    running_->setRunningRecursive(true);
    logScene(running_);
    sceneChanged_ = true;
    context_.markRedraw();
}

// Logs the request at once; the "scene" line follows only when the scene becomes the running one,
// so a replaced request leaves no such line.
void Director::replaceScene(Scene* scene, float fadeDuration) {
    if (!scene) return;
    eventLog().event("replace " + scene->contentName() + " " + formatNumber(fadeDuration));
    // Retained before the queued scene is released, so queueing the same scene twice cannot
    // destroy it in between.
    scene->retain();
    if (incoming_) {
        // Carried out when the running fade ends; the last request wins.
        if (queued_) queued_->release();
        queued_ = scene;
        queuedDuration_ = fadeDuration;
        return;
    }
    startTransition(scene, fadeDuration);
}

void Director::startTransition(Scene* next, float duration) {
    context_.markRedraw();
    // With nothing to fade from, the scene takes over at once and the duration is ignored.
    if (!running_) {
        running_ = next;
        running_->setRunningRecursive(true);
        logScene(running_);
        sceneChanged_ = true;
        return;
    }
    incoming_ = next;
    transitionStart_ = gameTime();
    transitionDuration_ = std::max(0.0f, duration);
    // The old scene stops running here but is still drawn until the fade's midpoint.
    running_->setRunningRecursive(false);
    incoming_->setRunningRecursive(true);
}

void Director::finishTransition() {
    Scene* old = running_;
    running_ = incoming_;
    incoming_ = nullptr;
    if (old) old->dispose();
    logScene(running_);
    sceneChanged_ = true;
    context_.markRedraw();
    // The queued fade starts from the scene that has just arrived. queued_ is emptied first, as
    // its reference passes on to startTransition().
    if (queued_) {
        Scene* next = queued_;
        queued_ = nullptr;
        startTransition(next, queuedDuration_);
    }
}

// Rises to 1 at the midpoint and falls back to 0. A 1 s fade begun at game time 10 gives 0.5 at
// 10.25, 1 at 10.5 and 0.5 at 10.75. A zero duration is fully black until the transition finishes.
float Director::transitionBlackness() const {
    if (!incoming_) return 0;
    if (transitionDuration_ <= 0) return 1;
    double half = transitionDuration_ / 2;
    double elapsed = gameTime() - transitionStart_;
    if (elapsed < half) return static_cast<float>(std::clamp(elapsed / half, 0.0, 1.0));
    return static_cast<float>(std::clamp(1.0 - (elapsed - half) / half, 0.0, 1.0));
}

void Director::pause() { paused_ = true; }

void Director::resume() {
    paused_ = false;
    context_.markRedraw();
}

void Director::sceneSettled() {
    TextureCache& cache = TextureCache::instance();
    cache.prepare(nextPictures_ && running_ ? nextPictures_(running_) : std::vector<std::string>());
    cache.releaseUnused();
}

void Director::end(int code) {
    // The first call decides the exit code; later ones change nothing.
    if (ended_) return;
    ended_ = true;
    exitCode_ = code;
    eventLog().event("exit " + std::to_string(code));
}

void Director::dispatchInput(const InputEvent& event) {
    if (overlay_) {
        // A copy: the handler may take the overlay down while it runs.
        const OverlayInput input = overlayInput_;
        if (input) input(event);
        return;
    }
    context_.dispatcher().dispatch(event, currentScene(), isInTransition());
}

void Director::setOverlay(Node* overlay, OverlayInput input) {
    overlayInput_ = std::move(input);
    context_.markRedraw();
    // The same tree again only swaps its handler; going on would retain it a second time and then
    // stop it.
    if (overlay == overlay_) return;
    Node* old = overlay_;
    overlay_ = overlay;
    if (overlay_) {
        overlay_->retain();
        if (!overlay_->isRunning()) overlay_->setRunningRecursive(true);
        // The scenes hear nothing more until it goes.
        if (!old) context_.dispatcher().cancelTouches();
    }
    if (old) {
        if (old->isRunning()) old->setRunningRecursive(false);
        // Released at the end of the frame: the handler that took it down
        // may still be running on one of its nodes' behalf.
        old->autorelease();
    }
}

void Director::stepFrame() {
    if (ended_) return;
    ++clockFrames_;
    clock_.tick();
    if (!paused_) context_.gameClock().tick();
    // Read once, so actions, timers and the fade check all work with the same moment.
    double now = gameTime();
    audio_.setClock(now);

    // Pictures of the next scene, a bounded number a frame.
    TextureCache::instance().pump();

    std::vector<InputEvent> input;
    // Taken out before dispatch: input that a handler queues waits for the next frame and cannot
    // disturb this loop.
    input.swap(pendingInput_);
    for (const InputEvent& e : input) dispatchInput(e);

    if (!paused_) {
        // What actions and timers change in the picture marks it (the
        // nodes' setters); one that ran without changing anything does not.
        context_.actions().step(now);
        context_.scheduler().step(now);
        audio_.update(now);
        if (incoming_) {
            context_.markRedraw();
            // A zero-length fade begun by this frame's input, actions or timers already ends here.
            // One that finishTransition() starts from the queue waits for a later frame.
            if (now - transitionStart_ >= transitionDuration_ - kTimeEpsilon) finishTransition();
        }
    }
    frameTasks_.runFrame(clockTime());
    AutoreleasePool::instance().drain();
    if (sceneChanged_) {
        // Cleared before the call, and run after the pool has drained, so objects released this
        // frame are gone before unused pictures are dropped.
        sceneChanged_ = false;
        sceneSettled();
    }
    // A picture nothing shows any more goes at the end of the frame.
    TextureCache::instance().releaseIfUnheld();
}

// --- drawing ------------------------------------------------------------------

void Director::drawFrame(Renderer& renderer) {
    const Size design = context_.designSize();
    renderer.setDesign(design);
    renderer.clear({0, 0, 0, 255});
    Scene* shown = running_;
    // Switches at the same midpoint where transitionBlackness() reaches 1, which hides the change
    // of scene.
    if (incoming_ && gameTime() - transitionStart_ >= transitionDuration_ / 2) shown = incoming_;
    if (shown) engine::drawTree(shown, renderer);
    float black = transitionBlackness();
    if (black > 0) {
        Vec2 corners[4] = {{0, 0}, {design.width, 0}, {0, design.height}, {design.width, design.height}};
        const float uv[4] = {0, 0, 1, 1};
        auto alpha = static_cast<uint8_t>(std::clamp(black * 255.0f, 0.0f, 255.0f));
        renderer.drawQuad(nullptr, corners, uv, {0, 0, 0, alpha}, BlendMode::Alpha);
        renderer.flush();
    }
    // Drawn after the black quad, so a fade does not darken it.
    if (overlay_) engine::drawTree(overlay_, renderer);
}

void Director::reset() {
    setOverlay(nullptr, nullptr);
    // A queued scene never ran, so it is only released, while the other two are disposed.
    if (queued_) queued_->release();
    queued_ = nullptr;
    if (incoming_) incoming_->dispose();
    incoming_ = nullptr;
    if (running_) running_->dispose();
    running_ = nullptr;
    // Lets go of the overlay that setOverlay() put in the pool, before the context its nodes use
    // is reset.
    AutoreleasePool::instance().drain();
    // Actions, timers, listeners, the game clock, the design, the redraw mark.
    context_.reset();
    audio_.reset();
    store_.clear();
    pendingInput_.clear();
    frameTasks_.clear();
    sceneChanged_ = false;
    nextPictures_ = nullptr;
    TextureCache::instance().prepare({});
    stats_.reset();
    clockFrames_ = 0;
    clock_.reset();
    paused_ = ended_ = false;
    exitCode_ = 0;
}

}  // namespace engine
