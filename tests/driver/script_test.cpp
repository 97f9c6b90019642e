// Reading QA scripts: every command form, names with spaces, trailing
// numbers, and unreadable lines reported with their line numbers.
#include <gtest/gtest.h>

#include <unistd.h>

#include "driver/command_source.h"
#include "driver/quoting.h"
#include "driver/script.h"
#include "engine/input/input.h"
#include "engine/platform/game_controllers.h"

namespace {

using driver::Command;
using driver::CommandKind;
using driver::HostEntry;
using driver::LiveScript;
using driver::ScriptError;

// Parses a line that has to be a command and hands it back for the caller to check. The arbitrary
// line number 7 goes in so that its arrival in command.line can be checked. The checks are EXPECT
// because an ASSERT cannot be used in a function that returns a value; after a failure the caller
// goes on with whatever the command then holds.
Command parseOne(const std::string& line) {
    Command command;
    bool isCommand = false;
    std::string error;
    EXPECT_TRUE(driver::parseScriptLine(line, 7, command, isCommand, error)) << line << ": " << error;
    EXPECT_TRUE(isCommand) << line;
    EXPECT_EQ(command.line, 7);
    return command;
}

// One line and what it has to parse to; layer is the expected layerPoints flag, and x and y the
// point expected in command.a.
struct PointCase {
    const char* line;
    CommandKind kind;
    bool layer;
    float x, y;
};

// The trailing l changes layerPoints alone: "tap" and "tapl" give the same kind. Numbers may be
// negative, fractional or in exponent form (1e2 reads as 100), and the last row shows that tabs,
// runs of blanks and a trailing carriage return do not count.
TEST(ScriptLine, PointCommandsAndTheirLayerForms) {
    const PointCase cases[] = {
        {"tap 10 20", CommandKind::Tap, false, 10, 20},
        {"tapl -5.5 1e2", CommandKind::Tap, true, -5.5f, 100},
        {"down 1 2", CommandKind::Down, false, 1, 2},
        {"downl 3 4", CommandKind::Down, true, 3, 4},
        {"move 0.25 768", CommandKind::Move, false, 0.25f, 768},
        {"movel 5 6", CommandKind::Move, true, 5, 6},
        {"up 7 8", CommandKind::Up, false, 7, 8},
        {"upl 9 10", CommandKind::Up, true, 9, 10},
        {"cancel 11 12", CommandKind::Cancel, false, 11, 12},
        {"  \ttap   30\t40  \r", CommandKind::Tap, false, 30, 40},
    };
    for (const PointCase& c : cases) {
        // Puts the script line into the message of a check that fails inside the loop, which would
        // otherwise not tell which row it was.
        SCOPED_TRACE(c.line);
        const Command command = parseOne(c.line);
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.layerPoints, c.layer);
        EXPECT_FLOAT_EQ(command.a.x, c.x);
        EXPECT_FLOAT_EQ(command.a.y, c.y);
    }
}

TEST(ScriptLine, DurationsAndDrags) {
    Command wait = parseOne("wait 2.5");
    EXPECT_EQ(wait.kind, CommandKind::Wait);
    EXPECT_DOUBLE_EQ(wait.seconds, 2.5);

    // A drag keeps its start in a, its end in b and its time in seconds; one layerPoints flag
    // covers both points.
    Command drag = parseOne("dragl 1 2 3 4 0.5");
    EXPECT_EQ(drag.kind, CommandKind::Drag);
    EXPECT_TRUE(drag.layerPoints);
    EXPECT_EQ(drag.a, engine::Vec2(1, 2));
    EXPECT_EQ(drag.b, engine::Vec2(3, 4));
    EXPECT_DOUBLE_EQ(drag.seconds, 0.5);

    // 2.5 seconds give 150 frames, so the conversion runs at 60 frames a second and rounds to the
    // nearest whole frame. A short positive time can therefore come to no frames at all.
    EXPECT_EQ(driver::framesFor(2.5), 150);
    EXPECT_EQ(driver::framesFor(0.01), 1);   // 0.6 frames round up
    EXPECT_EQ(driver::framesFor(0.008), 0);  // 0.48 frames round down
    EXPECT_EQ(driver::framesFor(0), 0);
}

// The expected parts of a node command: image is compared with command.text, and index is 0 when
// the line names none.
struct NodeCase {
    const char* line;
    CommandKind kind;
    const char* image;
    int index;
    bool layer;
};

// Names may contain spaces, so these lines are read from their end. For tapnode a last word that
// is a whole number is the index, but only if a name is left before it: "tapnode 3" is the image
// "3" with index 0, while "MV_Hair 2.png 0" gives up its 0 and keeps the 2. Blanks inside a name
// stay as written, two in a row included. For dragnode the last three words are X, Y and the time.
TEST(ScriptLine, NodeCommandsTakeTheRestOfTheLineAsTheImage) {
    const NodeCase cases[] = {
        {"tapnode LevelNext.png", CommandKind::TapNode, "LevelNext.png", 0, false},
        {"tapnode LevelNext.png 1", CommandKind::TapNode, "LevelNext.png", 1, false},
        {"tapnode Photoshoot Next.png", CommandKind::TapNode, "Photoshoot Next.png", 0, false},
        {"tapnode Photoshoot  Next.png 12", CommandKind::TapNode, "Photoshoot  Next.png", 12, false},
        {"tapnode 3", CommandKind::TapNode, "3", 0, false},
        {"tapnode MV_Hair 2.png 0", CommandKind::TapNode, "MV_Hair 2.png", 0, false},
        {"dragnode A B.png 10 20 1.5", CommandKind::DragNode, "A B.png", 0, false},
        {"dragnodel Item.png -1 2 0", CommandKind::DragNode, "Item.png", 0, true},
    };
    for (const NodeCase& c : cases) {
        SCOPED_TRACE(c.line);
        const Command command = parseOne(c.line);
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.text, c.image);
        EXPECT_EQ(command.index, c.index);
        EXPECT_EQ(command.layerPoints, c.layer);
    }
    // The table has no columns for a drag's target and time, so one of its lines is parsed again
    // to check them.
    const Command drag = parseOne("dragnode A B.png 10 20 1.5");
    EXPECT_EQ(drag.b, engine::Vec2(10, 20));
    EXPECT_DOUBLE_EQ(drag.seconds, 1.5);
}

TEST(ScriptLine, HostEntryPointsAndTheirArguments) {
    // The argument is held as a double whatever its form in the script: an integer, a fraction, or
    // a flag as 0 or 1.
    struct HostCase {
        const char* line;
        HostEntry entry;
        double arg;
    };
    // Entry points without an argument leave hostArg at 0, so a missing argument cannot be told
    // from a 0 by that field. The flag entries also take words: "true" arrives as 1.
    const HostCase cases[] = {
        {"host callSetAppType 1", HostEntry::SetAppType, 1},
        {"host callScaleMyView 0.5", HostEntry::ScaleMyView, 0.5},
        {"host callCheckFullScreenAdStatus", HostEntry::CheckFullScreenAdStatus, 0},
        {"host callCheckRewardedVideoAdStatus", HostEntry::CheckRewardedVideoAdStatus, 0},
        {"host callSetRewardedVideoClosed 1", HostEntry::SetRewardedVideoClosed, 1},
        {"host callSetRewardedVideoCompleted 0", HostEntry::SetRewardedVideoCompleted, 0},
        {"host callSetRewardedVideoClosed true", HostEntry::SetRewardedVideoClosed, 1},
        {"host callBackOnKeyBack", HostEntry::BackOnKeyBack, 0},
        {"host callOnLowMemory", HostEntry::OnLowMemory, 0},
    };
    for (const HostCase& c : cases) {
        SCOPED_TRACE(c.line);
        const Command command = parseOne(c.line);
        EXPECT_EQ(command.kind, CommandKind::Host);
        EXPECT_EQ(command.host, c.entry);
        EXPECT_DOUBLE_EQ(command.hostArg, c.arg);
    }
}

TEST(ScriptLine, BareCommandsAndShots) {
    EXPECT_EQ(parseOne("key back").kind, CommandKind::KeyBack);
    EXPECT_EQ(parseOne("background").kind, CommandKind::Background);
    EXPECT_EQ(parseOne("foreground").kind, CommandKind::Foreground);
    EXPECT_EQ(parseOne("dump").kind, CommandKind::Dump);
    EXPECT_EQ(parseOne("quit").kind, CommandKind::Quit);
    EXPECT_EQ(parseOne("gate pass").kind, CommandKind::Gate);
    // A gate has no field of its own for its verdict: it travels in index, 1 for pass and 0 for
    // fail.
    EXPECT_EQ(parseOne("gate pass").index, 1);
    EXPECT_EQ(parseOne("gate fail").index, 0);
    // The file name runs to the end of the line, so its blank belongs to it and needs no quotes.
    const Command shot = parseOne("shot out/title screen.png");
    EXPECT_EQ(shot.kind, CommandKind::Shot);
    EXPECT_EQ(shot.text, "out/title screen.png");
}

// The keys a keyboard player has, and a controller's buttons, as the QA
// driver's documentation names them.
TEST(ScriptLine, KeysAndControllerButtons) {
    struct KeyCase {
        const char* line;
        int code;
    };
    // "key escape" gives kind Key with the code kKeyBack, whereas "key back" in the test above has
    // a kind of its own, KeyBack. Code that handles commands meets the two by different routes.
    for (const KeyCase& c : {KeyCase{"key left", engine::kKeyLeft}, KeyCase{"key right", engine::kKeyRight},
                             KeyCase{"key up", engine::kKeyUp}, KeyCase{"key down", engine::kKeyDown},
                             KeyCase{"key tab", engine::kKeyTab}, KeyCase{"key shift-tab", engine::kKeyBackTab},
                             KeyCase{"key enter", engine::kKeyEnter}, KeyCase{"key space", engine::kKeySpace},
                             KeyCase{"key escape", engine::kKeyBack}}) {
        const Command command = parseOne(c.line);
        EXPECT_EQ(command.kind, CommandKind::Key) << c.line;
        EXPECT_EQ(command.keyCode, c.code) << c.line;
        EXPECT_FALSE(command.fullscreen) << c.line;
    }
    // F11 is told apart by the fullscreen flag, which the loop above requires to be false for the
    // other keys.
    EXPECT_TRUE(parseOne("key f11").fullscreen);
    using B = engine::VirtualController::Button;
    struct PadCase {
        const char* line;
        B button;
    };
    for (const PadCase& c : {PadCase{"pad up", B::Up}, PadCase{"pad down", B::Down}, PadCase{"pad left", B::Left},
                             PadCase{"pad right", B::Right}, PadCase{"pad a", B::A}, PadCase{"pad b", B::B},
                             PadCase{"pad start", B::Start}}) {
        const Command command = parseOne(c.line);
        EXPECT_EQ(command.kind, CommandKind::Pad) << c.line;
        // padButton is a plain int, so the enum value has to be cast before the two can be
        // compared.
        EXPECT_EQ(command.padButton, static_cast<int>(c.button)) << c.line;
    }
}

// Such a line is no error: the parser returns true and reports through isCommand that there is
// nothing to run. A # counts as a comment after leading blanks too, so "#tap 1 2" does not tap.
TEST(ScriptLine, BlankLinesAndCommentsAreNotCommands) {
    for (const char* line : {"", "   ", "\t\r", "# a comment", "   #tap 1 2", "#"}) {
        Command command;
        // Starts as true, the opposite of the expected result, so that a parser that left the flag
        // alone would fail here.
        bool isCommand = true;
        std::string error;
        EXPECT_TRUE(driver::parseScriptLine(line, 1, command, isCommand, error)) << line;
        EXPECT_FALSE(isCommand) << "'" << line << "'";
    }
}

TEST(ScriptLine, UnreadableLinesSayWhy) {
    // mentions is a piece that the message has to contain, not the whole message, so the wording
    // around it may change.
    struct BadCase {
        const char* line;
        const char* mentions;
    };
    // Some rows show the usage when the count of words is wrong, others quote the word that cannot
    // be read. nan, inf and 0x10 are there because strtod would take them as numbers, and a script
    // must not. Times may not be negative, names are case-sensitive ("key Tab" fails), and words
    // after a complete command are refused, not ignored.
    const BadCase cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"tap 1", "tap X Y"},
        {"tap 1 2 3", "tap X Y"},
        {"tap one 2", "'one'"},
        {"tap 1 nan", "'nan'"},
        {"tap 1 inf", "'inf'"},
        {"tap 0x10 2", "'0x10'"},
        {"cancell 1 2", "unknown command"},
        {"wait", "wait S"},
        {"wait -1", "'-1'"},
        {"wait soon", "'soon'"},
        {"drag 1 2 3 4", "drag X1 Y1 X2 Y2 S"},
        {"drag 1 2 3 4 -0.5", "'-0.5'"},
        {"tapnode", "tapnode IMAGE"},
        {"tapnode Next.png -1", "node index"},
        {"tapnode Next.png 1.5", "node index"},
        {"dragnode Next.png 1 2", "dragnode IMAGE X Y S"},
        {"dragnode Next.png 1 y 2", "'y'"},
        {"key home", "key back"},
        {"key", "key back"},
        {"key Tab", "shift-tab"},
        {"key tab tab", "key NAME"},
        {"pad", "pad BUTTON"},
        {"pad x", "up down left right a b start"},
        {"host", "host NAME"},
        {"host callNothing", "unknown host entry point 'callNothing'"},
        {"host callSetAppType", "wants one argument"},
        {"host callSetAppType 1.5", "'1.5'"},
        {"host callBackOnKeyBack 1", "takes no argument"},
        {"host callSetRewardedVideoClosed yes", "'yes'"},
        {"host callScaleMyView big", "'big'"},
        {"dump now", "'dump'"},
        {"quit 0", "'quit'"},
        {"shot", "shot FILE"},
        {"gate", "gate pass"},
        {"gate open", "'gate pass' or 'gate fail'"},
        {"gate pass now", "gate fail"},
    };
    for (const BadCase& c : cases) {
        Command command;
        bool isCommand = false;
        std::string error;
        EXPECT_FALSE(driver::parseScriptLine(c.line, 3, command, isCommand, error)) << c.line;
        // The message is printed next to the line on failure, as a failed search alone would not
        // show what the parser said.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.line << " -> " << error;
    }
}

// Messages quote script text with its control bytes escaped: a NUL would
// end the message there, a newline or an escape sequence break the line.
TEST(ScriptLine, ControlBytesInMessagesAreEscaped) {
    using namespace std::string_literals;
    // The texts are std::string with the s suffix because some contain a NUL byte: "a\0b"s has
    // three bytes, while the same text as a const char* would end after the a.
    const struct {
        std::string text, shown;
    } texts[] = {
        {"plain text.png"s, "plain text.png"s},
        {"a\0b"s, "a\\0b"s},
        {"\t\n\r"s, "\\t\\n\\r"s},
        {"\x01\x1b[31m\x1f\x7f"s, "\\x01\\x1b[31m\\x1f\\x7f"s},
        {"caf\xc3\xa9 ~ \\0"s, "caf\xc3\xa9 ~ \\0"s},  // other bytes as they are
    };
    for (const auto& t : texts) {
        EXPECT_EQ(driver::escapedText(t.text), t.shown);
        // quotedText is the escaped form between single quotes, so the parser's messages below
        // show both at work.
        EXPECT_EQ(driver::quotedText(t.text), "'" + t.shown + "'");
    }

    // Whole messages are compared here. In "tap 1\0 2" the NUL is part of the first word, which is
    // therefore no number; a conversion that stopped at the NUL would have read a valid 1 and let
    // the line through.
    const struct {
        std::string line, message;
    } lines[] = {
        {"tap 1\0 2"s, "'1\\0' is not a coordinate"s},
        {"wait 1\x7f"s, "'1\\x7f' is not a duration in seconds"s},
        {"jump\x1b[2J"s, "unknown command 'jump\\x1b[2J'"s},
        {"host call\x01"s, "unknown host entry point 'call\\x01'"s},
        {"host callSetAppType \x02"s, "'\\x02' is not an integer"s},
        {"host callScaleMyView 1\0"s, "'1\\0' is not a number"s},
        {"host callSetRewardedVideoClosed \x03"s, "'\\x03' is not 0, 1, true or false"s},
        {"dragnode A.png 1 2 \x04"s, "'\\x04' is not a duration in seconds"s},
    };
    for (const auto& c : lines) {
        Command command;
        bool isCommand = false;
        std::string error;
        // The line goes through escapedText here as well, so a failure does not send its raw
        // control bytes to the terminal.
        EXPECT_FALSE(driver::parseScriptLine(c.line, 3, command, isCommand, error)) << driver::escapedText(c.line);
        EXPECT_EQ(error, c.message);
    }
}

TEST(Script, CountsEveryLineAndStopsAtTheFirstUnreadableOne) {
    std::vector<Command> commands;
    ScriptError error;
    ASSERT_TRUE(driver::parseScript("# start\n\nwait 1\r\ntap 1 2\ndump", commands, error));
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].line, 4);
    EXPECT_EQ(commands[2].line, 5);
    EXPECT_EQ(commands[2].kind, CommandKind::Dump);

    EXPECT_FALSE(driver::parseScript("wait 1\n# fine\n\ntap x 2\nbogus\n", commands, error));
    EXPECT_EQ(error.line, 4);
    EXPECT_EQ(error.describe(), "line 4: 'x' is not a coordinate");

    // An empty script is valid. The vector has been used by the earlier calls, so it must come
    // back emptied and not added to.
    EXPECT_TRUE(driver::parseScript("", commands, error));
    EXPECT_TRUE(commands.empty());
}

// A live script read from a pipe as its lines arrive: a line counts once its
// newline has come, numbered as in a file, and a line over the cap is
// refused as soon as it passes the cap, not when (if ever) it ends.
class LiveScriptTest : public ::testing::Test {
protected:
    // Index 0 is the end the script reads from and index 1 the end the test writes to.
    void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }
    // Also called in the middle of a test to get a fresh pipe, so it must leave things ready for
    // another SetUp.
    void TearDown() override {
        closeWriter();
        ::close(fds_[0]);
    }
    // Reader and writer share one thread, so what is sent and not yet read has to fit into the
    // pipe's buffer; a larger write would block for good.
    void send(const std::string& bytes) {
        ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // The -1 makes a second call harmless: a test may close the writer itself, and TearDown then
    // does not close a descriptor number that may have been given to something else.
    void closeWriter() {
        if (fds_[1] >= 0) ::close(fds_[1]);
        fds_[1] = -1;
    }
    // Clears the last result first, so the checks after a pull cannot pass on values left over
    // from the pull before.
    LiveScript::Pull next(LiveScript& script) {
        command_ = Command();
        error_.clear();
        return script.next(command_, error_);
    }

    int fds_[2] = {-1, -1};
    Command command_;
    std::string error_;
};

TEST_F(LiveScriptTest, ALineIsACommandOnceItsNewlineArrives) {
    // With false as the second argument, a pull that finds no complete line comes back as NotYet,
    // which lets the test look at the half-sent state.
    LiveScript script(fds_[0], false);
    EXPECT_EQ(next(script), LiveScript::Pull::NotYet) << "nothing sent";
    send("wa");
    EXPECT_EQ(next(script), LiveScript::Pull::NotYet) << "half a line";
    send("it 1.5\r\n# a note\n\ntap 3 4\ndu");
    ASSERT_EQ(next(script), LiveScript::Pull::Command);
    EXPECT_EQ(command_.kind, CommandKind::Wait);
    EXPECT_DOUBLE_EQ(command_.seconds, 1.5);
    EXPECT_EQ(command_.line, 1);
    ASSERT_EQ(next(script), LiveScript::Pull::Command) << "past the comment and the blank line";
    EXPECT_EQ(command_.kind, CommandKind::Tap);
    EXPECT_EQ(command_.line, 4);
    EXPECT_EQ(next(script), LiveScript::Pull::NotYet);
    // This line gets no newline; closing the writer is what ends it.
    send("mp");
    closeWriter();
    ASSERT_EQ(next(script), LiveScript::Pull::Command) << "the end of the input ends the last line";
    EXPECT_EQ(command_.kind, CommandKind::Dump);
    EXPECT_EQ(command_.line, 5);
    // The end is lasting: a further pull gives End again.
    EXPECT_EQ(next(script), LiveScript::Pull::End);
    EXPECT_EQ(next(script), LiveScript::Pull::End);
}

TEST_F(LiveScriptTest, AnUnreadableLineFailsWithItsNumberAndStaysFailed) {
    LiveScript script(fds_[0], true);
    send("wait 1\n\ntap x 2\nwait 1\n");
    ASSERT_EQ(next(script), LiveScript::Pull::Command);
    ASSERT_EQ(next(script), LiveScript::Pull::Failed);
    EXPECT_EQ(error_, "line 3: 'x' is not a coordinate");
    // The readable "wait 1" after the bad line is not run: a failed script stays failed, with the
    // same message and line number.
    ASSERT_EQ(next(script), LiveScript::Pull::Failed);
    EXPECT_EQ(error_, "line 3: 'x' is not a coordinate");
}

TEST_F(LiveScriptTest, LinesAreCappedInsteadOfTheInput) {
    // Many short lines, far more than the cap in all.
    {
        // The cap is 16 bytes a line. Each "wait 0.25" has 9 and passes, though the 200 of them
        // add up to 2000 bytes with their newlines.
        LiveScript script(fds_[0], true, 16);
        int commands = 0;
        for (int i = 0; i < 200; ++i) {
            send("wait 0.25\n");
            ASSERT_EQ(next(script), LiveScript::Pull::Command) << error_;
            ++commands;
        }
        EXPECT_EQ(commands, 200);
        send(std::string(16, ' '));  // a line of exactly the cap
        send("\n");
        send("dump\n");
        ASSERT_EQ(next(script), LiveScript::Pull::Command) << error_;
        EXPECT_EQ(command_.line, 202);
        // One line over the cap that has not ended: refused at once.
        send(std::string(17, 'a'));
        // 17 bytes without a newline, and the writer is still open, so the refusal cannot have
        // waited for the end of the line.
        ASSERT_EQ(next(script), LiveScript::Pull::Failed);
        EXPECT_EQ(error_, "line 203: over the limit of 16 bytes for a line");
    }
    // A long line that ended within one read, on a fresh pipe.
    TearDown();
    // Numbering has to begin again at 1 and the unread bytes have to go. The braces above ended
    // the first script before its descriptor was closed.
    SetUp();
    LiveScript script(fds_[0], true, 16);
    // Here the newline is already in the pipe when the reader first looks, so a complete line has
    // to be measured against the cap as well.
    send(std::string(40, 'b'));
    send("\nwait 1\n");
    ASSERT_EQ(next(script), LiveScript::Pull::Failed);
    EXPECT_EQ(error_, "line 1: over the limit of 16 bytes for a line");
}

}  // namespace
