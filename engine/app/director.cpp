#include "engine/app/director.h"

#include <algorithm>

#include "engine/core/event_log.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

Director& Director::instance() {
    static Director director;
    return director;
}

Director::Director() {
    eventLog().setTimeSource([this] { return clockTime(); });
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
    needsRedraw_ = true;
}

void Director::replaceScene(Scene* scene, float fadeDuration) {
    if (!scene) return;
    eventLog().event("replace " + scene->contentName() + " " + formatNumber(fadeDuration));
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
    needsRedraw_ = true;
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
    needsRedraw_ = true;
    if (queued_) {
        Scene* next = queued_;
        queued_ = nullptr;
        startTransition(next, queuedDuration_);
    }
}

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
    needsRedraw_ = true;
}

void Director::sceneSettled() {
    TextureCache& cache = TextureCache::instance();
    cache.prepare(nextPictures_ && running_ ? nextPictures_(running_) : std::vector<std::string>());
    cache.releaseUnused();
}

void Director::end(int code) {
    if (ended_) return;
    ended_ = true;
    exitCode_ = code;
    eventLog().event("exit " + std::to_string(code));
}

void Director::dispatchInput(const InputEvent& event) {
    needsRedraw_ = true;
    dispatcher_.dispatch(event, currentScene(), isInTransition());
}

void Director::stepFrame() {
    if (ended_) return;
    ++clockFrames_;
    if (!paused_) ++gameFrames_;
    double now = gameTime();
    audio_.setClock(now);

    // Pictures of the next scene, a bounded number a frame.
    TextureCache::instance().pump();

    std::vector<InputEvent> input;
    input.swap(pendingInput_);
    for (const InputEvent& e : input) dispatchInput(e);

    if (!paused_) {
        if (actions_.step(now) > 0) needsRedraw_ = true;
        if (scheduler_.step(now) > 0) needsRedraw_ = true;
        audio_.update(now);
        if (incoming_) {
            needsRedraw_ = true;
            if (now - transitionStart_ >= transitionDuration_ - kTimeEpsilon) finishTransition();
        }
    }
    if (frameHook_) frameHook_(clockTime());
    AutoreleasePool::instance().drain();
    if (sceneChanged_) {
        sceneChanged_ = false;
        sceneSettled();
    }
    // A picture nothing shows any more goes at the end of the frame.
    TextureCache::instance().releaseIfUnheld();
}

// --- drawing ------------------------------------------------------------------

namespace {
struct DrawItem {
    Node* node;
    Affine world;
};

void collect(Node* node, const Affine& parentWorld, bool includeHidden, std::vector<DrawItem>& out) {
    if (!includeHidden && !node->isVisible()) return;
    Affine world = parentWorld * node->nodeToParentTransform();
    std::vector<Node*> kids = node->sortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collect(kids[i], world, includeHidden, out);
    out.push_back({node, world});
    for (; i < kids.size(); ++i) collect(kids[i], world, includeHidden, out);
}

std::vector<DrawItem> ordered(Node* root, bool includeHidden) {
    std::vector<DrawItem> items;
    if (!root) return items;
    Affine base = Affine::identity();
    if (root->getParent()) base = root->getParent()->nodeToWorldTransform();
    collect(root, base, includeHidden, items);
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.node->getGlobalZOrder() < b.node->getGlobalZOrder();
    });
    return items;
}
}  // namespace

std::vector<Node*> Director::drawOrder(Node* root, bool includeHidden) {
    std::vector<Node*> nodes;
    for (const DrawItem& item : ordered(root, includeHidden)) nodes.push_back(item.node);
    return nodes;
}

void Director::drawTree(Node* root, Renderer& renderer) {
    for (const DrawItem& item : ordered(root, false)) item.node->draw(renderer, item.world);
    renderer.flush();
}

void Director::drawFrame(Renderer& renderer) {
    renderer.setDesign(design_);
    renderer.clear({0, 0, 0, 255});
    Scene* shown = running_;
    if (incoming_ && gameTime() - transitionStart_ >= transitionDuration_ / 2) shown = incoming_;
    if (shown) drawTree(shown, renderer);
    float black = transitionBlackness();
    if (black > 0) {
        Vec2 corners[4] = {{0, 0}, {design_.width, 0}, {0, design_.height}, {design_.width, design_.height}};
        const float uv[4] = {0, 0, 1, 1};
        auto alpha = static_cast<uint8_t>(std::clamp(black * 255.0f, 0.0f, 255.0f));
        renderer.drawQuad(nullptr, corners, uv, {0, 0, 0, alpha}, BlendMode::Alpha);
        renderer.flush();
    }
}

void Director::reset() {
    if (queued_) queued_->release();
    queued_ = nullptr;
    if (incoming_) incoming_->dispose();
    incoming_ = nullptr;
    if (running_) running_->dispose();
    running_ = nullptr;
    AutoreleasePool::instance().drain();
    actions_.clear();
    scheduler_.clear();
    dispatcher_.clear();
    audio_.reset();
    store_.clear();
    pendingInput_.clear();
    frameHook_ = nullptr;
    needsRedraw_ = true;
    sceneChanged_ = false;
    nextPictures_ = nullptr;
    TextureCache::instance().prepare({});
    stats_.reset();
    gameFrames_ = clockFrames_ = 0;
    paused_ = ended_ = false;
    exitCode_ = 0;
    design_ = {1024, 768};
}

}  // namespace engine
