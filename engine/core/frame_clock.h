// A clock that advances in whole frames of one length. The length may
// change (the game sets its frame interval); the time already reached stays,
// later frames add the new length.
//
// Threads: any thread; values are not shared (the director's clocks are main
// thread only).
#pragma once

#include <cstdint>

namespace engine {

// The length of a frame unless the game asks for another.
constexpr double kFrameSeconds = 1.0 / 60.0;

class FrameClock {
public:
    double seconds() const { return base_ + double(frames_) * step_; }
    double frameSeconds() const { return step_; }
    void tick() { ++frames_; }
    // A length that is not positive is refused.
    void setFrameSeconds(double seconds) {
        if (!(seconds > 0) || seconds == step_) return;
        base_ = this->seconds();
        frames_ = 0;
        step_ = seconds;
    }
    // Back to 0 with the default frame length.
    void reset() { *this = FrameClock(); }

private:
    double base_ = 0;
    uint64_t frames_ = 0;
    double step_ = kFrameSeconds;
};

}  // namespace engine
