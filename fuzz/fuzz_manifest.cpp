// libFuzzer entry: asset folders (see manifest_input.h), kept in a private
// directory, in memory when the system offers one, removed when the run ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/manifest_input.h"

namespace {

// Never destroyed, so the removal at exit can still read it.
const std::string* gDirectory = nullptr;

void removeDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(*gDirectory, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!gDirectory) {
        std::error_code ec;
        std::string base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
        gDirectory = new std::string(base + "/joyful_fuzz_manifest_" + std::to_string(getpid()) + "/");
        std::filesystem::create_directories(*gDirectory, ec);
        std::atexit(removeDirectory);
    }
    fuzzing::manifest::checkInput(data, size, *gDirectory);
    return 0;
}
