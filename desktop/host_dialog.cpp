/*
 * Puts a modal dialog over the game as the director's overlay and turns taps and keys into one
 * call of a callback. show() builds a fresh node tree and hands it to the director with input() as
 * its listener; input() finds the button through buttonAt() and ends in answer(), which takes the
 * overlay down before it calls back. The node pointers are borrowed from that tree, so input()
 * checks shown() before it uses them.
 */
#include "desktop/host_dialog.h"

#include "app/helpers.h"
#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"

using engine::director;

namespace desktop {

namespace {

constexpr uint8_t kVeilOpacity = 150;
constexpr float kMessageY = 215;
constexpr float kButtonsY = 72;
// Centre to centre: buttons 190 wide leave a gap of 60. Two fit the board of 600; a third would
// put the outer centres at 50 and 550, over its edges.
constexpr float kButtonSpacing = 250;

}  // namespace

HostDialog::~HostDialog() {
    // The director's callback holds this object's address, so it must not outlive the object. An
    // overlay that something else has put up since is left alone.
    if (shown()) director().setOverlay(nullptr, nullptr);
}

// root_ may still name a tree the director has since replaced, hence the comparison. Without the
// null test, no dialog and no overlay would count as shown.
bool HostDialog::shown() const { return root_ && director().overlay() == root_; }

void HostDialog::show(const engine::Rect& area, const hostdialog::Message& message,
                      const std::vector<hostdialog::Button>& buttons, std::function<void(int)> answered) {
    const engine::Size design = director().getDesignSize();
    engine::Node* root = engine::Node::create();
    engine::ColorLayer* veil = engine::ColorLayer::create({0, 0, 0, 255}, design.width, design.height);
    veil->setOpacity(kVeilOpacity);
    root->addChild(veil);

    board_ = PictureOrBox(root, hostdialog::kBoard, hostdialog::kBoardWidth, hostdialog::kBoardHeight,
                          {142, 27, 58, 255});
    board_->setPosition(area.midX(), area.midY());
    // The board's own points: its children stand on it wherever it is.
    const engine::Size board{float(hostdialog::kBoardWidth), float(hostdialog::kBoardHeight)};
    engine::Node* words = PictureOrBox(board_, message.file, hostdialog::kMessageWidth, hostdialog::kMessageHeight,
                                       {0, 0, 0, 0});
    words->setPosition(board.width / 2, kMessageY);
    buttons_.clear();
    // Centres the row: two buttons give 300 - 250 * 1 / 2 = 175 and then 425, a single one 300.
    const float first = board.width / 2 - kButtonSpacing * float(buttons.size() - 1) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::Node* button =
            PictureOrBox(board_, buttons[i].file, hostdialog::kButtonWidth, hostdialog::kButtonHeight,
                         buttons[i].positive ? engine::Color4B{67, 160, 71, 255} : engine::Color4B{229, 57, 53, 255});
        button->setPosition(first + kButtonSpacing * float(i), kButtonsY);
        buttons_.push_back(button);
    }
    // Pops in as the game's pop-ups do.
    board_->setScale(0.6f);
    board_->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(0.5f, 1.0f), 0.6f));

    answered_ = std::move(answered);
    touch_ = -1;
    pressed_ = -1;
    root_ = root;
    director().setOverlay(root, [this](const engine::InputEvent& event) { input(event); });
}

engine::Vec2 HostDialog::buttonCentre(int button) const {
    if (button < 0 || button >= int(buttons_.size())) return {};
    const engine::Node* node = buttons_[button];
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

int HostDialog::buttonAt(engine::Vec2 point) const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const engine::Node* button = buttons_[i];
        // The bounding box is in the parent's space, so the point is converted to that space,
        // which also allows for the board's scale while it pops in.
        if (button->getBoundingBox().containsPoint(button->getParent()->convertToNodeSpace(point))) return int(i);
    }
    return -1;
}

void HostDialog::highlight(int button) {
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setColor(int(i) == button ? kChosenTint : kPlainTint);
}

void HostDialog::input(const engine::InputEvent& event) {
    if (!shown()) return;
    if (event.kind == engine::InputEvent::Kind::Key) {
        // A controller's A and B answer as Enter and Escape do.
        if (event.keyCode == engine::kKeyEnter || event.keyCode == engine::kButtonA) answer(0);
        else if (event.keyCode == engine::kKeyBack || event.keyCode == engine::kButtonB)
            answer(int(buttons_.size()) - 1);
        return;
    }
    switch (event.phase) {
    case engine::TouchPhase::Began:
        // One finger at a time; a touch that began before the dialog is not its.
        if (touch_ >= 0) return;
        // Taken even when it lands beside the buttons (pressed_ is then -1), so a second finger
        // cannot press one meanwhile.
        touch_ = event.touchId;
        pressed_ = buttonAt(event.location);
        highlight(pressed_);
        return;
    case engine::TouchPhase::Moved:
        if (event.touchId != touch_) return;
        highlight(buttonAt(event.location) == pressed_ ? pressed_ : -1);
        return;
    case engine::TouchPhase::Ended: {
        if (event.touchId != touch_) return;
        const int chosen = buttonAt(event.location) == pressed_ ? pressed_ : -1;
        // Cleared before answer(), whose callback may show a new dialog with buttons and touch
        // state of its own.
        touch_ = -1;
        pressed_ = -1;
        highlight(-1);
        if (chosen >= 0) answer(chosen);
        return;
    }
    case engine::TouchPhase::Cancelled:
        if (event.touchId != touch_) return;
        touch_ = -1;
        pressed_ = -1;
        highlight(-1);
        return;
    }
}

void HostDialog::answer(int button) {
    if (button < 0) return;
    TapButton();
    director().setOverlay(nullptr, nullptr);
    root_ = nullptr;
    board_ = nullptr;
    buttons_.clear();
    // Taken first: the answer may show the next dialog.
    std::function<void(int)> answered = std::move(answered_);
    // A moved-from std::function has unspecified content, so it is emptied by hand, and before the
    // call, or it would wipe the callback of a dialog shown there.
    answered_ = nullptr;
    if (answered) answered(button);
}

}  // namespace desktop
