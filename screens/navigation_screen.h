// What the title screen and the level screen share: their touches and the
// back key reach the screen's handlers once setTouchRegister has run, and
// their touch hold switches the whole event dispatcher (all input of the
// app), so a hold still running when the screen leaves is ended then. From
// the registration on, the screen's idle hint (app/idle_hint.h) shows a
// player who waits what to tap, and the screen is attached to the focus
// (app/focus.h) with the targets it names in FocusTargets.
#pragma once

#include <vector>

#include "app/idle_hint.h"
#include "engine/core/geometry.h"
#include "engine/scene/node.h"

namespace engine {
struct Touch;
}

class NavigationScreen : public engine::Layer {
public:
    void onExit() override;

    virtual bool onTouchBegan(engine::Touch* touch) = 0;
    // Moved and ended only follow the finger (touchPoint); a cancel is an end.
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);
    virtual void onTouchCancelled(engine::Touch* touch);
    virtual void onKeyReleased(int keyCode) = 0;

    // Installs the touch listener (not swallowing) and the keyboard listener.
    void setTouchRegister();
    // These switch the whole event dispatcher (all input of the app).
    void HoldTouchOFF(float seconds);
    void DisableTouch();
    void EnableTouch();

    engine::Vec2 touchPoint;  // last touch in the layer's coordinates

    // True while the screen's latch is open.
    virtual bool IsAcceptingInput() const = 0;
    // What the player taps next, for the idle hint.
    virtual HintTarget WhatNext() = 0;
    // What the focus moves among, in reading order, WhatNext's among them.
    virtual std::vector<const engine::Sprite*> FocusTargets() = 0;
    const IdleHint& idleHint() const { return idleHint_; }

protected:
    NavigationScreen() = default;

    // Runs setTouchRegister after `seconds`.
    void RegisterTouchAfter(float seconds);
    void StoreTouchPoint(engine::Touch* touch);

private:
    IdleHint idleHint_;
};
