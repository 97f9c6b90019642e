// Completed activities: the last stage of an activity records it in the
// store once, beside whatever else the store holds, and the level screen of
// the next start shows a star on the picture of every recorded activity.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/completed_activities.h"
#include "app/routes.h"
#include "ceremony/doli_decoration.h"
#include "engine/app/director.h"
#include "engine/core/files.h"
#include "engine/store/key_value_store.h"
#include "screens/level_screen.h"
#include "screens/scene_table.h"
#include "styling/photo_shoot.h"
#include "support/headless_game.h"
#include "support/test_files.h"

using engine::director;
using testsupport::HeadlessGame;

namespace {

std::string StorePath() {
    return engine::FileSystem::instance().writableDirectory() + engine::KeyValueStore::kFileName;
}

std::string ReadText(const std::string& path) {
    std::vector<unsigned char> bytes;
    engine::readWholeFile(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The store of another start of the game: read again from its file.
void Restart() {
    director().store().clear();
    director().store().open(StorePath());
}

// Entries of the host and of other programs, of every kind the file holds.
std::string ForeignEntries() {
    std::string entries =
        "    <float name=\"host.ratio\" value=\"0.5\" />\n"
        "    <boolean name=\"FullScreenAdStatus\" value=\"true\" />\n"
        "    <string name=\"host.token\">a &amp; b</string>\n"
        "    <int name=\"host.launches\" value=\"7\" />\n"
        "    <long name=\"host.installed\" value=\"1700000000000\" />\n"
        "    <boolean name=\"CompletedActivity\" value=\"true\" />\n"
        "    <boolean name=\"CompletedActivity11\" value=\"true\" />\n";
    for (int i = 0; i < 200; ++i) entries += "    <boolean name=\"host.flag" + std::to_string(i) + "\" value=\"true\" />\n";
    return entries;
}

TEST(CompletedActivitiesTest, OnlyTheLastStageOfAnActivityEndsIt) {
    InstallSceneTable();
    const struct {
        const char* scene;
        bool ends;
    } cases[] = {
        {"DoliDecoration", true},      {"MandapDecoration", true},   {"HaldiMaking", false},
        {"Haldi", true},               {"GaneshSthapanView1", false}, {"GaneshSthapanView2", false},
        {"GaneshSthapanView3", true},  {"MakeupView", true},          {"PhotoShoot", true},
        {"GrahPravesh", true},         {"MainScreen", false},         {"LevelScreen", false},
        {"LoadingScreen", false},      {"AlbumScreen", false},
    };
    for (const auto& c : cases) EXPECT_EQ(EndsActivity(c.scene), c.ends) << c.scene;
}

TEST(CompletedActivitiesTest, StarsSurviveARestartAndForeignEntriesStayAsTheyAre) {
    HeadlessGame game;
    const std::string foreign = ForeignEntries();
    ASSERT_TRUE(testsupport::WriteFile(StorePath(), testsupport::bytesOf(
                                                        "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n"
                                                        "<map>\n" + foreign + "</map>\n")));
    Restart();
    EXPECT_FALSE(IsActivityCompleted(1));

    // The doli, played to its end: recorded once, and flushed.
    game.openScene(&DoliDecoration::createScene, 768, 1024, 2.1);
    for (const char* tool : {"D_PanelTool1.png", "D_PanelTool2.png", "Panel_Next.png", "D_PanelTool3.png",
                             "D_PanelTool4.png"}) {
        ASSERT_TRUE(game.tapNode(tool)) << tool;
        game.stepSeconds(0.6);
    }
    const std::vector<testsupport::LogLine> writes = game.linesStartingWith("store ");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].event, "store CompletedActivity1 true");
    EXPECT_GE(game.firstTime("flush", writes[0].time), writes[0].time);
    // The photo shoot is complete with its first backdrop.
    game.openScene(&PhotoShoot::createScene, 768, 1024, 2.1);
    ASSERT_TRUE(game.tapNode("Photoshoot Next.png"));
    game.stepSeconds(1);
    ASSERT_TRUE(game.tapNode("Photoshoot Next.png"));
    game.stepSeconds(1);
    ASSERT_EQ(game.linesStartingWith("store ").size(), 1u) << "a second completion writes nothing";
    EXPECT_EQ(game.linesStartingWith("store ")[0].event, "store CompletedActivity8 true");

    // Every entry that is not ours is in the file as it was: the same
    // typed values, the same entries of other types.
    std::map<std::string, engine::KeyValueStore::Value> before, after;
    std::vector<std::string> othersBefore, othersAfter;
    ASSERT_TRUE(engine::parsePreferences("<map>\n" + foreign + "</map>\n", before, &othersBefore));
    ASSERT_TRUE(engine::parsePreferences(ReadText(StorePath()), after, &othersAfter));
    EXPECT_EQ(othersAfter, othersBefore);
    for (const auto& [key, value] : before) EXPECT_TRUE(after.count(key) && after.at(key) == value) << key;
    for (const auto& [key, value] : after)
        EXPECT_TRUE(before.count(key) || key == "AdScaleRatio" || key == "CompletedActivity1" ||
                    key == "CompletedActivity8" || key == "LastPlayedLevel")
            << key;

    Restart();
    game.openScene(&LevelScreen::createScene, 768, 1024, 0.5);
    const LevelScreen* levels = dynamic_cast<LevelScreen*>(game.layer());
    ASSERT_NE(levels, nullptr);
    for (int n = 1; n <= LevelScreen::kPageCount; ++n) {
        const bool completed = n == 1 || n == 8;
        EXPECT_EQ(IsActivityCompleted(n), completed) << n;
        ASSERT_EQ(levels->stars[n - 1] != nullptr, completed) << n;
        if (completed) {
            EXPECT_EQ(levels->stars[n - 1]->getFile(), "LevelStar.png");
            EXPECT_EQ(levels->stars[n - 1]->getParent(), levels->pictures[n - 1]);
        }
    }
    EXPECT_TRUE(director().store().getBoolForKey("host.flag199"));
}

}  // namespace
