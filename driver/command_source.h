// Where a replay takes its commands from, one at a time as it needs them: a
// script read and parsed whole beforehand, or a live script whose lines are
// read from a file descriptor (standard input) as they arrive, so that
// another program can drive the game and see each line's effect in the event
// log before it sends the next.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "driver/script.h"

namespace driver {

class CommandSource {
public:
    enum class Pull {
        Command,  // `out` holds the next command
        NotYet,   // no whole line has arrived yet (only sources that do not wait)
        End,      // the script ended
        Failed,   // a line could not be read: "line N: ..." in `error`
    };
    virtual ~CommandSource() = default;
    virtual Pull next(Command& out, std::string& error) = 0;
};

// The commands of a script parsed beforehand, in order.
class ParsedScript : public CommandSource {
public:
    explicit ParsedScript(std::vector<Command> commands) : commands_(std::move(commands)) {}
    Pull next(Command& out, std::string& error) override;

private:
    std::vector<Command> commands_;
    size_t next_ = 0;
};

// The longest line a live script may send, newline excluded. A live script
// has no end to wait for, so its lines are capped instead of its size.
constexpr size_t kMaxLiveLineBytes = 65536;

// Lines read from `fd` as they arrive and parsed one by one, numbered as in a
// script file; the end of the input ends the script (an unfinished last line
// is read as a line). With `wait`, next() blocks until a line or the end
// comes: headless, the game has nothing to do meanwhile and its clock stands
// still, so a live script plays exactly as the same lines from a file would.
// Without it (a window, whose frames go on), next() answers NotYet.
//
// Reading is poll() and read() on the descriptor itself, on the caller's
// thread: no reader thread to stop while it is blocked on a pipe that never
// closes, and one way of reading for both cases.
class LiveScript : public CommandSource {
public:
    LiveScript(int fd, bool wait, size_t maxLineBytes = kMaxLiveLineBytes);
    Pull next(Command& out, std::string& error) override;

private:
    enum class Read { Some, Nothing, Ended, Failed };
    // Appends what can be read now (blocking first when `wait_`).
    Read readMore(std::string& error);
    // Parses one line; Command, or NotYet for a blank line or a comment.
    Pull parseLine(const std::string& line, Command& out, std::string& error);
    Pull fail(int line, const std::string& message, std::string& error);

    int fd_;
    bool wait_;
    size_t maxLineBytes_;
    std::string pending_;  // bytes read and not yet taken as lines, from `start_` on
    size_t start_ = 0;     // where the next line begins in `pending_`
    size_t searched_ = 0;  // up to here `pending_` holds no newline after `start_`
    int lineNumber_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    std::string failure_;  // the message after a failure
};

}  // namespace driver
