// The EBU R128 figures of a mono sound (libebur128): what the generator sets
// the sounds by and what the asset test checks the decoded files against.
#pragma once

#include <cmath>
#include <vector>

namespace gen {

struct Loudness {
    double loudest400ms = -HUGE_VAL;  // LUFS: the highest momentary loudness
    double integrated = -HUGE_VAL;    // LUFS
    double truePeak = -HUGE_VAL;      // dBTP
};

// Mono samples at `rate` Hz. The momentary loudness is read every 10 ms;
// 400 ms of silence follow the end, so every window that holds part of the
// sound is read and a sound shorter than the window is read whole.
Loudness MeasureLoudness(const std::vector<float>& samples, int rate);

}  // namespace gen
