// Frame statistics: how long each frame worked (update, decoding, uploading,
// drawing; not the sleep or the wait for the display), the slowest frame and
// the scene it showed, and how many went over the frame's budget.
//
// Threads: monotonicMs() may be called from any thread. A FrameStats is a
// plain value; the director's is main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Scene;

class FrameStats {
public:
    // A frame's work above this counts as over budget (one 60 Hz frame).
    static constexpr double kBudgetMs = 16.7;

    // The work of one frame, measured by the front end, and the scene it
    // showed (named only when the frame is the slowest so far).
    void record(double workMs, const Scene* scene);
    uint64_t frames() const { return frames_; }
    double slowestMs() const { return slowestMs_; }
    const std::string& slowestScene() const { return slowestScene_; }
    uint64_t overBudget() const { return overBudget_; }
    // Frames that were drawn and presented (the window) or drawn (shots).
    uint64_t drawn() const { return drawn_; }
    void countDrawn() { ++drawn_; }
    void reset() { *this = FrameStats(); }

private:
    uint64_t frames_ = 0, overBudget_ = 0, drawn_ = 0;
    double slowestMs_ = 0;
    std::string slowestScene_ = "-";
};

// Wall-clock milliseconds from a monotonic clock, for measuring work only.
// Any thread.
double monotonicMs();

}  // namespace engine
