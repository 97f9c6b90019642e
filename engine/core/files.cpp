/*
 * Maps asset names to paths, reads whole files under a size limit, and replaces files through a
 * temporary one. Both the reader and the writer fetch the installed FileCalls object once and make
 * their open, read, write, sync, close, rename and unlink calls through it, while fstat, fcntl and
 * the folder listing go straight to the system. readAsset picks a kind from the extension and
 * hands the full path to readFile. The temporary names that writeFileAtomically makes follow one
 * pattern, which removeStaleTemporaries matches later, so the two must change together. Reasons
 * travel back through the optional why string.
 */
#include "engine/core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace engine {

FileSystem& FileSystem::instance() {
    static FileSystem fs;
    return fs;
}

// An empty folder stays empty rather than becoming "/", so names joined to it remain relative to
// the working directory.
static std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

void FileSystem::setAssetsDirectory(std::string dir) { assets_ = withSlash(std::move(dir)); }

void FileSystem::setWritableDirectory(std::string dir) {
    writable_ = withSlash(std::move(dir));
    if (!writable_.empty()) makeDirectories(writable_);
}

// A plain join that relies on the slash withSlash added: "/data/" and "ui/a.png" give
// "/data/ui/a.png". An absolute name passes through unchanged.
std::string FileSystem::assetPath(const std::string& name) const {
    if (!name.empty() && name.front() == '/') return name;
    return assets_ + name;
}

// A variant needs both a folder and names. If either is empty both are cleared, so variantName
// never sees half a setting.
void FileSystem::setVariant(std::string folder, std::set<std::string> names) {
    if (folder.empty() || names.empty()) {
        variantFolder_.clear();
        variantNames_.clear();
        return;
    }
    variantFolder_ = withSlash(std::move(folder));
    variantNames_ = std::move(names);
}

// The result is still relative to the assets directory. readAsset does not call this, so a caller
// that wants the variant maps the name first.
std::string FileSystem::variantName(const std::string& name) const {
    if (variantFolder_.empty() || !variantNames_.count(name)) return name;
    return variantFolder_ + name;
}

bool FileSystem::readAsset(const std::string& name, std::vector<unsigned char>& out, std::string* why) const {
    FileKind kind = FileKind::Any;
    // The extension only selects the size cap; the content is not checked against it. The
    // comparison is case-sensitive, so "A.PNG" is read as Any, as is a name without a dot.
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "gif" || ext == "bmp") kind = FileKind::Picture;
    else if (ext == "plist") kind = FileKind::Particles;
    else if (ext == "mp3" || ext == "wav" || ext == "ogg") kind = FileKind::Sound;
    return readFile(assetPath(name), out, kind, why);
}

// --- system calls ------------------------------------------------------------------

int FileCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileCalls::read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }
ssize_t FileCalls::write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileCalls::fsync(int fd) { return ::fsync(fd); }
int FileCalls::close(int fd) { return ::close(fd); }
int FileCalls::rename(const char* from, const char* to) { return ::rename(from, to); }
int FileCalls::unlink(const char* path) { return ::unlink(path); }

namespace {

FileCalls& systemCalls() {
    static FileCalls system;
    return system;
}

// Returns a reference to the pointer itself, so setFileCalls can assign through it. The
// function-local statics are built on first use, which makes the calls usable even during static
// initialisation.
FileCalls*& currentCalls() {
    static FileCalls* calls = &systemCalls();
    return calls;
}

std::string errorText(const char* step, int error) { return std::string(step) + ": " + std::strerror(error); }

void setWhy(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

}  // namespace

FileCalls& fileCalls() { return *currentCalls(); }

// Only the pointer is kept. The object stays the caller's and must outlive its use here, or be
// replaced with null before it goes.
void setFileCalls(FileCalls* calls) { currentCalls() = calls ? calls : &systemCalls(); }

// --- reading -------------------------------------------------------------------

size_t maxFileBytes(FileKind kind) {
    switch (kind) {
    // Preferences hold a handful of flags; the host's own entries leave
    // plenty of room below this.
    case FileKind::Store: return size_t(2) << 20;
    // The largest picture the cache decodes (8192 x 8192) compresses far
    // below this in any of the accepted formats.
    case FileKind::Picture: return size_t(64) << 20;
    case FileKind::Sound: return size_t(64) << 20;
    // Room for the largest embedded picture (32 MiB) in base64.
    case FileKind::Particles: return size_t(48) << 20;
    // Ten minutes of play are a few hundred kilobytes of commands.
    case FileKind::Script: return size_t(16) << 20;
    case FileKind::Any: return size_t(64) << 20;
    }
    // Reached only by a value outside the enumeration; every named kind returns above.
    return size_t(64) << 20;
}

bool readFile(const std::string& path, std::vector<unsigned char>& out, FileKind kind, std::string* why) {
    out.clear();
    // c_str() would end at an embedded NUL, and a different, shorter path would be opened.
    if (path.empty() || path.find('\0') != std::string::npos) {
        setWhy(why, "no file name");
        return false;
    }
    FileCalls& calls = fileCalls();
    // Non-blocking, so that opening a pipe without a writer returns at once;
    // without following a link as the last name.
    int fd;
    do fd = calls.open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        setWhy(why, errno == ELOOP ? std::string("a symbolic link") : errorText("open", errno));
        return false;
    }
    // Asks about the open descriptor, not the path, so the type and size belong to the very file
    // that will be read even if the name is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // The reason is built before close, which may overwrite errno.
        setWhy(why, errorText("stat", errno));
        calls.close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        const char* what = S_ISDIR(info.st_mode)    ? "a directory"
                           : S_ISFIFO(info.st_mode) ? "a pipe"
                           : S_ISSOCK(info.st_mode) ? "a socket"
                           : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                            : "not a regular file";
        setWhy(why, what);
        calls.close(fd);
        return false;
    }
    // A regular file: reads block as usual from here (some network file
    // systems would otherwise answer EAGAIN).
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const size_t cap = maxFileBytes(kind);
    // A file of exactly cap bytes passes. The negative test comes first because the cast would
    // turn such a size into a huge number.
    if (info.st_size < 0 || uint64_t(info.st_size) > cap) {
        setWhy(why, std::to_string(uint64_t(info.st_size)) + " bytes, over the limit of " + std::to_string(cap));
        calls.close(fd);
        return false;
    }
    // The size is only a hint (the file may change while it is read): read
    // until the end, never beyond the cap.
    out.resize(size_t(info.st_size) + 1);
    size_t have = 0;
    for (;;) {
        // The buffer starts one byte larger than the reported size, so an unchanged file never
        // grows it: 100 bytes fill 100 of 101, and the next read returns 0. If the file did grow,
        // 101 becomes 101 * 2 + 4096 = 4298, held to cap + 1.
        if (have == out.size()) {
            if (out.size() > cap) break;
            out.resize(std::min(cap + 1, out.size() * 2 + 4096));
        }
        const ssize_t n = calls.read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            calls.close(fd);
            out.clear();
            setWhy(why, errorText("read", error));
            return false;
        }
        if (n == 0) break;
        have += size_t(n);
    }
    calls.close(fd);  // read-only: nothing is lost if closing fails
    // The buffer never exceeds cap + 1, so one byte too many is enough to prove the file is over
    // the limit without reading the rest.
    if (have > cap) {
        out.clear();
        setWhy(why, "grew over the limit of " + std::to_string(cap) + " bytes while read");
        return false;
    }
    out.resize(have);
    out.shrink_to_fit();
    return true;
}

bool readWholeFile(const std::string& path, std::vector<unsigned char>& out) {
    return readFile(path, out, FileKind::Any);
}

// Judges the text alone, component by component, and does not look at the disk. "a/../b" is
// refused, while "a..b" passes because its dots are not a whole component.
bool isContainedName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

// --- writing -------------------------------------------------------------------

namespace {

// "a.txt" gives ".", "/a.txt" gives "/" and "/d/a.txt" gives "/d", so the result can always be
// opened as a folder.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Shared by the maker and the remover of temporary files. After a change, leftovers with the
// former length no longer match.
constexpr int kTemporarySuffix = 8;

// A name beside the target, created exclusively: it is ours alone, and a
// link planted under any name cannot redirect the write.
int createTemporary(FileCalls& calls, const std::string& path, std::string& temp, int& error) {
    // Seeded once per process. The shift binds tighter than the xor, so the process id lands in
    // the upper 32 bits.
    static std::mt19937_64 random(std::random_device{}() ^ uint64_t(::getpid()) << 32);
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::string prefix = temporaryPrefix(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = prefix;
        for (int i = 0; i < kTemporarySuffix; ++i) temp.push_back(kLetters[random() % (sizeof kLetters - 1)]);
        const int fd = calls.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        error = errno;
        // A taken name or an interrupted call is worth another random name. Other errors, such as
        // a missing folder, would only repeat, so they end the loop at once.
        if (error != EEXIST && error != EINTR) return -1;
    }
    return -1;
}

// A write may take only part of the data: if 5 of 10 bytes are taken, the loop moves on by 5 and
// asks for the rest. An interrupted call is repeated with nothing advanced.
bool writeAll(FileCalls& calls, int fd, const unsigned char* data, size_t size, int& error) {
    while (size > 0) {
        const ssize_t n = calls.write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        if (n == 0) {  // no progress and no error: the device takes nothing more
            error = ENOSPC;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

// The temporary file shares the target's folder because rename can only replace a file within one
// file system. "save.dat" gives "./.save.dat." and "/a" gives "/.a.".
std::string temporaryPrefix(const std::string& path) {
    const std::string folder = folderOf(path);
    return (folder == "/" ? folder : folder + "/") + "." + baseOf(path) + ".";
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size, std::string* why) {
    if (path.empty() || path.back() == '/' || path.find('\0') != std::string::npos) {
        setWhy(why, "no file name");
        return false;
    }
    FileCalls& calls = fileCalls();
    std::string temp;
    int error = 0;
    const int fd = createTemporary(calls, path, temp, error);
    if (fd < 0) {
        setWhy(why, errorText("create", error));
        return false;
    }
    // Null while all is well, otherwise the name of the first step that failed. Later steps test
    // it, so the first error is the one reported.
    const char* step = nullptr;
    if (!writeAll(calls, fd, static_cast<const unsigned char*>(data), size, error)) {
        step = "write";
    } else if (calls.fsync(fd) != 0) {
        step = "sync";
        error = errno;
    }
    // Closing can report a write error that surfaced late; it counts too.
    if (calls.close(fd) != 0 && !step) {
        step = "close";
        error = errno;
    }
    // Runs only after write, sync and close all succeeded, so the target name never points at
    // partial content.
    if (!step && calls.rename(temp.c_str(), path.c_str()) != 0) {
        step = "rename";
        error = errno;
    }
    if (step) {
        // The saved error is used for the reason, since unlink may change errno.
        calls.unlink(temp.c_str());
        setWhy(why, errorText(step, error));
        return false;
    }
    // The rename itself is only durable once the folder is synced. Some file
    // systems cannot sync a folder at all (EINVAL): nothing more can be done there.
    const std::string folder = folderOf(path);
    // The new content already stands under the target name here. False from this point on means
    // that its durability was not confirmed, not that the old file remains.
    const int dir = calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir < 0) {
        setWhy(why, errorText("open folder", errno));
        return false;
    }
    bool ok = true;
    if (calls.fsync(dir) != 0 && errno != EINVAL && errno != ENOTSUP) {
        setWhy(why, errorText("sync folder", errno));
        ok = false;
    }
    // The folder is closed whatever the sync gave; testing ok afterwards keeps an earlier reason
    // from being overwritten.
    if (calls.close(dir) != 0 && ok) {
        setWhy(why, errorText("close folder", errno));
        ok = false;
    }
    return ok;
}

int removeStaleTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string prefix = "." + baseOf(path) + ".";
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened counts as nothing removed.
    if (!dir) return 0;
    int removed = 0;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The length must match as well as the prefix. For "save" the prefix ".save." wants 14
        // characters, so ".save.dat.abcdefgh", which belongs to "save.dat", is left alone.
        if (name.size() != prefix.size() + kTemporarySuffix || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string full = (folder == "/" ? folder : folder + "/") + name;
        struct stat info {};
        // Only our own kind of leftover: a regular file, never a link.
        if (::lstat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (fileCalls().unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool makeDirectories(const std::string& dir, std::string* why) {
    std::error_code ec;
    // The error code form reports failure without throwing. Its return value is ignored because it
    // is also false when the folder already existed.
    std::filesystem::create_directories(dir, ec);
    if (ec) setWhy(why, "create: " + ec.message());
    return !ec;
}

}  // namespace engine
