/*
 * Keeps a tree of reference-counted nodes, places them in space and draws the coloured, image and
 * progress kinds as quads. A parent holds a reference to each child, while a node's actions,
 * timers and listeners sit in its context under the node's pointer, so removal and destruction
 * clear them there. Entering or leaving the running state walks the subtree through onEnter and
 * onExit. Changes to a running node mark the picture for redraw, and the draw methods get a
 * finished world transform.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "engine/actions/action.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node_context.h"

namespace engine {

namespace {
uint64_t nextNodeId = 1;
// Shared by all parents and only rising, so a later insertion or reorder sorts after earlier
// siblings of equal z.
uint64_t nextArrival = 1;
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

Node::Node() : id_(nextNodeId++), context_(&NodeContext::current()) {}

Node* Node::create() {
    Node* node = new Node();
    // The creating reference goes to autorelease, so a node that should last must be added to a
    // parent or retained.
    node->autorelease();
    return node;
}

Node::~Node() {
    // The context knows this node by raw pointer, so its entries must go before the memory does.
    context_->actions().removeAllFromTarget(this);
    context_->scheduler().unscheduleAll(this);
    context_->dispatcher().removeListenersForNode(this);
    for (Node* child : children_) {
        // A child held elsewhere outlives this node and must not keep a pointer to it.
        child->parent_ = nullptr;
        child->release();
    }
}

// --- hierarchy ----------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    addChild(child, localZOrder);
    if (child) child->tag_ = tag;
}

void Node::addChild(Node* child, int localZOrder) {
    // A child that already has a parent is ignored, not moved; it has to be removed from the old
    // parent first.
    if (!child || child == this || child->parent_) return;
    insertChild(child, localZOrder);
    // Comes after the child is linked, so onEnter overrides already see the parent and z order.
    if (running_) child->setRunningRecursive(true);
}

void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZOrder;
    child->orderOfArrival_ = nextArrival++;
    children_.push_back(child);
    markChanged();
}

void Node::setLocalZOrder(int z) {
    localZ_ = z;
    orderOfArrival_ = nextArrival++;
    markChanged();
}

void Node::markChanged() const {
    // What is not in a running scene is not drawn; a scene change and a
    // fade mark the picture themselves.
    if (running_) context_->markRedraw();
}

std::vector<Node*> Node::sortedChildren() const {
    // Sorts a copy: children_ itself stays in insertion order, which Scene::contentName relies on.
    std::vector<Node*> sorted = children_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    return sorted;
}

// Stops everything the subtree runs: actions, timers, listeners.
static void cleanupSubtree(Node* node) {
    NodeContext& context = node->context();
    context.actions().removeAllFromTarget(node);
    context.scheduler().unscheduleAll(node);
    context.dispatcher().removeListenersForNode(node);
    for (Node* child : node->getChildren()) cleanupSubtree(child);
}

void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Exit runs while the child is still linked, so onExit overrides can reach the parent. Cleanup
    // follows it and also removes whatever those overrides started on the subtree.
    if (child->running_) child->setRunningRecursive(false);
    if (cleanup) cleanupSubtree(child);
    markChanged();
    children_.erase(it);
    child->parent_ = nullptr;
    // Must stay last, since this may delete the child.
    child->release();
}

void Node::removeChild(Node* child) { detachChild(child, true); }

void Node::removeAllChildren() {
    while (!children_.empty()) detachChild(children_.back(), true);
}

// The parent's reference may be the last one, so the node can be gone when this returns.
void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

// --- geometry ------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    float radians = rotation_ * kPi / 180.0f;
    float cs = std::cos(radians), sn = std::sin(radians);
    Affine t;
    // At 90 degrees and scale 1, a is 0 and b is -1, so the node's x axis points down the parent's
    // y axis: positive angles turn clockwise with y up.
    t.a = scaleX_ * cs;
    t.b = -scaleX_ * sn;
    t.c = scaleY_ * sn;
    t.d = scaleY_ * cs;
    Vec2 anchorPoints{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // Scale and rotation pivot on the anchor in both modes; the flag only changes which point
    // position_ names. With size 100 x 50, anchor 0.5, 0.5 and position 10, 20, ignoring the
    // anchor gives origin 60, 45. Unscaled, tx and ty come back to 10, 20; at scale 2 they are
    // -40, -5, so the centre stays put.
    Vec2 origin = ignoreAnchor_ ? position_ + anchorPoints : position_;
    t.tx = origin.x - (t.a * anchorPoints.x + t.c * anchorPoints.y);
    t.ty = origin.y - (t.b * anchorPoints.x + t.d * anchorPoints.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor multiplies from the left, so a point passes through the nearest parent first
    // and the root last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return nodeToWorldTransform().inverse().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- actions and timers ------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    context_->actions().add(action, this, context_->gameTime());
    return action;
}

void Node::stopAllActions() { context_->actions().removeAllFromTarget(this); }

int Node::getNumberOfRunningActions() const { return context_->actions().runningCount(this); }

void Node::schedule(std::function<void()> callback, const std::string& key, float interval, float delay) {
    context_->scheduler().schedule(this, key, std::move(callback), interval, delay, false, context_->gameTime());
}

void Node::scheduleOnce(std::function<void()> callback, const std::string& key, float delay) {
    context_->scheduler().schedule(this, key, std::move(callback), 0, delay, true, context_->gameTime());
}

void Node::unschedule(const std::string& key) { context_->scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return context_->scheduler().isScheduled(this, key); }

void Node::unscheduleAll() { context_->scheduler().unscheduleAll(this); }

// --- life cycle ----------------------------------------------------------------------

void Node::onEnter() {
    // Overrides must call this base version, or running_ stays false and the action and timer
    // managers are not told that the node entered.
    running_ = true;
    const double now = context_->gameTime();
    context_->actions().targetEntered(this, now);
    context_->scheduler().targetEntered(this, now);
}

// Only the flag changes: actions and timers stay registered until a cleanup removes them.
void Node::onExit() { running_ = false; }

void Node::setRunningRecursive(bool running) {
    // An onEnter or onExit override may drop the last outside reference to this node, so it is
    // held until the walk ends.
    RefGuard guard(this);
    // The parent's hook runs before its children's, both on entering and on leaving.
    if (running) onEnter(); else onExit();
    // Hooks may change children_, which would invalidate its iterators, so the loop walks a copy.
    std::vector<Node*> kids = children_;
    for (Node* c : kids) {
        RefGuard keep(c);
        if (c->parent_ == this) c->setRunningRecursive(running);
    }
}

void Node::draw(Renderer&, const Affine&) const {}

// --- Layer and Scene -------------------------------------------------------------------

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(context().designSize());
}

Layer* Layer::create() {
    Layer* layer = new Layer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    // The constructor sets this size too, but a virtual call made there cannot reach a subclass's
    // setContentSize; this one can.
    setContentSize(context().designSize());
    return true;
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(context().designSize());
}

Scene* Scene::create() {
    Scene* scene = new Scene();
    scene->autorelease();
    return scene;
}

// Gives the bare class name of the node's dynamic type: engine::Layer has its last "::" at index
// 6, so the text from index 8, Layer, is returned.
static std::string demangledName(const Node& node) {
    const char* raw = typeid(node).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free. If it fails, the raw name
    // is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string result = status == 0 && name ? name.get() : raw;
    size_t colon = result.rfind("::");
    return colon == std::string::npos ? result : result.substr(colon + 2);
}

void Scene::dispose() {
    // Held so that the scene outlasts its exit hooks and the release below.
    RefGuard keep(this);
    if (isRunning()) setRunningRecursive(false);
    cleanupSubtree(this);
    // Gives up a reference taken outside this function, so the caller must have one to give.
    release();
}

std::string Scene::contentName() const {
    const auto& kids = getChildren();
    // The front child is the earliest one added that is still present, not the one with the lowest
    // z.
    return kids.empty() ? "Scene" : demangledName(*kids.front());
}

// --- ColorLayer -----------------------------------------------------------------------

ColorLayer* ColorLayer::create(Color4B color) {
    ColorLayer* layer = create(color, 0, 0);
    layer->setContentSize(layer->context().designSize());
    return layer;
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    // init is not called on this path; called after the size is set, it would put back the design
    // size.
    ColorLayer* layer = new ColorLayer();
    layer->setContentSize({width, height});
    layer->setColor({color.r, color.g, color.b});
    layer->setOpacity(color.a);
    layer->autorelease();
    return layer;
}

// Corners go lower-left, lower-right, upper-left, upper-right, in rows and not around the edge.
// ProgressTimer::draw lists its corners in the same order.
static void quadCorners(const Affine& world, float w, float h, Vec2 out[4]) {
    out[0] = world.apply({0, 0});
    out[1] = world.apply({w, 0});
    out[2] = world.apply({0, h});
    out[3] = world.apply({w, h});
}

void ColorLayer::draw(Renderer& renderer, const Affine& world) const {
    Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0 || getOpacity() == 0) return;
    Vec2 corners[4];
    quadCorners(world, s.width, s.height, corners);
    const float uv[4] = {0, 0, 1, 1};
    Color3B c = getColor();
    renderer.drawQuad(nullptr, corners, uv, {c.r, c.g, c.b, getOpacity()}, BlendMode::Alpha);
}

// --- Sprite -------------------------------------------------------------------------------

Sprite* Sprite::create(const std::string& file) {
    Sprite* sprite = new Sprite();
    sprite->setTexture(file);
    sprite->autorelease();
    return sprite;
}

// Without a picture this passes serial 0, as the first setTexture does, so drop has to accept 0.
Sprite::~Sprite() { TextureCache::drop(textureSerial_); }

void Sprite::setTexture(const std::string& file) {
    file_ = file;
    const Texture* next = TextureCache::instance().get(file);
    // Held before the old one is let go, so swapping to the same picture
    // never leaves it unheld. The old one is let go by its serial: the
    // cache may have been cleared under it.
    TextureCache::hold(next);
    TextureCache::drop(textureSerial_);
    const uint64_t serial = next ? next->serial() : 0;
    // Serials are compared because a reloaded texture could sit at the old address. Two missing
    // files in a row both give 0 and mark nothing.
    if (serial != textureSerial_) markChanged();
    texture_ = next;
    textureSerial_ = serial;
    // Replaces any size the caller set, so a custom size must be set again after each texture
    // change.
    setContentSize(texture_ ? Size(float(texture_->width()), float(texture_->height())) : Size(0, 0));
}

void Sprite::draw(Renderer& renderer, const Affine& world) const {
    if (!texture_ || getOpacity() == 0) return;
    Size s = getContentSize();
    Vec2 corners[4];
    // The quad spans the content size and shows the full picture, so a different size stretches
    // the image.
    quadCorners(world, s.width, s.height, corners);
    float uv[4] = {0, 0, 1, 1};
    // uv holds left, top, right, bottom; swapping the u values mirrors the image without moving
    // the quad.
    if (flipX_) std::swap(uv[0], uv[2]);
    Color3B c = getColor();
    renderer.drawQuad(texture_, corners, uv, {c.r, c.g, c.b, getOpacity()}, BlendMode::Alpha);
}

// --- ProgressTimer --------------------------------------------------------------------------

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* timer = new ProgressTimer();
    if (sprite) {
        // The sprite is held but not made a child. It supplies only texture and flip, while
        // colour, opacity and transform are the timer's own. Its size is copied once, so a later
        // texture change does not resize the timer.
        sprite->retain();
        timer->sprite_ = sprite;
        timer->setContentSize(sprite->getContentSize());
    }
    timer->autorelease();
    return timer;
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

// Clamped before the comparison, so setting 150 on a full bar changes nothing and marks no redraw.
void ProgressTimer::setPercentage(float percent) { change(percent_, std::clamp(percent, 0.0f, 100.0f)); }

Rect ProgressTimer::visibleFraction() const {
    float alpha = percent_ / 100.0f;
    auto axis = [alpha](float mid, float rate, float& lo, float& extent) {
        // At 25 percent with rate 1 the extent is 0.25; midpoint 0.5 puts its start at 0.375, so
        // it covers 0.375 to 0.625. Midpoint 0 grows from the low edge, midpoint 1 from the high
        // one. Rate 0 gives extent 1 and start 0 at any percentage.
        extent = 1.0f - rate + rate * alpha;
        lo = mid * (1.0f - extent);
    };
    float x0, w, y0, h;
    axis(std::clamp(midpoint_.x, 0.0f, 1.0f), std::clamp(rate_.x, 0.0f, 1.0f), x0, w);
    axis(std::clamp(midpoint_.y, 0.0f, 1.0f), std::clamp(rate_.y, 0.0f, 1.0f), y0, h);
    return {x0, y0, w, h};
}

void ProgressTimer::draw(Renderer& renderer, const Affine& world) const {
    if (!sprite_ || !sprite_->texture() || getOpacity() == 0) return;
    Rect f = visibleFraction();
    // Rate 1 on either axis gives zero extent at 0 percent, leaving nothing to draw.
    if (f.size.width <= 0 || f.size.height <= 0) return;
    Size s = getContentSize();
    Vec2 corners[4] = {world.apply({f.minX() * s.width, f.minY() * s.height}),
                       world.apply({f.maxX() * s.width, f.minY() * s.height}),
                       world.apply({f.minX() * s.width, f.maxY() * s.height}),
                       world.apply({f.maxX() * s.width, f.maxY() * s.height})};
    // Texture rows run from the top, so v is 1 − y.
    float uv[4] = {f.minX(), 1.0f - f.maxY(), f.maxX(), 1.0f - f.minY()};
    // Only the texture range is mirrored, so the bar keeps its place and growth direction: a
    // visible 0 to 0.25 samples u from 1 to 0.75. The plain swap in Sprite::draw works only for
    // the full range.
    if (sprite_->isFlippedX()) {
        uv[0] = 1.0f - uv[0];
        uv[2] = 1.0f - uv[2];
    }
    Color3B c = getColor();
    renderer.drawQuad(sprite_->texture(), corners, uv, {c.r, c.g, c.b, getOpacity()}, BlendMode::Alpha);
}

}  // namespace engine
