// Scheduler, scene transitions, pause and input delivery.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/actions/action.h"
#include "engine/input/input.h"
#include "support/engine_fixture.h"

using namespace engine;

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, FirstDelayThenIntervalUntilUnscheduled) {
    std::vector<double> times;
    // The last two arguments are the interval and the first delay. The callback removes its own
    // timer on the third call, so the scheduler has to cope with an entry vanishing while it runs.
    layer->schedule([&] {
        times.push_back(director().gameTime());
        if (times.size() == 3) layer->unschedule("poll");
    }, "poll", 0.1f, 2.0f);
    // Long enough for further calls after the third at 2.2 s, so a timer that survived unschedule
    // would be noticed.
    seconds(3);
    ASSERT_EQ(times.size(), 3u);
    // The times fall on frames 120, 126 and 132 of 1/60 s. As a float, 0.1 is slightly more than
    // six frames, and the timer must still not slip to the seventh.
    EXPECT_NEAR(times[0], 2.0, 1e-9);
    EXPECT_NEAR(times[1], 2.1, 1e-9);
    EXPECT_NEAR(times[2], 2.2, 1e-9);
}

TEST_F(SchedulerTest, ScheduleOnceAndReplacingAKey) {
    int first = 0, second = 0;
    layer->scheduleOnce([&] { ++first; }, "EnableTouch", 0.5f);
    seconds(0.25);
    // Reusing the key at 0.25 s drops the first callback and moves the due time from 0.5 s to 0.75
    // s.
    layer->scheduleOnce([&] { ++second; }, "EnableTouch", 0.5f);  // restarts the wait
    // Now at 0.65 s, past the old due time but before the new one, so neither callback may have
    // run.
    seconds(0.4);
    EXPECT_EQ(first + second, 0);
    seconds(0.2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Time for several more periods, to show that the timer is gone after its single call.
    seconds(2);
    EXPECT_EQ(second, 1);
}

// The frame interval is the length of every frame: both clocks, actions
// and timers move on by it; a change keeps the time already reached, and a
// reset brings back 1/60 s.
TEST_F(SchedulerTest, EveryFrameLastsTheFrameInterval) {
    int fired = 0;
    layer->scheduleOnce([&] { ++fired; }, "half", 0.5f);
    layer->runAction(MoveBy::create(1, {60, 0}));
    director().setAnimationInterval(1.0 / 30);
    // A zero interval would stop time, so the call must leave the 1/30 s set just before.
    director().setAnimationInterval(0);  // refused
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 30);
    // 15 frames of 1/30 s make exactly 0.5 s, so the timer must fire within the fifteenth frame
    // and not one later.
    frames(15);
    EXPECT_EQ(fired, 1);
    frames(15);
    EXPECT_DOUBLE_EQ(director().gameTime(), 1.0);
    EXPECT_DOUBLE_EQ(director().clockTime(), 1.0);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 60);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0);

    director().setAnimationInterval(1.0 / 60);
    // One second at 1/30 plus 60 frames of 1/60 gives 2.0. A clock worked out as frame count times
    // the current interval would show 90 / 60 = 1.5 instead.
    frames(60);
    EXPECT_NEAR(director().gameTime(), 2.0, 1e-12);
    // Moves away from the default again, so that the reset has something to undo.
    director().setAnimationInterval(1.0 / 30);
    director().reset();
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), kFrameSeconds);
    EXPECT_DOUBLE_EQ(director().context().frameSeconds(), kFrameSeconds);
}

class TransitionTest : public EngineTest {
protected:
    // Adds nothing to Layer; its type name is what identifies the scene in the log lines the tests
    // look for.
    struct Marked : Layer {};
    // The layer is made with new and so needs init and autorelease by hand; autorelease gives up
    // the creator's reference and leaves the layer to the scene. The scene has just this one
    // child, which the fade test takes as child 0.
    Scene* makeScene() {
        Scene* s = Scene::create();
        auto* l = new Marked();
        l->init();
        l->autorelease();
        s->addChild(l);
        return s;
    }
};

TEST_F(TransitionTest, FadeReplacesAfterItsDurationAndBlocksInput) {
    int touches = 0;
    auto* listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch*) { ++touches; return true; };
    Scene* next = makeScene();
    // The listener hangs on the incoming scene, so it counts only touches that reach the new
    // scene.
    director().dispatcher().addTouchListener(listener, next->getChildren()[0]);
    director().replaceScene(next, 1);
    EXPECT_TRUE(logHas("replace Marked 1"));
    // Half of the one-second fade: the old scene has gone fully dark and the new one has not begun
    // to appear.
    frames(30);
    EXPECT_NEAR(director().transitionBlackness(), 1, 1e-6);
    // A touch during the fade is dropped for good; the count after the fade is 1, not 2.
    director().dispatchInput({InputEvent::Kind::Touch, TouchPhase::Began, 0, {10, 10}, 0});
    EXPECT_EQ(touches, 0);
    // Brings the total to 59 frames, one short of the 60 that last a second, so the next single
    // frame must end the fade.
    frames(29);
    EXPECT_TRUE(director().isInTransition());
    frames(1);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_TRUE(logHas("scene Marked"));
    director().dispatchInput({InputEvent::Kind::Touch, TouchPhase::Began, 1, {10, 10}, 0});
    EXPECT_EQ(touches, 1);
}

TEST_F(TransitionTest, ReplaceDuringAFadeWaitsAndTheLastRequestWins) {
    director().replaceScene(makeScene(), 1);
    frames(10);
    Scene* dropped = makeScene();
    Scene* last = makeScene();
    // Both requests arrive while the first fade runs. The second overwrites the first, so just one
    // scene is waiting.
    director().replaceScene(dropped, 1);
    director().replaceScene(last, 1);
    // Frame 60 ends the first fade, and the waiting one must start at once, without a gap in which
    // isInTransition is false.
    frames(50);
    EXPECT_TRUE(director().isInTransition());  // the second fade started
    // Frame 120 ends the second fade. Had the requests been queued one after the other, dropped
    // would be the running scene now.
    frames(60);
    EXPECT_EQ(director().getRunningScene(), last);
    frames(5);
}

TEST_F(TransitionTest, PauseStopsActionsTimersAndFadesButNotTheDriverClock) {
    Node* n = Node::create();
    layer->addChild(n);
    n->runAction(MoveBy::create(1, {60, 0}));
    int calls = 0;
    // An interval of 0 means a call on every frame, which makes calls a count of the unpaused
    // frames.
    n->schedule([&] { ++calls; }, "tick", 0);
    frames(30);
    director().pause();
    // Two paused seconds: the node stays at 30 and calls at 30, while clockTime goes on to 150 /
    // 60 = 2.5 s.
    frames(120);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    EXPECT_EQ(calls, 30);
    EXPECT_NEAR(director().clockTime(), 2.5, 1e-9);
    director().resume();
    // The action resumes where it stopped and finishes its second half, with no jump for the time
    // spent paused.
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
}

class InputTest : public EngineTest {
protected:
    // Always sends the same touch number, so a Began, Moved and Ended sent in turn belong to one
    // touch.
    void touch(TouchPhase phase, Vec2 p) {
        director().dispatchInput({InputEvent::Kind::Touch, phase, 0, p, 0});
    }
};

TEST_F(InputTest, TopmostListenerFirstAndClaimsDecideWhoHearsTheRest) {
    std::vector<std::string> heard;
    Node* below = Node::create();
    Node* above = Node::create();
    layer->addChild(below, 0);
    layer->addChild(above, 5);
    auto* lb = TouchListener::create();
    // Returning false leaves the touch unclaimed, so this listener hears nothing more of it.
    lb->onTouchBegan = [&](Touch*) { heard.push_back("below began"); return false; };
    lb->onTouchEnded = [&](Touch*) { heard.push_back("below ended"); };
    auto* la = TouchListener::create();
    // Returning true claims the later events of this touch but does not keep the listener below
    // from hearing its beginning.
    la->onTouchBegan = [&](Touch*) { heard.push_back("above began"); return true; };
    la->onTouchMoved = [&](Touch* t) { heard.push_back("above moved from " + std::to_string(int(t->getPreviousLocation().x))); };
    la->onTouchEnded = [&](Touch*) { heard.push_back("above ended"); };
    // The lower listener is registered first on purpose: the order heard must come from the nodes'
    // z, 5 before 0, and not from registration.
    director().dispatcher().addTouchListener(lb, below);
    director().dispatcher().addTouchListener(la, above);
    touch(TouchPhase::Began, {1, 1});
    touch(TouchPhase::Moved, {5, 1});
    touch(TouchPhase::Ended, {5, 1});
    std::vector<std::string> expected = {"above began", "below began", "above moved from 1", "above ended"};
    EXPECT_EQ(heard, expected);
}

TEST_F(InputTest, DisabledListenerOrDispatcherDropsEvents) {
    int began = 0, keys = 0;
    auto* l = TouchListener::create();
    l->onTouchBegan = [&](Touch*) { ++began; return true; };
    auto* k = KeyboardListener::create();
    // Adding up the codes checks both the number of events and their value, since a second
    // delivery would double the sum.
    k->onKeyReleased = [&](int code) { keys += code; };
    director().dispatcher().addTouchListener(l, layer);
    director().dispatcher().addKeyboardListener(k, layer);
    // First the listener is off under a working dispatcher, then the listener is on again under a
    // dispatcher that is off. Either switch alone must stop the event.
    l->setEnabled(false);
    touch(TouchPhase::Began, {1, 1});
    l->setEnabled(true);
    director().dispatcher().setEnabled(false);
    touch(TouchPhase::Began, {1, 1});
    director().dispatchInput({InputEvent::Kind::Key, TouchPhase::Began, 0, {}, kKeyBack});
    EXPECT_EQ(began, 0);
    EXPECT_EQ(keys, 0);
    director().dispatcher().setEnabled(true);  // nothing was queued
    // Gives a queue, if there were one, the chance to deliver the touch from the disabled period.
    frames(1);
    EXPECT_EQ(began, 0);
    director().dispatchInput({InputEvent::Kind::Key, TouchPhase::Began, 0, {}, kKeyBack});
    EXPECT_EQ(keys, kKeyBack);
}

TEST_F(InputTest, ListenerRemovedWithItsNodeMidTouch) {
    Node* n = Node::create();
    layer->addChild(n);
    int ended = 0;
    auto* l = TouchListener::create();
    // The node leaves the tree, and its listener goes with it, while the listener's own callback
    // is still running. The claim made by returning true must then lead nowhere, so the later
    // Ended finds no one.
    l->onTouchBegan = [&](Touch*) { n->removeFromParent(); return true; };
    l->onTouchEnded = [&](Touch*) { ++ended; };
    director().dispatcher().addTouchListener(l, n);
    touch(TouchPhase::Began, {1, 1});
    touch(TouchPhase::Ended, {1, 1});
    EXPECT_EQ(ended, 0);
}

// An overlay (a host's dialog) is drawn over the scene, which runs on behind
// it, and takes every input event while it is up; a touch the scene held is
// cancelled when it comes.
TEST_F(InputTest, AnOverlayTakesTheInputWhileTheSceneRunsBehindIt) {
    std::vector<std::string> heard;
    auto* l = TouchListener::create();
    l->onTouchBegan = [&](Touch*) { heard.push_back("scene began"); return true; };
    l->onTouchEnded = [&](Touch*) { heard.push_back("scene ended"); };
    l->onTouchCancelled = [&](Touch* t) { heard.push_back("scene cancelled at " + std::to_string(int(t->location.x))); };
    director().dispatcher().addTouchListener(l, layer);
    Node* mover = Node::create();
    layer->addChild(mover);
    mover->runAction(MoveBy::create(1.0f, {60, 0}));

    // Begun before the overlay exists, so the scene holds this touch when the overlay arrives.
    touch(TouchPhase::Began, {7, 1});
    Node* overlay = ColorLayer::create({0, 0, 0, 128}, 100, 100);
    overlay->runAction(MoveBy::create(1.0f, {30, 0}));
    overlay->retain();  // to look at it after the director let it go
    std::vector<std::string> taken;
    // Setting the overlay cancels the held touch at its last place, x 7. The handler notes the
    // phase as a number, where Began is 0 and Ended is 2.
    director().setOverlay(overlay, [&](const InputEvent& e) {
        taken.push_back(e.kind == InputEvent::Kind::Key ? "key " + std::to_string(e.keyCode)
                                                        : "touch " + std::to_string(int(e.phase)));
    });
    EXPECT_EQ(director().overlay(), overlay);
    // The end of a touch the scene began goes to the overlay; the scene has already had its cancel
    // and must not hear an end as well.
    touch(TouchPhase::Ended, {7, 1});
    touch(TouchPhase::Began, {9, 9});
    director().dispatchInput({InputEvent::Kind::Key, TouchPhase::Began, 0, {}, kKeyEnter});
    // Half a second: the scene's node covers half of 60 and the overlay half of 30.
    frames(30);
    EXPECT_EQ(heard, (std::vector<std::string>{"scene began", "scene cancelled at 7"}));
    EXPECT_EQ(taken, (std::vector<std::string>{"touch 2", "touch 0", "key " + std::to_string(kKeyEnter)}));
    // Both the scene's actions and the overlay's go on.
    EXPECT_NEAR(mover->getPositionX(), 30, 0.01);
    EXPECT_NEAR(overlay->getPositionX(), 15, 0.01);

    // Drawn after the scene: one more quad, the last.
    NullRenderer renderer;
    director().drawFrame(renderer);
    const int withOverlay = renderer.quadsDrawn();
    director().setOverlay(nullptr, nullptr);
    EXPECT_EQ(director().overlay(), nullptr);
    // Clears the count, so that the second frame is measured alone and not added to the first.
    renderer.resetStats();
    director().drawFrame(renderer);
    EXPECT_EQ(renderer.quadsDrawn(), withOverlay - 1);

    // Down, the scene hears touches again and the overlay goes at the frame's end.
    touch(TouchPhase::Began, {3, 3});
    EXPECT_EQ(heard.back(), "scene began");
    // One reference is the test's own retain; the other lasts until the frame ends, so an overlay
    // can be taken down without vanishing in the middle of a frame.
    EXPECT_EQ(overlay->referenceCount(), 2);
    frames(1);
    EXPECT_EQ(overlay->referenceCount(), 1);
    EXPECT_FALSE(overlay->isRunning());
    // Gives back the reference from retain, the last one left.
    overlay->release();
}

// --- per-frame tasks and work from other threads --------------------------------

// Two owners of per-frame work both run, in the order they were added; a task
// can take itself out mid-frame without stopping the others.
TEST_F(SchedulerTest, FrameTasksRunSideBySideAndLeaveWhenRemoved) {
    std::vector<std::string> ran;
    // Declared ahead of the task because the lambda reads it by reference. The id is filled in
    // when addFrameTask returns, before the first frame can run the task.
    FrameTasks::Id second = 0;
    director().addFrameTask([&](double) { ran.push_back("host"); });
    second = director().addFrameTask([&](double) {
        ran.push_back("once");
        director().removeFrameTask(second);
    });
    // Clock times 60 is the frame number, and the added 0.5 rounds it. It reads 1 in the first
    // frame, so the clock moves on before the tasks run, and the removal just before does not skip
    // this task.
    director().addFrameTask([&](double clock) { ran.push_back("clock " + std::to_string(int(clock * 60 + 0.5))); });
    director().stepFrame();
    director().stepFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"host", "once", "clock 1", "host", "clock 2"}));
    EXPECT_EQ(director().frameTasks().taskCount(), 2u);
    // A reset also drops the tasks that are still registered.
    director().reset();
    EXPECT_EQ(director().frameTasks().taskCount(), 0u);
}

// Work handed over from another thread waits for the main thread's next
// frame and runs there, in arrival order, whatever frame tasks there are;
// on the main thread, or with none bound, it runs at once.
TEST_F(SchedulerTest, WorkFromAnotherThreadRunsAtTheMainThreadsNextFrame) {
    director().unbindMainThread();  // as before any launch
    int unboundRuns = 0;
    // Joining before the check means that the counter is not read while the other thread may still
    // write it.
    std::thread([&] { director().runOnMainThread([&] { ++unboundRuns; }); }).join();
    EXPECT_EQ(unboundRuns, 1) << "no main thread bound: straight through";

    director().bindMainThread();
    director().addFrameTask([](double) {});  // per-frame work of a host
    std::vector<int> order;
    std::thread::id ranOn;
    std::thread other([&] {
        EXPECT_FALSE(director().onMainThread());
        for (int i = 1; i <= 3; ++i)
            director().runOnMainThread([&, i] {
                order.push_back(i);
                ranOn = std::this_thread::get_id();
            });
    });
    // The other thread is finished here, so an empty list proves that the work was queued and not
    // merely late.
    other.join();
    EXPECT_TRUE(order.empty()) << "not run on the calling thread";
    // A single frame must empty the whole queue, not take one item per frame.
    director().stepFrame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    director().runOnMainThread([&] { order.push_back(4); });
    EXPECT_EQ(order.back(), 4) << "on the main thread: at once";

    // Queued, as a main thread is bound and this is another one. No frame follows, so only the
    // unbinding can run it.
    std::thread([&] { director().runOnMainThread([&] { order.push_back(5); }); }).join();
    director().unbindMainThread();
    EXPECT_EQ(order.back(), 5) << "unbinding runs what is still queued";
}
