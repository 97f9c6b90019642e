// libFuzzer entry: particle property lists (see particles_input.h).
#include "fuzz/particles_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::particles::checkInput(data, size);
    return 0;
}
