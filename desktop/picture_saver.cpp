#include "desktop/picture_saver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/files.h"

extern char** environ;

namespace desktop {

namespace {

// The tool's whole time: its output and its end.
constexpr int kToolMilliseconds = 1500;
constexpr size_t kToolOutputLimit = 4096;
// Names tried for one picture before giving up: " (2)" to " (999)".
constexpr int kNameTries = 999;

std::string errorText(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

// A path without the slashes at its end ("/" stays).
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

int millisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

// A tool that has not ended in its time is left to itself; a thread of its
// own waits for its end, so it does not stay behind as a zombie.
void reapWhenItEnds(pid_t child) {
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// Waits until `child` ends or the deadline passes; true with its status
// when it ended.
bool endedBy(pid_t child, std::chrono::steady_clock::time_point deadline, int& status) {
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return true;
        if (done < 0 && errno != EINTR) return false;
        if (millisecondsLeft(deadline) == 0) return false;
        struct timespec pause {0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

// What `tool PICTURES` prints on standard output; empty when it cannot be
// run, prints more than the limit, fails, or has not both closed its output
// and ended within kToolMilliseconds (it is then left running, and reaped
// when it ends). It runs with SIGPIPE at its default, whatever this
// process does with it, and with no signal blocked.
std::string runTool(const char* tool) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    char name[] = "PICTURES";
    std::string program = tool;
    char* argv[] = {program.data(), name, nullptr};
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, tool, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return "";
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kToolMilliseconds);
    std::string text;
    bool closed = false;
    while (text.size() <= kToolOutputLimit) {
        const int left = millisecondsLeft(deadline);
        if (left == 0) break;
        pollfd wait{out[0], POLLIN, 0};
        const int ready = poll(&wait, 1, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[512];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            closed = got == 0;
            break;
        }
        text.append(buffer, size_t(got));
    }
    close(out[0]);
    int status = 0;
    if (!endedBy(child, deadline, status)) {
        reapWhenItEnds(child);
        return "";
    }
    if (!closed || text.size() > kToolOutputLimit || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    return text;
}

// Whether `path`, an answer of the tool, can be the pictures folder: no
// control byte (a NUL would cut the name the system sees from the one the
// player is told), absolute, and either not there yet (the saver makes it)
// or a folder of this user's (it may be a link to one).
bool usablePicturesFolder(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return errno == ENOENT;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

// Opens the folder `name` in `parent`, made with mode 0755 when missing; it
// must be a real folder (not a link to one) of this user that others cannot
// write in. -1 with the reason in `why` otherwise.
int openOwnFolder(int parent, const char* name, std::string& why) {
    if (mkdirat(parent, name, 0755) != 0 && errno != EEXIST) {
        why = errorText("make the game's folder");
        return -1;
    }
    const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        why = errorText("open the game's folder");
        return -1;
    }
    struct stat info {};
    if (fstat(folder, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & S_IWOTH) != 0) {
        why = "the game's folder is not the player's own";
        close(folder);
        return -1;
    }
    return folder;
}

// The writes, syncs and closes go through the engine's file calls, as every
// writer's do, so tests can fail them (engine/core/files_faults.h).
bool writeAll(int file, const std::vector<unsigned char>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = engine::fileCalls().write(file, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Writes `bytes` into a new file of a fresh temporary name in `folder`;
// the name, or empty with the reason in `why`.
std::string writeTemporary(int folder, const std::vector<unsigned char>& bytes, std::string& why) {
    std::random_device entropy;
    std::mt19937_64 random((uint64_t(entropy()) << 32) ^ entropy() ^ uint64_t(getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, ".saving-%016llx.png", static_cast<unsigned long long>(random()));
        const int file = openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (file < 0) {
            if (errno == EEXIST) continue;
            why = errorText("create the picture");
            return "";
        }
        const bool written = writeAll(file, bytes) && engine::fileCalls().fsync(file) == 0;
        if (!written) why = errorText("write the picture");
        if (engine::fileCalls().close(file) != 0 && written) why = errorText("close the picture");
        if (!why.empty()) {
            unlinkat(folder, name, 0);
            return "";
        }
        return name;
    }
    why = "no free temporary name";
    return "";
}

// Gives the temporary file `from` the name `to` unless `to` exists: 0 when
// it did, EEXIST when the name is taken, another error number otherwise.
int nameWithoutReplacing(int folder, const char* from, const char* to) {
    if (renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
    // A file system that cannot rename without replacing: a second link
    // (which never replaces), then the temporary name goes.
    if (linkat(folder, from, folder, to, 0) != 0) return errno;
    unlinkat(folder, from, 0);
    return 0;
}

}  // namespace

bool SaysDiskFull(const std::string& why) {
    for (const int error : {ENOSPC, EDQUOT}) {
        const std::string text = std::string(": ") + std::strerror(error);
        if (why.size() >= text.size() && why.compare(why.size() - text.size(), text.size(), text) == 0) return true;
    }
    return false;
}

std::string PlayersPicturesFolder(const char* tool) {
    const char* homeVariable = std::getenv("HOME");
    const std::string home = homeVariable && homeVariable[0] == '/' ? withoutTrailingSlashes(homeVariable) : "";
    std::string printed = runTool(tool);
    printed = printed.substr(0, printed.find('\n'));
    if (usablePicturesFolder(printed) && withoutTrailingSlashes(printed) != home)
        return withoutTrailingSlashes(printed);
    return home.empty() ? "" : home + "/Pictures";
}

SavedPicture SavePictureCopy(const std::string& source, const std::string& picturesFolder, std::time_t when) {
    SavedPicture saved;
    std::vector<unsigned char> bytes;
    std::string why;
    if (!engine::readFile(source, bytes, engine::FileKind::Picture, &why)) {
        saved.why = "read " + source + ": " + why;
        return saved;
    }
    if (picturesFolder.empty() || picturesFolder[0] != '/') {
        saved.why = "no pictures folder";
        return saved;
    }
    // The pictures folder itself is the player's choice (it may be a link).
    int pictures = open(picturesFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pictures < 0 && errno == ENOENT && mkdir(picturesFolder.c_str(), 0755) == 0)
        pictures = open(picturesFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pictures < 0) {
        saved.why = errorText(("open " + picturesFolder).c_str());
        return saved;
    }
    const int folder = openOwnFolder(pictures, kGamePicturesFolder, saved.why);
    close(pictures);
    if (folder < 0) return saved;

    const std::string temporary = writeTemporary(folder, bytes, saved.why);
    if (!temporary.empty()) {
        std::tm local{};
        localtime_r(&when, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
        const std::string base = std::string(kGamePicturesFolder) + " " + stamp;
        for (int n = 1; n <= kNameTries && !saved.ok(); ++n) {
            const std::string name = base + (n > 1 ? " (" + std::to_string(n) + ")" : "") + ".png";
            const int result = nameWithoutReplacing(folder, temporary.c_str(), name.c_str());
            if (result == EEXIST) continue;
            if (result != 0) {
                saved.why = std::string("name the picture: ") + std::strerror(result);
                break;
            }
            saved.path = withoutTrailingSlashes(picturesFolder) + "/" + kGamePicturesFolder + "/" + name;
        }
        if (!saved.ok()) {
            if (saved.why.empty()) saved.why = "every name of this second is taken";
            unlinkat(folder, temporary.c_str(), 0);
        } else {
            fsync(folder);
        }
    }
    close(folder);
    return saved;
}

}  // namespace desktop
