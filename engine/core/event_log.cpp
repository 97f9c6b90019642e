/*
 * Builds each line once and hands it to the stream, the capture list and the observer, which work
 * independently of one another. The other logging calls end in event, which adds the time, or
 * 0.000 when no time source is set. Once a write fails, the stream is skipped until setStream is
 * called, while the other two still get their lines.
 */
#include "engine/core/event_log.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace engine {

EventLog& EventLog::instance() {
    static EventLog log;
    return log;
}

void EventLog::event(const std::string& text) {
    if (!stream_ && !observer_ && !capture_) return;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", clock_ ? clock_() : 0.0);
    std::string line = stamp + text;
    if (stream_ && !streamFailed_) {
        // The newline is for the stream alone; it is popped again before the line reaches the
        // other sinks.
        line.push_back('\n');
        errno = 0;
        const bool written = std::fwrite(line.data(), 1, line.size(), stream_) == line.size() &&
                             std::fflush(stream_) == 0;
        line.pop_back();
        if (!written) {
            // A full disk or a closed pipe: the log is incomplete from here,
            // which whoever reads it must learn.
            streamFailed_ = true;
            std::clearerr(stream_);
            std::fprintf(stderr, "event log: a line could not be written: %s\n",
                         errno ? std::strerror(errno) : "write error");
        }
    }
    if (capture_) captured_.push_back(line);
    if (observer_) observer_(line);
}

void EventLog::eventf(const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    event(buffer);
}

bool EventLog::missing(const std::string& file) {
    // The name is recorded even when no sink is set, so it stays unreported until resetMissing.
    if (!missingReported_.insert(file).second) return false;
    event("missing " + file);
    return true;
}

std::string formatNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

}  // namespace engine
