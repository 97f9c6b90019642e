#include "engine/platform/standard_streams.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

namespace {

StandardStreams found;

bool isClosed(int descriptor) { return fcntl(descriptor, F_GETFD) == -1 && errno == EBADF; }

// Puts /dev/null at `descriptor`: opened, it takes the lowest free number,
// which is this one when the lower ones are open (they are, in order).
void openOnNull(int descriptor) {
    const int null = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null < 0 || null == descriptor) return;
    dup2(null, descriptor);
    close(null);
}

}  // namespace

StandardStreams guardStandardStreams() {
    found.inputClosed = isClosed(STDIN_FILENO);
    found.outputClosed = isClosed(STDOUT_FILENO);
    found.errorClosed = isClosed(STDERR_FILENO);
    if (found.inputClosed) openOnNull(STDIN_FILENO);
    if (found.outputClosed) openOnNull(STDOUT_FILENO);
    if (found.errorClosed) openOnNull(STDERR_FILENO);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    return found;
}

const StandardStreams& standardStreamsAtStart() { return found; }

}  // namespace engine
