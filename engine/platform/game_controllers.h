// Game controllers through SDL's game-controller support: every controller
// plugged in (at start or while the game runs) is opened at once, and its
// D-pad, left stick, A, B and Start become key events with the button codes
// of engine/input/input.h (kButtonUp ... kButtonStart), on release; the stick
// counts once each time it is pushed past half way in a direction, and again
// only after it came back near the middle.
//
// The window front end hands every SDL event to handle(); nothing else of
// the engine starts SDL's controller support, so headless runs have no
// controllers unless a VirtualController is attached (the QA driver's `pad`
// command), whose events are taken from SDL's queue at once by
// takeWaiting().
//
// Threads: main thread only (SDL's events are the main thread's).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/input/input.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace engine {

class GameControllers {
public:
    using Deliver = std::function<void(const InputEvent& event)>;

    // Starts SDL's game-controller support (the joystick and event
    // subsystems with it); false when it cannot start (the game then plays
    // without controllers). Controllers already plugged in arrive as
    // device-added events.
    bool start();
    // Closes every controller and stops what start() started.
    void stop();
    bool started() const { return started_; }

    // A controller added or removed, a button or the left stick: handled,
    // any key event given to `deliver`; true when the event was a
    // controller's.
    bool handle(const SDL_Event& event, const Deliver& deliver);
    // Updates the controllers and handles every controller event waiting in
    // SDL's queue now; the joysticks' own events that come with them are
    // dropped.
    void takeWaiting(const Deliver& deliver);
    // Controllers open now.
    int count() const { return int(open_.size()); }

private:
    void stick(int instance, int axis, int value, const Deliver& deliver);

    bool started_ = false;
    std::map<int, _SDL_GameController*> open_;  // by joystick instance id
    // The direction each controller's stick was pushed to (a button code, 0: none).
    std::map<int, int> stickX_, stickY_;
};

// The process's controllers.
GameControllers& gameControllers();

// A game controller made by SDL (a virtual joystick of the game-controller
// type), so tests and the QA driver press buttons without a device. It is
// plugged in on attach() and out when it goes. From its attach on, the
// controllers' events count also while no window has the keyboard focus.
class VirtualController {
public:
    enum class Button { Up, Down, Left, Right, A, B, Start };

    VirtualController() = default;
    ~VirtualController();
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    // Starts the process's controllers if need be and plugs the controller
    // in; false (with SDL's reason in `error`) when it cannot.
    bool attach(std::string* error = nullptr);
    bool attached() const { return joystick_ != nullptr; }
    // Presses and releases `button`; the events reach `deliver` now.
    void press(Button button, const GameControllers::Deliver& deliver);
    // Holds `button` down or lets it go, and leaves the events in SDL's
    // queue for whoever reads it (the window's frame).
    void set(Button button, bool down);
    // Pushes the left stick fully towards `direction` (Up, Down, Left or
    // Right) and lets it go back to the middle.
    void pushStick(Button direction, const GameControllers::Deliver& deliver);
    void detach();

private:
    _SDL_Joystick* joystick_ = nullptr;
    int deviceIndex_ = -1;
    bool startedControllers_ = false;
};

}  // namespace engine
