// The pictures of every destination are decoded while the loading screen
// before it is up, a bounded number a frame, so the cut to it decodes
// nothing; the stages reached without a loading screen are prepared during
// the stage before.
#include <gtest/gtest.h>

#include "app/asset_manifest.h"
#include "app/scene_pictures.h"
#include "engine/app/director.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "screens/loading_screen.h"
#include "support/headless_game.h"

using engine::TextureCache;
using testsupport::HeadlessGameTest;

namespace {

using ScenePicturesTest = HeadlessGameTest;

struct Destination {
    int level;
    const char* scene;
};

TEST_F(ScenePicturesTest, EveryDestinationIsPreparedDuringItsLoadingScreenAndTheCutDecodesNothing) {
    const Destination destinations[] = {
        {0, "MainScreen"},  {20, "LevelScreen"}, {1, "DoliDecoration"}, {2, "MandapDecoration"},
        {3, "HaldiMaking"}, {4, "GaneshSthapanView1"}, {5, "MakeupView"}, {6, "DressupView"},
        {7, "MenDressup"},  {8, "PhotoShoot"},   {9, "WeddingView"},    {10, "GrahPravesh"},
    };
    TextureCache& cache = TextureCache::instance();
    game.launch();
    for (const Destination& d : destinations) {
        SCOPED_TRACE(d.scene);
        engine::director().replaceScene(LoadingScreen::createScene(d.level, false), 1.0f);
        ASSERT_TRUE(game.waitForScreen("LoadingScreen"));
        cache.takeFrameDecodes();
        int most = 0, atTheCut = -1;
        while (game.sceneName() != d.scene && game.now() < 60) {
            game.stepFrames(1);
            const int decoded = cache.takeFrameDecodes();
            most = std::max(most, decoded);
            if (game.sceneName() == d.scene) atTheCut = decoded;  // the frame that built the scene
        }
        ASSERT_EQ(game.sceneName(), d.scene);
        EXPECT_LE(most, cache.decodesPerFrame()) << "no frame decodes more than the budget";
        EXPECT_EQ(atTheCut, 0) << "the scene was built from prepared pictures";
        ASSERT_TRUE(game.waitForScreen(d.scene));
    }
}

TEST_F(ScenePicturesTest, EveryListedPictureIsAnAssetOfTheGame) {
    const std::vector<std::string> assets = AllAssetNames();
    auto isAsset = [&](const std::string& name) {
        return std::find(assets.begin(), assets.end(), name) != assets.end() ||
               name == "PhaseCompleteParticle.plist#embedded";
    };
    for (const char* scene : {"MainScreen", "LevelScreen", "DoliDecoration", "MandapDecoration", "HaldiMaking",
                              "Haldi", "GaneshSthapanView1", "GaneshSthapanView2", "GaneshSthapanView3",
                              "MakeupView", "DressupView", "MenDressup", "PhotoShoot", "WeddingView",
                              "GrahPravesh"}) {
        const std::vector<std::string> pictures = ScenePictures(scene);
        EXPECT_FALSE(pictures.empty()) << scene;
        for (const std::string& picture : pictures) EXPECT_TRUE(isAsset(picture)) << scene << ": " << picture;
    }
    for (const std::string& picture : SharedPictures()) EXPECT_TRUE(isAsset(picture)) << picture;
    EXPECT_TRUE(ScenePictures("NoSuchScene").empty());
}

}  // namespace
