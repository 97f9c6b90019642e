// The doli and mandap decoration scenes: their set-up in both orientations,
// designs cycling on each tap, the paged tool panel and its arrows, and the
// completion that opens the next level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/helpers.h"
#include "ceremony/doli_decoration.h"
#include "ceremony/mandap_decoration.h"
#include "decoration_fixture.h"
#include "engine/scene/node.h"
#include "screens/loading_screen.h"

using engine::Vec2;

namespace decorationtest {
namespace {

// Plays the two decoration scenes in the headless game and compares them with the SceneCase
// tables, so that one test body serves both scenes. Tests act through taps, then read the scene's
// public state and the game's log of sounds and scene changes. Three things carry the progress: a
// design counter per category, a done tag on each tapped decoration, and the same tag on the scene
// once every category is tapped. Helpers such as TapCategory let effects finish, while tests about
// timing call tapLayer and stepSeconds directly.
struct Oriented {
    const SceneCase* scene;
    bool landscape;
};

// GoogleTest puts this behind the test's name, so it must be unique within the suite and made of
// letters, digits or underscores.
std::string OrientedName(const ::testing::TestParamInfo<Oriented>& info) {
    return std::string(info.param.scene->name) + (info.param.landscape ? "Landscape" : "Portrait");
}

// Holds pointers to what Doli() and Mandap() return, so those objects must outlive the tests. The
// calls run while this file's globals are initialised and can't rely on anything a test's SetUp
// prepares.
const std::vector<Oriented> kOriented = {
    {&Doli(), true}, {&Doli(), false}, {&Mandap(), true}, {&Mandap(), false}};

std::string SceneName(const ::testing::TestParamInfo<const SceneCase*>& info) { return info.param->name; }

const std::vector<const SceneCase*> kScenes = {&Doli(), &Mandap()};

// --- set-up ---------------------------------------------------------------------------

class DecorationSetUpTest : public DecorationTest, public ::testing::WithParamInterface<Oriented> {};

TEST_P(DecorationSetUpTest, BuildsDecorationsToolsArrowsAndTheParkedButtons) {
    const SceneCase& c = *GetParam().scene;
    const bool landscape = GetParam().landscape;
    // A value written beforehand, so that the check below sees what opening the scene stored. It
    // tells something only as long as 7 is not the scene's own level.
    whichLevel = 7;
    DecorationScene* s = Open(c, landscape);
    ASSERT_NE(s, nullptr);

    EXPECT_EQ(whichLevel, c.level);
    EXPECT_EQ(s->categoryCount, c.categories);
    EXPECT_EQ(s->page(), 0);
    // Pages count from 0 and tools from 1, so page 0 holds tools 1 to perPage.
    EXPECT_EQ(s->firstTool, 1);
    EXPECT_EQ(s->lastTool, c.perPage);
    EXPECT_NE(s->getTag(), DecorationScene::kDoneTag);
    // The middle of the screen: half of 1024 x 768, or of 768 x 1024.
    EXPECT_EQ(s->background->getPosition(), landscape ? Vec2(512, 384) : Vec2(384, 512));
    EXPECT_EQ(s->background->getLocalZOrder(), 0);

    // Asserted rather than expected, because the loop below indexes both vectors by category.
    ASSERT_EQ(int(s->decorations.size()), c.categories);
    ASSERT_EQ(int(s->tools.size()), c.categories);
    // Categories count from 1 and the vectors from 0, hence cat - 1 throughout.
    for (int cat = 1; cat <= c.categories; ++cat) {
        SCOPED_TRACE(cat);
        const engine::Sprite* decoration = s->decorations[cat - 1];
        EXPECT_EQ(decoration->getFile(), Design(c, cat, 1));
        EXPECT_EQ(decoration->getPosition(),
                  (landscape ? c.decorationPositionsLandscape : c.decorationPositionsPortrait)[cat - 1]);
        EXPECT_EQ(decoration->getLocalZOrder(), c.decorationZ[cat - 1]);
        // Each decoration already carries its first design; those not on show from the start are
        // hidden by opacity alone.
        EXPECT_EQ(decoration->getOpacity(), cat <= c.visibleFromStart ? 255 : 0);
        EXPECT_NE(decoration->getTag(), DecorationScene::kDoneTag);
        // Zero even for a design on show from the start, so the counter alone doesn't tell whether
        // something is visible.
        EXPECT_EQ(s->designCounters[cat - 1], 0);

        const engine::Sprite* tool = s->tools[cat - 1];
        char file[64];
        std::snprintf(file, sizeof file, c.toolPattern, cat);
        EXPECT_EQ(tool->getFile(), file);
        // Pages share their slots. If a page held 3 tools, categories 1 and 4 would both get slot
        // 0, from 0 % 3 and 3 % 3.
        EXPECT_EQ(tool->getPosition(), c.slots[(cat - 1) % c.perPage]);
        EXPECT_EQ(tool->getLocalZOrder(), c.panelZ);
        // Tools of the other page stay in the shared slots at scale 0, so scale is what separates
        // the pages.
        EXPECT_EQ(tool->getScale(), cat <= c.perPage ? 1.0f : 0.0f);
        EXPECT_EQ(tool->getNumberOfRunningActions(), 0);  // page 0 as built, no scale-in
    }

    const engine::Sprite* next = s->panel.nextArrow;
    const engine::Sprite* previous = s->panel.previousArrow;
    // Both arrows use one picture, the previous one flipped. Opacity 150 marks the arrow that has
    // no page to turn to, here the previous one.
    EXPECT_EQ(next->getFile(), "Panel_Next.png");
    EXPECT_EQ(next->getPosition(), landscape ? c.nextArrowLandscape : c.nextArrowPortrait);
    EXPECT_EQ(next->getOpacity(), 255);
    EXPECT_FALSE(next->isFlippedX());
    EXPECT_EQ(previous->getFile(), "Panel_Next.png");
    EXPECT_EQ(previous->getPosition(), c.previousArrow);
    EXPECT_EQ(previous->getOpacity(), 150);
    EXPECT_TRUE(previous->isFlippedX());
    EXPECT_EQ(next->getLocalZOrder(), c.panelZ);
    EXPECT_EQ(previous->getLocalZOrder(), c.panelZ);

    // The corner buttons sit 55 from the edges: 768 - 55 = 713 and 1024 - 55 = 969. The next
    // button's x below follows from the width in the same way.
    const float top = landscape ? 713 : 969;
    EXPECT_EQ(s->homeButton->getPosition(), Vec2(55, top));
    // Parked by position: an x of 55000, like the camera button's 100000, lies far outside either
    // screen.
    EXPECT_EQ(s->videoButton->getPosition(), Vec2(55000, landscape ? 608 : 864));
    EXPECT_EQ(s->cameraButton->getPosition(), Vec2(100000, 100000));
    EXPECT_EQ(s->nextButton->getPosition(), landscape ? Vec2(969, 713) : Vec2(713, 969));
    // Scale 0 keeps the next button away until the scene is completed.
    EXPECT_EQ(s->nextButton->getScale(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Scenes, DecorationSetUpTest, ::testing::ValuesIn(kOriented), OrientedName);

TEST_F(DecorationTest, TheDoliFramesDecorationOneAndPutsDecorationThreeOnTop) {
    auto* doli = dynamic_cast<DoliDecoration*>(Open(Doli()));
    ASSERT_NE(doli, nullptr);
    std::vector<engine::Node*> order = doli->sortedChildren();
    // The place of a node in the sorted order, where a later place means nearer the front. A node
    // that isn't in the list gets the end position.
    auto at = [&](const engine::Node* node) { return std::find(order.begin(), order.end(), node) - order.begin(); };
    EXPECT_LT(at(doli->doliBack), at(doli->decorations[0]));
    EXPECT_LT(at(doli->decorations[0]), at(doli->doliFront));
    // Index 2 is decoration three; it is compared with each of the other three.
    for (int other : {0, 1, 3}) EXPECT_GT(at(doli->decorations[2]), at(doli->decorations[other]));
    EXPECT_EQ(doli->doliBack->getPosition(), Vec2(512, 476));
    EXPECT_EQ(doli->doliFront->getPosition(), Vec2(512, 476));
}

TEST_F(DecorationTest, TheMandapKeepsItsFrontKalashBeforeTheDecorations) {
    auto* mandap = dynamic_cast<MandapDecoration*>(Open(Mandap(), false));
    ASSERT_NE(mandap, nullptr);
    EXPECT_EQ(mandap->mandapBase->getPosition(), Vec2(384, 612));
    EXPECT_EQ(mandap->backKalash->getPosition(), Vec2(384, 592));
    EXPECT_EQ(mandap->frontKalash->getPosition(), Vec2(384, 412));
    for (const engine::Sprite* decoration : mandap->decorations) {
        // Strictly less, so the order doesn't hang on which of two nodes with equal z was added
        // first.
        EXPECT_LT(decoration->getLocalZOrder(), mandap->frontKalash->getLocalZOrder());
    }
}

// --- designs ---------------------------------------------------------------------------

struct CycleCase {
    const SceneCase* scene;
    // Counts from 1, like the categories in SceneCase.
    int category;
};

class DesignCycleTest : public DecorationTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(DesignCycleTest, EachTapShowsTheNextDesignAndTheEleventhStartsOver) {
    const SceneCase& c = *GetParam().scene;
    const int category = GetParam().category;
    DecorationScene* s = Open(c);
    ShowPageOf(category);
    // Cleared after the page is turned, because the arrows make sounds too and the previous
    // arrow's is TapItem.mp3, which is counted below.
    game.clearLog();
    const engine::Sprite* decoration = s->decorations[category - 1];

    // A category on show from the start shows design 1 already: its taps
    // begin with design 2.
    const int shift = category <= c.visibleFromStart ? 1 : 0;
    for (int tap = 1; tap <= 11; ++tap) {
        SCOPED_TRACE(tap);
        TapCategory(category);
        // For a hidden category, taps 1, 10 and 11 give designs 1, 10 and 1. With a shift of 1,
        // tap 1 gives design 2, tap 9 gives (8 + 1) % 10 + 1 = 10, and tap 11 gives 2.
        const int design = (tap - 1 + shift) % 10 + 1;
        EXPECT_EQ(decoration->getFile(), Design(c, category, design));
        // The counter holds the number of the design on show, not the number of taps: for a
        // category visible from the start it goes from 0 straight to 2.
        EXPECT_EQ(s->designCounters[category - 1], design);
        EXPECT_EQ(decoration->getOpacity(), 255);
        EXPECT_EQ(decoration->getTag(), DecorationScene::kDoneTag);
        EXPECT_EQ(s->selectedCategory, category);
    }
    // Every tap: the tap sound, a sparkle, and a tool burst at the decoration.
    EXPECT_EQ(Count("sound TapItem.mp3"), 11);
    // Matches by prefix, so it doesn't matter which of the numbered sparkle sounds was played.
    EXPECT_EQ(Count("sound Sparkle_"), 11);
    // Counts the particle nodes still attached to the layer after all the taps, so a burst must
    // not have been removed by then.
    int bursts = 0;
    for (const engine::Node* child : s->getChildren()) {
        if (child->kind() == engine::NodeKind::Particles) {
            ++bursts;
            EXPECT_EQ(child->getPosition(), decoration->getPosition());
            EXPECT_EQ(child->getLocalZOrder(), 1000);
        }
    }
    EXPECT_EQ(bursts, 11);
    // Other categories are untouched.
    for (int other = 1; other <= c.categories; ++other) {
        if (other != category) {
            EXPECT_EQ(s->designCounters[other - 1], 0) << other;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, DesignCycleTest,
                         ::testing::Values(CycleCase{&Doli(), 2}, CycleCase{&Doli(), 3}, CycleCase{&Mandap(), 1},
                                           CycleCase{&Mandap(), 6}),
                         [](const ::testing::TestParamInfo<CycleCase>& info) {
                             // Scene name plus category keeps the four names distinct.
                             return std::string(info.param.scene->name) + std::to_string(info.param.category);
                         });

// Every tap changes what the player sees: a design on show from the start
// goes on to the second, a hidden one appears with its first.
TEST_F(DecorationTest, TheFirstTapOnAMandapCategoryChangesThePicture) {
    struct Case {
        int category;
        int opacityBefore;
    };
    DecorationScene* s = Open(Mandap());
    // Categories 1 to 3 are on show from the start and 4 to 6 are hidden; the opacity picks the
    // design expected after one tap.
    for (Case k : {Case{1, 255}, Case{2, 255}, Case{3, 255}, Case{4, 0}, Case{5, 0}, Case{6, 0}}) {
        SCOPED_TRACE(k.category);
        engine::Sprite* decoration = s->decorations[k.category - 1];
        ShowPageOf(k.category);
        EXPECT_EQ(decoration->getOpacity(), k.opacityBefore);
        EXPECT_EQ(decoration->getFile(), Design(Mandap(), k.category, 1));
        // Cleared in each round, so the sparkle count below belongs to this category's tap.
        game.clearLog();
        TapCategory(k.category);
        EXPECT_EQ(decoration->getFile(), Design(Mandap(), k.category, k.opacityBefore == 255 ? 2 : 1));
        EXPECT_EQ(decoration->getOpacity(), 255);
        EXPECT_EQ(decoration->getTag(), DecorationScene::kDoneTag);
        EXPECT_EQ(Count("sound Sparkle_"), 1);
    }
    // All six were chosen, the ones already on screen included.
    EXPECT_EQ(s->getTag(), DecorationScene::kDoneTag);
}

// --- panel ------------------------------------------------------------------------------

class PanelTest : public DecorationTest, public ::testing::WithParamInterface<const SceneCase*> {};

TEST_P(PanelTest, ArrowsTurnThePageWithTheirSoundsUnlessGreyed) {
    const SceneCase& c = *GetParam();
    DecorationScene* s = Open(c);
    const Vec2 next = s->panel.nextArrow->getPosition();
    const Vec2 previous = s->panel.previousArrow->getPosition();

    // Page 0: the greyed previous arrow does nothing.
    game.tapLayer(previous);
    game.stepSeconds(0.5);
    EXPECT_EQ(s->page(), 0);
    // The bare prefix "sound " matches any sound, so this demands complete silence.
    EXPECT_EQ(Count("sound "), 0);
    EXPECT_EQ(s->panel.previousArrow->getNumberOfRunningActions(), 0);

    game.tapLayer(next);
    EXPECT_EQ(Count("sound TapButton.mp3"), 1);
    // No time has been stepped since the tap: the page, the tool range and the arrows' opacity
    // must change at once, while the scaling is still running.
    EXPECT_EQ(s->page(), 1);
    EXPECT_EQ(s->firstTool, c.perPage + 1);
    // The second page runs to the last category, so two pages hold all the tools.
    EXPECT_EQ(s->lastTool, c.categories);
    EXPECT_EQ(s->panel.nextArrow->getOpacity(), 150);
    EXPECT_EQ(s->panel.previousArrow->getOpacity(), 255);
    EXPECT_GT(s->panel.nextArrow->getNumberOfRunningActions(), 0);  // its tap effect
    for (int cat = 1; cat <= c.categories; ++cat) {
        const engine::Sprite* tool = s->tools[cat - 1];
        if (cat <= c.perPage) {
            // Leaving tools vanish immediately and only the arriving ones are animated, so two
            // tools never show in one slot.
            EXPECT_EQ(tool->getScale(), 0.0f) << cat;
        } else {
            EXPECT_GT(tool->getNumberOfRunningActions(), 0) << cat;  // the elastic scale-in
        }
    }
    game.stepSeconds(0.5);
    for (int cat = c.perPage + 1; cat <= c.categories; ++cat) EXPECT_FLOAT_EQ(s->tools[cat - 1]->getScale(), 1) << cat;

    // Last page: the greyed next arrow does nothing.
    game.clearLog();
    game.tapLayer(next);
    game.stepSeconds(0.5);
    EXPECT_EQ(s->page(), 1);
    EXPECT_EQ(Count("sound "), 0);

    game.tapLayer(previous);
    // The two arrows sound different: next plays TapButton.mp3 and previous plays TapItem.mp3.
    EXPECT_EQ(Count("sound TapItem.mp3"), 1);
    EXPECT_EQ(Count("sound TapButton.mp3"), 0);
    EXPECT_EQ(s->page(), 0);
    EXPECT_EQ(s->firstTool, 1);
    EXPECT_EQ(s->lastTool, c.perPage);
    EXPECT_EQ(s->panel.nextArrow->getOpacity(), 255);
    EXPECT_EQ(s->panel.previousArrow->getOpacity(), 150);
    for (int cat = c.perPage + 1; cat <= c.categories; ++cat) EXPECT_EQ(s->tools[cat - 1]->getScale(), 0.0f) << cat;
}

TEST_P(PanelTest, AnArrowOrAToolStillPulsingOrGrowingDoesNothing) {
    const SceneCase& c = *GetParam();
    DecorationScene* s = Open(c);
    const Vec2 slot = c.slots[0];

    // An arrow in the middle of a tap effect.
    TapEffect(s->panel.nextArrow);
    game.stepSeconds(0.2);
    game.tapLayer(s->panel.nextArrow->getPosition());
    EXPECT_EQ(s->page(), 0);
    // Lets the effect run out before the tool is tried, so that the arrow is free again for the
    // last part of the test.
    game.stepSeconds(0.5);

    // A tool during its tap effect: the second tap is dropped. (A design on
    // show from the start begins at the second.)
    const int start = c.visibleFromStart >= 1 ? 1 : 0;
    game.tapLayer(slot);
    EXPECT_EQ(s->designCounters[0], 1 + start);
    game.stepSeconds(0.2);
    game.tapLayer(slot);
    EXPECT_EQ(s->designCounters[0], 1 + start);
    // Together with the 0.2 s above, half a second has passed since the accepted tap. The tool
    // must take taps again by then, and the dropped tap must not have prolonged the wait.
    game.stepSeconds(0.3);
    game.tapLayer(slot);
    EXPECT_EQ(s->designCounters[0], 2 + start);
    game.stepSeconds(0.5);

    // A tool growing in after the page turned.
    const int firstOfPage1 = c.perPage + 1;
    game.tapLayer(s->panel.nextArrow->getPosition());
    // Confirms that the tool really is growing; without this the ignored tap below would prove
    // little.
    ASSERT_GT(s->tools[firstOfPage1 - 1]->getNumberOfRunningActions(), 0);
    game.tapLayer(slot);
    EXPECT_EQ(s->designCounters[firstOfPage1 - 1], 0);
    // A quarter of a second is enough for the growing tool to accept a tap.
    game.stepSeconds(0.25);
    game.tapLayer(slot);
    EXPECT_EQ(s->designCounters[firstOfPage1 - 1], 1);
}

TEST_P(PanelTest, ToolsOfTheHiddenPageCannotBeHitInTheSharedSlots) {
    const SceneCase& c = *GetParam();
    DecorationScene* s = Open(c);
    for (int place = 0; place < c.perPage; ++place) TapAndSettle(c.slots[place]);
    // One tap each: design 1, or 2 for a design on show from the start.
    const auto once = [&c](int cat) { return cat <= c.visibleFromStart ? 2 : 1; };
    for (int cat = 1; cat <= c.categories; ++cat) {
        // Both pages' tools lie in the slots just tapped, so a zero here shows that the hidden
        // ones took no hit.
        EXPECT_EQ(s->designCounters[cat - 1], cat <= c.perPage ? once(cat) : 0) << cat;
    }

    ShowPageOf(c.perPage + 1);
    for (int place = 0; place < c.perPage; ++place) TapAndSettle(c.slots[place]);
    // Run over all categories again: the first page's counters must have stayed put while the
    // second page was tapped.
    for (int cat = 1; cat <= c.categories; ++cat) EXPECT_EQ(s->designCounters[cat - 1], once(cat)) << cat;
}

INSTANTIATE_TEST_SUITE_P(Scenes, PanelTest, ::testing::ValuesIn(kScenes), SceneName);

// --- completion ------------------------------------------------------------------------------

struct CompletionCase {
    const SceneCase* scene;
    // Repeats check that completion depends on which categories were tapped and not on the number
    // of taps.
    std::vector<int> order;  // categories in the order tapped (repeats allowed)
};

class CompletionTest : public DecorationTest, public ::testing::WithParamInterface<CompletionCase> {
protected:
    // Mirrored bursts placed just above the top centre (landscape).
    static int PhaseBursts(const engine::Node* layer) {
        int n = 0;
        for (const engine::Node* child : layer->getChildren()) {
            // The vertical mirroring and the position tell these from the tool bursts, which sit
            // at their decorations. The y of 888 is 120 above the top of a 768 high screen. Each
            // true condition adds 1.
            n += child->kind() == engine::NodeKind::Particles && child->getScaleY() == -1 &&
                 child->getPosition() == Vec2(512, 888);
        }
        return n;
    }
};

TEST_P(CompletionTest, FiresOnceWhenEveryCategoryWasTapped) {
    const CompletionCase& k = GetParam();
    const SceneCase& c = *k.scene;
    DecorationScene* s = Open(c);
    const Vec2 nextButton = s->nextButton->getPosition();

    // The test's own record of the categories tapped, filled in before each tap so that it
    // predicts whether that tap completes the scene.
    std::vector<bool> chosen(size_t(c.categories), false);
    for (size_t i = 0; i < k.order.size(); ++i) {
        chosen[size_t(k.order[i] - 1)] = true;
        // For the order 4, 3, 3, 1, 1, 2 this turns true only at the last entry; the repeated 3
        // and 1 change nothing.
        const bool all = std::find(chosen.begin(), chosen.end(), false) == chosen.end();
        if (!all) {
            // Not yet: the next button is out of reach.
            const int before = Count("sound TapButton.mp3");
            game.tapLayer(nextButton);
            EXPECT_EQ(Count("sound TapButton.mp3"), before);
            EXPECT_EQ(s->homeButton->getOpacity(), 255);
        }
        TapCategory(k.order[i]);
        SCOPED_TRACE(i);
        // Zero up to the completing tap and one right after it, so both an early and a doubled
        // completion fail.
        EXPECT_EQ(Count("sound ViewDone.mp3"), all ? 1 : 0);
        EXPECT_EQ(s->getTag() == DecorationScene::kDoneTag, all);
        if (!all) {
            EXPECT_EQ(s->nextButton->getScale(), 0.0f);
        }
    }

    // The phase burst from the top centre, and the next button pulsing.
    EXPECT_EQ(PhaseBursts(s), 1);
    EXPECT_GT(s->nextButton->getNumberOfRunningActions(), 0);
    // Timed from the sound's entry in the log, because TapCategory has already let some time pass
    // since completion.
    const double completed = game.firstTime("sound ViewDone.mp3");
    game.stepUntil(completed + 1.0);
    // The pulse has a period of two seconds: up to 1.1 after the first and back to 1.0 after the
    // second.
    EXPECT_NEAR(s->nextButton->getScale(), 1.1f, 0.02f);
    game.stepUntil(completed + 2.0);
    EXPECT_NEAR(s->nextButton->getScale(), 1.0f, 0.02f);

    // More taps still cycle designs but never complete again.
    for (int cat = c.categories; cat >= 1; --cat) TapCategory(cat);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
    EXPECT_EQ(PhaseBursts(s), 1);
    // Completion alone must not change the scene; that waits for the next button.
    EXPECT_EQ(Count("replace"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, CompletionTest,
    ::testing::Values(CompletionCase{&Doli(), {1, 2, 3, 4}}, CompletionCase{&Doli(), {4, 3, 3, 1, 1, 2}},
                      CompletionCase{&Mandap(), {1, 2, 3, 4, 5, 6}}, CompletionCase{&Mandap(), {5, 2, 6, 2, 1, 4, 3}}),
    [](const ::testing::TestParamInfo<CompletionCase>& info) {
        std::string name = info.param.scene->name;
        // Appends the order as digits, so 4, 3, 3, 1, 1, 2 adds "433112" and tells apart the cases
        // that share a scene.
        for (int cat : info.param.order) name += std::to_string(cat);
        return name;
    });

class LeavingTest : public DecorationTest, public ::testing::WithParamInterface<const SceneCase*> {};

TEST_P(LeavingTest, TheNextButtonOpensTheLoadingScreenOfTheNextLevel) {
    const SceneCase& c = *GetParam();
    DecorationScene* s = Open(c);
    for (int cat = 1; cat <= c.categories; ++cat) TapCategory(cat);
    // Drops the sounds made on the way to completion, page turns included, so the count below is
    // the next button's alone.
    game.clearLog();
    game.tapLayer(s->nextButton->getPosition());
    EXPECT_EQ(Count("sound TapButton.mp3"), 1);
    // One step below full opacity shows that the tap was taken; the completion test expects 255
    // while the button is out of reach.
    EXPECT_EQ(s->homeButton->getOpacity(), 254);
    game.stepSeconds(0.5);
    // The change of scene isn't immediate, hence the half second before this. From here on the
    // test reads the new layer and no longer touches s.
    ASSERT_EQ(Count("replace LoadingScreen 1"), 1);
    auto* loading = dynamic_cast<LoadingScreen*>(game.layer());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->levelNumber, c.nextLevel);
    EXPECT_TRUE(loading->isAdvertisement);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LeavingTest, ::testing::ValuesIn(kScenes), SceneName);

}  // namespace
}  // namespace decorationtest
