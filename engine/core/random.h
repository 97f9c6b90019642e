// The game's one uniform 32-bit random generator. Seeded from the clock, or
// from a fixed seed for reproducible runs.
//
// Threads: main thread only: the one generator has no lock.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static Random& instance();
    void seed(uint32_t value) { engine_.seed(value); }
    void seedFromClock();
    uint32_t next() { return static_cast<uint32_t>(engine_()); }

private:
    std::mt19937 engine_{5489u};
};

// A uniform 32-bit number from the game's generator.
inline uint32_t random32() { return Random::instance().next(); }

}  // namespace engine
