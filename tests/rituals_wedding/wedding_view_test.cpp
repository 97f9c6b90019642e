// The wedding ceremony: the nodes in their drawing order, the couple as the
// player dressed them, the six steps in their fixed order with their
// pop-ups and effects, the guards against sliding tools and showing
// pop-ups, the completion that comes once, and the way on to level 10.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/actions/action.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/node.h"
#include "wedding_fixture.h"

using engine::Vec2;

namespace weddingtest {
namespace {

// The screen in the layer's coordinates: what lies outside cannot be seen
// or touched.
bool OnScreen(const testsupport::HeadlessGame& game, const engine::Node* node) {
    // The strict comparisons make a box that merely touches an edge count as outside. A waiting
    // tool in landscape stands at x = 512 + 1000 = 1512 and is 200 wide, so even its left edge
    // lies beyond 1024.
    const engine::Rect box = node->getBoundingBox();
    const Vec2 low = game.layerToScreen({box.minX(), box.minY()});
    const Vec2 high = game.layerToScreen({box.maxX(), box.maxY()});
    return high.x > 0 && low.x < (game.layer()->getContentSize().width) && high.y > 0 &&
           low.y < game.layer()->getContentSize().height;
}

// Positions of the bursts added to the layer so far (tool and phase bursts
// sit at z-order 1000), in the order they were added.
std::vector<Vec2> Bursts(const engine::Node* layer) {
    std::vector<Vec2> positions;
    for (engine::Node* child : layer->getChildren()) {
        // The kind alone is not enough: the yellow shower and the flower fall are particle
        // children too, but they sit at z-orders 12 and 11. The callers compare counts before and
        // after a step, so a burst must still be a child of the layer when it is counted.
        if (child->kind() == engine::NodeKind::Particles && child->getLocalZOrder() == 1000) {
            positions.push_back(child->getPosition());
        }
    }
    return positions;
}

int IndexOf(const engine::Node* layer, const engine::Node* node) {
    const std::vector<engine::Node*>& children = layer->getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] == node) return int(i);
    }
    // The -1 for a node that is no child makes the order check fail, since no earlier index is
    // below it.
    return -1;
}

// These tests open the scene with the default size, so they run in landscape, 1024 by 768. Checks
// that depend on the window shape belong to the layout suite.
class WeddingViewTest : public WeddingTest {};
using WeddingViewLayoutTest = WeddingOrientationTest;

TEST_P(WeddingViewLayoutTest, BuildsTheSceneInItsDrawingOrder) {
    const Orientation& o = GetParam();
    const float panelX = o.centre.x;
    {
        WeddingView* w = OpenWedding(o.width, o.height);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(whichLevel, 9);

        // A null image skips the picture check. That suits the containers and particle systems,
        // which have no picture of their own, and the flame, whose picture changes with time.
        struct Row {
            engine::Node* node;
            const char* image;
            Vec2 position;
            int z;
            uint8_t opacity;
            float scale;
        };
        // Both effects start at the middle of the top edge: {512, 768} in landscape and {384,
        // 1024} in portrait.
        const Vec2 top{o.centre.x, o.centre.y * 2};
        // The order of the rows is itself under test, so a new row must go where its node is
        // created. Things that wait for their step are hidden in two ways: the items by opacity 0,
        // the pop-ups by scale 0. Only the positions built from the centre change with the window
        // shape; the others are fixed points.
        const std::vector<Row> rows = {
            {w->background, "WV_Bg.png", o.centre, 0, 255, 1},
            {w->item2, "WV_Use_2_Item_1.png", {388, 585}, 0, 0, 1},
            {w->bride.container, nullptr, {110, 110}, 0, 255, 0.65f},
            {w->groom.container, nullptr, {-100, 100}, 0, 255, -0.65f},
            {w->lamp, "WV_Divo.png", {621, 364}, 0, 255, 1},
            {w->item1a, "WV_Use_1_Item_1.png", {297, 690}, 0, 0, 1},
            {w->item1b, "WV_Use_1_Item_1.png", {479, 670}, 0, 0, 1},
            {w->popup3, "WV_Use_3_Item_1.png", o.centre, 5, 255, 0},
            {w->item4, "WV_Use_4_Item_1.png", {476, 851}, 0, 0, 1},
            {w->item5, "WV_Use_5_Item_1.png", {475, 724}, 0, 0, 1},
            {w->popup6, "WV_Use_6_Item_1.png", o.centre, 5, 255, 0},
            {w->havanBack, "WV_Havanback.png", {379, 344}, 0, 255, 1},
            {w->havanFlame, nullptr, {379, 354}, 0, 255, 1},
            {w->havanFront, "WV_Havanfront.png", {379, 344}, 0, 255, 1},
            {w->kalash[0], "WV_kalash.png", {64, 195}, 0, 255, 1},
            {w->kalash[1], "WV_kalash.png", {704, 195}, 0, 255, 1},
            {w->kalash[2], "WV_kalash.png", {93, 476}, 0, 255, 0.75f},
            {w->kalash[3], "WV_kalash.png", {677, 476}, 0, 255, 0.75f},
            {w->plate, "WV_Thal.png", {155, 299}, 0, 255, 1},
            {w->yellowShower, nullptr, top, 12, 255, 1},
            {w->flowerFall, nullptr, top, 11, 255, 1},
        };
        int previous = -1;
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const Row& row = rows[i];
            ASSERT_NE(row.node, nullptr);
            const int index = IndexOf(w, row.node);
            // Only a rising index is asked for, so nodes that are not listed may lie between two
            // rows.
            EXPECT_GT(index, previous) << "created out of order";
            previous = index;
            if (row.image) {
                EXPECT_EQ(static_cast<engine::Sprite*>(row.node)->getFile(), row.image);
            }
            EXPECT_EQ(row.node->getPosition(), row.position);
            EXPECT_EQ(row.node->getLocalZOrder(), row.z);
            EXPECT_EQ(row.node->getOpacity(), row.opacity);
            // Only the horizontal scale is compared here, because the groom's is negative while
            // his vertical scale is not.
            EXPECT_FLOAT_EQ(row.node->getScaleX(), row.scale);
        }
        // The groom is mirrored only horizontally.
        EXPECT_FLOAT_EQ(w->groom.container->getScaleY(), 0.65f);
        EXPECT_FLOAT_EQ(w->flowerFall->getScaleY(), -1);

        // Each pop-up dims the scene behind it with its own backdrop.
        for (engine::Sprite* popup : {w->popup3, w->popup6}) {
            engine::ColorLayer* backdrop = popup == w->popup3 ? w->backdrop3 : w->backdrop6;
            ASSERT_EQ(backdrop->getParent(), popup);
            // The position is relative to the pop-up, as the backdrop is its child. It therefore
            // also scales with the pop-up and vanishes with it at scale 0.
            EXPECT_EQ(backdrop->getPosition(), (Vec2{-70, -260}));
            EXPECT_EQ(backdrop->getOpacity(), 150);
            EXPECT_EQ(backdrop->getLocalZOrder(), -1);
            const engine::Size size = backdrop->getContentSize();
            EXPECT_FLOAT_EQ(size.width, o.centre.x * 2);
            // In landscape this gives 768 * 1.27 = 975.36, in portrait 1024 * 1.27 = 1300.48, so
            // the backdrop is taller than the design area.
            EXPECT_FLOAT_EQ(size.height, o.centre.y * 2 * 1.27f);
        }

        // Both effects wait, set to emit without end.
        for (engine::ParticleSystem* effect : {w->yellowShower, w->flowerFall}) {
            EXPECT_FALSE(effect->isActive());
            EXPECT_EQ(effect->getDuration(), -1);
        }
        EXPECT_EQ(w->flowerFall->getTotalParticles(), 60);
        EXPECT_FLOAT_EQ(w->yellowShower->getSpeed(), 1.5f);

        // The panel and its tools draw over the scene; tool 1 is in by now.
        EXPECT_EQ(w->panel->getPosition(), (Vec2{panelX, 0}));
        // Z-order 2 puts the panel above the scene's nodes at 0 but below the pop-ups at 5 and the
        // effects at 11 and 12, even though the panel is added after them.
        EXPECT_EQ(w->panel->getLocalZOrder(), 2);
        ASSERT_EQ(w->tools.size(), 6u);
        // A tool rests at height 110 once it is in, while the waiting ones stand 1000 points to
        // the right at height 140. The slide thus changes both coordinates.
        EXPECT_EQ(w->tools[0]->getPosition(), (Vec2{panelX, 110}));
        for (int t = 2; t <= 6; ++t) EXPECT_EQ(w->tools[t - 1]->getPosition(), (Vec2{panelX + 1000, 140}));
        EXPECT_GT(IndexOf(w, w->panel), IndexOf(w, w->flowerFall));
        EXPECT_EQ(w->nextButton->getScaleX(), 0);
    }
}

TEST_F(WeddingViewTest, TheHavanFlameFlickersThroughItsFourFrames) {
    WeddingView* w = OpenWedding();
    // 0.2 s a frame from set-up on, the four frames over and over.
    const char* frames[] = {"WV_Havan_1.png", "WV_Havan_2.png", "WV_Havan_3.png", "WV_Havan_4.png"};
    // Counting starts at 10 because opening the scene has already used the first 2 s. Ten samples
    // cover two full rounds of 0.8 s and a part of a third.
    for (int k = 10; k < 20; ++k) {
        SCOPED_TRACE(k);
        // The extra 0.1 s samples the middle of a frame, away from the moment of change. For k =
        // 10 the time is 2.1 s and 10 % 4 = 2, so the third picture is due.
        StepTo(0.2 * k + 0.1);
        EXPECT_EQ(w->havanFlame->getFile(), frames[k % 4]);
    }
}

// A 0 stands for no choice; other numbers are the chosen variant. The groom's entry 0 is a filler,
// so that entries 1 to 3 line up with his parts.
struct CoupleCase {
    const char* name;
    int bride[12];  // hair, bindi, tikka, nose ring, earings, necklace, eye ball, eye lash, eye shadow, blush, lips, dress
    int groom[4];
};

TEST_F(WeddingViewTest, TheCoupleShowsExactlyTheStylingChoices) {
    const CoupleCase cases[] = {
        {"nothing chosen", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}},
        {"everything chosen", {5, 2, 3, 4, 6, 7, 8, 9, 3, 10, 2, 4}, {0, 4, 5, 6}},
        {"some chosen", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 7}, {0, 0, 0, 3}},
    };
    // This order must match the columns of `bride`, `createdWith` and `shownWithout`, since one
    // index walks through all four.
    const BrideCategory order[12] = {BrideCategory::Hair,     BrideCategory::Bindi,    BrideCategory::Tikka,
                                     BrideCategory::NoseRing, BrideCategory::Earing,   BrideCategory::Necklace,
                                     BrideCategory::EyeBall,  BrideCategory::EyeLash,  BrideCategory::EyeShadow,
                                     BrideCategory::Blush,    BrideCategory::Lipstick, BrideCategory::Dress};
    // What each layer shows and whether without a choice.
    const char* createdWith[12] = {"MV_Hair1.png",       "MV_Bindi1.png",    "MV_Tikka1.png",   "MV_Nosering1.png",
                                   "MV_Earing1.png",     "MV_Necklace1.png", "MV_EyeballUsed1.png",
                                   "MV_EyeLash1.png",    "MV_EyeShadow5.png", "MV_Blush1.png",  "MV_Lips1.png",
                                   "DV_Dress1.png"};
    // Hair, eye balls, eye lashes, lips and dress show even without a choice. The other layers are
    // hidden then but still hold the picture they were created with, which is checked as well.
    const bool shownWithout[12] = {true, false, false, false, false, false, true, true, false, false, true, true};

    for (const CoupleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The selections are globals that outlast a scene. Every entry is written for each case,
        // zeros included, and before the scene opens, so that nothing of the previous case carries
        // over.
        for (int i = 0; i < 12; ++i) BrideSelection(order[i]) = c.bride[i];
        for (int k = 1; k <= 3; ++k) WhichMenDressTouch[k] = c.groom[k];

        WeddingView* w = OpenWedding();
        ASSERT_NE(w, nullptr);
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(BrideImagePattern(order[i]));
            engine::Sprite* layer = w->bride.LayerOf(order[i]);
            ASSERT_NE(layer, nullptr);
            if (c.bride[i] > 0) {
                EXPECT_TRUE(layer->isVisible());
                EXPECT_EQ(layer->getFile(), BrideImage(order[i], c.bride[i]));
            } else {
                EXPECT_EQ(layer->isVisible(), shownWithout[i]);
                EXPECT_EQ(layer->getFile(), createdWith[i]);
            }
        }
        // The face depends on part 1 alone. In the last case the groom has {0, 0, 0, 3}, so part 3
        // is chosen and he still keeps the first face.
        const char* face = c.groom[1] > 0 ? "MD_Face2.png" : "MD_Face1.png";
        EXPECT_EQ(w->groom.face->getFile(), face);
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(k);
            engine::Sprite* part = w->groom.parts[k];
            if (c.groom[k] > 0) {
                EXPECT_TRUE(part->isVisible());
                EXPECT_EQ(part->getFile(), GroomPartImage(k, c.groom[k]));
            } else {
                // Without a choice only part 3 stays visible, with its default picture; parts 1
                // and 2 are hidden.
                EXPECT_EQ(part->isVisible(), k == 3);
                if (k == 3) {
                    EXPECT_EQ(part->getFile(), "MDV_Panel3_UI0.png");
                }
            }
        }

        // The whole ceremony leaves every selection as it found it.
        PlaySteps(6);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(BrideSelection(order[i]), c.bride[i]);
        // Indices outside 1 to 3 must still be 0, so a stray write by the ceremony elsewhere in
        // these 30 entries shows up too.
        for (int k = 0; k < 30; ++k) EXPECT_EQ(WhichMenDressTouch[k], k >= 1 && k <= 3 ? c.groom[k] : 0);
    }
}

TEST_P(WeddingViewLayoutTest, TheSixStepsPlayInOrderAndLeadToTheGrihaPravesh) {
    const Orientation& o = GetParam();
    const float panelX = o.centre.x;
    {
        WeddingView* w = OpenWedding(o.width, o.height);
        const Vec2 p{panelX, 0};

        for (int step = 1; step <= 6; ++step) {
            SCOPED_TRACE(step);
            // Only the current tool can be seen and touched.
            for (int t = 1; t <= 6; ++t) EXPECT_EQ(OnScreen(game, w->tools[t - 1]), t == step) << "tool " << t;
            EXPECT_EQ(w->tools[step - 1]->getPosition(), (p + Vec2{0, 110}));

            // Bursts and log lines pile up over the whole ceremony, so each step is judged by what
            // it adds to these counts.
            const size_t burstsBefore = Bursts(w).size();
            const int tapsBefore = Count("sound TapItem.mp3");
            const double tapped = game.now();
            PlayStep(step);
            EXPECT_EQ(Count("sound TapItem.mp3"), tapsBefore + 1);
            const std::vector<Vec2> bursts = Bursts(w);
            // Step 6 adds its own burst and then that of the completion. The check is an ASSERT
            // because the next lines index into the list.
            ASSERT_EQ(bursts.size(), burstsBefore + (step == 6 ? 2 : 1));
            // Steps 2, 4 and 5 burst exactly where their item appears, and the pop-up steps 3 and
            // 6 at the design centre. Step 1 shows two items and has a point of its own.
            const std::vector<Vec2> where = {{380, 746}, {388, 585}, o.centre, {476, 851}, {475, 724}, o.centre};
            EXPECT_EQ(bursts[burstsBefore], where[step - 1]);
            // The tool went off to the left.
            EXPECT_EQ(w->tools[step - 1]->getPosition(), (p + Vec2{-1000, 140}));
            if (step == 6) {
                EXPECT_GT(game.firstTime("sound ViewDone.mp3", tapped), 0);
                // The completion follows the closing of the pop-up by 1 s: 2.2 + 1.0 = 3.2. The
                // tolerance of 0.02 is just over one frame of 1/60 s.
                EXPECT_NEAR(game.firstTime("sound ViewDone.mp3", tapped) - tapped, 3.2, 0.02);
            }
        }
        for (engine::Sprite* item : {w->item1a, w->item1b, w->item2, w->item4, w->item5}) {
            EXPECT_EQ(item->getOpacity(), 255);
        }
        // One for each pop-up step, 3 and 6; the other four steps make no such sound.
        EXPECT_EQ(Count("sound Sparkle73.mp3"), 2);
        EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
        // The next button pulses: 0.9 and back to 1, 0.2 s each, for good.
        EXPECT_EQ(w->nextButton->getNumberOfRunningActions(), 1);
        EXPECT_FALSE(w->flowerFall->isActive());
        EXPECT_FALSE(w->yellowShower->isActive());

        TapOn(w->nextButton);
        game.stepSeconds(0.5);
        EXPECT_TRUE(game.hasLine("replace LoadingScreen 1"));
        EXPECT_TRUE(WaitForScreen("GrahPravesh"));
    }
}

TEST_F(WeddingViewTest, PopupsShowForTwoSecondsWithTheirEffects) {
    WeddingView* w = OpenWedding();
    PlaySteps(2);

    double tapped = game.now();
    TapTool(3);
    // The effects are switched on by the tap itself, so a single frame is enough to see them.
    game.stepFrames(1);
    EXPECT_TRUE(w->yellowShower->isActive());
    EXPECT_TRUE(w->flowerFall->isActive());
    EXPECT_EQ(Count("sound Sparkle73.mp3"), 1);
    game.stepUntil(tapped + 0.1);
    EXPECT_FLOAT_EQ(w->popup3->getScaleX(), 1);
    game.stepUntil(tapped + 2.1);
    EXPECT_FLOAT_EQ(w->popup3->getScaleX(), 1);
    // Still emitting while the pop-up shows; the tool has not moved yet.
    EXPECT_TRUE(w->yellowShower->isActive());
    // `tools` counts from 0, so this is tool 3, the one just tapped. It stays put until its pop-up
    // closes at 2.2 s.
    EXPECT_EQ(w->tools[2]->getNumberOfRunningActions(), 0);
    game.stepUntil(tapped + 2.2);
    EXPECT_EQ(w->popup3->getScaleX(), 0);
    EXPECT_FALSE(w->yellowShower->isActive());
    EXPECT_FALSE(w->flowerFall->isActive());
    // Emitted particles finish their life.
    EXPECT_GT(w->yellowShower->getParticleCount() + w->flowerFall->getParticleCount(), 0);
    EXPECT_GT(w->tools[3]->getNumberOfRunningActions(), 0);
    // Tool 4 starts at 2.2 s and needs 1 s, so it is in place at 3.2 s. Tapping it earlier would
    // do nothing, and the steps below would fail.
    game.stepUntil(tapped + 3.25);
    PlayStep(4);
    PlayStep(5);

    // Step 6: only the flowers fall, and keep falling until the completion.
    tapped = game.now();
    TapTool(6);
    game.stepFrames(1);
    EXPECT_TRUE(w->flowerFall->isActive());
    EXPECT_FALSE(w->yellowShower->isActive());
    game.stepUntil(tapped + 2.2);
    EXPECT_EQ(w->popup6->getScaleX(), 0);
    // Unlike in step 3, closing the pop-up does not end the fall; it runs on for the second
    // between 2.2 and 3.2 s.
    EXPECT_TRUE(w->flowerFall->isActive());
    EXPECT_EQ(w->nextButton->getScaleX(), 0);
    game.stepUntil(tapped + 3.2);
    EXPECT_FALSE(w->flowerFall->isActive());
    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
    game.stepUntil(tapped + 3.4);
    // The pulse starts with the completion at 3.2 s, so its low point is due at 3.4 s and full
    // size again at 3.6 s.
    EXPECT_FLOAT_EQ(w->nextButton->getScale(), 0.9f);
    game.stepUntil(tapped + 3.6);
    EXPECT_FLOAT_EQ(w->nextButton->getScale(), 1.0f);
}

TEST_F(WeddingViewTest, SlidingToolsAndShowingPopupsTakeNoTap) {
    WeddingView* w = OpenWedding();
    // Tool 2 slides in while tool 1 slides out.
    TapTool(1);
    game.stepSeconds(0.5);
    // Tool 2 has to be in view here; otherwise the tap could miss it, and the test would prove
    // nothing about the guard.
    ASSERT_TRUE(OnScreen(game, w->tools[1]));
    TapTool(2);
    game.stepSeconds(0.1);
    EXPECT_EQ(w->item2->getOpacity(), 0);
    EXPECT_EQ(Count("sound TapItem.mp3"), 1);
    // With the 0.5 and 0.1 s before, 1.1 s have passed since the first tap, enough for the 1 s
    // slide, so the same tool now accepts a tap.
    game.stepSeconds(0.5);
    PlayStep(2);
    EXPECT_EQ(w->item2->getOpacity(), 255);

    // While a pop-up shows, taps on its tool do nothing and no touch is
    // taken, so other listeners may have it.
    for (int step : {3, 6}) {
        SCOPED_TRACE(step);
        if (step == 6) {
            // The round for step 3 ends as its pop-up closes, when tool 4 only begins its slide of
            // 1 s.
            game.stepSeconds(1.1);
            PlayStep(4);
            PlayStep(5);
        }
        engine::Sprite* popup = step == 3 ? w->popup3 : w->popup6;
        const int sparkles = Count("sound Sparkle73.mp3");
        const double tapped = game.now();
        TapTool(step);
        game.stepSeconds(0.5);
        ASSERT_GT(popup->getScaleX(), 0);
        // Taken after the first tap has sounded, so the second one must leave it unchanged.
        // `sparkles` was read before the first tap and must therefore grow by exactly one.
        const int taps = Count("sound TapItem.mp3");
        TapTool(step);
        game.stepFrames(1);
        for (Vec2 anywhere : {Vec2{100, 100}, Vec2{500, 400}, game.layerToScreen(w->tools[step - 1]->getPosition())}) {
            engine::Touch touch;
            touch.location = touch.previousLocation = anywhere;
            // The handler is called directly because its return value is the point: false leaves
            // the touch unclaimed, even right on the tool.
            EXPECT_FALSE(w->onTouchBegan(&touch));
        }
        EXPECT_EQ(Count("sound TapItem.mp3"), taps);
        EXPECT_EQ(Count("sound Sparkle73.mp3"), sparkles + 1);
        // A second action would mean that the ignored tap had started the pop-up's show again.
        EXPECT_EQ(popup->getNumberOfRunningActions(), 1);
        game.stepUntil(tapped + 2.2);
        EXPECT_EQ(popup->getScaleX(), 0);
    }
    // Outside a pop-up every touch is taken, whether it hits a tool or not.
    game.stepSeconds(2.0);
    engine::Touch touch;
    touch.location = touch.previousLocation = {100, 100};
    EXPECT_TRUE(w->onTouchBegan(&touch));
}

TEST_F(WeddingViewTest, TheCompletionComesOnce) {
    WeddingView* w = OpenWedding();
    PlaySteps(6);
    ASSERT_EQ(Count("sound ViewDone.mp3"), 1);
    const size_t bursts = Bursts(w).size();
    // Running it again while the next button pulses adds nothing.
    w->CompleteCeremony();
    game.stepSeconds(0.5);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
    EXPECT_EQ(Bursts(w).size(), bursts);
    EXPECT_EQ(w->nextButton->getNumberOfRunningActions(), 1);
}

TEST_F(WeddingViewTest, NoCompletionWhileTheNextButtonAlreadyMoves) {
    WeddingView* w = OpenWedding();
    PlaySteps(5);
    const double tapped = game.now();
    TapTool(6);
    game.stepUntil(tapped + 3.0);
    // The delay changes nothing visible but counts as a running action. Set at 3.0 s, it lasts
    // until about 8 s and so covers the moment at 3.2 s when the completion would come.
    w->nextButton->runAction(engine::DelayTime::create(5));
    // This is 0.3 s past the usual moment, so a completion that was not held back would have
    // sounded by now.
    game.stepUntil(tapped + 3.5);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 0);
    EXPECT_EQ(w->nextButton->getScaleX(), 0);
    // Nothing stops the flowers then either.
    EXPECT_TRUE(w->flowerFall->isActive());
}

INSTANTIATE_TEST_SUITE_P(Orientations, WeddingViewLayoutTest, ::testing::Values(kLandscape, kPortrait),
                         OrientationName);

}  // namespace
}  // namespace weddingtest
