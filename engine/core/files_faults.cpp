/*
 * Counts each file call by kind and decides whether it fails or goes on to the real FileCalls
 * version. Each override asks next() first: a returned plan means set errno and return -1 without
 * touching the system, apart from close and short writes, which still reach it. Plans and counts
 * share one numbering per kind, restarted only by reset().
 */
#include "engine/core/files_faults.h"

#include <unistd.h>

#include <cerrno>

namespace engine {

const char* fileCallName(FileCall call) {
    switch (call) {
    case FileCall::Open: return "open";
    case FileCall::Read: return "read";
    case FileCall::Write: return "write";
    case FileCall::Sync: return "sync";
    case FileCall::Close: return "close";
    case FileCall::Rename: return "rename";
    case FileCall::Unlink: return "unlink";
    case FileCall::Count: break;
    }
    return "?";
}

const char* fileFaultName(FileFault fault) {
    switch (fault) {
    case FileFault::Io: return "EIO";
    case FileFault::NoSpace: return "ENOSPC";
    case FileFault::ShortWrite: return "short write";
    }
    return "?";
}

int FaultyFileCalls::errorOf(FileFault fault) { return fault == FileFault::NoSpace ? ENOSPC : EIO; }

FaultyFileCalls::FaultyFileCalls() { setFileCalls(this); }

// Null puts the system's calls back, not an earlier replacement, so only one of these objects
// should be alive at a time.
FaultyFileCalls::~FaultyFileCalls() { setFileCalls(nullptr); }

void FaultyFileCalls::failAt(FileCall call, int nth, FileFault fault) { planned_.push_back({call, nth, fault}); }

void FaultyFileCalls::failAll(FileCall call, FileFault fault) { planned_.push_back({call, -1, fault}); }

int FaultyFileCalls::total() const {
    int sum = 0;
    for (int n : counts_) sum += n;
    return sum;
}

// Numbering starts again, so nth 0 then means the next call; the object stays installed.
void FaultyFileCalls::reset() {
    counts_.fill(0);
    planned_.clear();
    failed_ = 0;
}

// Counts the call whether or not it fails. The first matching plan wins, so an earlier failAll()
// hides a later failAt() of the same kind. The pointer refers into planned_ and holds only until
// plans are added or reset.
const FaultyFileCalls::Planned* FaultyFileCalls::next(FileCall call) {
    const int number = counts_[size_t(call)]++;
    for (const Planned& p : planned_) {
        if (p.call == call && (p.nth < 0 || p.nth == number)) {
            ++failed_;
            return &p;
        }
    }
    return nullptr;
}

int FaultyFileCalls::open(const char* path, int flags, mode_t mode) {
    if (const Planned* p = next(FileCall::Open)) {
        errno = errorOf(p->fault);
        return -1;
    }
    return FileCalls::open(path, flags, mode);
}

ssize_t FaultyFileCalls::read(int fd, void* buffer, size_t size) {
    if (const Planned* p = next(FileCall::Read)) {
        errno = errorOf(p->fault);
        return -1;
    }
    return FileCalls::read(fd, buffer, size);
}

ssize_t FaultyFileCalls::write(int fd, const void* data, size_t size) {
    if (const Planned* p = next(FileCall::Write)) {
        // A 7-byte request writes 3 bytes and a 1-byte request writes 1, so a retrying writer
        // still advances. An empty write cannot be shortened and fails with EIO instead.
        if (p->fault == FileFault::ShortWrite && size > 0) return FileCalls::write(fd, data, size > 1 ? size / 2 : 1);
        errno = errorOf(p->fault);
        return -1;
    }
    return FileCalls::write(fd, data, size);
}

int FaultyFileCalls::fsync(int fd) {
    if (const Planned* p = next(FileCall::Sync)) {
        errno = errorOf(p->fault);
        return -1;
    }
    return FileCalls::fsync(fd);
}

int FaultyFileCalls::close(int fd) {
    if (const Planned* p = next(FileCall::Close)) {
        // The descriptor is gone all the same, as with a real failed close.
        FileCalls::close(fd);
        // Set after the real close, which may change errno itself.
        errno = errorOf(p->fault);
        return -1;
    }
    return FileCalls::close(fd);
}

int FaultyFileCalls::rename(const char* from, const char* to) {
    if (const Planned* p = next(FileCall::Rename)) {
        errno = errorOf(p->fault);
        return -1;
    }
    return FileCalls::rename(from, to);
}

int FaultyFileCalls::unlink(const char* path) {
    if (const Planned* p = next(FileCall::Unlink)) {
        errno = errorOf(p->fault);
        return -1;
    }
    return FileCalls::unlink(path);
}

}  // namespace engine
