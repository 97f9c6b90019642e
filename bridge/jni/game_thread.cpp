/*
 * Hands closures from other threads to the one bound thread. runOnGameThread runs a call at once
 * or appends it to a process-wide queue, and the director's frame hook, set by bindGameThread,
 * takes the queue and runs it in order. The mutex covers the queue and the thread id; the bound
 * flag is atomic and read without it.
 */
#include "bridge/jni/game_thread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/app/director.h"

namespace joyjni {

namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> calls;
    std::atomic<bool> bound{false};
    std::thread::id thread;
};

Queue& queue() {
    static Queue q;
    return q;
}

}  // namespace

void bindGameThread() {
    Queue& q = queue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.thread = std::this_thread::get_id();
    }
    // Set after the thread id is stored, so a caller that sees the flag set compares itself with a
    // valid id.
    q.bound = true;
    engine::director().setFrameHook([](double) { drainGameThreadCalls(); });
}

void unbindGameThread() {
    Queue& q = queue();
    engine::director().setFrameHook(nullptr);
    // Calls that were waiting still run, here on the game's thread.
    drainGameThreadCalls();
    q.bound = false;
}

bool onGameThread() {
    Queue& q = queue();
    if (!q.bound) return true;
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.thread == std::this_thread::get_id();
}

void runOnGameThread(std::function<void()> call) {
    if (onGameThread()) {
        call();
        return;
    }
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.calls.push_back(std::move(call));
}

std::size_t drainGameThreadCalls() {
    Queue& q = queue();
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        calls.swap(q.calls);
    }
    // Outside the lock: a call may queue another (it then runs next frame).
    for (auto& call : calls) call();
    return calls.size();
}

}  // namespace joyjni
