// The settings kept between runs, as a player meets them: the program is
// closed and started again on the same data folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/json_reader.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

class KeptSettingsRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("joyfulday_kept_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // One run of the program on the shared data folder; its log lines.
    std::vector<std::string> play(const std::string& tag, const std::string& script) {
        const fs::path file = dir_ / (tag + ".txt");
        std::ofstream(file) << script;
        const testsupport::ProgramRun r = testsupport::RunProgram(
            {JOYFUL_BINARY,
             {"--headless", "--window", "768x1024", "--assets", JOYFUL_TEST_ASSETS, "--data-dir",
              (dir_ / "data").string(), "--seed", "3", "--script", file.string()},
             dir_,
             tag,
             "",
             0});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.lines;
    }
    static std::vector<testjson::Value> dumps(const std::vector<std::string>& lines) {
        std::vector<testjson::Value> out;
        for (const std::string& line : lines) {
            const size_t at = line.find(" dump ");
            if (at == std::string::npos) continue;
            out.emplace_back();
            EXPECT_TRUE(testjson::parse(line.substr(at + 6), out.back()));
        }
        return out;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& event) {
        for (const std::string& line : lines)
            if (line.find(' ') != std::string::npos && line.substr(line.find(' ') + 1) == event) return true;
        return false;
    }
    // The scale of the first node showing `image`, or -1.
    static double scaleOf(const testjson::Value& dump, const std::string& image) {
        for (const testjson::Value& node : dump["nodes"].array)
            if (node.has("image") && node["image"].string == image) return node["scale"][0].number;
        return -1;
    }
    static bool shows(const testjson::Value& dump, const std::string& image) { return scaleOf(dump, image) >= 0; }

    fs::path dir_;
};

TEST_F(KeptSettingsRunTest, SoundAndPageAreAsThePlayerLeftThemAndTheHostsEntriesStay) {
    // The host's own entry in the file before the first run.
    const std::string foreign = "<string name=\"HostGreeting\">namaste</string>";
    std::ofstream(dir_ / "data" / "SaffronJoyfulDayPrefs.xml")
        << "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n    " << foreign << "\n</map>\n";

    // First run: the sound off on the title, then the third page's activity.
    const std::vector<std::string> first = play("first",
                                                "wait 6\ntapnode Sound-On.png\nwait 1\n"
                                                "tapnode MS_play-button.png\nwait 7\n"
                                                "tapnode LevelNext.png\nwait 1.2\ntapnode LevelNext.png\nwait 1.2\n"
                                                "tapl 384 412\nwait 8\ndump\n");
    EXPECT_TRUE(has(first, "store SoundOn false"));
    EXPECT_TRUE(has(first, "store LastPlayedLevel 3"));
    ASSERT_EQ(dumps(first).size(), 1u);
    EXPECT_EQ(dumps(first)[0]["scene"].string, "HaldiMaking");

    // Started again: silent from the first note, the switch shows it, and the
    // level screen opens on the haldi's page.
    const std::vector<std::string> second =
        play("second", "wait 6\ndump\ntapnode MS_play-button.png\nwait 7\ndump\n");
    EXPECT_TRUE(has(second, "volume music 1.17549e-38"));
    EXPECT_FALSE(has(second, "store SoundOn false")) << "nothing changed, nothing is written";
    const std::vector<testjson::Value> seen = dumps(second);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0]["scene"].string, "MainScreen");
    EXPECT_EQ(seen[0]["globals"]["Music"].number, 0);
    EXPECT_TRUE(shows(seen[0], "Sound-OFF.png"));
    EXPECT_FALSE(shows(seen[0], "Sound-On.png"));
    EXPECT_EQ(seen[1]["scene"].string, "LevelScreen");
    EXPECT_EQ(seen[1]["globals"]["whichLevel"].number, 3);
    EXPECT_EQ(scaleOf(seen[1], "Level3.png"), 1);
    EXPECT_EQ(scaleOf(seen[1], "Level1.png"), 0);

    std::ifstream in(dir_ / "data" / "SaffronJoyfulDayPrefs.xml");
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find(foreign), std::string::npos) << file;
}

}  // namespace
