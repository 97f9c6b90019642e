#include "engine/platform/sdl_input.h"

#include <SDL.h>

#include "engine/app/application.h"
#include "engine/app/director.h"

namespace engine {

MouseFinger::MouseFinger(std::function<Vec2(int, int)> toDesign, std::function<bool(int, int)> startsTouch)
    : toDesign_(std::move(toDesign)), startsTouch_(std::move(startsTouch)) {}

bool MouseFinger::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !down_ &&
            (!startsTouch_ || startsTouch_(event.button.x, event.button.y))) {
            down_ = true;
            queue(TouchPhase::Began, event.button.x, event.button.y);
        }
        return true;
    case SDL_MOUSEMOTION:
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
    lastX_ = x;
    lastY_ = y;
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
    int digit = -1;
    if (sym >= SDLK_0 && sym <= SDLK_9) digit = int(sym - SDLK_0);
    else if (sym == SDLK_KP_0) digit = 0;
    else if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) digit = 1 + int(sym - SDLK_KP_1);
    if (digit < 0) return false;
    InputEvent key;
    key.kind = InputEvent::Kind::Key;
    key.keyCode = kKeyDigit0 + digit;
    director().queueInput(key);
    return true;
}

bool AppLifeCycle::enterBackground() {
    if (background_) return false;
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
