// libFuzzer entry: QA scripts (see script_input.h).
#include "fuzz/script_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::script::checkInput(data, size);
    return 0;
}
