// The director's per-frame work that is not the scene's own: a list of frame
// tasks (a host's replies, a platform's pump) that each run once a frame,
// and the work other threads hand to the main thread (a host's callbacks on
// its UI thread). Adding a task never replaces another one, so two owners of
// per-frame work cannot silently undo each other.
//
// Threads: run() may be called from any thread; everything else is main
// thread only. The main thread is the one bound by bindMainThread() (the
// launch binds the thread it runs on); until one is bound, or after it is
// unbound, every thread counts as the main thread, so work runs at once on
// whichever thread hands it over: the game then runs on no thread (before
// the launch, after the process's game has wound down), and there is
// nothing for it to race.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class FrameTasks {
public:
    using Task = std::function<void(double clock)>;
    using Id = std::uint64_t;  // 0 is never an id

    // --- per-frame tasks (main thread only) ---------------------------------
    // Adds a task that runs every frame, after the ones added before it,
    // with the driver clock; the id takes it out again.
    Id add(Task task);
    // Takes a task out (an unknown or spent id does nothing). A task may
    // remove itself or another one while the tasks run.
    void remove(Id id);
    std::size_t taskCount() const;

    // --- work from other threads ----------------------------------------------
    // Any thread: runs `work` at once when called on the main thread (or
    // while none is bound); otherwise queues it for the main thread's next
    // frame, in the order the calls came.
    void run(std::function<void()> work);
    // Any thread: whether the calling thread is the main thread.
    bool onMainThread() const;
    // Main thread: makes the calling thread the main thread.
    void bindMainThread();
    // Main thread: runs what is still queued, then lets every thread call
    // straight through again (work queued meanwhile runs too: none is lost).
    void unbindMainThread();
    // Main thread: runs what other threads queued so far (a game winding
    // down runs the host's last calls before it goes); answers how many ran.
    std::size_t drain();

    // Main thread, once a frame: the queued work first (in arrival order),
    // then every task (in the order added). Work queued while this runs
    // waits for the next frame.
    void runFrame(double clock);

    // Main thread: drops every task and the queued work; the bound thread
    // stays bound (the launch that bound it unbinds it).
    void clear();

private:
    struct Entry {
        Id id;
        Task task;
    };
    std::vector<Entry> tasks_;
    Id nextId_ = 1;

    mutable std::mutex mutex_;  // guards queued_ and mainThread_
    std::vector<std::function<void()>> queued_;
    std::thread::id mainThread_;
    std::atomic<bool> bound_{false};
};

}  // namespace engine
