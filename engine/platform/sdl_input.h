// What both SDL front ends (the window and the page) turn SDL's events into:
// the left mouse button as the game's one finger, the fingers of a touch
// screen as touches of their own, Escape and the system's back key as the
// back key, the keys a keyboard player moves and acts with, and the app's
// trips to the background, of which the application hears once each.
//
// Threads: main thread only: SDL's events are polled on the main thread, and
// what they become is queued on the director (queueInput) or told to the
// application.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/input/input.h"

union SDL_Event;

namespace engine {

class MouseFinger {
public:
    // `toDesign` turns a window position into design points; `startsTouch`
    // says whether a press there begins a touch (none: everywhere).
    explicit MouseFinger(std::function<Vec2(int x, int y)> toDesign,
                         std::function<bool(int x, int y)> startsTouch = nullptr);
    // A left-button press, a motion with it held or its release becomes a
    // touch; true when the event was a mouse button or motion.
    bool handle(const SDL_Event& event);
    // A held touch ends as cancelled where it last was: one held while the
    // app leaves or the layout changes would never end.
    void cancel();

private:
    void queue(TouchPhase phase, int x, int y);

    std::function<Vec2(int, int)> toDesign_;
    std::function<bool(int, int)> startsTouch_;
    bool down_ = false;
    int lastX_ = 0, lastY_ = 0;
};

// The fingers of a touch screen, each a touch of its own, so a finger
// resting on the screen does not keep a second finger's tap away (SDL's
// mouse made from the first finger would). The mouse events SDL makes from
// touches are then left alone: MouseFinger skips them.
class TouchFingers {
public:
    // `toDesign` turns a window position into design points; `startsTouch`
    // says whether a finger put down there begins a touch (none: everywhere).
    // `windowSize` gives the window's size in the positions' pixels.
    TouchFingers(std::function<Vec2(int x, int y)> toDesign, std::function<bool(int x, int y)> startsTouch,
                 std::function<Size()> windowSize);
    // A finger down, moving or up becomes its touch; true when the event was one.
    bool handle(const SDL_Event& event);
    // Every finger's touch ends as cancelled where it last was.
    void cancel();

    // Touch ids of fingers start here, clear of the mouse's and the scripts'.
    static constexpr int kFirstTouchId = 100;

private:
    struct Finger {
        long long sdlId;
        int touchId;
        int x, y;
    };
    void queue(TouchPhase phase, const Finger& finger);

    std::function<Vec2(int, int)> toDesign_;
    std::function<bool(int, int)> startsTouch_;
    std::function<Size()> windowSize_;
    std::vector<Finger> down_;
    int nextId_ = kFirstTouchId;
};

// Queues the back key when `event` releases Escape or the system's back key;
// true when it did.
bool queueBackKey(const SDL_Event& event);
// Queues kKeyEnter when `event` releases Enter or the keypad's Enter
// without Alt (Alt+Enter is the window's fullscreen switch); true when it did.
bool queueEnterKey(const SDL_Event& event);
// Queues kKeyDigit0 + d when `event` releases the digit key d (of the top
// row, or the keypad's while Num Lock is on); true when it did.
bool queueDigitKey(const SDL_Event& event);
// Queues the keys a keyboard player moves and acts with when `event`
// releases one: the arrows (the keypad's too, while Num Lock is off: it
// then types digits), Tab (kKeyBackTab with
// Shift) and Space; true when it did.
bool queueFocusKey(const SDL_Event& event);

// Whether the app is in the background; the application is told of each
// change once, however often the system reports it.
class AppLifeCycle {
public:
    // True when the app was in the foreground until now.
    bool enterBackground();
    // True when the app was in the background until now.
    bool enterForeground();
    bool inBackground() const { return background_; }

private:
    bool background_ = false;
};

}  // namespace engine
