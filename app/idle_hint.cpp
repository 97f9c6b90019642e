#include "app/idle_hint.h"

#include <algorithm>
#include <cmath>

#include "bridge/host_calls.h"
#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"

using engine::director;
using engine::Vec2;

namespace {

constexpr const char* kStepKey = "IdleHint";
constexpr const char* kTickImage = "HintTick.png";
constexpr const char* kTickName = "UsedMark";
// Above everything of a screen, the black band over the top strip included,
// so the hand also shows over buttons that the band covers.
constexpr int kHandZ = 20000;
constexpr float kHandGlobalZ = 10001;
// The fingertip in the hand's picture (its anchor), and where the hand comes
// from: below and to the right of the fingertip's goal.
constexpr Vec2 kFingertip{0.36f, 0.95f};
constexpr Vec2 kArrival{90, -110};
constexpr float kPressedScale = 0.85f;
// A resting fingertip stands inside a tapped node's lower corner by this
// share of its smaller side, so a node that pulses keeps it.
constexpr float kRestInset = 0.2f;
constexpr float kSettleSeconds = 0.3f;

engine::Action* Press() { return engine::ScaleTo::create(0.12f, kPressedScale); }
engine::Action* Release() { return engine::ScaleTo::create(0.18f, 1.0f); }

std::string FileOf(const engine::Sprite* node) { return node ? node->getFile() : std::string(); }

}  // namespace

// --- targets -------------------------------------------------------------------------

std::string HintTarget::describe() const {
    if (isDrag()) return "drag " + FileOf(from.node) + " " + FileOf(to.node);
    return FileOf(from.node);
}

namespace {

// The axis-aligned box of `node` on the screen, in design points.
engine::Rect ScreenBox(const engine::Sprite* node) {
    const engine::Rect box = node->getBoundingBox();
    const engine::Node* parent = node->getParent();
    const Vec2 corners[4] = {{box.minX(), box.minY()},
                             {box.maxX(), box.minY()},
                             {box.minX(), box.maxY()},
                             {box.maxX(), box.maxY()}};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 world = parent ? parent->convertToWorldSpace(corners[i]) : corners[i];
        x0 = i == 0 ? world.x : std::min(x0, world.x);
        y0 = i == 0 ? world.y : std::min(y0, world.y);
        x1 = i == 0 ? world.x : std::max(x1, world.x);
        y1 = i == 0 ? world.y : std::max(y1, world.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The part of that box on the screen (all of it when none is), in
// `layer`'s coordinates.
engine::Rect LayerBox(const engine::Layer* layer, const engine::Sprite* node) {
    engine::Rect box = ScreenBox(node);
    const engine::Size design = director().getDesignSize();
    const float x0 = std::max(box.minX(), 0.0f), y0 = std::max(box.minY(), 0.0f);
    const float x1 = std::min(box.maxX(), design.width), y1 = std::min(box.maxY(), design.height);
    if (x0 <= x1 && y0 <= y1) box = {x0, y0, x1 - x0, y1 - y0};
    const Vec2 low = layer->convertToNodeSpace({box.minX(), box.minY()});
    const Vec2 high = layer->convertToNodeSpace({box.maxX(), box.maxY()});
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x), std::abs(high.y - low.y)};
}

}  // namespace

HintSpot SpotOn(const engine::Layer* layer, const engine::Sprite* node) {
    if (!layer || !node) return {};
    const engine::Rect box = ScreenBox(node);
    const float x0 = box.minX(), y0 = box.minY(), x1 = box.maxX(), y1 = box.maxY();
    // Only the part on the screen can be touched.
    const engine::Size design = director().getDesignSize();
    const float cx0 = std::max(x0, 0.0f), cy0 = std::max(y0, 0.0f);
    const float cx1 = std::min(x1, design.width), cy1 = std::min(y1, design.height);
    const Vec2 centre = cx0 <= cx1 && cy0 <= cy1 ? Vec2{(cx0 + cx1) / 2, (cy0 + cy1) / 2}
                                                 : Vec2{(x0 + x1) / 2, (y0 + y1) / 2};
    return {node, layer->convertToNodeSpace(centre)};
}

HintTarget TapHint(const engine::Layer* layer, const engine::Sprite* node) {
    if (!node) return {};
    HintTarget target;
    target.from = SpotOn(layer, node);
    return target;
}

HintTarget DragHint(HintSpot from, HintSpot to) {
    if (!from.node || !to.node) return {};
    HintTarget target;
    target.from = from;
    target.to = to;
    return target;
}

HintTarget DragHint(HintSpot from, HintSpot to, Vec2 landing) {
    HintTarget target = DragHint(from, to);
    if (target.empty()) return target;
    target.hasLanding = true;
    target.landing = landing;
    return target;
}

// --- the hint --------------------------------------------------------------------------

void IdleHint::Start(engine::Layer* layer, std::function<bool()> accepting, std::function<HintTarget()> next) {
    layer_ = layer;
    accepting_ = std::move(accepting);
    next_ = std::move(next);
    // Needs layer_ to be set already, as the wait is timed by the layer's game clock.
    Restart();
    // Counting the wait changes nothing on the screen, so it draws no frame;
    // the hand's own actions and its showing and hiding do.
    layer_->schedule([this] { Step(); }, kStepKey, 0);
}

void IdleHint::Touched(engine::TouchPhase phase) {
    if (phase == engine::TouchPhase::Began) ++fingersDown_;
    // An end can arrive without a counted begin, because Step zeroes the count while input is
    // closed. Below zero the count would fail Step's test for 0 and keep the hand away.
    if ((phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Cancelled) && fingersDown_ > 0)
        --fingersDown_;
    Hide();
    Restart();
}

void IdleHint::KeyReleased() {
    Hide();
    Restart();
}

bool IdleHint::IsShowing() const { return showing_; }

void IdleHint::Restart() { waitSince_ = layer_ ? layer_->context().gameTime() : 0; }

void IdleHint::Step() {
    const bridge::HostCalls* host = bridge::hostCalls();
    // The director's overlay (the grown-ups' gate, a host's dialog) takes
    // every input while it is up.
    const bool open = accepting_ && accepting_() && director().dispatcher().isEnabled() &&
                      !(host && host->showsDialog()) && !director().overlay();
    // A finger lifted while the screen took no touches never said so.
    if (!open) fingersDown_ = 0;
    const HintTarget target = open && fingersDown_ == 0 && next_ ? next_() : HintTarget{};
    if (target.empty()) {
        Hide();
        Restart();
        return;
    }
    const double now = layer_->context().gameTime();
    if (showing_ && !SameNodes(target, shown_)) {
        Show(target);
    } else if (!showing_ && now - waitSince_ >= kFirstWait) {
        Show(target);
    } else if (showing_ && now >= nextGesture_) {
        shown_ = target;
        Gesture();
    }
}

// Compares nodes and leaves positions out, so a target that merely moves does not restart the
// gesture and log another hint each frame. Its new position is taken up at the next repeat.
bool IdleHint::SameNodes(const HintTarget& a, const HintTarget& b) {
    return a.from.node == b.from.node && a.to.node == b.to.node;
}

void IdleHint::Show(const HintTarget& target) {
    shown_ = target;
    showing_ = true;
    // Made on the first showing and reused after that; Hide only makes it invisible.
    if (!hand_) {
        hand_ = engine::Sprite::create(kHandImage);
        hand_->setAnchorPoint(kFingertip);
        hand_->setGlobalZOrder(kHandGlobalZ);
        layer_->addChild(hand_, kHandZ);
    }
    const engine::Node* scene = layer_->getParent();
    const std::string sceneName = scene && scene->kind() == engine::NodeKind::Scene
                                      ? static_cast<const engine::Scene*>(scene)->contentName()
                                      : std::string("Scene");
    engine::eventLog().event("hint " + sceneName + " " + target.describe());
    Gesture();
}

// Where a tapped node's hand rests: on the node's lower right corner with
// the hand below and to the right of it, or, where the hand would leave the
// screen on the right, on its lower left corner with the hand mirrored, so
// the hand covers neither the picture nor a label under it.
Vec2 IdleHint::TapRest(bool& mirrored) const {
    const engine::Rect box = LayerBox(layer_, shown_.from.node);
    const float inset = kRestInset * std::min(box.size.width, box.size.height);
    const engine::Size design = director().getDesignSize();
    const float rightEdge = std::max(layer_->convertToNodeSpace({0, 0}).x, layer_->convertToNodeSpace({design.width, 0}).x);
    const float handRight = (1 - kFingertip.x) * (hand_ ? hand_->getContentSize().width : 0);
    mirrored = box.maxX() - inset + handRight > rightEdge;
    return {mirrored ? box.minX() + inset : box.maxX() - inset, box.minY() + inset};
}

// `at` (layer coordinates) pulled onto the screen, where a hand can be seen.
Vec2 IdleHint::OnScreen(Vec2 at) const {
    const engine::Size design = director().getDesignSize();
    const Vec2 low = layer_->convertToNodeSpace({0, 0});
    const Vec2 high = layer_->convertToNodeSpace({design.width, design.height});
    const float margin = 10;
    return {std::clamp(at.x, std::min(low.x, high.x) + margin, std::max(low.x, high.x) - margin),
            std::clamp(at.y, std::min(low.y, high.y) + margin, std::max(low.y, high.y) - margin)};
}

// Glides in and taps twice, then settles beside the node; or drags twice
// from the item to where the finger lets go, gliding on to where the item
// lands, and rests there.
void IdleHint::Gesture() {
    nextGesture_ = layer_->context().gameTime() + kRepeatWait;
    const Vec2 from = shown_.from.at;
    hand_->stopAllActions();
    hand_->setVisible(true);
    hand_->setOpacity(0);
    hand_->setScale(1);
    hand_->setFlippedX(false);
    hand_->setAnchorPoint(kFingertip);
    hand_->setPosition(from + kArrival);
    engine::Action* arrive = engine::Spawn::create({engine::FadeIn::create(0.3f), engine::MoveTo::create(0.7f, from)});
    if (!shown_.isDrag()) {
        bool mirrored = false;
        rest_ = TapRest(mirrored);
        engine::Sprite* hand = hand_;
        // A mirrored hand changes sides out of sight.
        engine::Action* settle =
            mirrored ? static_cast<engine::Action*>(engine::Sequence::create(
                           {engine::FadeOut::create(kSettleSeconds / 2), engine::CallFunc::create([hand] {
                                hand->setFlippedX(true);
                                hand->setAnchorPoint({1 - kFingertip.x, kFingertip.y});
                            }),
                            engine::Place::create(rest_), engine::FadeIn::create(kSettleSeconds / 2)}))
                     : engine::MoveTo::create(kSettleSeconds, rest_);
        hand_->runAction(engine::Sequence::create(
            {arrive, Press(), Release(), engine::DelayTime::create(0.15f), Press(), Release(), settle}));
    } else {
        const Vec2 to = shown_.to.at;
        rest_ = OnScreen(shown_.hasLanding ? shown_.landing : to);
        const Vec2 landing = rest_;
        auto land = [landing] { return engine::MoveTo::create(kSettleSeconds, landing); };
        hand_->runAction(engine::Sequence::create(
            {arrive, Press(), engine::MoveTo::create(1.2f, to), land(), Release(), engine::DelayTime::create(0.3f),
             engine::FadeOut::create(0.2f), engine::Place::create(from), engine::FadeIn::create(0.2f), Press(),
             engine::MoveTo::create(1.2f, to), land(), Release()}));
    }
    layer_->context().markRedraw();
}

void IdleHint::Hide() {
    // Show creates the hand before anything else can hide it, so this test also keeps touches that
    // come before the first hint from using a null hand_.
    if (!showing_) return;
    showing_ = false;
    shown_ = {};
    hand_->stopAllActions();
    hand_->setVisible(false);
    layer_->context().markRedraw();
}

// --- used-tool marks ----------------------------------------------------------------------

engine::Sprite* UsedMark(const engine::Node* tool) {
    if (!tool) return nullptr;
    for (engine::Node* child : tool->getChildren())
        if (child->getName() == kTickName) return static_cast<engine::Sprite*>(child);
    return nullptr;
}

void MarkUsed(engine::Node* tool) {
    if (!tool || UsedMark(tool)) return;
    engine::Sprite* tick = engine::Sprite::create(kTickImage);
    tick->setName(kTickName);
    // Inside the tool's top-right corner, clear of a rounded frame.
    const engine::Size size = tool->getContentSize();
    // The maximum keeps the tick from passing the centre of a small tool: a width of 100 puts it
    // at 76, a width of 30 at 15 instead of 6.
    tick->setPosition(std::max(size.width / 2, size.width - 24), std::max(size.height / 2, size.height - 24));
    tool->addChild(tick, 1);
    tool->context().markRedraw();
}
