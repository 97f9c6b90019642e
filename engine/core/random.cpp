/*
 * Provides the shared generator and folds the clock count's high bits into its 32-bit seed.
 */
#include "engine/core/random.h"

#include <chrono>

namespace engine {

Random& Random::instance() {
    static Random random;
    return random;
}

void Random::seedFromClock() {
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    seed(static_cast<uint32_t>(now ^ (now >> 32)));
}

}  // namespace engine
