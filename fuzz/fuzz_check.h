// What the fuzz checks share: a failed check stops the run loudly (libFuzzer
// keeps the input that broke it; the tests that replay saved inputs define
// JOYFUL_FUZZ_CHECKS_THROW to get an exception instead), and a reproducible
// random source.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace fuzzing {

struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void broken(const char* what, const char* file, int line) {
#ifdef JOYFUL_FUZZ_CHECKS_THROW
    throw Broken(std::string(file) + ":" + std::to_string(line) + ": broken: " + what);
#else
    std::fprintf(stderr, "%s:%d: broken: %s\n", file, line, what);
    std::abort();
#endif
}

// Reset for every input, so a saved input replays the same way.
inline uint32_t& randomState() {
    static uint32_t state = 1;
    return state;
}
inline uint32_t nextRandom() {
    uint32_t& s = randomState();
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

}  // namespace fuzzing

#define FUZZ_REQUIRE(condition)                                              \
    do {                                                                     \
        if (!(condition)) ::fuzzing::broken(#condition, __FILE__, __LINE__); \
    } while (0)
