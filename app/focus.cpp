#include "app/focus.h"

#include <algorithm>
#include <cmath>

#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/node_context.h"

using engine::director;
using engine::Vec2;

namespace {

constexpr const char* kStepKey = "FocusRing";
// Under the idle hint's hand (z 20000, global 10001), over everything else
// of a screen, the black band over the top strip included.
constexpr int kRingZ = 19990;
constexpr float kRingGlobalZ = 10000.5f;
// The ring stands this far outside the target's box, and is never smaller
// than a fingertip.
constexpr float kMargin = 6;
constexpr float kSmallest = 56;
// Half the side of a corner picture: its glowing line runs this far inside
// its outer edges, and its arc has this radius.
constexpr float kCorner = 12;
// The width of the edge picture, stretched along the edge.
constexpr float kEdgeWidth = 4;
// Of the targets that way, one straight ahead beats one off to the side
// this many times nearer.
constexpr float kSideWeight = 2.5f;

bool VisibleWithAncestors(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible() || node->getScaleX() == 0 || node->getScaleY() == 0) return false;
    return true;
}

// The box of `node` on the screen, in `layer`'s coordinates.
engine::Rect BoxIn(const engine::Layer* layer, const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Affine world = node->nodeToWorldTransform();
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = layer->convertToNodeSpace(world.apply(corners[i]));
        x0 = i == 0 ? p.x : std::min(x0, p.x);
        y0 = i == 0 ? p.y : std::min(y0, p.y);
        x1 = i == 0 ? p.x : std::max(x1, p.x);
        y1 = i == 0 ? p.y : std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Whether any of `box` (layer coordinates) lies on the screen.
bool OnScreen(const engine::Layer* layer, const engine::Rect& box) {
    const Vec2 a = layer->convertToWorldSpace({box.minX(), box.minY()});
    const Vec2 b = layer->convertToWorldSpace({box.maxX(), box.maxY()});
    const engine::Size design = director().getDesignSize();
    return std::max(a.x, b.x) >= 0 && std::min(a.x, b.x) <= design.width && std::max(a.y, b.y) >= 0 &&
           std::min(a.y, b.y) <= design.height;
}

engine::Sprite* Piece(engine::Node* ring, const char* file) {
    engine::Sprite* piece = engine::Sprite::create(file);
    piece->setGlobalZOrder(kRingGlobalZ);
    ring->addChild(piece);
    return piece;
}

}  // namespace

FocusController& Focus() {
    static FocusController focus;
    return focus;
}

// --- the ring's picture -------------------------------------------------------------------

// Corners top-left, top-right, bottom-right, bottom-left (the corner picture
// is the top-left one, turned a quarter clockwise for each next corner), then
// the edges top, right, bottom, left (the edge picture lies along the top).
void LayRing(engine::Node* ring, const engine::Rect& box) {
    if (ring->getChildren().empty()) {
        for (int i = 0; i < 4; ++i) Piece(ring, FocusController::kCornerImage)->setRotation(90.0f * i);
        for (int i = 0; i < 4; ++i) Piece(ring, FocusController::kEdgeImage)->setRotation(90.0f * i);
    }
    const std::vector<engine::Node*>& pieces = ring->getChildren();
    const float x0 = box.minX(), x1 = box.maxX(), y0 = box.minY(), y1 = box.maxY();
    const Vec2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    for (int i = 0; i < 4; ++i) pieces[i]->setPosition(corners[i]);
    const float across = std::max(0.0f, box.size.width - 2 * kCorner) / kEdgeWidth;
    const float down = std::max(0.0f, box.size.height - 2 * kCorner) / kEdgeWidth;
    const Vec2 middles[4] = {{box.midX(), y1}, {x1, box.midY()}, {box.midX(), y0}, {x0, box.midY()}};
    for (int i = 0; i < 4; ++i) {
        engine::Node* edge = pieces[4 + i];
        edge->setPosition(middles[i]);
        edge->setScale(i % 2 == 0 ? across : down, 1.0f);
    }
}

// --- screens ---------------------------------------------------------------------------------

void FocusController::Attach(engine::Layer* layer, FocusScreen screen) {
    layer_ = layer;
    screen_ = std::move(screen);
    focused_ = nullptr;
    ring_ = nullptr;
    ringBox_ = {};
    lastStep_ = layer_->context().gameTime();
    // Placing the ring draws only when it moves.
    layer_->schedule([this] { Step(); }, kStepKey, 0);
    if (RingWanted()) FirstTarget();
}

void FocusController::Detach(const engine::Layer* layer) {
    if (layer != layer_ || !layer_) return;
    layer_->unschedule(kStepKey);
    layer_ = nullptr;
    screen_ = {};
    focused_ = nullptr;
    ring_ = nullptr;
}

// The screen may be gone already (a director torn down): it is forgotten,
// not touched.
void FocusController::Reset() {
    layer_ = nullptr;
    screen_ = {};
    focused_ = nullptr;
    ring_ = nullptr;
    wanted_ = false;
    oneSwitch_ = false;
}

void FocusController::SetOneSwitch(bool on) {
    oneSwitch_ = on;
    if (layer_) lastStep_ = layer_->context().gameTime();
    if (on && layer_ && !focused_) FirstTarget();
}

bool FocusController::Accepting() const {
    return layer_ && screen_.accepting && screen_.accepting() && director().dispatcher().isEnabled() &&
           !director().isInTransition() && director().overlay() == nullptr;
}

std::string FocusController::SceneName() const {
    const engine::Node* scene = layer_ ? layer_->getParent() : nullptr;
    return scene && scene->kind() == engine::NodeKind::Scene
               ? static_cast<const engine::Scene*>(scene)->contentName()
               : std::string("Scene");
}

std::vector<const engine::Sprite*> FocusController::Targets() const {
    std::vector<const engine::Sprite*> out;
    if (!layer_) return out;
    std::vector<const engine::Sprite*> listed = screen_.targets ? screen_.targets() : std::vector<const engine::Sprite*>();
    // The idle hint's next target is always one of them, where the screen
    // did not list it.
    const HintTarget next = screen_.next ? screen_.next() : HintTarget{};
    if (!next.empty() && std::find(listed.begin(), listed.end(), next.from.node) == listed.end())
        listed.push_back(next.from.node);
    for (const engine::Sprite* target : listed) {
        if (!target || target->getOpacity() == 0 || !VisibleWithAncestors(target)) continue;
        if (std::find(out.begin(), out.end(), target) != out.end()) continue;
        if (!OnScreen(layer_, BoxIn(layer_, target))) continue;
        out.push_back(target);
    }
    return out;
}

Vec2 FocusController::CentreOf(const engine::Sprite* target) const { return SpotOn(layer_, target).at; }

// --- keys ----------------------------------------------------------------------------------

bool FocusController::KeyReleased(int keyCode) {
    switch (keyCode) {
    case engine::kKeyLeft: case engine::kKeyRight: case engine::kKeyUp: case engine::kKeyDown:
    case engine::kButtonLeft: case engine::kButtonRight: case engine::kButtonUp: case engine::kButtonDown:
    case engine::kKeyTab: case engine::kKeyBackTab:
    case engine::kKeyEnter: case engine::kKeySpace: case engine::kButtonA:
        break;
    case engine::kButtonB:
        wanted_ = true;
        if (layer_ && screen_.back) screen_.back();
        return true;
    case engine::kButtonStart:
        wanted_ = true;
        if (layer_) ActivateNextStep();
        return true;
    default:
        return false;
    }
    // The first key only shows where the ring is.
    const bool shown = RingWanted() && focused_;
    wanted_ = true;
    if (!layer_) return true;
    if (!shown) {
        FirstTarget();
        return true;
    }
    switch (keyCode) {
    case engine::kKeyLeft: case engine::kButtonLeft: Move(Way::Left); break;
    case engine::kKeyRight: case engine::kButtonRight: Move(Way::Right); break;
    case engine::kKeyUp: case engine::kButtonUp: Move(Way::Up); break;
    case engine::kKeyDown: case engine::kButtonDown: Move(Way::Down); break;
    case engine::kKeyTab: StepInOrder(1); break;
    case engine::kKeyBackTab: StepInOrder(-1); break;
    default: Activate(focused_); break;
    }
    return true;
}

void FocusController::Touched(int touchId) {
    if (touchId == kFocusTouchId || oneSwitch_ || !wanted_) return;
    wanted_ = false;
    HideRing();
}

// --- moving --------------------------------------------------------------------------------

void FocusController::FocusOn(const engine::Sprite* target) {
    if (!target || !layer_) return;
    const bool moved = target != focused_;
    focused_ = target;
    PlaceRing();
    if (moved) engine::eventLog().event("focus " + SceneName() + " " + target->getFile());
}

// The idle hint's next step, else the first target.
void FocusController::FirstTarget() {
    const std::vector<const engine::Sprite*> targets = Targets();
    if (targets.empty()) return;
    const HintTarget next = screen_.next ? screen_.next() : HintTarget{};
    const auto hinted = std::find(targets.begin(), targets.end(), next.from.node);
    FocusOn(hinted != targets.end() ? *hinted : targets.front());
}

void FocusController::StepInOrder(int by) {
    const std::vector<const engine::Sprite*> targets = Targets();
    if (targets.empty()) return;
    const auto at = std::find(targets.begin(), targets.end(), focused_);
    const int n = int(targets.size());
    const int from = at == targets.end() ? (by > 0 ? -1 : 0) : int(at - targets.begin());
    FocusOn(targets[size_t(((from + by) % n + n) % n)]);
}

// The nearest target whose centre lies that way (within 60 degrees either
// side of it), straight ahead counting more than aside; past the last one
// that way the arrows go on in reading order.
void FocusController::Move(Way way) {
    const std::vector<const engine::Sprite*> targets = Targets();
    if (!focused_ || std::find(targets.begin(), targets.end(), focused_) == targets.end()) {
        FirstTarget();
        return;
    }
    const Vec2 from = CentreOf(focused_);
    const engine::Sprite* best = nullptr;
    float bestScore = 0;
    for (const engine::Sprite* target : targets) {
        if (target == focused_) continue;
        const Vec2 d = CentreOf(target) - from;
        float ahead = 0, aside = 0;
        switch (way) {
        case Way::Left: ahead = -d.x; aside = std::fabs(d.y); break;
        case Way::Right: ahead = d.x; aside = std::fabs(d.y); break;
        case Way::Up: ahead = d.y; aside = std::fabs(d.x); break;
        case Way::Down: ahead = -d.y; aside = std::fabs(d.x); break;
        }
        if (ahead <= 0 || aside > ahead * 1.732f) continue;
        const float score = ahead + kSideWeight * aside;
        if (!best || score < bestScore) {
            best = target;
            bestScore = score;
        }
    }
    if (best) FocusOn(best);
    else StepInOrder(way == Way::Right || way == Way::Down ? 1 : -1);
}

// --- acting ---------------------------------------------------------------------------------

// A tap at the target's centre, through the dispatcher as a finger's would go.
void FocusController::Activate(const engine::Sprite* target) {
    if (!target || !layer_) return;
    lastStep_ = layer_->context().gameTime();
    const Vec2 at = layer_->convertToWorldSpace(CentreOf(target));
    engine::InputEvent touch;
    touch.kind = engine::InputEvent::Kind::Touch;
    touch.touchId = kFocusTouchId;
    touch.location = at;
    touch.phase = engine::TouchPhase::Began;
    director().dispatchInput(touch);
    touch.phase = engine::TouchPhase::Ended;
    director().dispatchInput(touch);
}

void FocusController::ActivateNextStep() {
    const HintTarget next = screen_.next ? screen_.next() : HintTarget{};
    if (next.empty()) return;
    FocusOn(next.from.node);
    Activate(next.from.node);
}

// --- every frame ------------------------------------------------------------------------------

void FocusController::Step() {
    if (!layer_) return;
    if (!RingWanted()) {
        HideRing();
        return;
    }
    const std::vector<const engine::Sprite*> targets = Targets();
    if (!focused_ || std::find(targets.begin(), targets.end(), focused_) == targets.end()) {
        // The ringed target went (used, paged away, the screen moved on):
        // the ring goes to the next step.
        focused_ = nullptr;
        FirstTarget();
        if (!focused_) {
            HideRing();
            return;
        }
    }
    const double now = layer_->context().gameTime();
    if (oneSwitch_ && Accepting() && now - lastStep_ >= kSwitchStep) {
        lastStep_ = now;
        StepInOrder(1);
    } else if (oneSwitch_ && !Accepting()) {
        lastStep_ = now;
    }
    PlaceRing();
}

void FocusController::PlaceRing() {
    if (!layer_ || !focused_) return;
    engine::Rect box = BoxIn(layer_, focused_);
    const float width = std::max(box.size.width + 2 * kMargin, kSmallest);
    const float height = std::max(box.size.height + 2 * kMargin, kSmallest);
    box = engine::Rect(box.midX() - width / 2, box.midY() - height / 2, width, height);
    if (!ring_) {
        ring_ = engine::Node::create();
        layer_->addChild(ring_, kRingZ);
    }
    if (!ring_->isVisible()) ring_->setVisible(true);
    if (box.origin.x != ringBox_.origin.x || box.origin.y != ringBox_.origin.y ||
        box.size.width != ringBox_.size.width || box.size.height != ringBox_.size.height) {
        ringBox_ = box;
        LayRing(ring_, box);
    }
}

void FocusController::HideRing() {
    focused_ = nullptr;
    if (ring_ && ring_->isVisible()) ring_->setVisible(false);
}
