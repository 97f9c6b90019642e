// The second stage: the pour onto the head rectangle and its looping water
// sound, the towel's wipe, the placing of items 3 to 10 with their smokes,
// the four alternating marking taps and the way on to the third stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/game_state.h"
#include "engine/app/director.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/node.h"
#include "ganesh_fixture.h"
#include "rituals/ganesh_sthapan_view2.h"

using engine::Vec2;

namespace ganeshtest {
namespace {

constexpr int kVessel = 0;
constexpr int kTowel = 1;
constexpr int kKanku = 2;
constexpr int kChokha = 3;

// The id at the end of a "sound-loop FILE ID" or "sound-stop ID" line.
std::string LastWord(const std::string& line) { return line.substr(line.rfind(' ') + 1); }

class View2Test : public GaneshTest {
protected:
    GaneshSthapanView2* OpenStage() { return Open<GaneshSthapanView2>(); }
    GaneshSthapanView2* stage() const { return Current<GaneshSthapanView2>(); }

    void TapTarget(int index) {
        TapMark(index);
        game.stepFrames(1);
    }
    // Through the pour, the wipe and the placing of items 3 to 10.
    void ReachMarking() {
        Pour();
        Wipe();
        for (int i = 2; i < GaneshSthapanView2::kItemCount; ++i) PlaceItem(i);
    }
};

// The vessel's picture (120 x 120) must touch the 50 x 50 head rectangle at
// (374, 832): its centre may be at most 60 points below it.
TEST_F(View2Test, VesselReleasedShortOfTheHeadFliesBackToThePanel) {
    GaneshSthapanView2* s = OpenStage();
    const Vec2 spot = s->PanelItemInLayer(kVessel);
    DragIconTo(kVessel, {399, 832 - kUseItemSize / 2 - 1});
    const double released = game.now();
    EXPECT_EQ(Count("sound-loop"), 0);
    EXPECT_FALSE(TouchEnabled());
    game.stepUntil(released + 0.5 - 1.0 / 60);
    EXPECT_LT(s->dragItems[kVessel]->getPosition().distance(spot), 30);
    EXPECT_EQ(s->panelItems[kVessel]->getOpacity(), 0);
    game.stepUntil(released + 0.5);
    EXPECT_EQ(s->dragItems[kVessel]->getPosition(), PujaDragScene::kParked);
    EXPECT_EQ(s->panelItems[kVessel]->getOpacity(), 255);
    game.stepFrames(1);
    EXPECT_TRUE(TouchEnabled());

    // Just touching the rectangle's lower edge pours.
    DragIconTo(kVessel, {399, 832 - kUseItemSize / 2 + 1}, false);
    EXPECT_EQ(Count("sound-loop GS_Water.mp3"), 1);
    EXPECT_EQ(s->selectedIndex, -1);
}

TEST_F(View2Test, PourPlaysTheWaterUntilItsEndAndStopsItByItsId) {
    GaneshSthapanView2* s = OpenStage();
    // No hint for the vessel.
    game.touchDown(IconOnScreen(kVessel));
    game.stepSeconds(0.5);
    EXPECT_EQ(s->targetItems[kVessel]->getOpacity(), 0);
    for (engine::Sprite* drop : s->drops) EXPECT_EQ(drop->getOpacity(), 0);

    game.touchMove(Screen(FingerFor({399, 857})));
    const double poured = game.now();
    ASSERT_EQ(Count("sound-loop GS_Water.mp3"), 1);
    const std::string id = LastWord(game.linesStartingWith("sound-loop GS_Water.mp3")[0].event);
    EXPECT_EQ(std::to_string(s->waterSoundId), id);
    EXPECT_EQ(s->dragItems[kVessel]->getPosition(), Vec2(286, 835));
    EXPECT_TRUE(s->water->isActive());
    for (engine::Sprite* drop : s->drops) EXPECT_EQ(drop->getOpacity(), 255);
    game.touchUp(Screen(FingerFor({399, 857})));
    EXPECT_TRUE(TouchEnabled());

    game.stepUntil(poured + 0.2);
    EXPECT_FLOAT_EQ(s->dragItems[kVessel]->getRotation(), 45);
    game.stepUntil(poured + 1.4 - 1.0 / 60);
    EXPECT_EQ(Count("sound-stop " + id), 0);
    EXPECT_EQ(Count("sound-stop"), 0);
    game.stepUntil(poured + 1.4);
    EXPECT_EQ(Count("sound-stop " + id), 1);
    EXPECT_FALSE(s->water->isActive());
    EXPECT_EQ(s->panelItems[kVessel]->getLocalZOrder(), -1);
    // The towel springs up into the panel's spot.
    game.stepSeconds(0.5);
    EXPECT_EQ(s->panelItems[kTowel]->getPosition(), s->panelItems[kVessel]->getPosition());
    EXPECT_EQ(s->dragItems[kVessel]->getOpacity(), 0);
}

// Picking the vessel again while it pours would let its release cut the
// pour short, and the water would run for good.
TEST_F(View2Test, PouringVesselCannotBeTakenAgain) {
    GaneshSthapanView2* s = OpenStage();
    DragIconTo(kVessel, {399, 857});
    game.stepSeconds(0.3);
    const int taps = Count("sound TapItem.mp3");
    game.touchDown(IconOnScreen(kVessel));
    game.stepFrames(2);
    game.touchUp(IconOnScreen(kVessel));
    EXPECT_EQ(Count("sound TapItem.mp3"), taps);
    EXPECT_EQ(s->selectedIndex, -1);
    game.stepSeconds(1.2);
    EXPECT_EQ(Count("sound-stop " + std::to_string(s->waterSoundId)), 1);
}

TEST_F(View2Test, LeavingDuringThePourStopsTheWater) {
    // A water sound that really lasts, so only a stop ends its loop.
    const std::string assets = testsupport::MakeTempDirectory("joyful-ganesh-assets-");
    ASSERT_TRUE(testsupport::WriteSilentSound(assets + "/GS_Water.mp3", 1.0));
    game.setAssetsDirectory(assets);
    GaneshSthapanView2* s = OpenStage();
    DragIconTo(kVessel, {399, 857});
    const unsigned int id = s->waterSoundId;
    game.stepSeconds(1.1);
    ASSERT_TRUE(engine::director().audio().isEffectPlaying(id));
    game.keyBack();
    game.stepSeconds(1.1);
    EXPECT_NE(game.sceneName(), "GaneshSthapanView2");
    EXPECT_EQ(Count("sound-stop " + std::to_string(id)), 1);
    EXPECT_FALSE(engine::director().audio().isEffectPlaying(id));
    std::filesystem::remove_all(assets);
}

TEST_F(View2Test, TowelLiftedMidWipeKeepsTheCountAndRubsAtMostEvery079Seconds) {
    GaneshSthapanView2* s = OpenStage();
    Pour();
    // Over the lower row of drops only, back and forth, then lifted.
    const std::vector<Vec2> lowerRow = {FingerFor({270, 580}), FingerFor({480, 580}), FingerFor({270, 580}),
                                        FingerFor({480, 580})};
    DragIconAlong(kTowel, lowerRow);
    const int wiped = s->wipeCounter;
    EXPECT_GT(wiped, 0);
    EXPECT_LT(wiped, GaneshSthapanView2::kDropCount);
    EXPECT_FALSE(TouchEnabled());
    game.stepSeconds(0.6);
    EXPECT_EQ(s->wipeCounter, wiped);
    EXPECT_EQ(s->dragItems[kTowel]->getPosition(), PujaDragScene::kParked);
    EXPECT_EQ(s->panelItems[kTowel]->getOpacity(), 255);
    // Item 3 is still out of sight.
    EXPECT_LT(s->PanelItemInLayer(kKanku).y, 0);

    Wipe();
    EXPECT_EQ(s->wipeCounter, 16);
    EXPECT_EQ(s->panelItems[kTowel]->getLocalZOrder(), -1);
    EXPECT_EQ(s->dragItems[kTowel]->getPosition(), PujaDragScene::kParked);
    EXPECT_EQ(s->PanelItemInLayer(kKanku), s->PanelItemInLayer(kVessel));
    for (engine::Sprite* drop : s->drops) {
        EXPECT_EQ(drop->getOpacity(), 0);
        EXPECT_EQ(drop->getNumberOfRunningActions(), 0);
    }

    // Each rub sound stops the one before it; they start 0.79 s apart at least.
    const std::vector<testsupport::LogLine> rubs = game.linesStartingWith("sound towel RUB.mp3");
    ASSERT_GE(rubs.size(), 2u);
    for (size_t i = 1; i < rubs.size(); ++i) {
        EXPECT_GE(rubs[i].time - rubs[i - 1].time, 0.79 - 1e-6);
        EXPECT_GE(game.firstTime("sound-stop " + LastWord(rubs[i - 1].event)), rubs[i - 1].time);
    }
    EXPECT_EQ(std::to_string(SFX), LastWord(rubs.back().event));
}

TEST_F(View2Test, ItemsEightAndNineStartTheSmokesAndTheTenthSetsKankuPulsing) {
    GaneshSthapanView2* s = OpenStage();
    Pour();
    Wipe();
    auto plumesActive = [s] {
        return std::all_of(s->smokePlumes.begin(), s->smokePlumes.end(),
                           [](engine::ParticleSystem* plume) { return plume->isActive(); });
    };
    for (int i = 2; i < 7; ++i) PlaceItem(i);
    EXPECT_EQ(s->placedCounter, 7);
    EXPECT_FALSE(plumesActive());
    EXPECT_FALSE(s->singleSmoke->isActive());
    PlaceItem(7);
    EXPECT_TRUE(plumesActive());
    EXPECT_FALSE(s->singleSmoke->isActive());
    PlaceItem(8);
    EXPECT_TRUE(s->singleSmoke->isActive());
    EXPECT_EQ(s->targetItems[kKanku]->getTag(), PujaDragScene::kPlacedTag);
    PlaceItem(9);
    EXPECT_EQ(s->placedCounter, 10);
    EXPECT_EQ(s->targetItems[kKanku]->getTag(), GaneshSthapanView2::kAwaitsFirstTap);
    for (int i = 2; i < GaneshSthapanView2::kItemCount; ++i) EXPECT_EQ(s->targetItems[i]->getOpacity(), 255);
    // Used items are out of reach behind the panel.
    game.tap(IconOnScreen(9));
    EXPECT_EQ(s->selectedIndex, -1);
}

TEST_F(View2Test, KankuAndChokhaAcceptOnlyTheirOwnTurn) {
    GaneshSthapanView2* s = OpenStage();
    ReachMarking();
    engine::Sprite* kanku = s->targetItems[kKanku];
    engine::Sprite* chokha = s->targetItems[kChokha];
    game.clearLog();

    // Kanku's first pulse swings up to 1.1.
    float highest = 0;
    for (int f = 0; f < 30; ++f) {
        game.stepFrames(1);
        highest = std::max(highest, kanku->getScale());
    }
    EXPECT_NEAR(highest, 1.1f, 0.01f);

    TapTarget(kChokha);  // out of turn
    EXPECT_EQ(chokha->getTag(), PujaDragScene::kPlacedTag);
    EXPECT_EQ(s->chokhaMarkA->getOpacity(), 0);
    EXPECT_EQ(Count("sound"), 0);

    TapTarget(kKanku);  // no tap sound for kanku
    EXPECT_EQ(s->kankuMarkA->getOpacity(), 255);
    EXPECT_EQ(Count("sound TapItem.mp3"), 0);
    EXPECT_EQ(Count("sound Sparkle_"), 1);
    EXPECT_EQ(kanku->getTag(), GaneshSthapanView2::kAwaitsSecondTap);
    EXPECT_EQ(chokha->getTag(), GaneshSthapanView2::kAwaitsFirstTap);

    TapTarget(kKanku);  // not pulsing any more
    EXPECT_EQ(s->kankuMarkB->getOpacity(), 0);
    EXPECT_EQ(kanku->getTag(), GaneshSthapanView2::kAwaitsSecondTap);

    TapTarget(kChokha);
    EXPECT_EQ(s->chokhaMarkA->getOpacity(), 255);
    EXPECT_EQ(Count("sound TapItem.mp3"), 1);
    // Later pulses stay between 0.9 and 1.
    highest = 0;
    for (int f = 0; f < 30; ++f) {
        game.stepFrames(1);
        highest = std::max(highest, kanku->getScale());
    }
    EXPECT_LE(highest, 1.0f + 1e-4f);

    TapTarget(kChokha);  // out of turn
    EXPECT_EQ(s->chokhaMarkB->getOpacity(), 0);
    TapTarget(kKanku);
    EXPECT_EQ(s->kankuMarkB->getOpacity(), 255);
    EXPECT_EQ(kanku->getTag(), GaneshSthapanView2::kMarked);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 0);
    EXPECT_FLOAT_EQ(s->nextButton->getScale(), 0);

    TapTarget(kChokha);
    EXPECT_EQ(s->chokhaMarkB->getOpacity(), 255);
    EXPECT_EQ(chokha->getTag(), GaneshSthapanView2::kMarked);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
    // Neither takes a tap any more.
    TapTarget(kKanku);
    TapTarget(kChokha);
    EXPECT_EQ(Count("sound TapItem.mp3"), 2);
    EXPECT_EQ(Count("sound Sparkle_"), 3);

    game.stepSeconds(0.3);
    TapNext();
    game.stepSeconds(0.4);
    EXPECT_TRUE(game.hasLine("replace GaneshSthapanView3 1"));
    EXPECT_FALSE(game.hasLine("replace LoadingScreen"));
    game.stepSeconds(1.1);
    EXPECT_EQ(game.sceneName(), "GaneshSthapanView3");
    EXPECT_EQ(whichLevel, 4);
}

}  // namespace
}  // namespace ganeshtest
