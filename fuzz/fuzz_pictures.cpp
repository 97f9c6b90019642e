// libFuzzer entry: pictures (see pictures_input.h).
#include "fuzz/pictures_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::pictures::checkInput(data, size);
    return 0;
}
