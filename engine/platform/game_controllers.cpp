/*
 * Turns game controller events from SDL into the engine's key events and hands them to the
 * caller's `deliver`. Buttons count when released, the left stick when pushed far enough, so a
 * game sees one key per press or push. One shared object keeps the open controllers and each
 * stick's state, both by SDL instance id, and start() has to succeed before takeWaiting() does
 * anything. The virtual controller sets the state of a made-up SDL joystick and then calls
 * takeWaiting(), so its input travels the same path as a real pad's.
 */
#include "engine/platform/game_controllers.h"

#include <SDL.h>

namespace engine {

namespace {

// Past half way the stick points; back within a quarter it rests.
constexpr int kStickPushed = 16384;
// The gap between the two limits stops a trembling stick from repeating its key: 17000 gives a
// key, a drop to 10000 changes nothing, and only below 8192 can the next push count.
constexpr int kStickResting = 8192;

// 0 means the button has no key; handle() then delivers nothing.
int ButtonCode(int sdlButton) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kButtonUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kButtonDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kButtonLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kButtonRight;
    case SDL_CONTROLLER_BUTTON_A: return kButtonA;
    case SDL_CONTROLLER_BUTTON_B: return kButtonB;
    case SDL_CONTROLLER_BUTTON_START: return kButtonStart;
    default: return 0;
    }
}

InputEvent KeyEvent(int code) {
    InputEvent key;
    key.kind = InputEvent::Kind::Key;
    key.keyCode = code;
    return key;
}

}  // namespace

GameControllers& gameControllers() {
    static GameControllers controllers;
    return controllers;
}

// Repeated calls take SDL's subsystem only once, so a single stop() undoes them all. On false the
// reason is still in SDL_GetError().
bool GameControllers::start() {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    started_ = true;
    return true;
}

void GameControllers::stop() {
    if (!started_) return;
    // Controllers are closed while the subsystem still runs; quitting first would leave these
    // pointers stale.
    for (auto& [instance, controller] : open_) SDL_GameControllerClose(controller);
    open_.clear();
    stickX_.clear();
    stickY_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

// True means the event was a controller's, even when it gave no key; false leaves it to the
// caller.
bool GameControllers::handle(const SDL_Event& event, const Deliver& deliver) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // `which` is the device index here, an instance id afterwards.
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (controller) {
            const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            // SDL counts opens of one device and returns the same pointer, so this close only
            // gives back the extra count.
            if (open_.count(instance)) SDL_GameControllerClose(controller);  // opened twice: keep one
            else open_[instance] = controller;
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = open_.find(event.cdevice.which);
        if (it != open_.end()) {
            SDL_GameControllerClose(it->second);
            open_.erase(it);
        }
        // Done even for a controller not in `open_`, because stick() makes its entries without
        // looking there.
        stickX_.erase(event.cdevice.which);
        stickY_.erase(event.cdevice.which);
        return true;
    }
    case SDL_CONTROLLERBUTTONUP:
        if (const int code = ButtonCode(event.cbutton.button)) deliver(KeyEvent(code));
        return true;
    case SDL_CONTROLLERAXISMOTION:
        stick(event.caxis.which, event.caxis.axis, event.caxis.value, deliver);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERTOUCHPADDOWN:
    case SDL_CONTROLLERTOUCHPADMOTION:
    case SDL_CONTROLLERTOUCHPADUP:
    case SDL_CONTROLLERSENSORUPDATE:
        return true;
    default:
        return false;
    }
}

void GameControllers::stick(int instance, int axis, int value, const Deliver& deliver) {
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    const bool horizontal = axis == SDL_CONTROLLER_AXIS_LEFTX;
    // The first motion creates the entry as 0, at rest. Each axis has its own, so a diagonal push
    // can give two keys.
    int& pointing = horizontal ? stickX_[instance] : stickY_[instance];
    if (value > -kStickResting && value < kStickResting) {
        pointing = 0;
        return;
    }
    // An axis that already points stays silent until it has rested.
    if (pointing != 0 || (value > -kStickPushed && value < kStickPushed)) return;
    // SDL's y axis grows downwards.
    pointing = horizontal ? (value > 0 ? kButtonRight : kButtonLeft) : (value > 0 ? kButtonDown : kButtonUp);
    deliver(KeyEvent(pointing));
}

// Takes only controller events, leaving window and mouse events queued for others. The raw
// joystick events SDL queues for the same movements are thrown away at the end.
void GameControllers::takeWaiting(const Deliver& deliver) {
    if (!started_) return;
    SDL_GameControllerUpdate();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0)
        handle(event, deliver);
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

// --- the virtual controller -----------------------------------------------------------

VirtualController::~VirtualController() { detach(); }

bool VirtualController::attach(std::string* error) {
    if (joystick_) return true;
    // SDL drops controller events while windows are open and none has the
    // keyboard focus; a script's controller acts whatever the window's focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    GameControllers& controllers = gameControllers();
    const bool wasStarted = controllers.started();
    if (!controllers.start()) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // Remembered so that detach() stops the controllers only if this call started them.
    startedControllers_ = !wasStarted;
    deviceIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                             SDL_CONTROLLER_BUTTON_MAX, 0);
    if (deviceIndex_ >= 0) joystick_ = SDL_JoystickOpen(deviceIndex_);
    if (!joystick_) {
        // The message is copied before the clean-up, whose SDL calls could replace it.
        if (error) *error = SDL_GetError();
        if (deviceIndex_ >= 0) SDL_JoystickDetachVirtual(deviceIndex_);
        deviceIndex_ = -1;
        if (startedControllers_) controllers.stop();
        startedControllers_ = false;
        return false;
    }
    // Plugged in: opened before its first button.
    controllers.takeWaiting([](const InputEvent&) {});
    return true;
}

namespace {

int SdlButton(VirtualController::Button button) {
    using Button = VirtualController::Button;
    switch (button) {
    case Button::Up: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case Button::Down: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case Button::Left: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case Button::Right: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    case Button::A: return SDL_CONTROLLER_BUTTON_A;
    case Button::B: return SDL_CONTROLLER_BUTTON_B;
    case Button::Start: return SDL_CONTROLLER_BUTTON_START;
    }
    return SDL_CONTROLLER_BUTTON_A;
}

}  // namespace

void VirtualController::press(Button button, const GameControllers::Deliver& deliver) {
    if (!joystick_) return;
    // SDL compares states when it updates, so down and up each need their own takeWaiting(); set
    // together they would cancel out. The key comes with the second.
    SDL_JoystickSetVirtualButton(joystick_, SdlButton(button), 1);
    gameControllers().takeWaiting(deliver);
    SDL_JoystickSetVirtualButton(joystick_, SdlButton(button), 0);
    gameControllers().takeWaiting(deliver);
}

// Only sets the state; the event arises at SDL's next controller update.
void VirtualController::set(Button button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, SdlButton(button), down ? 1 : 0);
}

void VirtualController::pushStick(Button direction, const GameControllers::Deliver& deliver) {
    if (!joystick_) return;
    const bool horizontal = direction == Button::Left || direction == Button::Right;
    const int axis = horizontal ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY;
    const Sint16 value = (direction == Button::Right || direction == Button::Down) ? 32767 : -32768;
    // The key comes from this push; the return to 0 lets the next push count.
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    gameControllers().takeWaiting(deliver);
    SDL_JoystickSetVirtualAxis(joystick_, axis, 0);
    gameControllers().takeWaiting(deliver);
}

void VirtualController::detach() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(deviceIndex_);
    deviceIndex_ = -1;
    // The unplugging, so the controller is closed.
    gameControllers().takeWaiting([](const InputEvent&) {});
    // Comes after the removal event has been handled, which needs the controllers still started.
    if (startedControllers_) gameControllers().stop();
    startedControllers_ = false;
}

}  // namespace engine
