// Haldi paste making: picking up and dragging the ingredients, each pour and
// the chain that opens the next one, releasing off the bowl, the stir, the
// way on to the haldi application, and the looping sounds.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "engine/app/director.h"
#include "engine/particles/particle_system.h"
#include "haldi_fixture.h"
#include "screens/loading_screen.h"

using engine::director;
using engine::Vec2;

namespace halditest {
namespace {

constexpr double kFrame = 1.0 / 60;

class HaldiMakingTest : public HaldiTest {};

TEST_F(HaldiMakingTest, OnlyTheAvailableIngredientCanBePickedUp) {
    HaldiMaking* scene = OpenMaking();
    // Jar 2, the pink liquid and the milk wait greyed; dragging them onto
    // the bowl neither lifts nor pours them.
    for (int index : {1, 2, 3}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(scene->panelItems[index]->getOpacity(), 150);
        EXPECT_LT(DragItemOntoBowl(index), 0);
        Up(HaldiMaking::DropTarget().origin);
        EXPECT_AT(scene->panelItems[index]->getPosition(), scene->slotPositions[index]);
        EXPECT_EQ(scene->panelItems[index]->getTag(), -1);
    }
    EXPECT_FALSE(scene->milkBottle->isVisible());
    // The spoon is off-screen: touching where it will stand picks nothing.
    Down(scene->spoonHome);
    EXPECT_EQ(scene->selectedIndex, HaldiMaking::kNothingSelected);
    Up(scene->spoonHome);
    EXPECT_EQ(Count("sound TapItem.mp3"), 0);
    EXPECT_EQ(Count("sound flour pour.mp3"), 0);

    // Once poured, jar 1 stays greyed in its slot and cannot be taken again.
    PourAndSettle(0);
    EXPECT_EQ(scene->panelItems[0]->getOpacity(), 150);
    EXPECT_AT(scene->panelItems[0]->getPosition(), scene->slotPositions[0]);
    Down(scene->slotPositions[0]);
    EXPECT_EQ(scene->selectedIndex, HaldiMaking::kNothingSelected);
    Up(scene->slotPositions[0]);
}

TEST_F(HaldiMakingTest, TheSpoonCannotBeTakenWhileItGlides) {
    HaldiMaking* scene = OpenMaking();
    for (int index = 0; index < 3; ++index) PourAndSettle(index);
    const double poured = DragItemOntoBowl(3);
    ASSERT_GT(poured, 0);
    Up(HaldiMaking::DropTarget().origin);
    // The spoon has glided in by the time the 3-second hold ends.
    game.stepUntil(poured + 3.0 + kFrame);
    ASSERT_TRUE(TouchEnabled());
    EXPECT_AT(scene->spoon->getPosition(), scene->spoonHome);
    // Released off the bowl, it glides home again; touched on the way, it
    // is not taken.
    Down(scene->spoonHome);
    EXPECT_EQ(scene->selectedIndex, HaldiMaking::kSpoonSelected);
    Move(scene->spoonHome + Vec2{-200, -200});
    Up(scene->spoonHome + Vec2{-200, -200});
    game.stepSeconds(0.15);
    ASSERT_GT(scene->spoon->getNumberOfRunningActions(), 0);
    Down(scene->spoon->getPosition());
    EXPECT_EQ(scene->selectedIndex, HaldiMaking::kNothingSelected);
    Up(scene->spoon->getPosition());
}

// Each pour: its sound, where it tilts, how long touch is held off and when
// its chain opens the next ingredient.
struct PourCase {
    int index;
    Vec2 pouringPosition;  // of the panel item
    float hold;
    double chainEnd;        // after the drop
};

class PourChainTest : public HaldiMakingTest, public ::testing::WithParamInterface<PourCase> {};

bool NextStepOpen(HaldiMaking* scene, int index) {
    if (index < 3) return scene->panelItems[index + 1]->getOpacity() == 255;
    return scene->spoon->getPosition().distance(scene->spoonHome) < 0.01f && scene->spoon->getNumberOfRunningActions() == 0;
}

TEST_P(PourChainTest, PourStartsDuringTheDragAndOpensTheNextItemOnlyAtItsEnd) {
    const PourCase& c = GetParam();
    HaldiMaking* scene = OpenMaking();
    for (int index = 0; index < c.index; ++index) PourAndSettle(index);
    engine::Sprite* item = scene->panelItems[c.index];
    game.clearLog();

    const double dropped = DragItemOntoBowl(c.index);
    ASSERT_GT(dropped, 0);
    // The finger is still down: the pour has begun and nothing is held.
    EXPECT_EQ(scene->selectedIndex, HaldiMaking::kNothingSelected);
    EXPECT_EQ(item->getTag(), HaldiMaking::kPouredTag);
    EXPECT_FALSE(TouchEnabled());
    if (c.index == 3) {
        EXPECT_AT(scene->milkBottle->getPosition(), scene->bottleHome);
        EXPECT_EQ(item->getOpacity(), 0);
    }
    EXPECT_AT(item->getPosition(), c.pouringPosition);
    if (c.index < 2) {
        EXPECT_TRUE(game.hasLine("sound flour pour.mp3"));
    }

    // Moving on and lifting the finger change nothing.
    game.stepFrames(1);
    Move(Vec2{600, 400});
    Up(Vec2{600, 400});
    EXPECT_AT(item->getPosition(), c.pouringPosition);
    EXPECT_EQ(scene->milkBottle->isVisible(), c.index == 3);

    game.stepUntil(dropped + c.hold - kFrame);
    EXPECT_FALSE(TouchEnabled());
    game.stepUntil(dropped + c.hold + kFrame);
    EXPECT_TRUE(TouchEnabled());

    // A later release after the hold changes nothing either.
    Down(Vec2{600, 400});
    Up(Vec2{600, 400});
    EXPECT_EQ(scene->selectedIndex, HaldiMaking::kNothingSelected);
}

TEST_P(PourChainTest, TheNextStepOpensExactlyAtTheChainEnd) {
    const PourCase& c = GetParam();
    HaldiMaking* scene = OpenMaking();
    for (int index = 0; index < c.index; ++index) PourAndSettle(index);
    const double dropped = DragItemOntoBowl(c.index);
    ASSERT_GT(dropped, 0);
    Up(HaldiMaking::DropTarget().origin);
    const int bursts = Count("sound Sparkle_");

    game.stepUntil(dropped + c.chainEnd - 2 * kFrame);
    EXPECT_FALSE(NextStepOpen(scene, c.index));
    game.stepUntil(dropped + c.chainEnd + 2 * kFrame);
    EXPECT_TRUE(NextStepOpen(scene, c.index));
    EXPECT_EQ(Count("sound Sparkle_"), bursts + 1);
    if (c.index == 0) {
        EXPECT_EQ(scene->jarContent2->getOpacity(), 255);
    }

    // The ingredient ends greyed in its slot; the milk's icon stays hidden
    // and the half-transparent bottle takes its slot.
    game.stepUntil(dropped + 3.2);
    engine::Node* shown = c.index == 3 ? static_cast<engine::Node*>(scene->milkBottle) : scene->panelItems[c.index];
    EXPECT_AT(shown->getPosition(), scene->slotPositions[c.index]);
    EXPECT_EQ(shown->getOpacity(), 150);
    EXPECT_EQ(shown->getRotation(), 0);
    if (c.index == 3) {
        EXPECT_EQ(scene->panelItems[3]->getOpacity(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Ingredients, PourChainTest,
                         ::testing::Values(PourCase{0, {232, 654}, 1.5f, 1.5}, PourCase{1, {232, 654}, 2.5f, 1.5},
                                           PourCase{2, {232, 633}, 3.1f, 1.3},
                                           // the milk's hidden icon; the spoon is home 0.3 s after the pour
                                           PourCase{3, {232, 513}, 3.0f, 1.9}));

// Jar 1's hold ends at 1.5 s while it still tilts over the bowl at full
// opacity until 1.7 s: taken again then, it follows the finger but does not
// pour a second time.
TEST_F(HaldiMakingTest, APouredJarTakenAgainDoesNotPourTwice) {
    HaldiMaking* scene = OpenMaking();
    const double dropped = DragItemOntoBowl(0);
    ASSERT_GT(dropped, 0);
    Up(HaldiMaking::DropTarget().origin);
    game.stepUntil(dropped + 1.55);
    engine::Sprite* jar = scene->panelItems[0];
    ASSERT_TRUE(TouchEnabled());
    ASSERT_EQ(jar->getOpacity(), 255);
    Down(jar->getPosition());
    ASSERT_EQ(scene->selectedIndex, 0);
    const engine::Rect target = HaldiMaking::DropTarget();
    const Vec2 overBowl{target.midX(), target.midY() - 100};
    game.stepFrames(1);
    Move(overBowl);
    EXPECT_AT(jar->getPosition(), (overBowl + Vec2{0, 100}));
    EXPECT_EQ(Count("sound flour pour.mp3"), 1);
    EXPECT_EQ(scene->selectedIndex, 0);
    Up(overBowl);
    EXPECT_EQ(scene->selectedIndex, HaldiMaking::kNothingSelected);
}

TEST_F(HaldiMakingTest, ThePinkPourRunsFromOneSecondToOnePointThree) {
    HaldiMaking* scene = OpenMaking();
    PourAndSettle(0);
    PourAndSettle(1);
    game.clearLog();
    const double dropped = DragItemOntoBowl(2);
    ASSERT_GT(dropped, 0);
    EXPECT_FALSE(scene->pinkPourEffect->isActive());
    game.stepUntil(dropped + 1.0 + 2 * kFrame);
    EXPECT_TRUE(scene->pinkPourEffect->isActive());
    const unsigned int water = SoundId("GS_Water.mp3");
    ASSERT_NE(water, 0u);
    EXPECT_NEAR(game.firstTime("sound GS_Water.mp3"), dropped + 1.0, 2 * kFrame);
    game.stepUntil(dropped + 1.3 + 2 * kFrame);
    EXPECT_FALSE(scene->pinkPourEffect->isActive());
    EXPECT_NEAR(game.firstTime("sound-stop " + std::to_string(water)), dropped + 1.3, 2 * kFrame);
}

TEST_F(HaldiMakingTest, TheMilkDrainsWhileItsLoopingSoundPlays) {
    HaldiMaking* scene = OpenMaking();
    for (int index = 0; index < 3; ++index) PourAndSettle(index);
    game.clearLog();

    // While dragged, the bottle sits under the finger and the icon is hidden
    // 100 points above it.
    const Vec2 finger = scene->slotPositions[3] + Vec2{-40, 60};
    DragHeld(scene->slotPositions[3], finger, 0.1);
    EXPECT_TRUE(scene->milkBottle->isVisible());
    EXPECT_AT(scene->milkBottle->getPosition(), finger);
    EXPECT_AT(scene->panelItems[3]->getPosition(), (finger + Vec2{0, 100}));
    EXPECT_EQ(scene->panelItems[3]->getOpacity(), 0);
    Up(finger);

    const double dropped = DragItemOntoBowl(3);
    ASSERT_GT(dropped, 0);
    game.stepUntil(dropped + 0.7 - kFrame);
    EXPECT_EQ(scene->milkLevel->getPercentage(), 100);
    EXPECT_FALSE(scene->milkPourEffect->isActive());
    game.stepUntil(dropped + 1.2);
    EXPECT_NEAR(scene->milkLevel->getPercentage(), 50, 3);
    EXPECT_TRUE(scene->milkPourEffect->isActive());
    const unsigned int loop = SoundId("GS_Water.mp3");
    ASSERT_NE(loop, 0u);
    EXPECT_TRUE(game.hasLine("sound-loop GS_Water.mp3"));
    EXPECT_TRUE(director().audio().isEffectPlaying(loop));

    // Sound and effect stop at 1.6 s; the level reaches 0 at 1.7 s.
    game.stepUntil(dropped + 1.6 + 2 * kFrame);
    EXPECT_FALSE(director().audio().isEffectPlaying(loop));
    EXPECT_NEAR(game.firstTime("sound-stop " + std::to_string(loop)), dropped + 1.6, 2 * kFrame);
    EXPECT_FALSE(scene->milkPourEffect->isActive());
    EXPECT_GT(scene->milkLevel->getPercentage(), 0);
    game.stepUntil(dropped + 1.7 + kFrame);
    EXPECT_EQ(scene->milkLevel->getPercentage(), 0);
}

TEST_F(HaldiMakingTest, ReleasingOffTheBowlPutsTheItemBack) {
    HaldiMaking* scene = OpenMaking();
    // Jar 1 goes back at once, without animation (the paths keep clear of
    // the bowl).
    const Vec2 away{180, 330};
    DragHeld(scene->slotPositions[0], away, 0.2);
    EXPECT_AT(scene->panelItems[0]->getPosition(), (away + Vec2{0, 100}));
    Up(away);
    EXPECT_AT(scene->panelItems[0]->getPosition(), scene->slotPositions[0]);
    EXPECT_EQ(scene->selectedIndex, HaldiMaking::kNothingSelected);
    EXPECT_EQ(scene->panelItems[0]->getTag(), -1);

    for (int index = 0; index < 3; ++index) PourAndSettle(index);
    // The milk: the bottle vanishes and the icon shows again.
    const Vec2 besideMilk{640, 330};
    DragHeld(scene->slotPositions[3], besideMilk, 0.2);
    ASSERT_TRUE(scene->milkBottle->isVisible());
    Up(besideMilk);
    EXPECT_FALSE(scene->milkBottle->isVisible());
    EXPECT_EQ(scene->panelItems[3]->getOpacity(), 255);
    EXPECT_AT(scene->panelItems[3]->getPosition(), scene->slotPositions[3]);

    PourAndSettle(3);
    // The spoon glides home in 0.3 s.
    const Vec2 besideSpoon{650, 400};
    DragHeld(scene->spoonHome, besideSpoon, 0.2);
    EXPECT_AT(scene->spoon->getPosition(), (besideSpoon + Vec2{0, 60}));
    Up(besideSpoon);
    const double released = game.now();
    EXPECT_EQ(scene->selectedIndex, HaldiMaking::kNothingSelected);
    game.stepUntil(released + 0.15);
    EXPECT_GT(scene->spoon->getPosition().distance(scene->spoonHome), 1.0f);
    game.stepUntil(released + 0.3 + kFrame);
    EXPECT_AT(scene->spoon->getPosition(), scene->spoonHome);
    EXPECT_EQ(Count("sound-loop color paint.mp3"), 0);
}

TEST_F(HaldiMakingTest, TheStirHappensOnceAndCompletesTheScene) {
    HaldiMaking* scene = OpenMaking();
    for (int index = 0; index < 4; ++index) PourAndSettle(index);
    EXPECT_EQ(scene->nextButton->getScale(), 0);
    game.clearLog();

    const double stirred = DragSpoonOntoBowl();
    ASSERT_GT(stirred, 0);
    const unsigned int loop = SoundId("color paint.mp3");
    ASSERT_TRUE(game.hasLine("sound-loop color paint.mp3"));
    EXPECT_EQ(scene->selectedIndex, HaldiMaking::kNothingSelected);
    // Going on over the bowl and lifting the finger leave the stir alone.
    const Vec2 overBowl{373, 449};
    for (int i = 1; i <= 3; ++i) {
        game.stepFrames(1);
        Move(overBowl + Vec2{4.0f * i, 0});
    }
    Up(overBowl);
    EXPECT_EQ(Count("sound-loop color paint.mp3"), 1);
    EXPECT_AT(scene->spoon->getPosition(), (Vec2{450, 610}) + (Vec2{380, 650} - Vec2{450, 610}) * (3 / 60.0f));

    game.stepUntil(stirred + 1.5);
    EXPECT_TRUE(director().audio().isEffectPlaying(loop));
    EXPECT_GT(scene->pasteLayer1->getOpacity(), 0);
    EXPECT_LT(scene->mixture->getOpacity(), 255);
    // Dragging the moving spoon again starts nothing.
    DragHeld(scene->spoon->getPosition(), Vec2{373, 449}, 0.2);
    Up(Vec2{373, 449});
    EXPECT_EQ(Count("sound-loop color paint.mp3"), 1);

    game.stepUntil(stirred + 3.0 + 2 * kFrame);
    EXPECT_FALSE(director().audio().isEffectPlaying(loop));
    EXPECT_TRUE(game.hasLine("sound-stop " + std::to_string(loop)));
    EXPECT_EQ(scene->mixture->getOpacity(), 255);
    EXPECT_EQ(scene->pasteLayer1->getOpacity(), 0);
    EXPECT_EQ(scene->pasteLayer2->getOpacity(), 0);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
    EXPECT_GT(scene->nextButton->getNumberOfRunningActions(), 0);

    game.stepUntil(stirred + 4.0 + 2 * kFrame);
    EXPECT_AT(scene->spoon->getPosition(), (Vec2{3600, 655}));
    EXPECT_GT(scene->nextButton->getScale(), 0.85f);
    // Gone from its place: nothing more to stir.
    DragHeld(scene->spoonHome, Vec2{373, 449}, 0.3);
    Up(Vec2{373, 449});
    EXPECT_EQ(Count("sound-loop color paint.mp3"), 1);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
}

TEST_F(HaldiMakingTest, TheNextButtonOpensTheHaldiApplicationDirectly) {
    HaldiMaking* scene = OpenMaking();
    for (int index = 0; index < 4; ++index) PourAndSettle(index);
    ASSERT_GT(DragSpoonOntoBowl(), 0);
    Up(HaldiMaking::DropTarget().origin);
    game.stepSeconds(4.0);
    game.clearLog();

    game.tap(testsupport::HeadlessGame::screenCentre(scene->nextButton));
    EXPECT_EQ(scene->homeButton->getOpacity(), 254);
    game.stepSeconds(0.4 + 2 * kFrame);
    EXPECT_TRUE(game.hasLine("replace Haldi 1"));
    EXPECT_FALSE(game.hasLine("replace LoadingScreen"));
    game.stepSeconds(1.0);
    EXPECT_EQ(game.sceneName(), "Haldi");
    EXPECT_EQ(whichLevel, 3);
}

// Leaving while a looping sound plays stops it with the scene.
struct LeaveCase {
    const char* name;
    bool duringStir;  // else during the milk pour
    bool byBackKey;
};

class LeaveWhileLoopingTest : public HaldiMakingTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveWhileLoopingTest, TheLoopStopsWhenTheSceneGoes) {
    const LeaveCase& c = GetParam();
    HaldiMaking* scene = OpenMaking();
    for (int index = 0; index < (c.duringStir ? 4 : 3); ++index) PourAndSettle(index);
    game.clearLog();
    double began = c.duringStir ? DragSpoonOntoBowl() : DragItemOntoBowl(3);
    ASSERT_GT(began, 0);
    Up(HaldiMaking::DropTarget().origin);
    game.stepUntil(began + 1.0);
    const unsigned int loop = SoundId(c.duringStir ? "color paint.mp3" : "GS_Water.mp3");
    ASSERT_TRUE(director().audio().isEffectPlaying(loop));

    if (c.byBackKey) {
        game.keyBack();
    } else {
        game.tap(testsupport::HeadlessGame::screenCentre(scene->homeButton));
    }
    game.stepSeconds(2.0);
    EXPECT_FALSE(director().audio().isEffectPlaying(loop));
    EXPECT_TRUE(game.hasLine("sound-stop " + std::to_string(loop)));
    EXPECT_TRUE(game.hasLine("replace LoadingScreen 1"));
    EXPECT_FALSE(game.hasLine("sound ViewDone.mp3"));
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveWhileLoopingTest,
                         ::testing::Values(LeaveCase{"StirByHome", true, false}, LeaveCase{"StirByBack", true, true},
                                           LeaveCase{"MilkByBack", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace halditest
