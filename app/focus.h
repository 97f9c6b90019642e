// The focus: a player at a keyboard, with a game controller or with one
// switch moves a ring among the things a screen offers and acts on the one
// it rings exactly as a tap there would (a dragged item's tap sends it to
// its place, app/tap_to_place.h).
//
// Each screen names its targets (buttons, tools, items, places) in reading
// order in one virtual beside its WhatNext, and the idle hint's next target
// is one of them. The screen bases (the activity frame and the navigation
// screens) attach their screen to the one controller when its touches are
// registered and pass it every key and every touch before their own
// handlers:
//
//   Focus().Attach(this, {accepting, targets, next, back});
//   touch began:  Focus().Touched(touch->id);
//   key released: if (Focus().KeyReleased(keyCode)) return;  // a focus key
//
// Keys: the arrows move to the nearest target that way (past the last one
// that way, to the next or previous in reading order), Tab and Shift+Tab to
// the next and previous in reading order, Enter or Space tap the ringed
// target; Escape stays the back key. A controller's D-pad and left stick move
// as the arrows, A taps, B is back, Start taps the idle hint's next step (on
// the title screen: play). The ring shows from the first of these keys or
// buttons (which only shows it) and goes at the first touch of a finger or
// the mouse; once shown it shows on every screen that follows.
//
// One switch (kept in the store, off by default): the ring shows on every
// screen and steps to the next target by itself every 1.5 s of game time
// while the screen accepts input; Space, Enter or a controller's A taps it.
//
// Each time the ring goes to a target, the event log gets
// "focus SCENE TARGET": the scene's class name and the picture of the node
// it rings.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/idle_hint.h"
#include "engine/core/geometry.h"

namespace engine {
class Layer;
class Node;
class Sprite;
}  // namespace engine

// What a screen tells the focus.
struct FocusScreen {
    // The screen takes input now (its latch is open, nothing is under way).
    std::function<bool()> accepting;
    // Its targets in reading order; nodes that cannot be seen now (hidden,
    // shrunk to nothing, transparent or off the screen) are passed over.
    std::function<std::vector<const engine::Sprite*>()> targets;
    // The idle hint's next step (the node a tap on it is made on).
    std::function<HintTarget()> next;
    // The screen's own back key.
    std::function<void()> back;
};

class FocusController {
public:
    static constexpr double kSwitchStep = 1.5;
    // The touch a tap on the ringed target is made with.
    static constexpr int kFocusTouchId = 9001;
    static constexpr const char* kCornerImage = "FocusRingCorner.png";
    static constexpr const char* kEdgeImage = "FocusRingEdge.png";

    // From now on `layer` is the screen the ring moves on (it outlives its
    // attachment: Detach goes before it).
    void Attach(engine::Layer* layer, FocusScreen screen);
    // The screen leaves; nothing happens when another is attached.
    void Detach(const engine::Layer* layer);

    // A released key; true when it was a focus key, taken here (the screen's
    // own handler does not hear it then).
    bool KeyReleased(int keyCode);
    // A touch of a finger or the mouse began: the ring goes, unless the
    // touch is the focus's own tap or the one switch is on.
    void Touched(int touchId);

    // The one switch, as kept in the store.
    void SetOneSwitch(bool on);
    bool OneSwitch() const { return oneSwitch_; }

    // Whether the ring is wanted (a key was used since the last touch, or
    // the one switch is on), and where it is.
    bool RingWanted() const { return wanted_ || oneSwitch_; }
    const engine::Sprite* focused() const { return focused_; }
    // The screen attached now (null between screens).
    const engine::Layer* screen() const { return layer_; }
    // The ring's node on the screen (null before it first showed there).
    engine::Node* ring() const { return ring_; }
    // The targets of the attached screen that can be seen now, in reading
    // order, the idle hint's next target among them.
    std::vector<const engine::Sprite*> Targets() const;

    // Forgets the screen and the ring, hides the ring until a key, and turns
    // the one switch off: a launch starts so, before it reads the store.
    void Reset();

private:
    enum class Way { Left, Right, Up, Down };

    void Step();
    void FocusOn(const engine::Sprite* target);
    void FirstTarget();
    void StepInOrder(int by);
    void Move(Way way);
    void Activate(const engine::Sprite* target);
    void ActivateNextStep();
    void PlaceRing();
    void HideRing();
    bool Accepting() const;
    // The centre of `target` on the screen, in the layer's coordinates.
    engine::Vec2 CentreOf(const engine::Sprite* target) const;
    std::string SceneName() const;

    engine::Layer* layer_ = nullptr;
    FocusScreen screen_;
    const engine::Sprite* focused_ = nullptr;
    engine::Node* ring_ = nullptr;
    engine::Rect ringBox_;
    bool wanted_ = false;
    bool oneSwitch_ = false;
    double lastStep_ = 0;  // game time of the one switch's last step or tap
};

// The process's one focus.
FocusController& Focus();

// The ring's pieces around `box` (layer coordinates, a margin already
// added): the four corners and four edges, children of `ring`, made the
// first time. The pictures are drawn with their glowing line along the box.
void LayRing(engine::Node* ring, const engine::Rect& box);
