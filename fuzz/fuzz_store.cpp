// libFuzzer entry: key-value store files (see store_input.h), kept in a
// private scratch folder.
#include "fuzz/scratch_directory.h"
#include "fuzz/store_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::store::checkInput(data, size, fuzzing::ScratchDirectory("store"));
    return 0;
}
