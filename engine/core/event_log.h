// The event log: one line per thing that happened, stamped with the driver's
// virtual time ("12.500 scene MainScreen"). Sinks are optional; with none the
// log costs a branch. Missing assets are reported once per file name.
//
// Threads: main thread only, except formatNumber(), which any thread may
// call. Nothing locks the sinks, the missing files or the captured lines,
// and a line's stamp reads the director's clock: a thread with something to
// log hands it to the main thread (the director's runOnMainThread). The
// texture cache's decoding worker logs nothing.
#pragma once

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class EventLog {
public:
    static EventLog& instance();

    // Where lines go. A null stream disables the file sink. Every line is
    // written and flushed; the first failure is reported once on standard
    // error, later lines are not written there, and streamFailed() tells.
    void setStream(std::FILE* stream) {
        stream_ = stream;
        streamFailed_ = false;
    }
    bool streamFailed() const { return streamFailed_; }
    // Extra observer, used by tests to collect lines in memory.
    void setObserver(std::function<void(const std::string&)> observer) { observer_ = std::move(observer); }
    void setTimeSource(std::function<double()> clock) { clock_ = std::move(clock); }

    void event(const std::string& text);
    void eventf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // "missing FILE", at most once per file and run; true when this call
    // reported it.
    bool missing(const std::string& file);
    void resetMissing() { missingReported_.clear(); }

    // Lines kept in memory when capture is on (tests).
    void setCapture(bool on) { capture_ = on; if (!on) captured_.clear(); }
    const std::vector<std::string>& captured() const { return captured_; }
    void clearCaptured() { captured_.clear(); }

private:
    std::FILE* stream_ = nullptr;
    bool streamFailed_ = false;
    std::function<void(const std::string&)> observer_;
    std::function<double()> clock_;
    std::set<std::string> missingReported_;
    bool capture_ = false;
    std::vector<std::string> captured_;
};

inline EventLog& eventLog() { return EventLog::instance(); }

// Number formatting used by the log and the dump: up to 6 significant digits.
// Any thread.
std::string formatNumber(double value);

}  // namespace engine
