/*
 * Accumulates per-frame work times into counts and a slowest frame, and supplies the clock to
 * measure them.
 */
#include "engine/app/frame_stats.h"

#include <chrono>

#include "engine/scene/node.h"

namespace engine {

void FrameStats::record(double workMs, const Scene* scene) {
    ++frames_;
    if (workMs > kBudgetMs) ++overBudget_;
    // On a tie the earlier frame keeps its place; a null scene is recorded as "-".
    if (workMs > slowestMs_) {
        slowestMs_ = workMs;
        slowestScene_ = scene ? scene->contentName() : "-";
    }
}

double monotonicMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
