/*
 * Puts the idle hint and the focus between the event dispatcher and a screen's own handlers. The
 * listeners are built in setTouchRegister; an event passes the hint first, then, for a touch's
 * start or a key, the focus, and last the virtual handler. The touch hold works apart from this:
 * it turns the dispatcher off and leaves a scheduled callback to turn it on again, which onExit
 * looks for.
 */
#include "screens/navigation_screen.h"

#include "app/focus.h"
#include "engine/app/director.h"
#include "engine/input/input.h"

using engine::director;

namespace {

constexpr const char* kRegisterKey = "setTouchRegister";
constexpr const char* kEnableTouchKey = "EnableTouch";

}  // namespace

// A hold must not outlive the screen: the dispatcher switch is app-wide.
void NavigationScreen::onExit() {
    Focus().Detach(this);
    // The pending callback is the only sign of a running hold. A bare DisableTouch leaves none, so
    // its caller has to pair it with EnableTouch.
    if (isScheduled(kEnableTouchKey)) {
        unschedule(kEnableTouchKey);
        EnableTouch();
    }
    Layer::onExit();
}

void NavigationScreen::RegisterTouchAfter(float seconds) {
    scheduleOnce([this] { setTouchRegister(); }, kRegisterKey, seconds);
}

// Every touch and key reaches the idle hint and the focus before the
// screen's handlers.
void NavigationScreen::setTouchRegister() {
    engine::TouchListener* touch = engine::TouchListener::create();
    touch->swallowTouches = false;
    touch->onTouchBegan = [this](engine::Touch* t) {
        idleHint_.Touched(engine::TouchPhase::Began);
        Focus().Touched(t->id);
        return onTouchBegan(t);
    };
    touch->onTouchMoved = [this](engine::Touch* t) {
        idleHint_.Touched(engine::TouchPhase::Moved);
        onTouchMoved(t);
    };
    touch->onTouchEnded = [this](engine::Touch* t) {
        idleHint_.Touched(engine::TouchPhase::Ended);
        onTouchEnded(t);
    };
    touch->onTouchCancelled = [this](engine::Touch* t) {
        idleHint_.Touched(engine::TouchPhase::Cancelled);
        onTouchCancelled(t);
    };
    director().dispatcher().addTouchListener(touch, this);

    engine::KeyboardListener* keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [this](int keyCode) {
        idleHint_.KeyReleased();
        // A key the focus takes stops here; the back key can still reach the screen through the
        // last callback given to Attach.
        if (Focus().KeyReleased(keyCode)) return;
        onKeyReleased(keyCode);
    };
    director().dispatcher().addKeyboardListener(keys, this);

    // The callbacks ask the screen anew at each call, so a latch that changes after registration
    // is seen.
    idleHint_.Start(this, [this] { return IsAcceptingInput(); }, [this] { return WhatNext(); });
    Focus().Attach(this, {[this] { return IsAcceptingInput(); }, [this] { return FocusTargets(); },
                          [this] { return WhatNext(); }, [this] { onKeyReleased(engine::kKeyBack); }});
}

void NavigationScreen::HoldTouchOFF(float seconds) {
    DisableTouch();
    // Only the newest hold counts: HoldTouchOFF(3) followed one second later by HoldTouchOFF(1)
    // reopens input two seconds after the first call, not three.
    unschedule(kEnableTouchKey);
    scheduleOnce([this] { EnableTouch(); }, kEnableTouchKey, seconds);
}

void NavigationScreen::DisableTouch() { director().dispatcher().setEnabled(false); }

void NavigationScreen::EnableTouch() { director().dispatcher().setEnabled(true); }

void NavigationScreen::StoreTouchPoint(engine::Touch* touch) {
    touchPoint = convertToNodeSpace(touch->getLocation());
}

void NavigationScreen::onTouchMoved(engine::Touch* touch) { StoreTouchPoint(touch); }

void NavigationScreen::onTouchEnded(engine::Touch* touch) { StoreTouchPoint(touch); }

// Goes through the virtual onTouchEnded, so a screen that overrides only that one gets its cancels
// there too.
void NavigationScreen::onTouchCancelled(engine::Touch* touch) { onTouchEnded(touch); }
