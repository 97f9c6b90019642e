// libFuzzer entry: asset folders (see manifest_input.h), kept in a private
// scratch folder.
#include "fuzz/manifest_input.h"
#include "fuzz/scratch_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::manifest::checkInput(data, size, fuzzing::ScratchDirectory("manifest"));
    return 0;
}
