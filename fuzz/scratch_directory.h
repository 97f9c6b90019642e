// A private folder for fuzz targets that work on files: in memory when the
// system offers one (/dev/shm, so flushes and syncs cost nothing), named
// after the target and the process, removed when the run ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzing {

namespace detail {
// Never destroyed, so the removal at exit can still read it.
inline const std::string* gScratch = nullptr;

inline void removeScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(*gScratch, ignored);
}
}  // namespace detail

// The folder (ending in '/'), made on the first call.
inline const std::string& ScratchDirectory(const char* target) {
    if (!detail::gScratch) {
        std::error_code ec;
        const std::string base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
        detail::gScratch = new std::string(base + "/joyful_fuzz_" + target + "_" + std::to_string(getpid()) + "/");
        std::filesystem::create_directories(*detail::gScratch, ec);
        std::atexit(detail::removeScratch);
    }
    return *detail::gScratch;
}

}  // namespace fuzzing
