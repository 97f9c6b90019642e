/*
 * Translates SDL events into input queued on the director, and trips to the background into calls
 * on the application. The two touch classes remember what is held between events: a press that
 * startsTouch_ accepts queues Began, and later motions and releases count only for a touch that
 * began. The key functions keep no state and act on release, so a key held down and repeating
 * queues one event. Touch handlers return true for events of their kind even when nothing is
 * queued; key functions return true only when they queued a key.
 */
#include "engine/platform/sdl_input.h"

#include <SDL.h>

#include "engine/app/application.h"
#include "engine/app/director.h"

namespace engine {

MouseFinger::MouseFinger(std::function<Vec2(int, int)> toDesign, std::function<bool(int, int)> startsTouch)
    : toDesign_(std::move(toDesign)), startsTouch_(std::move(startsTouch)) {}

bool MouseFinger::handle(const SDL_Event& event) {
    // The mouse SDL makes of a touch screen's first finger: the finger is
    // a touch of its own (TouchFingers).
    if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) && event.button.which == SDL_TOUCH_MOUSEID)
        return true;
    if (event.type == SDL_MOUSEMOTION && event.motion.which == SDL_TOUCH_MOUSEID) return true;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // A second press while down_ is set is ignored, so one touch never begins twice. A press
        // that startsTouch_ refuses leaves down_ false, and its drag and release then queue
        // nothing.
        if (event.button.button == SDL_BUTTON_LEFT && !down_ &&
            (!startsTouch_ || startsTouch_(event.button.x, event.button.y))) {
            down_ = true;
            queue(TouchPhase::Began, event.button.x, event.button.y);
        }
        return true;
    case SDL_MOUSEMOTION:
        // startsTouch_ is not asked again, so a touch that began in an accepted place goes on when
        // dragged out of it. The button mask drops motions that arrive with the left button no
        // longer held.
        if (down_ && (event.motion.state & SDL_BUTTON_LMASK)) queue(TouchPhase::Moved, event.motion.x, event.motion.y);
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && down_) {
            down_ = false;
            queue(TouchPhase::Ended, event.button.x, event.button.y);
        }
        return true;
    default:
        return false;
    }
}

// Clearing down_ makes the real release, if it still comes, queue nothing, so the touch ends once.
void MouseFinger::cancel() {
    if (!down_) return;
    down_ = false;
    queue(TouchPhase::Cancelled, lastX_, lastY_);
}

void MouseFinger::queue(TouchPhase phase, int x, int y) {
    InputEvent touch;
    touch.kind = InputEvent::Kind::Touch;
    touch.phase = phase;
    touch.touchId = 0;
    touch.location = toDesign_(x, y);
    director().queueInput(touch);
    // Kept because cancel() has no event to take a position from.
    lastX_ = x;
    lastY_ = y;
}

TouchFingers::TouchFingers(std::function<Vec2(int, int)> toDesign, std::function<bool(int, int)> startsTouch,
                           std::function<Size()> windowSize)
    : toDesign_(std::move(toDesign)), startsTouch_(std::move(startsTouch)), windowSize_(std::move(windowSize)) {}

bool TouchFingers::handle(const SDL_Event& event) {
    if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERMOTION && event.type != SDL_FINGERUP) return false;
    // SDL gives the finger's place in fractions of the window.
    const Size window = windowSize_();
    // With a window 800 wide, a finger at 0.25 gives x = 200; the cast drops any fraction.
    const int x = int(event.tfinger.x * window.width), y = int(event.tfinger.y * window.height);
    const long long id = static_cast<long long>(event.tfinger.fingerId);
    auto held = down_.begin();
    while (held != down_.end() && held->sdlId != id) ++held;
    switch (event.type) {
    case SDL_FINGERDOWN:
        if (held != down_.end() || (startsTouch_ && !startsTouch_(x, y))) return true;
        // Touch ids run from 100 to 1099 and then start again at 100.
        down_.push_back({id, nextId_, x, y});
        // Ids are reused only long after: a touch of the dispatcher ends
        // before a new one of its id could begin.
        nextId_ = nextId_ >= kFirstTouchId + 999 ? kFirstTouchId : nextId_ + 1;
        queue(TouchPhase::Began, down_.back());
        return true;
    case SDL_FINGERMOTION:
        if (held == down_.end()) return true;
        held->x = x;
        held->y = y;
        queue(TouchPhase::Moved, *held);
        return true;
    default: {
        if (held == down_.end()) return true;
        // Copied because erase() invalidates `held`, and the Ended touch still needs the finger's
        // id and its last position.
        Finger finger = *held;
        finger.x = x;
        finger.y = y;
        down_.erase(held);
        queue(TouchPhase::Ended, finger);
        return true;
    }
    }
}

void TouchFingers::cancel() {
    std::vector<Finger> held;
    // Emptying down_ before queueing means later motions and releases of these fingers find no
    // entry and are ignored until they press again.
    held.swap(down_);
    for (const Finger& finger : held) queue(TouchPhase::Cancelled, finger);
}

void TouchFingers::queue(TouchPhase phase, const Finger& finger) {
    InputEvent touch;
    touch.kind = InputEvent::Kind::Touch;
    touch.phase = phase;
    touch.touchId = finger.touchId;
    touch.location = toDesign_(finger.x, finger.y);
    director().queueInput(touch);
}

bool queueBackKey(const SDL_Event& event) {
    if (event.type != SDL_KEYUP) return false;
    if (event.key.keysym.sym != SDLK_ESCAPE && event.key.keysym.sym != SDLK_AC_BACK) return false;
    InputEvent key;
    key.kind = InputEvent::Kind::Key;
    key.keyCode = kKeyBack;
    director().queueInput(key);
    return true;
}

bool queueEnterKey(const SDL_Event& event) {
    if (event.type != SDL_KEYUP || (event.key.keysym.mod & KMOD_ALT)) return false;
    if (event.key.keysym.sym != SDLK_RETURN && event.key.keysym.sym != SDLK_KP_ENTER) return false;
    InputEvent key;
    key.kind = InputEvent::Kind::Key;
    key.keyCode = kKeyEnter;
    director().queueInput(key);
    return true;
}

bool queueDigitKey(const SDL_Event& event) {
    if (event.type != SDL_KEYUP) return false;
    const SDL_Keycode sym = event.key.keysym.sym;
    // Starts at -1 because 0 is a digit itself. SDL numbers the keypad's 0 after its 9, so it
    // needs a case of its own; keypad 7 gives 1 + 6 = 7.
    int digit = -1;
    // The keypad's keys are digits while Num Lock is on, else its arrows.
    const bool numLock = (event.key.keysym.mod & KMOD_NUM) != 0;
    if (sym >= SDLK_0 && sym <= SDLK_9) digit = int(sym - SDLK_0);
    else if (numLock && sym == SDLK_KP_0) digit = 0;
    else if (numLock && sym >= SDLK_KP_1 && sym <= SDLK_KP_9) digit = 1 + int(sym - SDLK_KP_1);
    if (digit < 0) return false;
    InputEvent key;
    key.kind = InputEvent::Kind::Key;
    key.keyCode = kKeyDigit0 + digit;
    director().queueInput(key);
    return true;
}

bool queueFocusKey(const SDL_Event& event) {
    if (event.type != SDL_KEYUP) return false;
    int code = 0;
    // Num Lock is not tested here. A caller must offer the event to queueDigitKey() first and stop
    // when it returns true, or keypad 4 with Num Lock on would count as Left.
    switch (event.key.keysym.sym) {
    case SDLK_LEFT: case SDLK_KP_4: code = kKeyLeft; break;
    case SDLK_RIGHT: case SDLK_KP_6: code = kKeyRight; break;
    case SDLK_UP: case SDLK_KP_8: code = kKeyUp; break;
    case SDLK_DOWN: case SDLK_KP_2: code = kKeyDown; break;
    case SDLK_TAB: code = (event.key.keysym.mod & KMOD_SHIFT) ? kKeyBackTab : kKeyTab; break;
    case SDLK_SPACE: code = kKeySpace; break;
    default: return false;
    }
    InputEvent key;
    key.kind = InputEvent::Kind::Key;
    key.keyCode = code;
    director().queueInput(key);
    return true;
}

bool AppLifeCycle::enterBackground() {
    if (background_) return false;
    // Set before the application is called, so a repeated report arriving during that call is
    // already ignored. The state changes, and true is returned, even when no application exists.
    background_ = true;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
    return true;
}

bool AppLifeCycle::enterForeground() {
    if (!background_) return false;
    background_ = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
    return true;
}

}  // namespace engine
