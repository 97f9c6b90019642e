// The process's standard descriptors and broken pipes, made safe before the
// program opens anything. A launcher or a service manager may start the game
// with standard input, output or error closed; the first file the game
// opened would then take that number, and whatever is written "to standard
// output" (the event log) or "to standard error" (a message, or a library's
// chatter) would land in it: the store's lock file, or the window system's
// connection, which then stalls. And a log piped to a reader that has gone
// would end the game with SIGPIPE at its next line.
//
// Threads: guardStandardStreams() on the main thread before any other thread
// starts; standardStreamsAtStart() from any thread after it.
#pragma once

namespace engine {

// Which standard descriptors were closed when the program started.
struct StandardStreams {
    bool inputClosed = false;
    bool outputClosed = false;
    bool errorClosed = false;
};

// Opens every closed standard descriptor (0, 1, 2) on /dev/null, so no file
// of the game ever takes their numbers, and makes a write to a pipe or a
// socket whose reader has gone fail with EPIPE (which the writer reports)
// instead of ending the process. Call it first in main, before anything
// opens a file; it remembers what it found for standardStreamsAtStart().
// Children the program starts get SIGPIPE back at its default
// (posix_spawnattr_setsigdefault).
StandardStreams guardStandardStreams();

// What guardStandardStreams() found (all open when it was never called, as
// in tests that run the game inside their own process).
const StandardStreams& standardStreamsAtStart();

}  // namespace engine
