// File-system faults on demand: a FileCalls that passes every call to the
// system except those it was told to fail (EIO, ENOSPC, or a write that
// takes fewer bytes than asked). Installed for its lifetime, so a test reads:
//   FaultyFileCalls faults;
//   faults.failAt(FileCall::Sync, 0, FileFault::Io);
//   EXPECT_FALSE(store.flush());
//
// Threads: main thread only. Its counts and planned faults have no lock, and
// it serves every reader and writer while installed: install one only while
// no other thread touches files (the window's texture worker reads through
// it; headless runs have no worker).
#pragma once

#include <array>
#include <vector>

#include "engine/core/files.h"

namespace engine {

enum class FileCall { Open, Read, Write, Sync, Close, Rename, Unlink, Count };
enum class FileFault { Io, NoSpace, ShortWrite };
const char* fileCallName(FileCall call);
const char* fileFaultName(FileFault fault);

class FaultyFileCalls : public FileCalls {
public:
    FaultyFileCalls();  // installs itself
    ~FaultyFileCalls() override;
    FaultyFileCalls(const FaultyFileCalls&) = delete;
    FaultyFileCalls& operator=(const FaultyFileCalls&) = delete;

    // The call of kind `call` numbered `nth` (from 0, counted since this
    // object was made or reset) fails with `fault`. A short write takes
    // half the bytes asked (at least one) and succeeds; on any other kind of
    // call it is an EIO.
    void failAt(FileCall call, int nth, FileFault fault);
    // Every call of that kind from now on.
    void failAll(FileCall call, FileFault fault);
    // How many calls of each kind were made, and how many were failed.
    int calls(FileCall call) const { return counts_[size_t(call)]; }
    int total() const;
    int failed() const { return failed_; }
    // Forgets the counts and the faults.
    void reset();

    int open(const char* path, int flags, mode_t mode) override;
    ssize_t read(int fd, void* buffer, size_t size) override;
    ssize_t write(int fd, const void* data, size_t size) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const char* from, const char* to) override;
    int unlink(const char* path) override;

private:
    struct Planned {
        FileCall call;
        int nth;  // -1: every call
        FileFault fault;
    };
    // The fault for this call, if any; counts it.
    const Planned* next(FileCall call);
    static int errorOf(FileFault fault);

    std::array<int, size_t(FileCall::Count)> counts_{};
    std::vector<Planned> planned_;
    int failed_ = 0;
};

}  // namespace engine
