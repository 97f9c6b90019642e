/*
 * Feeds a mono sound through a libebur128 meter in 10 ms steps, keeps the highest momentary
 * reading, then takes the integrated loudness and true peak; a figure that cannot be measured
 * stays at minus infinity.
 */
#include "loudness_meter.h"

#include <ebur128.h>

#include <algorithm>

namespace gen {

Loudness MeasureLoudness(const std::vector<float>& samples, int rate) {
    Loudness out;
    ebur128_state* meter = ebur128_init(1, unsigned(rate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    if (!meter) return out;
    std::vector<float> padded = samples;
    padded.resize(samples.size() + size_t(rate) * 4 / 10, 0.0f);
    // At 44100 Hz a step is 441 frames. The rate must be at least 100, since a step of 0 would
    // never move the loop on.
    const size_t step = size_t(rate) / 100;
    for (size_t at = 0; at < padded.size(); at += step) {
        ebur128_add_frames_float(meter, padded.data() + at, std::min(step, padded.size() - at));
        double momentary = -HUGE_VAL;
        if (ebur128_loudness_momentary(meter, &momentary) == EBUR128_SUCCESS)
            out.loudest400ms = std::max(out.loudest400ms, momentary);
    }
    ebur128_loudness_global(meter, &out.integrated);
    double peak = 0;
    if (ebur128_true_peak(meter, 0, &peak) == EBUR128_SUCCESS && peak > 0) out.truePeak = 20 * std::log10(peak);
    ebur128_destroy(&meter);
    return out;
}

}  // namespace gen
