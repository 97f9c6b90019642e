// The director runs the frame loop: the scene stack and its fade
// transitions, the clocks, and the per-frame order of work. It runs the
// process's node context (actions, timers, input listeners, game clock,
// design size, redraw mark: what nodes use) and owns the rest of what every
// scene uses (audio, store).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/action_manager.h"
#include "engine/app/frame_stats.h"
#include "engine/app/frame_tasks.h"
#include "engine/audio/audio.h"
#include "engine/core/geometry.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/scene/node_context.h"
#include "engine/scheduler/scheduler.h"
#include "engine/store/key_value_store.h"

namespace engine {

class Node;
class Scene;

// The drawing surface's owner (a window, the page's canvas, or nothing when
// headless).
class View {
public:
    virtual ~View() = default;
    virtual const std::string& name() const = 0;
    // Size of the drawing surface in pixels.
    virtual Size frameSize() const = 0;
};

class Director : public FrameSource {
public:
    static Director& instance();

    // --- subsystems -------------------------------------------------------
    NodeContext& context() { return context_; }
    ActionManager& actions() { return context_.actions(); }
    Scheduler& scheduler() { return context_.scheduler(); }
    EventDispatcher& dispatcher() { return context_.dispatcher(); }
    Audio& audio() { return audio_; }
    KeyValueStore& store() { return store_; }

    // --- view and design --------------------------------------------------
    View* getView() const { return view_; }
    void setView(View* view) { view_ = view; }
    // Installed by the front end: creates the view when the game asks for one.
    void setViewFactory(std::function<View*(const std::string& name)> factory) { viewFactory_ = std::move(factory); }
    View* createView(const std::string& name);
    void setDesignResolution(float width, float height) { context_.setDesignSize({width, height}); }
    Size getDesignSize() const { return context_.designSize(); }
    bool isLandscape() const { return getDesignSize().width > getDesignSize().height; }
    // The length of a frame: every frame advances the clocks by it, the
    // window paces its loop to it and the page runs as many frames as the
    // wall clock owes at that length. Not positive: refused.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return clock_.frameSeconds(); }

    // --- clocks -----------------------------------------------------------
    // Game time: advances only while the loop runs (not paused).
    double gameTime() const { return context_.gameTime(); }
    // Driver time: advances with every frame, paused or not.
    double clockTime() const { return clock_.seconds(); }
    uint64_t frameCount() const { return clockFrames_; }

    // --- scenes -----------------------------------------------------------
    void runWithScene(Scene* scene);
    // Fades the running scene to black over duration/2, then the new one in.
    void replaceScene(Scene* scene, float fadeDuration);
    Scene* getRunningScene() const { return running_; }
    bool isInTransition() const { return incoming_ != nullptr; }
    // Black overlay opacity of the transition (0..1) and whether the old
    // scene is the one shown.
    float transitionBlackness() const;

    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Stops the loop; the process exits with `code`.
    void end(int code = 0);
    bool hasEnded() const { return ended_; }
    int exitCode() const { return exitCode_; }

    // --- the frame ----------------------------------------------------------
    // Queues input for the start of the next frame.
    void queueInput(const InputEvent& event) { pendingInput_.push_back(event); }
    // Delivers input now (the QA driver's commands act at the current time).
    void dispatchInput(const InputEvent& event);
    // One frame's step: input, actions, timers, transition, release of what
    // was never attached (the front end draws afterwards).
    void stepFrame();
    // Draws the current state (running scene, or both sides of a fade).
    void drawFrame(Renderer& renderer) override;
    // The scene the player sees and touches: the incoming one during a fade.
    Scene* currentScene() const { return incoming_ ? incoming_ : running_; }

    // --- per-frame tasks and work from other threads ----------------------------
    // A task runs once every frame, after the scene's actions and timers,
    // with the driver clock (a host's delayed replies); tasks run in the
    // order they were added and never replace each other. Main thread only.
    FrameTasks::Id addFrameTask(FrameTasks::Task task) { return frameTasks_.add(std::move(task)); }
    void removeFrameTask(FrameTasks::Id id) { frameTasks_.remove(id); }
    // Any thread: runs `work` at once on the main thread, else queues it;
    // queued work runs at the next frame, before the tasks, in arrival order.
    void runOnMainThread(std::function<void()> work) { frameTasks_.run(std::move(work)); }
    bool onMainThread() const { return frameTasks_.onMainThread(); }
    // Main thread only: the thread that runs the frames (the launch binds
    // its own); unbinding runs what is still queued. Until a thread is bound
    // every thread counts as the main one.
    void bindMainThread() { frameTasks_.bindMainThread(); }
    void unbindMainThread() { frameTasks_.unbindMainThread(); }
    // Main thread only: runs now what other threads queued so far.
    void runQueuedWork() { frameTasks_.drain(); }
    const FrameTasks& frameTasks() const { return frameTasks_; }

    // --- an overlay above the scenes ------------------------------------------
    // A node tree drawn over the running scene and any fade, in design
    // points: a host's dialog in the window. While one is up every input
    // event goes to `input` and none to the scenes (a touch a scene holds is
    // cancelled when it goes up); the scenes go on running and drawing
    // behind it. The director holds the tree and keeps it running (its
    // actions run on the game clock) until it is replaced, taken down (null)
    // or the director resets. `input` may take the overlay down.
    using OverlayInput = std::function<void(const InputEvent& event)>;
    void setOverlay(Node* overlay, OverlayInput input);
    Node* overlay() const { return overlay_; }

    // --- drawing only when something changed --------------------------------
    // Whether the picture may differ from the last one drawn: a drawn
    // property of a node of a running scene changed value (position, scale,
    // rotation, opacity, colour, picture, visibility, order, a child added
    // or removed), particles live, a transition or a scene change, a resume
    // (the node context's redraw mark). Answers and starts afresh.
    bool takeNeedsRedraw() { return context_.takeRedraw(); }

    // --- preparing the next scene -------------------------------------------
    // Names the pictures of the scene that will follow `running` (empty: not
    // known). Asked whenever a scene becomes the running one; the answer is
    // decoded ahead by the texture cache, a bounded number a frame.
    using NextPictures = std::function<std::vector<std::string>(Scene* running)>;
    void setNextScenePictures(NextPictures provider) { nextPictures_ = std::move(provider); }

    // --- frame statistics ----------------------------------------------------
    FrameStats& stats() { return stats_; }

    // Drops every scene and subsystem state (tests start each case clean).
    void reset();

private:
    Director();
    void finishTransition();
    void startTransition(Scene* next, float duration);
    void logScene(Scene* scene);
    // After a scene became the running one: prepare what follows it and
    // drop the pictures nothing holds any more.
    void sceneSettled();

    NodeContext& context_;
    Audio audio_;
    KeyValueStore store_;

    View* view_ = nullptr;
    std::function<View*(const std::string&)> viewFactory_;

    FrameClock clock_;  // the driver clock
    uint64_t clockFrames_ = 0;

    Scene* running_ = nullptr;
    Scene* incoming_ = nullptr;
    Scene* queued_ = nullptr;
    float queuedDuration_ = 0;
    double transitionStart_ = 0;
    double transitionDuration_ = 0;

    bool paused_ = false;
    bool ended_ = false;
    int exitCode_ = 0;
    std::vector<InputEvent> pendingInput_;
    FrameTasks frameTasks_;
    Node* overlay_ = nullptr;
    OverlayInput overlayInput_;
    bool sceneChanged_ = false;
    NextPictures nextPictures_;
    FrameStats stats_;
};

inline Director& director() { return Director::instance(); }

}  // namespace engine
