// Idle hints for players who cannot read. When a screen accepts input and
// nobody has touched it for 5 s of game time, a pointing hand glides to one
// thing the player can do next and taps it twice (or, for an item that is
// dragged, drags it twice to where it goes), then rests there; after every
// further 8 s of stillness it shows the way again. Any touch hides it at once
// and starts the wait over. The hand is a picture without a listener, so it
// never takes a touch; it waits while the screen is held or latched, while
// nothing can be done (a pop-up is up, the next item is still moving in) and
// while the host shows a dialog.
//
// A screen owns one IdleHint, starts it once its touches are registered and
// passes it every touch; the hint asks the screen each frame whether it
// accepts input and what comes next:
//
//   hint.Start(this, [this] { return IsAcceptingInput(); }, [this] { return WhatNext(); });
//   ...
//   HintTarget WhatNext() { return TapHint(this, playButton); }
//
// Each time the hand begins to show, the event log gets "hint SCENE TARGET":
// the scene's class name and the picture of the node pointed at, or
// "drag FROM TO" with the pictures of the item and of where it goes.
//
// Used-tool marks: MarkUsed puts a small tick on a panel's tool once it was
// used; it stays for the life of the screen.
#pragma once

#include <functional>
#include <string>

#include "engine/core/geometry.h"

namespace engine {
class Layer;
class Node;
class Sprite;
enum class TouchPhase;
}  // namespace engine

// One end of a hint: the node it names and where the fingertip goes, in the
// coordinates of the screen's layer.
struct HintSpot {
    const engine::Sprite* node = nullptr;
    engine::Vec2 at;
};

// What a screen answers to "what next?": nothing (empty), a node to tap, or
// a drag from an item to its place.
struct HintTarget {
    HintSpot from;  // the node to tap, or the item a drag starts on
    HintSpot to;    // where a drag's finger lets go; no node for a tap
    // Where the dragged item comes to rest on its place when the finger lets
    // go at `to` (an item held above the finger lands above it), in layer
    // coordinates: the hand glides on there, so it ends where the item lands.
    // Unset: at `to`.
    bool hasLanding = false;
    engine::Vec2 landing;
    bool empty() const { return from.node == nullptr; }
    bool isDrag() const { return to.node != nullptr; }
    // The event log's TARGET: "FILE" or "drag FROM TO".
    std::string describe() const;
};

// The centre of the part of `node` that lies on the screen (its whole box
// when it lies off the screen), in `layer`'s coordinates.
HintSpot SpotOn(const engine::Layer* layer, const engine::Sprite* node);
// `node`, with the fingertip at `at` (layer coordinates).
inline HintSpot SpotAt(const engine::Sprite* node, engine::Vec2 at) { return {node, at}; }
// Tap `node`; nothing when there is no node.
HintTarget TapHint(const engine::Layer* layer, const engine::Sprite* node);
HintTarget DragHint(HintSpot from, HintSpot to);
// A drag whose item lands at `landing` (layer coordinates) when the finger
// lets go at `to`.
HintTarget DragHint(HintSpot from, HintSpot to, engine::Vec2 landing);

class IdleHint {
public:
    static constexpr double kFirstWait = 5.0;
    static constexpr double kRepeatWait = 8.0;
    static constexpr const char* kHandImage = "HintHand.png";

    IdleHint() = default;
    IdleHint(const IdleHint&) = delete;
    IdleHint& operator=(const IdleHint&) = delete;

    // Starts watching `layer` (a screen's layer, which outlives the hint's
    // use of it): every frame from now on it asks `accepting` and `next`.
    // The hand joins the layer the first time it shows.
    void Start(engine::Layer* layer, std::function<bool()> accepting, std::function<HintTarget()> next);
    // Any touch event or released key: the hand hides and the wait starts
    // over; while a finger is down it does not run.
    void Touched(engine::TouchPhase phase);
    void KeyReleased();

    bool IsShowing() const;
    // The target the hand shows now (empty while hidden).
    const HintTarget& shown() const { return shown_; }
    // The hand, once it was shown (hidden again between hints).
    engine::Sprite* hand() const { return hand_; }
    // Where the fingertip rests once the gesture is over (layer coordinates):
    // on a lower corner of a tapped node with the hand outside it, so the
    // hand hides neither its picture nor its label; where a dragged item
    // lands (on the screen's edge where that lies beyond it).
    engine::Vec2 restSpot() const { return rest_; }

private:
    void Step();
    void Restart();
    void Hide();
    void Show(const HintTarget& target);
    void Gesture();
    engine::Vec2 TapRest(bool& mirrored) const;
    engine::Vec2 OnScreen(engine::Vec2 at) const;
    static bool SameNodes(const HintTarget& a, const HintTarget& b);

    engine::Layer* layer_ = nullptr;
    std::function<bool()> accepting_;
    std::function<HintTarget()> next_;
    engine::Sprite* hand_ = nullptr;
    HintTarget shown_;
    engine::Vec2 rest_;
    bool showing_ = false;
    double waitSince_ = 0;    // game time the wait started
    double nextGesture_ = 0;  // game time the showing hand shows the way again
    int fingersDown_ = 0;
};

// The tick on a used tool: a small "HintTick.png" on the tool's top-right
// corner, a child of the tool (it scales and pages with it). A second call
// leaves the first tick.
void MarkUsed(engine::Node* tool);
// The tick of `tool`, or null.
engine::Sprite* UsedMark(const engine::Node* tool);
