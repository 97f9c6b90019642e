/*
 * Carries out script commands against the running game, one frame at a time. The caller and
 * advance take turns: advance does all it can before the next frame and returns NeedFrame, then
 * the caller runs that frame and calls again. execute either acts at once or leaves a pending part
 * with a frame count, such as a wait or a finger still down, and advance finishes that part before
 * it pulls another command from the source. Failures leave their message in error_.
 */
#include "driver/replay.h"

#include <cstdio>

#include "app/grown_up_gate.h"
#include "bridge/entry_points.h"
#include "driver/quoting.h"
#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/scene/draw_order.h"
#include "engine/core/event_log.h"
#include "engine/input/input.h"
#include "engine/platform/front_end.h"
#include "engine/scene/node.h"

namespace driver {

using engine::director;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// The node's own flag is not enough, since a hidden parent hides a child that is itself marked
// visible.
bool visibleWithAncestors(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

}  // namespace

// Wraps a ready list as a source, so advance pulls commands the same way whether they were parsed
// beforehand or arrive live.
Replay::Replay(std::vector<Command> commands, engine::FrontEnd* frontEnd)
    : Replay(std::make_unique<ParsedScript>(std::move(commands)), frontEnd) {}

// The front end may be null: fullscreen is then ignored, a dump describes the design at its own
// size, and a shot is reported as not saved.
Replay::Replay(std::unique_ptr<CommandSource> source, engine::FrontEnd* frontEnd)
    : source_(std::move(source)), frontEnd_(frontEnd) {}

// Returns false so that a bool helper can report and leave in one statement.
bool Replay::fail(const Command& command, const std::string& message) {
    error_ = "line " + std::to_string(command.line) + ": " + message;
    return false;
}

// Every phase carries the same touch id, so the game sees a single finger throughout a script.
void Replay::touch(int phase, Vec2 at) {
    engine::InputEvent event;
    event.kind = engine::InputEvent::Kind::Touch;
    event.phase = static_cast<TouchPhase>(phase);
    event.touchId = kScriptTouchId;
    event.location = at;
    director().dispatchInput(event);
}

// Layer points are measured in the running scene's first child and mapped to the world through its
// transform; others pass unchanged. This happens when the command starts, so a layer that scrolls
// afterwards does not carry the point along.
bool Replay::screenPoint(const Command& command, Vec2 point, Vec2& out) {
    if (!command.layerPoints) {
        out = point;
        return true;
    }
    engine::Scene* scene = director().currentScene();
    if (!scene || scene->getChildren().empty()) return fail(command, "the running scene has no layer");
    out = scene->getChildren().front()->nodeToWorldTransform().apply(point);
    return true;
}

bool Replay::nodeCentre(const Command& command, Vec2& out) {
    engine::Scene* scene = director().currentScene();
    int seen = 0;
    if (scene) {
        for (engine::Node* node : engine::drawOrder(scene, true)) {
            if (node->kind() != engine::NodeKind::Image || !visibleWithAncestors(node)) continue;
            // The cast relies on the kind check just above, which lets only image nodes through.
            if (static_cast<engine::Sprite*>(node)->getFile() != command.text) continue;
            // Skips the earlier matches: with index 2, `seen` is 0 and then 1 for the two passed
            // over, and the third match is taken. If the search fails, `seen` holds the number of
            // matches for the message.
            if (seen++ < command.index) continue;
            const engine::Size size = node->getContentSize();
            out = node->nodeToWorldTransform().apply({size.width / 2, size.height / 2});
            return true;
        }
    }
    std::string message = "no visible node shows " + quotedText(command.text);
    if (command.index > 0)
        message = "no visible node #" + std::to_string(command.index) + " shows " + quotedText(command.text) + " (" +
                  std::to_string(seen) + " found)";
    return fail(command, message);
}

// Both ends are fixed here, so the finger follows a straight line even if the picture it grabbed
// moves otherwise. dragSteps_ stays as the divisor for advance, while framesLeft_ counts down.
void Replay::startDrag(Vec2 from, Vec2 to, double seconds) {
    touch(static_cast<int>(TouchPhase::Began), from);
    pending_ = Pending::Drag;
    from_ = from;
    to_ = to;
    dragStep_ = 0;
    dragSteps_ = framesFor(seconds);
    framesLeft_ = dragSteps_;
}

Replay::Outcome Replay::execute(const Command& c) {
    Vec2 a, b;
    switch (c.kind) {
    case CommandKind::Wait:
        pending_ = Pending::Wait;
        framesLeft_ = framesFor(c.seconds);
        return Outcome::Next;
    case CommandKind::Tap:
        if (!screenPoint(c, c.a, a)) return Outcome::Failed;
        touch(static_cast<int>(TouchPhase::Began), a);
        pending_ = Pending::TapUp;
        to_ = a;
        // One frame passes with the finger down, so the game gets to run between touch and lift.
        framesLeft_ = 1;
        return Outcome::Next;
    case CommandKind::Down:
    case CommandKind::Move:
    case CommandKind::Up:
    case CommandKind::Cancel: {
        if (!screenPoint(c, c.a, a)) return Outcome::Failed;
        const TouchPhase phase = c.kind == CommandKind::Down   ? TouchPhase::Began
                                 : c.kind == CommandKind::Move ? TouchPhase::Moved
                                 : c.kind == CommandKind::Up   ? TouchPhase::Ended
                                                               : TouchPhase::Cancelled;
        // Nothing is left pending, so a script that sends a down has to send its own up or cancel,
        // and several of these can fall between the same two frames.
        touch(static_cast<int>(phase), a);
        return Outcome::Next;
    }
    case CommandKind::Drag:
        // Both points are worked out before the finger goes down, so a failure leaves no touch
        // open.
        if (!screenPoint(c, c.a, a) || !screenPoint(c, c.b, b)) return Outcome::Failed;
        startDrag(a, b, c.seconds);
        return Outcome::Next;
    case CommandKind::TapNode:
        if (!nodeCentre(c, a)) return Outcome::Failed;
        touch(static_cast<int>(TouchPhase::Began), a);
        pending_ = Pending::TapUp;
        // The lift goes to where the picture was when touched, even if it moves during the frame
        // in between.
        to_ = a;
        framesLeft_ = 1;
        return Outcome::Next;
    case CommandKind::DragNode:
        if (!nodeCentre(c, a) || !screenPoint(c, c.b, b)) return Outcome::Failed;
        startDrag(a, b, c.seconds);
        return Outcome::Next;
    case CommandKind::KeyBack: {
        engine::InputEvent event;
        event.kind = engine::InputEvent::Kind::Key;
        event.keyCode = engine::kKeyBack;
        director().dispatchInput(event);
        return Outcome::Next;
    }
    case CommandKind::Gate: {
        // A tap on a number, as a grown-up (or a child) gives it; the finger
        // lifts where that button is a frame later.
        const int button = GrownUpGateAnswerButton(c.index == 1);
        if (button < 0) {
            fail(c, "no grown-ups' gate shows");
            return Outcome::Failed;
        }
        touch(static_cast<int>(TouchPhase::Began), GrownUpGateButtonCentre(button));
        pending_ = Pending::GateUp;
        gateButton_ = button;
        framesLeft_ = 1;
        return Outcome::Next;
    }
    case CommandKind::Key: {
        if (c.fullscreen) {
            if (frontEnd_) frontEnd_->switchFullscreen();
            return Outcome::Next;
        }
        engine::InputEvent event;
        event.kind = engine::InputEvent::Kind::Key;
        event.keyCode = c.keyCode;
        director().dispatchInput(event);
        return Outcome::Next;
    }
    case CommandKind::Pad: {
        std::string why;
        // Reached only by a pad command, so scripts without one run on machines where no
        // controller can be attached.
        if (!pad_.attach(&why)) {
            fail(c, "no game controller could be attached: " + why);
            return Outcome::Failed;
        }
        pad_.press(static_cast<engine::VirtualController::Button>(c.padButton),
                   [](const engine::InputEvent& event) { director().dispatchInput(event); });
        return Outcome::Next;
    }
    case CommandKind::Background:
    case CommandKind::Foreground: {
        engine::Application* app = engine::Application::getInstance();
        if (!app) {
            fail(c, "there is no application to send it to");
            return Outcome::Failed;
        }
        if (c.kind == CommandKind::Background) app->applicationDidEnterBackground();
        else app->applicationWillEnterForeground();
        return Outcome::Next;
    }
    case CommandKind::Host:
        callEntryPoint(c.host, c.hostArg);
        return Outcome::Next;
    case CommandKind::Dump:
    {
        // Without a front end the design fills a window of its own size.
        const engine::Size design = engine::director().getDesignSize();
        const engine::PixelRect viewport =
            frontEnd_ ? frontEnd_->viewport() : engine::PixelRect{0, 0, int(design.width), int(design.height)};
        const engine::Rect shown = frontEnd_ ? frontEnd_->shownArea() : engine::Rect(0, 0, design.width, design.height);
        engine::eventLog().event("dump " + sceneDump(ids_, viewport, &shown));
    }
        return Outcome::Next;
    case CommandKind::Shot:
        // A picture that cannot be saved is only reported and the replay goes on, unlike a missing
        // node, which fails it.
        if (!frontEnd_ || !frontEnd_->saveShot(c.text))
            std::fprintf(stderr, "line %d: could not save the picture %s\n", c.line, quotedText(c.text).c_str());
        return Outcome::Next;
    case CommandKind::Quit:
        return Outcome::Quit;
    }
    return Outcome::Next;
}

Replay::Status Replay::advance() {
    // The frame asked for last time has run: a drag moves one step on.
    if (frameRan_) {
        frameRan_ = false;
        if (pending_ == Pending::Drag && dragStep_ < dragSteps_) {
            ++dragStep_;
            // With 4 steps from x 0 to 100 the moves go to 25, 50, 75 and 100, one after each
            // frame, so the finger has arrived before it lifts. A drag of no steps does not get
            // here, so there is no division by zero.
            const float t = static_cast<float>(dragStep_) / static_cast<float>(dragSteps_);
            touch(static_cast<int>(TouchPhase::Moved), from_ + (to_ - from_) * t);
        }
    }
    for (;;) {
        // Asked on each round, because the command or lift just sent may have ended the game; a
        // pending part is then dropped.
        if (director().hasEnded()) return Status::Finished;
        if (pending_ != Pending::None) {
            // A wait of 3 frames returns NeedFrame three times, and the fourth call goes straight
            // on to the next command.
            if (framesLeft_ > 0) {
                --framesLeft_;
                frameRan_ = true;
                return Status::NeedFrame;
            }
            if (pending_ == Pending::TapUp || pending_ == Pending::Drag)
                touch(static_cast<int>(TouchPhase::Ended), to_);
            // The button's centre is asked for again rather than remembered, so the lift follows a
            // button that moved during the frame.
            if (pending_ == Pending::GateUp)
                touch(static_cast<int>(TouchPhase::Ended), GrownUpGateButtonCentre(gateButton_));
            pending_ = Pending::None;
            continue;
        }
        Command command;
        switch (source_->next(command, error_)) {
        case CommandSource::Pull::Command: break;
        // A live script has no line ready yet. The game runs on, and frameRan_ stays false because
        // no pending part is counting this frame.
        case CommandSource::Pull::NotYet: return Status::NeedFrame;
        case CommandSource::Pull::End: return Status::Finished;
        // The source was handed error_ for its own message, so there is nothing to add.
        case CommandSource::Pull::Failed: return Status::Failed;
        }
        // Commands that act at once go straight on to the next one; the
        // others leave a pending part that the loop runs frame by frame.
        switch (execute(command)) {
        case Outcome::Next: break;
        case Outcome::Quit: return Status::Quit;
        case Outcome::Failed: return Status::Failed;
        }
    }
}

// advance comes before the running check, so commands that need no frame are still carried out
// once the front end has stopped. Stopping that way counts as finished, not as failed.
Replay::Status runReplay(Replay& replay, engine::FrontEnd& frontEnd) {
    for (;;) {
        const Replay::Status status = replay.advance();
        if (status != Replay::Status::NeedFrame) return status;
        if (!frontEnd.running()) return Replay::Status::Finished;
        frontEnd.frame();
    }
}

}  // namespace driver
