// Replays a QA script against the running game, frame by frame: the caller
// runs exactly one frame whenever `advance` answers NeedFrame, so the same
// replay serves the headless driver, the window (the script first, then the
// player) and in-process tests. It takes each command from its source when
// it needs the next one, so a live script is obeyed line by line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "driver/command_source.h"
#include "driver/dump.h"
#include "driver/script.h"
#include "engine/platform/game_controllers.h"

namespace engine {
class FrontEnd;
}

namespace driver {

// Touch id of scripted touches (the mouse in the window uses 0).
constexpr int kScriptTouchId = 1;

class Replay {
public:
    enum class Status {
        NeedFrame,  // run one frame, then call advance again (also while a
                    // live script's next line has not arrived)
        Finished,   // the script ended (or the engine did)
        Quit,       // the script said `quit`
        Failed,     // a command could not be carried out (or a live line read); see error()
    };

    Replay(std::vector<Command> commands, engine::FrontEnd* frontEnd);
    Replay(std::unique_ptr<CommandSource> source, engine::FrontEnd* frontEnd);

    Status advance();
    // "line N: ..." after Failed.
    const std::string& error() const { return error_; }
    DumpIds& ids() { return ids_; }

private:
    enum class Pending { None, Wait, TapUp, Drag, GateUp };
    enum class Outcome { Next, Quit, Failed };
    Outcome execute(const Command& command);
    bool fail(const Command& command, const std::string& message);
    // Converts a command's point to design points (`l` commands go through
    // the running screen's layer).
    bool screenPoint(const Command& command, engine::Vec2 point, engine::Vec2& out);
    bool nodeCentre(const Command& command, engine::Vec2& out);
    void touch(int phase, engine::Vec2 at);
    void startDrag(engine::Vec2 from, engine::Vec2 to, double seconds);

    std::unique_ptr<CommandSource> source_;
    engine::FrontEnd* frontEnd_;
    // Plugged in at the first `pad` command, out when the replay ends.
    engine::VirtualController pad_;
    std::string error_;
    DumpIds ids_;

    // A command that spans frames.
    Pending pending_ = Pending::None;
    bool frameRan_ = false;   // a frame ran since the last NeedFrame
    int framesLeft_ = 0;
    int dragStep_ = 0;
    int dragSteps_ = 0;
    engine::Vec2 from_;
    engine::Vec2 to_;
    int gateButton_ = 0;  // the gate's button a `gate` command pressed
};

// Runs a replay to its end: advance, one frame, advance... Returns the final
// status (Finished also when the engine ended or the front end stopped).
Replay::Status runReplay(Replay& replay, engine::FrontEnd& frontEnd);

}  // namespace driver
