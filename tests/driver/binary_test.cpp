// The real `joyfulday` program driven as outside checks drive it: headless,
// with a script, reading the event log it writes and its exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver/json_reader.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ProgramRun;
using testsupport::Slurp;
using testsupport::SplitLines;

class BinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("joyfulday_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));  // runs of other checkouts may share the folder
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // `environment` goes before the program, as words for env(1).
    ProgramRun run(const std::vector<std::string>& args, const std::string& tag = "run",
                   const std::string& environment = "") {
        return testsupport::RunProgram({JOYFUL_BINARY, args, dir_, tag, environment, 0});
    }

    std::vector<std::string> headless(const std::string& fixture, const std::string& tag) {
        return {"--headless",
                "--assets",
                JOYFUL_TEST_ASSETS,
                "--data-dir",
                (dir_ / (tag + "-data")).string(),
                "--seed",
                "7",
                "--script",
                std::string(JOYFUL_TEST_DATA) + "/driver/" + fixture};
    }

    fs::path dir_;
};

// "T EVENT [REST]" with T in seconds with three decimals.
struct LogLine {
    std::string time, event, rest;
};

bool splitLogLine(const std::string& line, LogLine& out) {
    const size_t space = line.find(' ');
    const size_t dot = line.find('.');
    if (space == std::string::npos || dot == std::string::npos || dot == 0 || space != dot + 4) return false;
    for (size_t i = 0; i < space; ++i)
        if (i != dot && !std::isdigit(static_cast<unsigned char>(line[i]))) return false;
    out.time = line.substr(0, space);
    const size_t next = line.find(' ', space + 1);
    out.event = line.substr(space + 1, next == std::string::npos ? std::string::npos : next - space - 1);
    out.rest = next == std::string::npos ? "" : line.substr(next + 1);
    return !out.event.empty();
}

TEST_F(BinaryTest, HeadlessScriptLogsTheFirstSceneAndParsableDumps) {
    const ProgramRun r = run(headless("launch.txt", "a"), "a");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.lines.empty());

    std::string scene;
    int dumps = 0;
    for (const std::string& line : r.lines) {
        LogLine m;
        ASSERT_TRUE(splitLogLine(line, m)) << line;
        if (m.event == "scene") {
            if (scene.empty()) {
                EXPECT_EQ(m.time, "0.000") << "the first scene runs at launch";
            }
            scene = m.rest;
        }
        if (m.event != "dump") continue;
        ++dumps;
        testjson::Value dump;
        ASSERT_TRUE(testjson::parse(m.rest, dump)) << m.rest;
        for (const char* key :
             {"time", "scene", "transition", "dispatcher", "design", "globals", "store", "listeners", "nodes"})
            EXPECT_TRUE(dump.has(key)) << key;
        EXPECT_NEAR(dump["time"].number, std::stod(m.time), 1e-3);
        EXPECT_EQ(dump["scene"].string, scene) << "the dump names the running scene";
        ASSERT_FALSE(dump["nodes"].array.empty());
        const testjson::Value& root = dump["nodes"][0];
        EXPECT_EQ(root["kind"].string, "scene");
        EXPECT_EQ(root["parent"].number, 0);
        EXPECT_TRUE(dump["store"].has("AdScaleRatio"));
        EXPECT_EQ(dump["globals"]["WhichMenDressTouch"].array.size(), 30u);
    }
    EXPECT_FALSE(scene.empty()) << r.out;
    EXPECT_EQ(dumps, 2);

    // The same seed and script give the same log, here written to a file.
    std::vector<std::string> args = headless("launch.txt", "b");
    const fs::path logFile = dir_ / "b.log";
    args.insert(args.end(), {"--log", logFile.string()});
    const ProgramRun again = run(args, "b");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(again.out.empty());
    EXPECT_EQ(Slurp(logFile), r.out);
}

TEST_F(BinaryTest, AnUnreadableScriptLineStopsBeforeTheGameStarts) {
    const ProgramRun r = run(headless("bad_line.txt", "a"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 4: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("twenty"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << "nothing ran: " << r.out;
}

TEST_F(BinaryTest, AMissingNodeStopsTheReplayWithStatusTwo) {
    const ProgramRun r = run(headless("missing_node.txt", "a"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 3: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No Such Picture.png"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find(" scene "), std::string::npos) << "the game had started";
    EXPECT_EQ(r.out.find(" dump "), std::string::npos) << "nothing after the failed line ran";
}

// A control byte in a script's text is shown escaped in the message on
// standard error, which goes on past it to the end (a NUL used to end it).
TEST_F(BinaryTest, ControlBytesInAScriptAreEscapedInItsMessages) {
    using namespace std::string_literals;
    const struct {
        std::string script, message;
    } cases[] = {
        {"wait 1\ntapnode MS_play-button.png\0x\n"s, "line 2: no visible node shows 'MS_play-button.png\\0x'\n"s},
        {"wait 1\ntapnode A\x1b[2J.png 1\n"s, "line 2: no visible node #1 shows 'A\\x1b[2J.png' (0 found)\n"s},
        {"wait 1\ntap 1\0 2\n"s, "line 2: '1\\0' is not a coordinate\n"s},
    };
    for (const auto& c : cases) {
        const fs::path script = dir_ / "control.txt";
        std::ofstream(script, std::ios::binary) << c.script;
        std::vector<std::string> args = headless("launch.txt", "control");
        args.back() = script.string();
        const ProgramRun r = run(args, "control");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.message);
    }
}

// `joyfulday --script -` with standard input from a pipe the test writes to
// a line at a time; standard output and error go to files it reads back.
class LiveRun {
public:
    LiveRun(const std::vector<std::string>& args, const fs::path& folder)
        : out_(folder / "live.out"), err_(folder / "live.err") {
        std::string command = testsupport::ShellQuoted(JOYFUL_BINARY);
        for (const std::string& a : args) command += " " + testsupport::ShellQuoted(a);
        command += " >" + testsupport::ShellQuoted(out_.string()) + " 2>" + testsupport::ShellQuoted(err_.string());
        // A program that ended early must fail the test, not kill it.
        previous_ = std::signal(SIGPIPE, SIG_IGN);
        pipe_ = ::popen(command.c_str(), "w");
    }
    ~LiveRun() {
        finish();
        std::signal(SIGPIPE, previous_);
    }
    bool started() const { return pipe_ != nullptr; }
    void send(const std::string& lines) {
        std::fputs(lines.c_str(), pipe_);
        std::fflush(pipe_);
    }
    // Waits (a minute at most: the program only has to get there, however
    // slowly) until `file` holds `text`.
    bool await(const std::string& text, bool onError = false) const {
        for (int i = 0; i < 3000; ++i) {
            if (Slurp(onError ? err_ : out_).find(text) != std::string::npos) return true;
            ::usleep(20000);
        }
        return false;
    }
    // Closes standard input and returns the exit status.
    int finish() {
        if (!pipe_) return status_;
        const int raw = ::pclose(pipe_);
        pipe_ = nullptr;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status_;
    }
    std::string out() const { return Slurp(out_); }
    std::string err() const { return Slurp(err_); }

private:
    fs::path out_, err_;
    std::FILE* pipe_ = nullptr;
    int status_ = -1;
    void (*previous_)(int) = SIG_DFL;
};

// A live script is obeyed line by line as the lines arrive: each line's
// effect is in the event log before the next line is sent, and the end of
// the input ends the run as the end of a script file does.
TEST_F(BinaryTest, ALiveScriptIsObeyedAsItsLinesArrive) {
    std::vector<std::string> args = headless("launch.txt", "live");
    args.back() = "-";
    LiveRun live(args, dir_);
    ASSERT_TRUE(live.started());
    live.send("wait 1\ndump\n");
    ASSERT_TRUE(live.await("\n1.000 dump {")) << live.out() << live.err();
    live.send("# the title screen takes touches 2 s after it opens\n\nwait 5.5\ndump\n");
    ASSERT_TRUE(live.await("\n6.500 dump {\"time\": 6.5, \"scene\": \"MainScreen\"")) << live.out() << live.err();
    EXPECT_EQ(live.out().find("replace LoadingScreen"), std::string::npos);
    live.send("tapnode MS_play-button.png\n");
    ASSERT_TRUE(live.await("\n6.500 sound ")) << "the button's sound: " << live.out() << live.err();
    live.send("wait 1\ndump\n");
    ASSERT_TRUE(live.await("\n7.517 dump {\"time\": 7.51667, \"scene\": \"LoadingScreen\""))
        << live.out() << live.err();
    EXPECT_NE(live.out().find("\n7.000 replace LoadingScreen"), std::string::npos);
    EXPECT_EQ(live.finish(), 0) << live.err();
    EXPECT_EQ(live.err(), "");

    // The same lines from a file give the same log.
    const fs::path file = dir_ / "same.txt";
    std::ofstream(file) << "wait 1\ndump\n# the title screen takes touches 2 s after it opens\n\nwait 5.5\ndump\n"
                           "tapnode MS_play-button.png\nwait 1\ndump\n";
    std::vector<std::string> fileArgs = headless("launch.txt", "live");
    fileArgs.back() = file.string();
    const ProgramRun fromFile = run(fileArgs, "file");
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, live.out());
}

// An unreadable line ends a live run with status 2 when it arrives, with
// the message a file's line gets (lines counted the same way).
TEST_F(BinaryTest, AnUnreadableLiveLineStopsTheRunWhenItArrives) {
    std::vector<std::string> args = headless("launch.txt", "live");
    args.back() = "-";
    LiveRun live(args, dir_);
    ASSERT_TRUE(live.started());
    live.send("wait 1\ndump\n");
    ASSERT_TRUE(live.await("\n1.000 dump {")) << live.out() << live.err();
    live.send("# next\ntap x 2\n");
    ASSERT_TRUE(live.await("line 4: 'x' is not a coordinate\n", true)) << live.err();
    EXPECT_EQ(live.finish(), 2);
    EXPECT_EQ(live.err(), "line 4: 'x' is not a coordinate\n");
}

// In a window the frames go on while the next line has not come: the game
// reaches its title screen with no line sent, and a line sent then acts.
TEST_F(BinaryTest, ALiveScriptInAWindowLetsTheGameRunBetweenLines) {
    LiveRun live({"--assets", JOYFUL_TEST_ASSETS, "--data-dir", (dir_ / "window-data").string(), "--seed", "7",
                  "--script", "-", "--log", "-"},
                 dir_);
    ASSERT_TRUE(live.started());
    ASSERT_TRUE(live.await(" scene MainScreen\n")) << live.out() << live.err();
    live.send("dump\n");
    ASSERT_TRUE(live.await(" dump {")) << live.out() << live.err();
    EXPECT_NE(live.out().find("\"scene\": \"MainScreen\""), std::string::npos);
    live.send("quit\n");
    EXPECT_EQ(live.finish(), 0) << live.err();
}

// Standard input is capped per line, not in all: twenty megabytes of short
// lines play to their end; a line over the cap is refused as soon as it
// passes it, even one that never ends.
TEST_F(BinaryTest, ALiveScriptCapsItsLinesInsteadOfItsSize) {
    const auto pipeInto = [this](const std::string& producer, const std::string& tag) {
        std::vector<std::string> args = headless("launch.txt", tag);
        args.back() = "-";
        std::string command = producer + " | timeout 300 " + testsupport::ShellQuoted(JOYFUL_BINARY);
        for (const std::string& a : args) command += " " + testsupport::ShellQuoted(a);
        const fs::path out = dir_ / (tag + ".out"), err = dir_ / (tag + ".err");
        command += " >" + testsupport::ShellQuoted(out.string()) + " 2>" + testsupport::ShellQuoted(err.string());
        ProgramRun r;
        const int raw = std::system(("bash -c " + testsupport::ShellQuoted(command)).c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = Slurp(out);
        r.err = Slurp(err);
        r.lines = SplitLines(r.out);
        return r;
    };
    const ProgramRun many = pipeInto("{ yes 'wait 0.01' | head -c 20000000; echo dump; }", "many");
    EXPECT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(many.err, "");
    ASSERT_FALSE(many.lines.empty());
    EXPECT_EQ(many.lines.back().rfind("33333.333 dump {", 0), 0u) << "two million frames, then the dump";

    // The producer of the endless line stops at the closed pipe once the
    // game has refused the line.
    const ProgramRun endless = pipeInto("{ printf 'wait 1\\ndump\\n'; yes aaaa | tr -d '\\n'; }", "endless");
    EXPECT_EQ(endless.status, 2) << endless.err;
    EXPECT_EQ(endless.err, "line 3: over the limit of 65536 bytes for a line\n");
    EXPECT_NE(endless.out.find("\n1.000 dump {"), std::string::npos) << "the lines before it ran";
}

TEST_F(BinaryTest, TheEngineEndingEndsTheRunWithItsStatus) {
    const ProgramRun r = run(headless("host_exit.txt", "a"));
    EXPECT_EQ(r.status, 0) << r.err;
    int exits = 0;
    for (const std::string& line : r.lines) exits += line == "0.200 exit 0";
    EXPECT_EQ(exits, 1) << r.out;
    EXPECT_EQ(r.out.find(" dump "), std::string::npos) << "the script stops with the engine";
}

// The gallery plays the whole game in both orientations in one process; the
// second run starts from the state of a fresh process, not from where the
// first one left the game (the level screen would open on the last level's
// page and the playthrough would lose its way).
TEST_F(BinaryTest, TheGalleryPlaysBothOrientationsFromAFreshStart) {
    const fs::path shots = dir_ / "shots";
    const ProgramRun r = run({"--headless", "--seed", "1", "--assets", JOYFUL_TEST_ASSETS, "--data-dir",
                              (dir_ / "data").string(), "--screenshots", shots.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(shots / "index.html"));

    std::vector<std::string> scenes[2];
    const char* orientations[2] = {"landscape", "portrait"};
    for (int o = 0; o < 2; ++o) {
        for (const std::string& line : SplitLines(Slurp(shots / orientations[o] / "events.log"))) {
            LogLine m;
            if (splitLogLine(line, m) && m.event == "scene") scenes[o].push_back(m.rest);
        }
        EXPECT_TRUE(fs::exists(shots / orientations[o] / "03-doli-start.png")) << orientations[o];
        EXPECT_TRUE(fs::exists(shots / orientations[o] / "17-title-again.png")) << orientations[o];
        // The album, full at the end of the playthrough and, from a run of
        // its own, empty.
        EXPECT_TRUE(fs::exists(shots / orientations[o] / "18-album-start.png")) << orientations[o];
        EXPECT_TRUE(fs::exists(shots / orientations[o] / "18-album-empty.png")) << orientations[o];
        EXPECT_TRUE(fs::exists(shots / orientations[o] / "19-gate-asked.png")) << orientations[o];
        // Every screen once more with its idle hint, from a pass of its own;
        // the loading screen has none.
        int hints = 0;
        for (const std::string& line : SplitLines(Slurp(shots / orientations[o] / "hints.log"))) {
            LogLine m;
            hints += splitLogLine(line, m) && m.event == "hint";
        }
        EXPECT_EQ(hints, 16) << orientations[o];
        EXPECT_TRUE(fs::exists(shots / orientations[o] / "01-title-hint.png")) << orientations[o];
        EXPECT_TRUE(fs::exists(shots / orientations[o] / "15-grahpravesh-hint.png")) << orientations[o];
        EXPECT_FALSE(fs::exists(shots / orientations[o] / "00-loading-hint.png")) << orientations[o];
        EXPECT_TRUE(fs::exists(shots / orientations[o] / "01-title-focus.png")) << orientations[o];
        EXPECT_TRUE(fs::exists(shots / orientations[o] / "15-grahpravesh-focus.png")) << orientations[o];
        EXPECT_FALSE(fs::exists(shots / orientations[o] / "00-loading-focus.png")) << orientations[o];
    }
    ASSERT_GT(scenes[0].size(), 20u);
    EXPECT_EQ(scenes[0][5], "DoliDecoration") << "level 1 is the first one played";
    EXPECT_EQ(scenes[1], scenes[0]) << "both orientations play the same chain";
}

TEST_F(BinaryTest, BadOptionsExitTwoWithAMessage) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--no-such-option"}, {"--headless", "--window", "wide"}, {"--headless", "--script"}}) {
        const ProgramRun r = run(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_NE(r.err.find(args.back()), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    const ProgramRun missing = run({"--headless", "--script", (dir_ / "absent.txt").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("absent.txt"), std::string::npos) << missing.err;

    const ProgramRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--check-assets"), std::string::npos);
    EXPECT_NE(help.out.find("line by line as it arrives"), std::string::npos) << "the live script";
}

std::vector<std::string> nonEmptyLines(const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(text))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Each way the game cannot start says so in one line and exits with 2
// before anything runs (a bad option adds the pointer to --help).
TEST_F(BinaryTest, StartFailuresExitTwoWithOneLine) {
    const fs::path empty = dir_ / "empty-assets";
    fs::create_directories(empty);
    std::ofstream(empty / "notes.txt") << "not one of the game's files\n";
    const std::string absent = (dir_ / "no-such-assets").string();
    const std::string data = (dir_ / "data").string();
    const std::string quit = (dir_ / "quit.txt").string();
    std::ofstream(quit) << "quit\n";
    const struct {
        std::string what;
        std::vector<std::string> args;
        std::string environment;
        std::string line;  // a part of the first line on standard error
        bool option = false;
    } cases[] = {
        {"absent assets", {"--headless", "--assets", absent, "--data-dir", data}, "", "does not exist"},
        {"absent assets, check", {"--check-assets", "--assets", absent}, "", "does not exist"},
        {"absent assets, window", {"--assets", absent, "--data-dir", data}, "", "'" + absent + "' does not exist"},
        {"no game files", {"--headless", "--assets", empty.string(), "--data-dir", data}, "", "holds none"},
        {"no game files, check", {"--check-assets", "--assets", empty.string()}, "", "holds none"},
        {"window too wide", {"--headless", "--window", "20000x700"}, "", "at most 16384x16384", true},
        {"window unreadable", {"--headless", "--window", "0x700"}, "", "from 1 to 16384", true},
        {"orientation", {"--orientation", "sideways"}, "", "portrait, landscape or auto", true},
        // The window system named but not there, and none at all (SDL would
        // fall back to an invisible window); the script ends a run that
        // wrongly got a window.
        {"no display", {"--data-dir", data, "--script", quit}, "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11",
         "--headless"},
        {"no window system", {"--data-dir", data, "--script", quit},
         "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=/nonexistent", "--headless"},
    };
    for (const auto& c : cases) {
        // A machine with a graphics device may have a real console display
        // that SDL can draw on without a window system.
        if (c.what == "no window system" && fs::exists("/dev/dri")) continue;
        const ProgramRun r = run(c.args, "fail", c.environment);
        EXPECT_EQ(r.status, 2) << c.what << ": " << r.err;
        const std::vector<std::string> lines = nonEmptyLines(r.err);
        ASSERT_EQ(lines.size(), c.option ? 2u : 1u) << c.what << ": " << r.err;
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << c.what << ": " << lines[0];
        EXPECT_TRUE(r.out.empty()) << c.what << ": " << r.out;
    }
}

// A window without a sound device plays on silent and says so once, not
// with the sound libraries' own messages.
TEST_F(BinaryTest, NoSoundDeviceIsOneLine) {
    const std::string quit = (dir_ / "quit.txt").string();
    std::ofstream(quit) << "wait 0.5\nquit\n";
    const ProgramRun r = run({"--data-dir", (dir_ / "data").string(), "--script", quit}, "silent",
                             "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-device");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nonEmptyLines(r.err), (std::vector<std::string>{"joyfulday: no sound device, playing without sound"}));
}

// Headless runs may ask for a fixed orientation too: the dump shows the
// design the game got and where the window shows it, the shot the bars.
TEST_F(BinaryTest, AFixedOrientationLetterboxesAndTheDumpSaysWhere) {
    const fs::path script = dir_ / "look.txt";
    const fs::path shot = dir_ / "shot.png";
    std::ofstream(script) << "wait 1\ndump\nshot " << shot.string() << "\n";
    const struct {
        std::vector<std::string> extra;
        std::vector<double> design, viewport;
    } cases[] = {
        {{"--orientation", "portrait", "--window", "1280x720"}, {768, 1024}, {370, 0, 540, 720}},
        {{"--orientation", "landscape", "--window", "800x800"}, {1024, 768}, {0, 100, 800, 600}},
        {{"--window", "1280x720"}, {1024, 768}, {0, 0, 1280, 720}},  // headless default: auto
        {{"--window", "720x1280"}, {768, 1024}, {0, 0, 720, 1280}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--seed", "1", "--assets", JOYFUL_TEST_ASSETS, "--data-dir",
                                         (dir_ / "data").string(), "--script", script.string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const ProgramRun r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        testjson::Value dump;
        for (const std::string& line : r.lines) {
            LogLine m;
            if (splitLogLine(line, m) && m.event == "dump") {
                ASSERT_TRUE(testjson::parse(m.rest, dump)) << m.rest;
            }
        }
        ASSERT_EQ(dump["design"].array.size(), 2u) << c.extra.back();
        ASSERT_EQ(dump["viewport"].array.size(), 4u) << c.extra.back();
        for (size_t i = 0; i < 2; ++i) EXPECT_EQ(dump["design"][i].number, c.design[i]) << c.extra.back();
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(dump["viewport"][i].number, c.viewport[i]) << c.extra.back();
        EXPECT_TRUE(fs::exists(shot)) << c.extra.back();
        fs::remove(shot);
    }
}

TEST_F(BinaryTest, StatsPrintOneLineOnStandardErrorAndLeaveTheLogAsItIs) {
    const ProgramRun plain = run(headless("launch.txt", "plain"), "plain");
    std::vector<std::string> args = headless("launch.txt", "stats");
    args.push_back("--stats");
    const ProgramRun stats = run(args, "stats");
    ASSERT_EQ(stats.status, 0) << stats.err;
    EXPECT_EQ(stats.out, plain.out) << "the event log does not change";
    const std::vector<std::string> lines = SplitLines(stats.err);
    ASSERT_EQ(lines.size(), 1u) << stats.err;
    std::istringstream fields(lines[0]);
    std::string word, scene;
    long frames = 0, over = -1, decodes = -1, hits = -1, unpacks = -1;
    double slowest = -1, rss = -1, pictures = -1;
    fields >> word;
    EXPECT_EQ(word, "stats");
    fields >> word >> frames;
    EXPECT_EQ(word, "frames");
    fields >> word >> slowest;
    EXPECT_EQ(word, "slowest-ms");
    fields >> word >> scene;
    EXPECT_EQ(word, "slowest-scene");
    fields >> word >> over;
    EXPECT_EQ(word, "over-budget");
    fields >> word >> rss;
    EXPECT_EQ(word, "peak-rss-mib");
    fields >> word >> pictures;
    EXPECT_EQ(word, "peak-pictures-mib");
    fields >> word >> decodes;
    EXPECT_EQ(word, "decodes");
    fields >> word >> hits;
    EXPECT_EQ(word, "cache-hits");
    fields >> word >> unpacks;
    EXPECT_EQ(word, "unpacks");
    EXPECT_TRUE(fields.eof() || (fields >> word).fail()) << lines[0];
    EXPECT_EQ(frames, 46) << "0.5 s, the tap's frame and 0.25 s";
    EXPECT_GE(slowest, 0);
    EXPECT_EQ(scene, "LoadingScreen") << "the only scene of the run";
    EXPECT_GE(over, 0);
    EXPECT_GT(rss, 1);
    EXPECT_GT(pictures, 0) << "the loading screen's pictures";
    EXPECT_GE(decodes, 3) << "the loading screen's pictures";
    EXPECT_EQ(hits, 0) << "no screen was visited again";
    EXPECT_EQ(unpacks, 0);
}

// Low-memory warnings all through the playthrough: every scene still comes
// in the same order at the same time, each warning says what it released.
TEST_F(BinaryTest, LowMemoryWarningsDoNotChangeThePlaythrough) {
    std::string plain, warned;
    int lineNumber = 0;
    for (const std::string& line : SplitLines(Slurp(fs::path(JOYFUL_SOURCE_DIR) / "driver/playthrough/landscape.txt"))) {
        if (line.rfind("shot ", 0) == 0) continue;
        plain += line + "\n";
        warned += line + "\n";
        if (++lineNumber % 7 == 0) warned += "host callOnLowMemory\n";
    }
    std::ofstream(dir_ / "plain.txt") << plain;
    std::ofstream(dir_ / "warned.txt") << warned;
    const auto scenes = [](const ProgramRun& r) {
        std::vector<std::string> out;
        for (const std::string& line : r.lines)
            if (line.find(" scene ") != std::string::npos) out.push_back(line);
        return out;
    };
    const auto args = [this](const std::string& script) {
        return std::vector<std::string>{"--headless", "--seed", "3", "--assets", JOYFUL_TEST_ASSETS, "--data-dir",
                                        (dir_ / (script + "-data")).string(), "--script", (dir_ / script).string()};
    };
    const ProgramRun a = run(args("plain.txt"), "plain");
    const ProgramRun b = run(args("warned.txt"), "warned");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_GT(scenes(a).size(), 20u);
    EXPECT_EQ(scenes(b), scenes(a));
    int warnings = 0;
    for (const std::string& line : b.lines) warnings += line.find(" log low memory: ") != std::string::npos;
    EXPECT_EQ(warnings, lineNumber / 7);
}

// The headless playthrough fills the album: one picture of every activity
// and the photo shoot's photo, kept in the data folder; the next start of the
// game shows the same album. A `gate` command with no gate up stops the
// replay with status 2.
TEST_F(BinaryTest, TheAlbumThePlaythroughFilledIsThereAfterARestart) {
    const fs::path data = dir_ / "data";
    const auto args = [&](const fs::path& script) {
        return std::vector<std::string>{"--headless", "--seed", "5", "--assets", JOYFUL_TEST_ASSETS,
                                        "--data-dir", data.string(), "--script", script.string()};
    };
    std::string playthrough;
    for (const std::string& line : SplitLines(Slurp(fs::path(JOYFUL_SOURCE_DIR) / "driver/playthrough/portrait.txt")))
        if (line.rfind("shot ", 0) != 0) playthrough += line + "\n";
    std::ofstream(dir_ / "playthrough.txt") << playthrough;
    std::vector<std::string> first = args(dir_ / "playthrough.txt");
    first.insert(first.end(), {"--window", "768x1024"});
    const ProgramRun played = run(first, "played");
    ASSERT_EQ(played.status, 0) << played.err;
    std::vector<std::string> added;
    for (const std::string& line : played.lines)
        if (line.find(" album add ") != std::string::npos) added.push_back(line.substr(line.find(" album add ") + 11));
    ASSERT_EQ(added.size(), 11u) << played.out;
    int activities = 0, photos = 0;
    for (const std::string& name : added) {
        activities += name.find("-activity") != std::string::npos;
        photos += name.find("-camera.png") != std::string::npos;
        EXPECT_TRUE(fs::is_regular_file(data / "album" / name)) << name;
        EXPECT_TRUE(fs::is_regular_file(data / "album" / "thumbs" / name)) << name;
    }
    EXPECT_EQ(activities, 10);
    EXPECT_EQ(photos, 1);
    EXPECT_TRUE(std::any_of(played.lines.begin(), played.lines.end(),
                            [](const std::string& l) { return l.find(" album show 11") != std::string::npos; }));

    std::ofstream(dir_ / "again.txt") << "wait 6.2\ntapnode MS_Album.png\nwait 6.5\ndump\ngate pass\n";
    const ProgramRun again = run(args(dir_ / "again.txt"), "again");
    EXPECT_EQ(again.status, 2) << "no gate shows for `gate pass`";
    EXPECT_NE(again.err.find("line 5: no grown-ups' gate shows"), std::string::npos) << again.err;
    EXPECT_NE(again.out.find(" album show 11"), std::string::npos) << again.out;
    EXPECT_EQ(again.out.find(" album add "), std::string::npos);
    // The first page shows the six oldest.
    for (size_t i = 0; i < 6; ++i) EXPECT_NE(again.out.find("album:" + added[i]), std::string::npos) << added[i];
}

}  // namespace
