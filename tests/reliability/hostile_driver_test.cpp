// The real program over hostile files: a log on a full disk, a script or an
// asset that is a pipe, a store file that is a pipe, a shot of the largest
// window. Each is refused with a message and the run goes on or ends with a
// status that says so; none of them hangs (every run is bounded by
// `timeout`, whose status 124 would fail the test).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_game.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

using ProgramResult = testsupport::ProgramRun;
using testsupport::Slurp;

class HostileDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own: runs of other builds on the machine cannot share it.
        const std::string made = testsupport::MakeTempDirectory("joyful-hostile-driver-");
        ASSERT_FALSE(made.empty());
        dir = fs::path(made.substr(0, made.size() - 1));
    }
    void TearDown() override { fs::remove_all(dir); }

    ProgramResult run(const std::vector<std::string>& args) {
        testsupport::ProgramCall call{JOYFUL_BINARY, args, dir, "run", "", 0};
        call.timeoutSeconds = 120;  // a hang fails the test instead of the whole run
        return testsupport::RunProgram(call);
    }
    std::string script(const std::string& text) {
        const std::string path = (dir / "script.txt").string();
        std::ofstream(path) << text;
        return path;
    }
    std::vector<std::string> headless(const std::string& scriptPath) {
        return {"--headless", "--assets", JOYFUL_TEST_ASSETS, "--data-dir", (dir / "data").string(),
                "--seed",     "3",        "--script",         scriptPath};
    }

    fs::path dir;
};

}  // namespace

TEST_F(HostileDriverTest, ALogThatCannotBeWrittenFailsTheRun) {
    std::vector<std::string> args = headless(script("wait 1\n"));
    args.insert(args.end(), {"--log", "/dev/full"});
    const ProgramResult r = run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("event log: a line could not be written: No space left on device"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("joyfulday: the event log is incomplete: writing to '/dev/full' failed"), std::string::npos)
        << r.err;
}

TEST_F(HostileDriverTest, AScriptThatIsAPipeOrAFolderIsRefusedAtOnce) {
    const std::string fifo = (dir / "script.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const auto& [path, why] : {std::pair{fifo, std::string("a pipe")},
                                    std::pair{dir.string(), std::string("a directory")}}) {
        SCOPED_TRACE(path);
        const ProgramResult r = run(headless(path));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "joyfulday: cannot read the script '" + path + "': " + why + "\n");
        EXPECT_EQ(r.out, "");  // nothing started
    }
}

TEST_F(HostileDriverTest, AStoreFileThatIsAPipeIsMovedAsideAndTheGameGoesOn) {
    fs::create_directories(dir / "data");
    const std::string store = (dir / "data" / "SaffronJoyfulDayPrefs.xml").string();
    ASSERT_EQ(::mkfifo(store.c_str(), 0644), 0);
    const ProgramResult r = run(headless(script("wait 3\n")));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(" log store file was unreadable (a pipe) and was moved aside to " + store + ".corrupt\n"),
              std::string::npos)
        << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find(" flush\n"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(store));  // the launch's flush wrote a fresh one
}

// The largest window the options allow is refused for shots with a message
// (before, the shot took 4 GiB and crashed); the run itself goes on.
TEST_F(HostileDriverTest, AShotOfTheLargestWindowIsRefusedWithAMessage) {
    const std::string shot = (dir / "big.png").string();
    std::vector<std::string> args = headless(script("wait 1\nshot " + shot + "\nwait 1\ndump\n"));
    args.insert(args.end(), {"--window", "16384x16384"});
    const ProgramResult r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("line 2: could not save the picture '" + shot + "'"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find(" log picture " + shot +
                         " could not be written: a 16384x16384 picture is over the limit of 67108864 pixels\n"),
              std::string::npos)
        << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find(" dump {"), std::string::npos);
    EXPECT_FALSE(fs::exists(shot));
}

TEST_F(HostileDriverTest, CheckingAssetsDoesNotWaitOnAPipe) {
    const fs::path assets = dir / "assets";
    fs::create_directories(assets);
    ASSERT_EQ(::mkfifo((assets / "music.mp3").string().c_str(), 0644), 0);
    fs::create_directory(assets / "share.png");
    // One real file of the game's, so the folder counts as an assets folder.
    fs::copy_file(fs::path(JOYFUL_TEST_ASSETS) / "home.png", assets / "home.png");
    const ProgramResult r = run({"--check-assets", "--assets", assets.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("music.mp3\n"), std::string::npos);
    EXPECT_NE(r.out.find("share.png\n"), std::string::npos);
}
