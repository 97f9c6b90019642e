// The Ganesh stages over an assets folder that is empty or holds every file
// cut to half. Every picture then has content size 0, so what a stage can
// still do is decided at single points: the drags and taps that aim at a
// target's position still work, the towel's wipe (a point over a moving
// point) cannot. The third stage, which the whole-game replay over these
// folders cannot reach, is opened here on its own and played to level 5.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/files.h"
#include "ganesh_fixture.h"
#include "rituals/ganesh_sthapan_view2.h"
#include "rituals/ganesh_sthapan_view3.h"
#include "support/solid_pictures.h"
#include "support/test_files.h"

namespace ganeshtest {
namespace {

namespace fs = std::filesystem;

enum class Damage { kEmpty, kHalved };

// A copy of the generated assets with each file cut to its first half.
void CopyHalved(const fs::path& from, const fs::path& to) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        if (!entry.is_regular_file()) continue;
        testsupport::Bytes bytes;
        ASSERT_TRUE(engine::readWholeFile(entry.path().string(), bytes)) << entry.path();
        bytes.resize(bytes.size() / 2);
        ASSERT_TRUE(testsupport::WriteFile((to / fs::relative(entry.path(), from)).string(), bytes));
    }
}

class HostileAssetsTest : public GaneshTest, public testing::WithParamInterface<Damage> {
protected:
    // Both folders are made once for the suite; the tests only read them.
    static void SetUpTestSuite() {
        emptyFolder = testsupport::MakeTempDirectory("joyful-hostile-empty");
        halvedFolder = testsupport::MakeTempDirectory("joyful-hostile-halved");
        CopyHalved(JOYFUL_TEST_ASSETS, halvedFolder);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        for (const std::string& folder : {emptyFolder, halvedFolder}) fs::remove_all(folder, ignored);
    }
    // No solid pictures: only the damaged folder.
    void SetUp() override {
        testsupport::ClearPictures();
        game.setAssetsDirectory(GetParam() == Damage::kHalved ? halvedFolder : emptyFolder);
    }
    void TearDown() override { testsupport::ClearPictures(); }

    // Every file reported missing at most once over the whole test.
    void ExpectEachMissingFileOnce() const {
        std::map<std::string, int> reports;
        for (const testsupport::LogLine& line : game.linesStartingWith("missing ")) ++reports[line.event];
        EXPECT_FALSE(reports.empty());
        for (const auto& [line, count] : reports) EXPECT_EQ(count, 1) << line;
    }

    // Opens a stage without clearing the log, so its set-up's reports stay in it.
    template <typename StageT>
    StageT* OpenKeepingLog() {
        game.launchInto([] { return StageT::createScene(); });
        start = game.now();
        game.stepSeconds(2.0);
        return Current<StageT>();
    }

    static inline std::string emptyFolder;
    static inline std::string halvedFolder;
};

TEST_P(HostileAssetsTest, ThirdStagePlaysThroughToLevelFive) {
    GaneshSthapanView3* stage = OpenKeepingLog<GaneshSthapanView3>();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->nextButton->getContentSize().width, 0);
    PlayStage3();
    game.stepSeconds(0.3);
    TapNext();
    EXPECT_TRUE(game.waitForScreen("LoadingScreen", 5));
    EXPECT_TRUE(game.waitForScreen("MakeupView", 20));
    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
    ExpectEachMissingFileOnce();
}

TEST_P(HostileAssetsTest, SecondStagePoursButItsTowelWipesNothingAndHomeStillLeaves) {
    GaneshSthapanView2* stage = OpenKeepingLog<GaneshSthapanView2>();
    ASSERT_NE(stage, nullptr);
    Pour();
    EXPECT_EQ(stage->dragItems[0]->getTag(), PujaDragScene::kPlacedTag);
    EXPECT_EQ(stage->drops.front()->getOpacity(), 255);
    Wipe();
    EXPECT_EQ(stage->wipeCounter, 0);
    EXPECT_EQ(game.sceneName(), "GaneshSthapanView2");
    game.tap(testsupport::HeadlessGame::screenCentre(stage->homeButton));
    EXPECT_TRUE(game.waitForScreen("LoadingScreen", 5));
    EXPECT_TRUE(game.waitForScreen("LevelScreen", 20));
    ExpectEachMissingFileOnce();
}

INSTANTIATE_TEST_SUITE_P(Folders, HostileAssetsTest, testing::Values(Damage::kEmpty, Damage::kHalved),
                         [](const testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param == Damage::kEmpty ? "empty" : "halved");
                         });

}  // namespace
}  // namespace ganeshtest
