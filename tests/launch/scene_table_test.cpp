// The scene table against the scenes it names: each maker builds the scene
// of its row, at the row's level, and each activity's next button leads to
// the place its row names next, directly or through that place's loading
// screen. (The shape of the chain itself is checked where the rows are, at
// compile time.)
#include <gtest/gtest.h>

#include <string>

#include "app/activity_scene.h"
#include "app/game_state.h"
#include "engine/app/director.h"
#include "engine/scene/node.h"
#include "screens/loading_screen.h"
#include "screens/scene_table.h"
#include "support/headless_game.h"

using testsupport::HeadlessGameTest;

namespace {

// What an activity's next button builds, without completing the activity.
struct NextSceneOf : ActivityScene {
    static engine::Scene* Of(ActivityScene* activity) { return (activity->*&NextSceneOf::NextScene)(); }
};

using SceneTableTest = HeadlessGameTest;

// Runs the place's scene; its layer.
engine::Node* Show(testsupport::HeadlessGame& game, const Place& place) {
    engine::director().replaceScene(place.make(), 0);
    game.stepFrames(1);
    return game.layer();
}

TEST_F(SceneTableTest, EveryMakerBuildsTheSceneOfItsRowAtItsLevel) {
    game.launch();
    // A stage plays at the level of the activity it belongs to: the last
    // activity before it in the order of play.
    int activity = 0;
    for (const Place& place : PlacesInPlayOrder()) {
        const PlaceFacts& facts = *place.facts;
        SCOPED_TRACE(facts.scene);
        if (IsActivityLevel(facts.level)) activity = facts.level;
        whichLevel = -1;
        Show(game, place);
        EXPECT_EQ(game.sceneName(), facts.scene);
        if (IsActivityLevel(facts.level)) {
            EXPECT_EQ(whichLevel, facts.level);
        } else if (facts.level == kNoLevel) {
            EXPECT_EQ(whichLevel, activity);
        }
    }
}

TEST_F(SceneTableTest, EveryNextButtonLeadsToTheNextPlaceOfItsRow) {
    game.launch();
    int activities = 0;
    for (const Place& place : Places()) {
        const PlaceFacts& facts = *place.facts;
        SCOPED_TRACE(facts.scene);
        auto* activity = dynamic_cast<ActivityScene*>(Show(game, place));
        EXPECT_EQ(activity != nullptr,
                  facts.level != kTitleLevel && facts.level != kLevelScreenLevel && facts.level != kAlbumLevel);
        if (!activity) continue;
        ++activities;
        const PlaceFacts* next = FindPlace(facts.next);
        ASSERT_NE(next, nullptr);
        engine::Scene* scene = NextSceneOf::Of(activity);
        ASSERT_NE(scene, nullptr);
        if (next->level == kNoLevel) {
            EXPECT_EQ(scene->contentName(), next->scene) << "a stage follows without a loading screen";
        } else {
            ASSERT_FALSE(scene->getChildren().empty());
            auto* loading = dynamic_cast<LoadingScreen*>(scene->getChildren().front());
            ASSERT_NE(loading, nullptr) << scene->contentName();
            EXPECT_EQ(loading->levelNumber, next->level);
            EXPECT_TRUE(loading->isAdvertisement);
        }
        game.stepFrames(1);  // the unused scene goes
    }
    EXPECT_EQ(activities, int(Places().size()) - 3);
}

}  // namespace
