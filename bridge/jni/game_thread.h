// Brings the host's calls onto the game's thread. On Android the game runs
// on SDL's own thread while the host's advertisement and dialog callbacks
// arrive on the UI thread; an entry point called from any thread other than
// the game's is queued and runs at the end of the game's next frame, so the
// game itself never sees a second thread.
#pragma once

#include <cstddef>
#include <functional>

namespace joyjni {

// Makes the calling thread the game's thread and drains the queue at the
// end of every frame (through the director's frame hook).
void bindGameThread();
// Runs what is still queued, then lets every thread call straight through.
void unbindGameThread();
bool onGameThread();

// Runs `call` at once on the game's thread, or when no thread is bound yet
// (before the frame loop starts); otherwise queues it.
void runOnGameThread(std::function<void()> call);

// Runs the queued calls in the order they came; returns how many ran.
std::size_t drainGameThreadCalls();

}  // namespace joyjni
