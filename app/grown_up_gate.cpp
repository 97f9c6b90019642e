/*
 * Builds a modal question over the current scene, turns taps and typed digits into one answer, and
 * runs the waiting action only when that answer is right. AskGrownUp draws the numbers, lays out
 * the nodes and hands them to the director with Input as their listener; Input passes a finished
 * tap to Chosen or a typed number straight to Answer, which takes the gate down. All of it shares
 * a single Gate record, whose node pointers are good only while Showing() is true.
 */
#include "app/grown_up_gate.h"

#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "app/grown_up_gate_pictures.h"
#include "app/helpers.h"
#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"

using engine::director;
using engine::Vec2;
namespace pic = gatepictures;

namespace {

constexpr int kChoices = 4;
constexpr uint8_t kVeilOpacity = 160;
// On the board, in its own points.
constexpr float kQuestionY = 368;
constexpr float kNumberY = 290;
constexpr float kButtonsY = 128;
constexpr float kButtonSpacing = 140;
// What a touch is on: a number button 0 to 3, or one of these.
constexpr int kOnNothing = -1;
// Numbered after the buttons, so a touch code can't be mistaken for an index: with four choices
// the close button is 4 and the veil 5.
constexpr int kOnClose = kChoices;
constexpr int kOnVeil = kChoices + 1;

struct Gate {
    engine::Node* root = nullptr;  // held by the director while up
    engine::Node* board = nullptr;
    engine::Node* close = nullptr;
    std::array<engine::Node*, kChoices> buttons{};
    std::array<int, kChoices> choices{};
    int asked = 0;
    // 0 lies outside the range drawn from, so the first question after a reset may be any number.
    int lastAsked = 0;
    std::function<void()> passed;
    // The scene that asked (its node id): a gate answered after the scene
    // went runs nothing.
    uint64_t scene = 0;
    // The id of the one finger followed, -1 for none; pressed keeps where that finger came down
    // until it lifts.
    int touch = -1;
    int pressed = kOnNothing;
    std::string typed;
};

// Made at first use and never deleted, so it stays usable while static objects are destroyed at
// exit.
Gate& gate() {
    static Gate* state = new Gate();
    return *state;
}

// Asks the director too, since root alone would still be set if another overlay had taken the
// gate's place.
bool Showing() {
    const Gate& g = gate();
    return g.root && director().overlay() == g.root;
}

// Both ends are included: for 21 to 99 the span is 79, so a random value of 100 leaves 21 and
// gives 42.
int Draw(int first, int last) { return first + int(engine::random32() % uint32_t(last - first + 1)); }

// A new number, never the one asked last, and three others, in a new order.
void Choose(Gate& g) {
    do g.asked = Draw(pic::kFirstNumber, pic::kLastNumber);
    while (g.asked == g.lastAsked);
    g.lastAsked = g.asked;
    g.choices[0] = g.asked;
    // Each further number is redrawn until it differs from those already placed, so exactly one
    // button is right.
    for (int i = 1; i < kChoices; ++i) {
        int other = 0;
        bool taken = true;
        while (taken) {
            other = Draw(pic::kFirstNumber, pic::kLastNumber);
            taken = false;
            for (int j = 0; j < i; ++j) taken = taken || g.choices[j] == other;
        }
        g.choices[i] = other;
    }
    // Shuffles from the last slot down, swapping each with one at or below it; without this the
    // right number would always be on the first button.
    for (int i = kChoices - 1; i > 0; --i) std::swap(g.choices[i], g.choices[Draw(0, i)]);
}

std::string Numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

bool Holds(const engine::Node* node, Vec2 point) {
    return node && node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(point));
}

// What stands on the board is tested before the board itself, which would otherwise claim the
// touch as kOnNothing.
int WhatIsAt(const Gate& g, Vec2 point) {
    for (int i = 0; i < kChoices; ++i)
        if (Holds(g.buttons[i], point)) return i;
    if (Holds(g.close, point)) return kOnClose;
    return Holds(g.board, point) ? kOnNothing : kOnVeil;
}

void Highlight(Gate& g, int pressed) {
    for (int i = 0; i < kChoices; ++i) g.buttons[i]->setColor(i == pressed ? kChosenTint : kPlainTint);
    g.close->setColor(pressed == kOnClose ? kChosenTint : kPlainTint);
}

// Clears the pointers because the director held the nodes. The waiting action is left to the
// caller, and lastAsked stays for the next draw.
void TakeDown(Gate& g) {
    director().setOverlay(nullptr, nullptr);
    g.root = g.board = g.close = nullptr;
    g.buttons = {};
    g.touch = -1;
    g.pressed = kOnNothing;
    g.typed.clear();
}

// The gate goes down first: what was asked for may show a dialog or leave.
void Answer(bool right) {
    Gate& g = gate();
    if (!Showing()) return;
    TapButton();
    // Taken out of the record first, as the action may itself ask a new gate, which stores its own
    // action there.
    std::function<void()> passed = std::move(g.passed);
    g.passed = nullptr;
    TakeDown(g);
    engine::eventLog().event(right ? "gate passed" : "gate refused");
    const engine::Scene* now = director().currentScene();
    if (right && passed && now && now->id() == g.scene) passed();
}

// kOnNothing matches neither branch, so a tap on the bare board leaves the gate up.
void Chosen(int on) {
    const Gate& g = gate();
    if (on >= 0 && on < kChoices) Answer(g.choices[on] == g.asked);
    else if (on == kOnClose || on == kOnVeil) Answer(false);
}

void Input(const engine::InputEvent& event) {
    Gate& g = gate();
    if (!Showing()) return;
    if (event.kind == engine::InputEvent::Kind::Key) {
        if (event.keyCode == engine::kKeyBack) {
            Answer(false);
        } else if (event.keyCode >= engine::kKeyDigit0 && event.keyCode <= engine::kKeyDigit9) {
            g.typed.push_back(char('0' + event.keyCode - engine::kKeyDigit0));
            // Every number asked has two digits, so the second one answers at once: 4 then 2 is
            // read as 42. There is no taking a digit back.
            if (g.typed.size() == 2) Answer(std::stoi(g.typed) == g.asked);
        }
        return;
    }
    switch (event.phase) {
    case engine::TouchPhase::Began:
        // One finger at a time; a touch that began before the gate is not its.
        if (g.touch >= 0) return;
        g.touch = event.touchId;
        g.pressed = WhatIsAt(g, event.location);
        Highlight(g, g.pressed);
        return;
    case engine::TouchPhase::Moved:
        if (event.touchId != g.touch) return;
        // The tint goes when the finger slides off and returns when it slides back, since pressed
        // is unchanged.
        Highlight(g, WhatIsAt(g, event.location) == g.pressed ? g.pressed : kOnNothing);
        return;
    case engine::TouchPhase::Ended: {
        if (event.touchId != g.touch) return;
        const int chosen = WhatIsAt(g, event.location) == g.pressed ? g.pressed : kOnNothing;
        // The touch is cleared and the tint removed before Chosen, because an answer nulls the
        // buttons that Highlight uses and its action may put up a new gate.
        g.touch = -1;
        g.pressed = kOnNothing;
        Highlight(g, kOnNothing);
        Chosen(chosen);
        return;
    }
    case engine::TouchPhase::Cancelled:
        if (event.touchId != g.touch) return;
        g.touch = -1;
        g.pressed = kOnNothing;
        Highlight(g, kOnNothing);
        return;
    }
}

// Two digits side by side at the button's centre.
void AddDigits(engine::Node* button, int number) {
    const engine::Size size = button->getContentSize();
    // 42 splits into 4 and 2, set 20 points left and right of the centre; this holds for two-digit
    // numbers only.
    const int digits[2] = {number / 10, number % 10};
    for (int i = 0; i < 2; ++i) {
        engine::Node* digit = PictureOrBox(button, Numbered(pic::kDigitPattern, digits[i]), pic::kDigitWidth,
                                           pic::kDigitHeight, {255, 255, 255, 255});
        digit->setPosition(size.width / 2 + (i == 0 ? -1.0f : 1.0f) * pic::kDigitWidth * 0.5f, size.height / 2);
    }
}

}  // namespace

void AskGrownUp(std::function<void()> passed) {
    // Refusing the old gate also discards its action, before the record is filled anew.
    if (Showing()) Answer(false);
    Gate& g = gate();
    Choose(g);

    const engine::Size design = director().getDesignSize();
    engine::Node* root = engine::Node::create();
    engine::ColorLayer* veil = engine::ColorLayer::create({0, 0, 0, 255}, design.width, design.height);
    veil->setOpacity(kVeilOpacity);
    root->addChild(veil);

    const engine::Rect area = ScreenContentArea(design);
    g.board = PictureOrBox(root, pic::kBoard, pic::kBoardWidth, pic::kBoardHeight, {0, 105, 92, 255});
    g.board->setPosition(area.midX(), area.midY());
    const float middle = pic::kBoardWidth / 2.0f;
    PictureOrBox(g.board, pic::kQuestion, pic::kQuestionWidth, pic::kQuestionHeight, {0, 0, 0, 0})
        ->setPosition(middle, kQuestionY);
    PictureOrBox(g.board, Numbered(pic::kNumberPattern, g.asked), pic::kNumberWidth, pic::kNumberHeight,
                 {0, 0, 0, 0})
        ->setPosition(middle, kNumberY);
    for (int i = 0; i < kChoices; ++i) {
        engine::Node* button =
            PictureOrBox(g.board, pic::kButton, pic::kButtonSize, pic::kButtonSize, {255, 143, 0, 255});
        // Spreads the row evenly about the middle: with 310 as the middle the centres fall at 100,
        // 240, 380 and 520.
        button->setPosition(middle + kButtonSpacing * (float(i) - (kChoices - 1) / 2.0f), kButtonsY);
        AddDigits(button, g.choices[i]);
        g.buttons[i] = button;
    }
    g.close = PictureOrBox(g.board, pic::kClose, pic::kCloseSize, pic::kCloseSize, {229, 57, 53, 255});
    // On the board's corner, clear of the question.
    g.close->setPosition(pic::kBoardWidth - 16, pic::kBoardHeight - 16);
    // Pops in as the game's pop-ups do.
    g.board->setScale(0.7f);
    g.board->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(0.4f, 1.0f), 0.6f));

    g.passed = std::move(passed);
    const engine::Scene* asking = director().currentScene();
    g.scene = asking ? asking->id() : 0;
    g.touch = -1;
    g.pressed = kOnNothing;
    g.typed.clear();
    g.root = root;
    // Showing() turns true here, once the nodes and the record are complete.
    director().setOverlay(root, Input);
    engine::eventLog().event("gate asked");
    // For testers in a real window, who answer as a grown-up types it.
    engine::eventLog().event("log gate asks for " + std::to_string(g.asked));
}

bool GrownUpGateShowing() { return Showing(); }

int GrownUpGateNumber() { return Showing() ? gate().asked : 0; }

int GrownUpGateChoice(int button) {
    return Showing() && button >= 0 && button < kChoices ? gate().choices[button] : 0;
}

// For a wrong answer this gives the first button that doesn't match: button 0, or button 1 when
// the right number is on 0.
int GrownUpGateAnswerButton(bool right) {
    if (!Showing()) return -1;
    const Gate& g = gate();
    for (int i = 0; i < kChoices; ++i)
        if ((g.choices[i] == g.asked) == right) return i;
    return -1;
}

Vec2 GrownUpGateButtonCentre(int button) {
    if (!Showing() || button < 0 || button >= kChoices) return {};
    const engine::Node* node = gate().buttons[button];
    const engine::Size size = node->getContentSize();
    // Goes through the board's scale, so the point shifts while the board is still popping in.
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

void DropGrownUpGate() {
    Gate& g = gate();
    // Dropped before the gate goes down, so the action can't run later.
    g.passed = nullptr;
    if (Showing()) TakeDown(g);
    g.root = nullptr;
    g.lastAsked = 0;
}
