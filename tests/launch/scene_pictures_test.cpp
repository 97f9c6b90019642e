// The pictures of every destination are decoded while the loading screen
// before it is up, a bounded number a frame, so the cut to it decodes
// nothing; the stages reached without a loading screen are prepared during
// the stage before.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "engine/app/director.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "screens/asset_manifest.h"
#include "screens/loading_screen.h"
#include "screens/scene_pictures.h"
#include "screens/scene_places.h"
#include "styling/appearance.h"
#include "support/headless_game.h"

using engine::TextureCache;
using testsupport::HeadlessGameTest;

namespace {

using ScenePicturesTest = HeadlessGameTest;

// Every place a loading screen leads to.
TEST_F(ScenePicturesTest, EveryDestinationIsPreparedDuringItsLoadingScreenAndTheCutDecodesNothing) {
    std::vector<const PlaceFacts*> destinations;
    for (const PlaceFacts& place : kPlaces)
        if (place.level != kNoLevel) destinations.push_back(&place);
    TextureCache& cache = TextureCache::instance();
    game.launch();
    for (const PlaceFacts* d : destinations) {
        SCOPED_TRACE(d->scene);
        engine::director().replaceScene(LoadingScreen::createScene(d->level, false), 1.0f);
        ASSERT_TRUE(game.waitForScreen("LoadingScreen"));
        cache.takeFrameDecodes();
        int most = 0, atTheCut = -1;
        while (game.sceneName() != d->scene && game.now() < 60) {
            game.stepFrames(1);
            const int decoded = cache.takeFrameDecodes();
            most = std::max(most, decoded);
            if (game.sceneName() == d->scene) atTheCut = decoded;  // the frame that built the scene
        }
        ASSERT_EQ(game.sceneName(), d->scene);
        EXPECT_LE(most, cache.decodesPerFrame()) << "no frame decodes more than the budget";
        EXPECT_EQ(atTheCut, 0) << "the scene was built from prepared pictures";
        ASSERT_TRUE(game.waitForScreen(d->scene));
    }
}

TEST_F(ScenePicturesTest, EveryListedPictureIsAnAssetOfTheGame) {
    const std::vector<std::string> assets = AllAssetNames();
    auto isAsset = [&](const std::string& name) {
        return std::find(assets.begin(), assets.end(), name) != assets.end() ||
               name == "PhaseCompleteParticle.plist#embedded";
    };
    // With choices made, the chosen pictures of the bride and groom are listed too.
    for (const BrideSelectionEntry& entry : kBrideSelections) *entry.selection = kItemsPerCategory;
    for (int k = 1; k <= kGroomCategoryCount; ++k) WhichMenDressTouch[k] = kItemsPerCategory;
    for (const PlaceFacts& place : kPlaces) {
        const std::vector<std::string> pictures = ScenePictures(place.scene);
        EXPECT_FALSE(pictures.empty()) << place.scene;
        for (const std::string& picture : pictures) EXPECT_TRUE(isAsset(picture)) << place.scene << ": " << picture;
    }
    for (const std::string& picture : SharedPictures()) EXPECT_TRUE(isAsset(picture)) << picture;
    EXPECT_TRUE(ScenePictures("NoSuchScene").empty());
}

}  // namespace
