// Where assets are read from and where the game may write, and the two ways
// files are touched:
//  - readFile: only a regular file (a pipe, device, directory, socket or a
//    symbolic link as the last name is refused without blocking), never more
//    than the cap of its kind;
//  - writeFileAtomically: a fresh temporary file beside the target (created
//    exclusively, never through a link), written, synced, renamed over the
//    target and the folder synced. Any failed call leaves the old file and
//    reports the failure.
// Every system call of both goes through FileCalls, so tests can make any of
// them fail (files_faults.h).
//
// How the engine reports failure (these calls set the pattern):
//  - An operation that can fail returns false; one that makes or finds
//    something returns null; a measured value that cannot be had is
//    negative. Each says so beside it, and what it leaves in its outputs.
//  - Where the reasons differ and a caller may want to tell them (a file's
//    system calls, a parser's findings), the operation takes
//    `std::string* why` as its last argument, null when not wanted, and puts
//    a short reason there: the failed step and its error ("open: No such
//    file or directory").
//  - What a run's event log must show, the operation logs itself (said so
//    beside it), so its caller never logs it a second time.
//  - A call with more than one kind of outcome returns a small struct: the
//    outcome as an enum and the reason beside it (WindowStart).
//
// Threads: readFile(), readWholeFile(), maxFileBytes(), isContainedName(),
// temporaryPrefix() and makeDirectories() may be called from any thread (the
// texture cache's worker reads its files with readWholeFile); everything else
// is main thread only. FileSystem has no lock: its folders are set before
// the frames start and it is read on the main thread (the worker is handed
// full paths). writeFileAtomically() names its temporary files from one
// process-wide generator that has no lock.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace engine {

class FileSystem {
public:
    static FileSystem& instance();

    void setAssetsDirectory(std::string dir);
    const std::string& assetsDirectory() const { return assets_; }
    // Writable directory, always ending with '/'. Created when set.
    void setWritableDirectory(std::string dir);
    const std::string& writableDirectory() const { return writable_; }

    // Full path of an asset name (names are relative to the assets directory).
    std::string assetPath(const std::string& name) const;
    bool readAsset(const std::string& name, std::vector<unsigned char>& out, std::string* why = nullptr) const;

    // Assets that come in versions (a picture with words, one version per
    // language): while a variant is set, each of `names` is read from
    // `folder` (relative to the assets directory, ending with '/') instead,
    // under the name variantName() gives, which is also the name the
    // picture is cached, prepared and pinned under; every other name stays
    // as it is. An empty folder (or no names) sets none.
    void setVariant(std::string folder, std::set<std::string> names);
    const std::string& variantFolder() const { return variantFolder_; }
    std::string variantName(const std::string& name) const;

private:
    std::string assets_;
    std::string writable_;
    std::string variantFolder_;
    std::set<std::string> variantNames_;
};

// What a file is read as; each kind has its own size cap.
enum class FileKind { Store, Picture, Sound, Particles, Script, Any };
size_t maxFileBytes(FileKind kind);

// Reads a whole regular file of at most maxFileBytes(kind). False, with `out`
// empty and a short reason in `why`, for anything else. Any thread (through
// the calls in use, see FileCalls).
bool readFile(const std::string& path, std::vector<unsigned char>& out, FileKind kind, std::string* why = nullptr);
bool readWholeFile(const std::string& path, std::vector<unsigned char>& out);  // FileKind::Any

// Replaces `path` with `size` bytes, all or nothing (see above). False, with
// the failed step and its error in `why`, when anything failed. Main thread
// only: the temporary names come from a generator without a lock.
bool writeFileAtomically(const std::string& path, const void* data, size_t size, std::string* why = nullptr);
inline bool writeFileAtomically(const std::string& path, const std::string& text, std::string* why = nullptr) {
    return writeFileAtomically(path, text.data(), text.size(), why);
}
// The temporary files writeFileAtomically makes for `path` start with this
// (".NAME." in the same folder); removeStaleTemporaries deletes those a crash
// left behind. Only call it while no other writer of `path` can run.
std::string temporaryPrefix(const std::string& path);
int removeStaleTemporaries(const std::string& path);

// A name from a data file (such as a particle list's picture) that must stay
// inside the folder it is relative to: not empty, not absolute, no ".."
// component, no NUL.
bool isContainedName(const std::string& name);

// Creates `dir` and the folders above it that are missing; true when it
// exists afterwards. False, with "create: " and the error in `why`, otherwise.
bool makeDirectories(const std::string& dir, std::string* why = nullptr);

// The system calls the reader and the writer make. The default passes
// straight to the system; tests install one that fails chosen calls.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buffer, size_t size);
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
};
// The calls in use; null restores the system's. setFileCalls() is main
// thread only, and only while no other thread reads or writes files: the
// texture cache's worker reads through the calls in use, which must then be
// safe on its thread too.
FileCalls& fileCalls();
void setFileCalls(FileCalls* calls);

}  // namespace engine
