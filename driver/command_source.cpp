/*
 * Hands a replay its commands one per call, either from a list already parsed or from lines pulled
 * off a descriptor. The live path is a loop: look for a newline in the buffer, parse the line if
 * there is one, otherwise read more and look again. `start_` and `searched_` are offsets into that
 * one buffer, with `start_` never past `searched_`, so whatever moves one must keep the other in
 * step.
 */
#include "driver/command_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace driver {

CommandSource::Pull ParsedScript::next(Command& out, std::string&) {
    if (next_ >= commands_.size()) return Pull::End;
    out = commands_[next_++];
    return Pull::Command;
}

LiveScript::LiveScript(int fd, bool wait, size_t maxLineBytes) : fd_(fd), wait_(wait), maxLineBytes_(maxLineBytes) {}

CommandSource::Pull LiveScript::fail(int line, const std::string& message, std::string& error) {
    failed_ = true;
    failure_ = ScriptError{line, message}.describe();
    error = failure_;
    return Pull::Failed;
}

CommandSource::Pull LiveScript::parseLine(const std::string& line, Command& out, std::string& error) {
    ++lineNumber_;
    bool isCommand = false;
    std::string message;
    if (!parseScriptLine(line, lineNumber_, out, isCommand, message)) return fail(lineNumber_, message, error);
    return isCommand ? Pull::Command : Pull::NotYet;
}

LiveScript::Read LiveScript::readMore(std::string& error) {
    for (;;) {
        pollfd ready{fd_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, wait_ ? -1 : 0);
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) return Read::Nothing;
        // The lines taken so far go before the buffer grows.
        pending_.erase(0, start_);
        // Both offsets count from the front of `pending_`, so the erase shifts them together. With
        // 6 bytes held and the first 4 already taken, `searched_` goes from 6 to 2 and the next
        // search starts at the newly read bytes.
        searched_ -= start_;
        start_ = 0;
        char chunk[65536];
        const ssize_t got = ::read(fd_, chunk, sizeof chunk);
        if (got > 0) {
            pending_.append(chunk, size_t(got));
            return Read::Some;
        }
        if (got == 0) return Read::Ended;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return Read::Nothing;
        error = std::strerror(errno);
        return Read::Failed;
    }
}

CommandSource::Pull LiveScript::next(Command& out, std::string& error) {
    // A failure is final: later calls repeat the first message and read nothing more.
    if (failed_) {
        error = failure_;
        return Pull::Failed;
    }
    for (;;) {
        const size_t newline = pending_.find('\n', searched_);
        const size_t length = (newline == std::string::npos ? pending_.size() : newline) - start_;
        // Tested before a newline is required, so an unfinished line cannot grow without end: the
        // buffer holds at most the limit plus one chunk. A line of exactly `maxLineBytes_` bytes
        // passes.
        if (length > maxLineBytes_)
            return fail(lineNumber_ + 1, "over the limit of " + std::to_string(maxLineBytes_) + " bytes for a line",
                        error);
        if (newline != std::string::npos) {
            const std::string line = pending_.substr(start_, length);
            start_ = searched_ = newline + 1;
            const Pull pulled = parseLine(line, out, error);
            if (pulled == Pull::NotYet) continue;  // blank or a comment
            return pulled;
        }
        searched_ = pending_.size();
        if (ended_) {
            if (start_ == pending_.size()) return Pull::End;
            // The last line, without a newline.
            const std::string line = pending_.substr(start_);
            start_ = searched_ = pending_.size();
            const Pull pulled = parseLine(line, out, error);
            if (pulled == Pull::NotYet) continue;
            return pulled;
        }
        std::string why;
        switch (readMore(why)) {
        case Read::Some: break;
        case Read::Nothing: return Pull::NotYet;
        // The loop runs once more, so that bytes left without a newline are still parsed before
        // End.
        case Read::Ended: ended_ = true; break;
        case Read::Failed: return fail(lineNumber_ + 1, "cannot read the script: " + why, error);
        }
    }
}

}  // namespace driver
