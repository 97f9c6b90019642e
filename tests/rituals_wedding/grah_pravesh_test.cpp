// The griha pravesh: the couple before the house and the panel sliding in,
// the aarti with its circling plate and falling flowers, the kalash item
// that waits for the aarti's end, the kalash lady, and the completion that
// makes the home button pulse while the next button stays hidden.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/game_state.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/node.h"
#include "wedding_fixture.h"

using engine::Vec2;

namespace weddingtest {
namespace {

class GrahPraveshTest : public WeddingTest {
protected:
    // Uses the aarti item and waits until its pop-up is gone.
    void PlayAarti() {
        TapPanelItem(GrahPravesh::kAartiItem);
        game.stepSeconds(7.8 + 2.0 / 60);
    }
};

Vec2 Bezier(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p3, float t) {
    const float u = 1 - t;
    return p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t);
}

using GrahPraveshLayoutTest = WeddingOrientationTest;

TEST_P(GrahPraveshLayoutTest, SetsTheCoupleBeforeTheHouseAndSlidesThePanelIn) {
    const Orientation& o = GetParam();
    {
        game.launchInto([] { return GrahPravesh::createScene(); }, o.width, o.height);
        start = game.now() - 1.0 / 60;
        GrahPravesh* g = Griha();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(whichLevel, 10);
        // It slides 1000 points to the left in 1 s (within a frame).
        StepTo(0.5);
        EXPECT_NEAR(g->panel->getPositionX(), 1160, 17);
        EXPECT_EQ(g->panel->getPositionY(), 464);
        StepTo(2.0);

        EXPECT_EQ(g->background->getPosition(), o.centre);
        EXPECT_EQ(g->groom->getPosition(), (Vec2{254, 560}));
        EXPECT_EQ(g->bride->getPosition(), (Vec2{464, 531}));
        EXPECT_EQ(g->panel->getPosition(), (Vec2{660, 464}));
        EXPECT_EQ(g->panel->getAnchorPoint(), (Vec2{0.5f, 0}));
        ASSERT_EQ(g->panelItems.size(), 2u);
        EXPECT_EQ(g->panelItems[0]->getParent(), g->panel);
        EXPECT_EQ(g->panelItems[0]->getPosition(), (Vec2{113.5f, 358}));
        EXPECT_EQ(g->panelItems[1]->getPosition(), (Vec2{121, 151}));
        EXPECT_EQ(g->panelItems[0]->getOpacity(), 255);
        EXPECT_EQ(g->panelItems[1]->getOpacity(), 150);

        EXPECT_EQ(g->aartiLayer->getScaleX(), 0);
        EXPECT_EQ(g->aartiLayer->getLocalZOrder(), 10);
        EXPECT_EQ(g->backdrop->getParent(), g->aartiLayer);
        EXPECT_EQ(g->backdrop->getOpacity(), 0);
        EXPECT_FLOAT_EQ(g->backdrop->getContentSize().height, o.centre.y * 2 * 1.27f);
        EXPECT_EQ(g->popupImages[0]->getPosition(), (Vec2{384, 570}));
        EXPECT_EQ(g->popupImages[1]->getPosition(), (Vec2{363, 469}));
        EXPECT_EQ(g->popupImages[2]->getPosition(), (Vec2{384, 570}));

        EXPECT_EQ(g->flowerParticle->getPosition(), (Vec2{o.centre.x, o.centre.y * 2}));
        EXPECT_FALSE(g->flowerParticle->isActive());
        EXPECT_EQ(g->kalashLady->getPosition(), (Vec2{384, 112}));
        EXPECT_EQ(g->kalashLady->getOpacity(), 0);
        EXPECT_EQ(g->nextButton->getScaleX(), 0);
    }
}

TEST_F(GrahPraveshTest, TheAartiPlateCirclesFourTimesWhileFlowersFall) {
    GrahPravesh* g = OpenGrahPravesh();
    const double tapped = game.now();
    TapPanelItem(GrahPravesh::kAartiItem);
    EXPECT_EQ(Count("sound TapItem.mp3"), 1);
    EXPECT_EQ(g->selectedItem, GrahPravesh::kAartiItem);
    EXPECT_EQ(g->panelItems[0]->getOpacity(), 150);

    game.stepUntil(tapped + 0.5);
    EXPECT_FLOAT_EQ(g->aartiLayer->getScaleX(), 1);
    game.stepUntil(tapped + 0.9);
    EXPECT_FALSE(g->flowerParticle->isActive());
    EXPECT_EQ(Count("sound Sparkle73.mp3"), 0);
    game.stepUntil(tapped + 1.0);
    EXPECT_TRUE(g->flowerParticle->isActive());
    EXPECT_EQ(Count("sound Sparkle73.mp3"), 1);
    // The backdrop darkens over 1.5 s.
    EXPECT_LT(g->backdrop->getOpacity(), 100);

    // Each circle takes 1.5 s along the curve and ends where it began.
    const Vec2 end = g->plateEnd;
    for (int circle = 0; circle < 4; ++circle) {
        SCOPED_TRACE(circle);
        for (float t : {0.25f, 0.5f, 0.75f}) {
            game.stepUntil(tapped + 1.0 + 1.5 * circle + 1.5 * t);
            const Vec2 expected = Bezier(end, g->plateControl1, g->plateControl2, end, t);
            EXPECT_LT(g->popupImages[1]->getPosition().distance(expected), 0.5f);
        }
        EXPECT_TRUE(g->flowerParticle->isActive());
        EXPECT_EQ(g->panelItems[1]->getOpacity(), 150);
        EXPECT_EQ(g->backdrop->getOpacity(), 100);
    }
    game.stepUntil(tapped + 7.0);
    EXPECT_LT(g->popupImages[1]->getPosition().distance(end), 0.01f);
    EXPECT_FALSE(g->flowerParticle->isActive());
    EXPECT_EQ(Count("sound Sparkle73.mp3"), 1);
    EXPECT_EQ(Count("sound Sparkle_"), 1);
    game.stepUntil(tapped + 7.2);
    EXPECT_EQ(g->panelItems[1]->getOpacity(), 255);
    game.stepUntil(tapped + 7.5);
    EXPECT_FLOAT_EQ(g->aartiLayer->getScaleX(), 1);
    game.stepUntil(tapped + 7.8);
    EXPECT_EQ(g->aartiLayer->getScaleX(), 0);
}

TEST_F(GrahPraveshTest, TheKalashWaitsForTheAartiAndTheAartiComesOnce) {
    GrahPravesh* g = OpenGrahPravesh();
    // Before the aarti the kalash item is not usable.
    TapPanelItem(GrahPravesh::kKalashItem);
    game.stepSeconds(0.5);
    EXPECT_EQ(Count("sound TapItem.mp3"), 0);
    EXPECT_EQ(g->kalashLady->getOpacity(), 0);

    const double tapped = game.now();
    TapPanelItem(GrahPravesh::kAartiItem);
    // While the pop-up is up no item reacts, even once the kalash is lit.
    for (double at : {3.0, 7.3, 7.7}) {
        SCOPED_TRACE(at);
        game.stepUntil(tapped + at);
        TapPanelItem(GrahPravesh::kKalashItem);
        TapPanelItem(GrahPravesh::kAartiItem);
        EXPECT_EQ(Count("sound TapItem.mp3"), 1);
        EXPECT_EQ(g->kalashLady->getOpacity(), 0);
    }
    game.stepUntil(tapped + 7.8 + 1.0 / 60);
    ASSERT_EQ(g->aartiLayer->getScaleX(), 0);

    // The aarti cannot be used a second time.
    TapPanelItem(GrahPravesh::kAartiItem);
    game.stepSeconds(0.5);
    EXPECT_EQ(g->aartiLayer->getScaleX(), 0);
    EXPECT_EQ(Count("sound TapItem.mp3"), 1);
    EXPECT_FALSE(g->flowerParticle->isActive());

    TapPanelItem(GrahPravesh::kKalashItem);
    EXPECT_EQ(Count("sound TapItem.mp3"), 2);
    EXPECT_EQ(g->selectedItem, GrahPravesh::kKalashItem);
    EXPECT_EQ(g->panelItems[1]->getOpacity(), 150);
    EXPECT_EQ(g->kalashLady->getOpacity(), 255);
    // She pulses for good: 0.9, then back to 1, 0.2 s each.
    const double shown = game.now();
    game.stepUntil(shown + 0.2);
    EXPECT_NEAR(g->kalashLady->getScale(), 0.9f, 0.01f);
    game.stepUntil(shown + 0.4);
    EXPECT_NEAR(g->kalashLady->getScale(), 1.0f, 0.01f);
    EXPECT_EQ(g->kalashLady->getNumberOfRunningActions(), 1);
    // The kalash is used up too.
    TapPanelItem(GrahPravesh::kKalashItem);
    EXPECT_EQ(Count("sound TapItem.mp3"), 2);
}

class GrahPraveshLeaveTest : public GrahPraveshTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(GrahPraveshLeaveTest, TheLadySendsThePlayerHomeWithTheNextButtonHidden) {
    const std::string leave = GetParam();
    {
        GrahPravesh* g = OpenGrahPravesh();
        PlayAarti();
        TapPanelItem(GrahPravesh::kKalashItem);
        game.stepSeconds(1.0);
        // Untouched, she keeps her first picture; the bride waits.
        EXPECT_EQ(g->kalashLady->getFile(), "GP_LadyKalash1.png");

        const double touched = game.now();
        TapOn(g->kalashLady);
        EXPECT_EQ(g->kalashLady->getFile(), "GP_LadyKalash2.png");
        EXPECT_EQ(Count("sound TapItem.mp3"), 3);
        game.stepUntil(touched + 0.1);
        EXPECT_EQ(g->bride->getFile(), "WV_Girl_2.png");
        game.stepUntil(touched + 0.3);
        EXPECT_EQ(g->bride->getFile(), "WV_Girl_1.png");
        EXPECT_EQ(Count("sound ViewDone.mp3"), 0);
        game.stepUntil(touched + 0.4);
        EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
        // The home button pulses; the next button stays hidden and out of reach.
        game.stepUntil(touched + 0.6);
        EXPECT_NEAR(g->homeButton->getScale(), 0.9f, 0.01f);
        EXPECT_EQ(g->nextButton->getScaleX(), 0);
        game.tap(game.layerToScreen(g->nextButton->getPosition()));
        game.stepSeconds(0.5);
        EXPECT_FALSE(game.hasLine("replace"));
        EXPECT_EQ(g->homeButton->getOpacity(), 255);

        // She stays touchable: the change and the burst come again, the
        // pulse goes on as it was.
        TapOn(g->kalashLady);
        game.stepSeconds(0.5);
        EXPECT_EQ(Count("sound ViewDone.mp3"), 2);
        EXPECT_EQ(g->homeButton->getNumberOfRunningActions(), 1);
        EXPECT_EQ(g->nextButton->getScaleX(), 0);

        if (leave == "BackKey") {
            game.keyBack();
        } else {
            TapOn(g->homeButton);
        }
        game.stepSeconds(0.5);
        EXPECT_EQ(g->homeButton->getOpacity(), 254);
        EXPECT_TRUE(game.hasLine("replace LoadingScreen 1"));
        EXPECT_TRUE(WaitForScreen("LevelScreen"));
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, GrahPraveshLayoutTest, ::testing::Values(kLandscape, kPortrait),
                         OrientationName);
INSTANTIATE_TEST_SUITE_P(Ways, GrahPraveshLeaveTest, ::testing::Values("BackKey", "HomeButton"));

}  // namespace
}  // namespace weddingtest
