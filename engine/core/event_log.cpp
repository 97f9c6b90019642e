#include "engine/core/event_log.h"

#include <cstdarg>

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
    if (stream_) {
        std::fputs(line.c_str(), stream_);
        std::fputc('\n', stream_);
        std::fflush(stream_);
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
