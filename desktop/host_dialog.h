// A dialog of the desktop host, drawn in the window over the running game in
// the game's style: a veil over the game, a board with a message and one or
// two buttons, popping in. It is the director's overlay while it is up, so
// the game goes on drawing behind it and hears none of the input: a tap on a
// button (pressed and released on it) answers, Enter answers with the first
// button, Escape (the back key) with the last.
#pragma once

#include <functional>
#include <vector>

#include "bridge/host_dialogs.h"
#include "engine/core/geometry.h"

namespace engine {
struct InputEvent;
class Node;
}  // namespace engine

namespace desktop {

class HostDialog {
public:
    HostDialog() = default;
    // A dialog still up goes with it.
    ~HostDialog();
    HostDialog(const HostDialog&) = delete;
    HostDialog& operator=(const HostDialog&) = delete;

    // Shows `message` with `buttons` (one or two) at the centre of `area`,
    // the part of the design the window shows, in place of a dialog already
    // up (which then goes unanswered). `answered` gets the index of the
    // button chosen once the dialog is down.
    void show(const engine::Rect& area, const hostdialog::Message& message,
              const std::vector<hostdialog::Button>& buttons, std::function<void(int button)> answered);
    bool shown() const;
    // The on-screen centre of a button, in design points.
    engine::Vec2 buttonCentre(int button) const;
    // The board's node while shown (null otherwise).
    engine::Node* board() const { return shown() ? board_ : nullptr; }

private:
    void input(const engine::InputEvent& event);
    int buttonAt(engine::Vec2 point) const;
    void highlight(int button);
    void answer(int button);

    engine::Node* root_ = nullptr;  // held by the director while shown
    engine::Node* board_ = nullptr;
    std::vector<engine::Node*> buttons_;
    std::function<void(int)> answered_;
    int touch_ = -1;    // the finger that pressed a button, -1 none
    int pressed_ = -1;  // the button it pressed
};

}  // namespace desktop
