// What a node uses of the loop that runs it: the game clock, the running
// actions and timers, the input listeners, the design size and the mark that
// the picture changed.
//
// A node takes the context that is current when it is made and keeps it for
// its life. Game code makes nodes, runs actions and timers on them and only
// then adds them to a scene; those actions and timers wait in the context's
// lists, in the order they were given, and start when the node enters a
// running scene. The director runs the process's standard context; a test
// may make its own context current for a while. A context outlives the nodes
// made in it.
//
// Threads: main thread only. The current context is one process-wide
// pointer, not one per thread: a Use made on any thread changes what nodes
// made on every thread take.
#pragma once

#include "engine/actions/action_manager.h"
#include "engine/core/frame_clock.h"
#include "engine/core/geometry.h"
#include "engine/input/input.h"
#include "engine/scheduler/scheduler.h"

namespace engine {

class NodeContext {
public:
    NodeContext() = default;
    NodeContext(const NodeContext&) = delete;
    NodeContext& operator=(const NodeContext&) = delete;

    ActionManager& actions() { return actions_; }
    Scheduler& scheduler() { return scheduler_; }
    EventDispatcher& dispatcher() { return dispatcher_; }

    // Game time: advances one frame at a time while the loop runs.
    double gameTime() const { return gameClock_.seconds(); }
    // The length of a frame (what a particle effect moves on by each frame).
    double frameSeconds() const { return gameClock_.frameSeconds(); }
    FrameClock& gameClock() { return gameClock_; }

    // The design window scenes and layers are sized to.
    Size designSize() const { return design_; }
    void setDesignSize(Size size) { design_ = size; }

    // The picture may differ from the last one drawn: a node marks it when
    // a drawn property of it changes value in a running scene; the director
    // marks scene changes, fades and a resume.
    void markRedraw() { needsRedraw_ = true; }
    // Whether it was marked since the last call.
    bool takeRedraw() {
        const bool needed = needsRedraw_;
        needsRedraw_ = false;
        return needed;
    }

    // Drops every action, timer and listener; the clock goes back to 0 (at
    // the default frame length) and the design to its default.
    void reset();

    // The context nodes made now take: the standard one unless a Use is alive.
    static NodeContext& current();
    // The process's context, the one the director runs.
    static NodeContext& standard();

    // Makes a context the current one while alive (the one before comes back),
    // for every thread.
    class Use {
    public:
        explicit Use(NodeContext& context);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        NodeContext* previous_;
    };

private:
    static constexpr Size kDefaultDesign{1024, 768};

    ActionManager actions_;
    Scheduler scheduler_;
    EventDispatcher dispatcher_;
    FrameClock gameClock_;
    Size design_ = kDefaultDesign;
    bool needsRedraw_ = true;
};

}  // namespace engine
