// The groom's dress-up: his stored look on arrival, the panels, a choice
// dressing him at once, the progress carried by the parts' opacity, the
// face swap, the sparkle guard, completion and where the scene leads.
#include <gtest/gtest.h>

#include <string>

#include "app/game_state.h"
#include "engine/app/director.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "groom_fixture.h"
#include "screens/loading_screen.h"

using engine::Vec2;

namespace {

class MenDressupTest : public groomtest::GroomTest {
protected:
    // Checks picture, visibility and opacity together because a hidden part still carries a
    // picture: before a first choice part 1 holds MDV_Panel1_UI1.png yet is invisible.
    void ExpectPart(const MenDressup* scene, int k, const std::string& image, bool visible, int opacity) {
        // The trace puts the part number into a failure, which would otherwise point at these
        // shared lines and not at the part that was wrong.
        SCOPED_TRACE("part " + std::to_string(k));
        EXPECT_EQ(scene->groom.parts[k]->getFile(), image);
        EXPECT_EQ(scene->groom.parts[k]->isVisible(), visible);
        EXPECT_EQ(scene->groom.parts[k]->getOpacity(), opacity);
    }
};

// Holds just the values that differ between the two window shapes. The other positions in the
// layout test are the same literals for both.
struct Orientation {
    const char* name;
    int width, height;
    Vec2 centre, sideBackground, next;
};

class MenDressupLayoutTest : public MenDressupTest, public ::testing::WithParamInterface<Orientation> {};

TEST_P(MenDressupLayoutTest, PanelsWaitAsBuiltWithEveryThumbnailAtScaleOne) {
    const Orientation& o = GetParam();
    MenDressup* scene = OpenDressup(o.width, o.height);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(whichLevel, 7);
    EXPECT_EQ(scene->background->getFile(), "MD_Bg.png");
    EXPECT_EQ(scene->background->getPosition(), o.centre);
    EXPECT_EQ(scene->groom.container->getPosition(), Vec2(0, 0));
    EXPECT_EQ(scene->groom.container->getScaleX(), 1);

    EXPECT_EQ(scene->toolPanelBackground->getPosition(), Vec2(0, 511));
    EXPECT_EQ(scene->toolPanelBackground->getAnchorPoint(), Vec2(0, 0.5f));
    // The tools do not stand in numeric order: y grows upward, so from top to bottom they are tool
    // 1 (669), tool 3 (484) and tool 2 (299).
    const Vec2 toolAt[3] = {{117, 669}, {122, 299}, {130, 484}};
    const float toolScale[3] = {1, 1, 1};
    for (int t = 1; t <= 3; ++t) {
        EXPECT_EQ(scene->tools[t - 1]->getFile(), "MDV_Panel_item_" + std::to_string(t) + ".png");
        EXPECT_EQ(scene->tools[t - 1]->getPosition(), toolAt[t - 1]) << t;
        EXPECT_EQ(scene->tools[t - 1]->getScale(), toolScale[t - 1]) << t;
    }
    // The arrows stand inside the panels' frames.
    EXPECT_EQ(scene->toolPanel.nextArrow->getPosition(), Vec2(111, 145));
    EXPECT_EQ(scene->toolPanel.nextArrow->getRotation(), 90);
    EXPECT_EQ(scene->toolPanel.previousArrow->getPosition(), Vec2(111, 870));
    EXPECT_EQ(scene->toolPanel.previousArrow->getRotation(), -90);
    EXPECT_EQ(scene->toolPanel.previousArrow->getOpacity(), 150);

    // The whole panel waits 1300 to the right and later slides to x 0. The positions checked below
    // do not include that offset.
    EXPECT_EQ(scene->sidePanel.container->getPosition(), Vec2(1300, 0));
    EXPECT_EQ(scene->sidePanel.background->getPosition(), o.sideBackground);
    EXPECT_EQ(scene->sidePanel.background->getAnchorPoint(), Vec2(1, 0.5f));
    EXPECT_EQ(scene->sidePanel.downArrow->getPosition(), Vec2(650, 145));
    EXPECT_EQ(scene->sidePanel.upArrow->getPosition(), Vec2(650, 870));
    EXPECT_EQ(scene->sidePanel.upArrow->getOpacity(), 150);
    // Thumbnails of different pages share slots. With three a page, item 4 gives (4 - 1) % 3 = 0
    // and lies on item 1's slot; with two a page, item 3 does. Scale alone decides which of them
    // is seen.
    const Vec2 threeSlots[3] = {{650, 702}, {650, 502}, {650, 302}};
    const Vec2 twoSlots[2] = {{655, 672}, {655, 332}};
    for (int t = 1; t <= 3; ++t) {
        for (int i = 1; i <= 10; ++i) {
            engine::Sprite* thumb = scene->sidePanel.Item(t, i);
            EXPECT_EQ(thumb->getFile(), "MDV_Panel" + std::to_string(t) + "_Thumb" + std::to_string(i) + ".png");
            // Scale 1 for all thirty holds only until the first tool is chosen. Until then the
            // stacked thumbnails stay out of view with the parked container.
            EXPECT_EQ(thumb->getScale(), 1) << t << " " << i;
            EXPECT_EQ(thumb->getPosition(), t == 3 ? twoSlots[(i - 1) % 2] : threeSlots[(i - 1) % 3]);
        }
    }
    // The side panel's own next button, never in view.
    EXPECT_EQ(scene->parkedNext->getFile(), "setting_next.png");
    EXPECT_EQ(scene->parkedNext->getParent(), scene->sidePanel.container);
    // So far out that it stays out of view even when the container has moved to x 0.
    EXPECT_EQ(scene->parkedNext->getPosition(), Vec2(100000, 100000));
    EXPECT_EQ(scene->parkedNext->getLocalZOrder(), 0);
    EXPECT_EQ(scene->nextButton->getPosition(), o.next);
    // Scale 0 is the button's waiting state. The other tests read a scale above 0 as the sign that
    // the dressing is complete.
    EXPECT_EQ(scene->nextButton->getScaleX(), 0);
}

INSTANTIATE_TEST_SUITE_P(Orientations, MenDressupLayoutTest,
                         ::testing::Values(Orientation{"Landscape", 1024, 768, {512, 384}, {1034, 511}, {969, 713}},
                                           // The next button left of the panel on the right.
                                           Orientation{"Portrait", 768, 1024, {384, 512}, {778, 511}, {560, 969}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenDressupTest, AGroomArrivingFullyDressedStillNeedsOneChoicePerCategory) {
    // The stored numbers have to be set before the scene opens, because it dresses him from them
    // on arrival.
    WhichMenDressTouch[1] = 4;
    WhichMenDressTouch[2] = 6;
    WhichMenDressTouch[3] = 9;
    MenDressup* scene = OpenDressup(768, 1024);
    EXPECT_EQ(scene->groom.face->getFile(), "MD_Face2.png");
    // Opacity 255 means worn but not chosen in this visit; a choice leaves kChosenOpacity instead.
    // A stored number therefore dresses him without counting as progress.
    ExpectPart(scene, 1, "MDV_Panel1_UI4.png", true, 255);
    ExpectPart(scene, 2, "MDV_Panel2_UI6.png", true, 255);
    ExpectPart(scene, 3, "MDV_Panel3_UI9.png", true, 255);

    Apply(1, 2);
    Apply(3, 8);
    // Two of three categories are chosen here. Part 2 still wears its stored picture at 255, and
    // that alone must hold the completion back.
    EXPECT_EQ(scene->nextButton->getScaleX(), 0);
    EXPECT_FALSE(scene->AllPartsChosen());
    EXPECT_EQ(Count("sound ViewDone.mp3"), 0);

    Apply(2, 10);
    EXPECT_TRUE(scene->AllPartsChosen());
    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
    // One action is still running on the button, so its scale keeps changing and only a lower
    // bound can be checked.
    EXPECT_GT(scene->nextButton->getScaleX(), 0.5f);
    EXPECT_EQ(scene->nextButton->getNumberOfRunningActions(), 1);
    EXPECT_EQ(WhichMenDressTouch[1], 2);
    EXPECT_EQ(WhichMenDressTouch[2], 10);
    EXPECT_EQ(WhichMenDressTouch[3], 8);

    // Dressing goes on; the completion does not fire again.
    ChooseTool(3);
    ChooseItem(1);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
    ExpectPart(scene, 3, "MDV_Panel3_UI1.png", true, MenDressup::kChosenOpacity);
}

TEST_F(MenDressupTest, ChoicesDressHimAtOnceAndOnlyTheFirstHeadPieceSwapsTheFace) {
    MenDressup* scene = OpenDressup();
    EXPECT_EQ(scene->groom.face->getFile(), "MD_Face1.png");
    // With nothing stored, parts 1 and 2 are hidden behind a placeholder picture number 1, while
    // part 3 shows picture 0, so he is never without an outfit.
    ExpectPart(scene, 1, "MDV_Panel1_UI1.png", false, 255);
    ExpectPart(scene, 2, "MDV_Panel2_UI1.png", false, 255);
    ExpectPart(scene, 3, "MDV_Panel3_UI0.png", true, 255);

    Apply(2, 5);
    // 254 is one step below full opacity: too little to notice on screen, yet enough to tell a
    // chosen part from an untouched one at 255.
    ExpectPart(scene, 2, "MDV_Panel2_UI5.png", true, 254);
    ExpectPart(scene, 1, "MDV_Panel1_UI1.png", false, 255);
    ExpectPart(scene, 3, "MDV_Panel3_UI0.png", true, 255);
    EXPECT_EQ(scene->groom.face->getFile(), "MD_Face1.png");

    Apply(1, 3);
    ExpectPart(scene, 1, "MDV_Panel1_UI3.png", true, 254);
    EXPECT_EQ(scene->groom.face->getFile(), "MD_Face2.png");
    // Give the face another picture: a later head piece must leave it alone.
    scene->groom.face->setTexture("MD_Face1.png");
    // Tool 1 is still the current one, so no new tool choice is needed. Part 1 already counts as
    // chosen, which is why the face must stay as it was set above.
    ChooseItem(7);
    ExpectPart(scene, 1, "MDV_Panel1_UI7.png", true, 254);
    EXPECT_EQ(scene->groom.face->getFile(), "MD_Face1.png");

    Apply(3, 4);
    ExpectPart(scene, 3, "MDV_Panel3_UI4.png", true, 254);
    EXPECT_EQ(WhichMenDressTouch[3], 4);
    // A choice may write only its own category's entry. The samples lie just below, just above and
    // far beyond the used entries 1 to 3.
    for (int unused : {0, 4, 29}) EXPECT_EQ(WhichMenDressTouch[unused], 0);
}

TEST_F(MenDressupTest, TheFirstToolChoiceShrinksEveryThumbnailAndSlidesThePanelIn) {
    MenDressup* scene = OpenDressup();
    // The press is sent without a release and without a frame in between, so the checks that
    // follow see what the touch-down alone has done.
    game.touchDown(testsupport::HeadlessGame::screenCentre(scene->tools[1]));
    EXPECT_EQ(scene->currentTool, 2);
    // Held for the 1 s of the slide.
    EXPECT_FALSE(scene->touchListener->isEnabled());
    // The chosen tool's own first page shrinks as well; its three thumbnails are back at scale 1
    // in the check after the slide.
    for (int t = 1; t <= 3; ++t) {
        for (int i = 1; i <= 10; ++i) EXPECT_EQ(scene->sidePanel.Item(t, i)->getScale(), 0) << t << " " << i;
    }
    // The listener is still disabled at this moment, so the tool choice cannot depend on the
    // release.
    game.touchUp(testsupport::HeadlessGame::screenCentre(scene->tools[1]));
    // 1.05 s is 63 frames, three more than the 60 of the slide, so the check does not hang on the
    // exact frame in which the hold ends.
    game.stepSeconds(1.05);
    EXPECT_TRUE(scene->touchListener->isEnabled());
    EXPECT_EQ(scene->sidePanel.container->getPosition(), Vec2(0, 0));
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(scene->sidePanel.Item(2, i)->getScale(), i <= 3 ? 1.0f : 0.0f) << i;
}

// The number of pages is ten thumbnails divided by perPage, rounded up: 10 / 3 gives 4 pages, 10 /
// 2 gives 5.
struct Paging {
    int tool;
    int perPage;
    int pages;
};

class MenDressupPagingTest : public MenDressupTest, public ::testing::WithParamInterface<Paging> {};

TEST_P(MenDressupPagingTest, SidePagesEndAtTheTenthThumbnailAndTheToolReopensPageZero) {
    const Paging& p = GetParam();
    MenDressup* scene = OpenDressup(768, 1024);
    ChooseTool(p.tool);
    SidePanel& side = scene->sidePanel;
    EXPECT_EQ(side.upArrow->getOpacity(), 150);
    // Each round checks a page and then taps the down arrow. The tap of the last round meets the
    // dimmed arrow, and the check behind the loop shows that the page stayed.
    for (int page = 0; page < p.pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(side.page, page);
        for (int i = 1; i <= 10; ++i) {
            // With three a page, page 1 shows items 4 to 6. Page 3 would cover 10 to 12, so only
            // item 10 is left there.
            const bool shown = i > page * p.perPage && i <= (page + 1) * p.perPage;
            EXPECT_EQ(side.Item(p.tool, i)->getScale(), shown ? 1.0f : 0.0f) << i;
        }
        EXPECT_EQ(side.downArrow->getOpacity(), page == p.pages - 1 ? 150 : 255);
        TapAndSettle(side.downArrow, 1.0);
    }
    // The dimmed down arrow did nothing.
    EXPECT_EQ(side.page, p.pages - 1);

    // Tapping the current tool again: page 0. The tools never turn grey.
    TapAndSettle(scene->tools[p.tool - 1], 1.0);
    EXPECT_EQ(side.page, 0);
    EXPECT_EQ(side.Item(p.tool, 1)->getScale(), 1);
    for (engine::Sprite* tool : scene->tools) EXPECT_EQ(tool->getColor(), (engine::Color3B{255, 255, 255}));
    // Starts from page 0 again, so this pages through to the last page. The chosen thumbnail keeps
    // its plain colour too; selectedItem is where the choice can be read.
    ChooseItem(10);
    EXPECT_EQ(side.Item(p.tool, 10)->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(scene->selectedItem, 10);
}

INSTANTIATE_TEST_SUITE_P(Tools, MenDressupPagingTest,
                         ::testing::Values(Paging{1, 3, 4}, Paging{2, 3, 4}, Paging{3, 2, 5}));

// All three tools on one page (two a page left the outfit alone on a
// second one): both arrows are greyed and do nothing, every tool answers,
// and no tool's card overlaps another's.
TEST_F(MenDressupTest, OnePageShowsAllThreeTools) {
    MenDressup* scene = OpenDressup(768, 1024);
    ItemPanel& panel = scene->toolPanel;
    EXPECT_EQ(panel.PageCount(), 1);
    EXPECT_EQ(panel.nextArrow->getOpacity(), 150);
    EXPECT_EQ(panel.previousArrow->getOpacity(), 150);
    TapAndSettle(panel.nextArrow, 0.5);
    TapAndSettle(panel.previousArrow, 0.5);
    EXPECT_EQ(panel.page, 0);
    // With a single page, page stays 0 whatever the arrows do. The missing button sound is what
    // shows that the taps were ignored.
    EXPECT_EQ(Count("sound TapButton.mp3"), 0);
    // Compares each pair once. The fixture's tools are 100 high and their centres 185 apart (669,
    // 484, 299), which leaves 85 between neighbours.
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            EXPECT_FALSE(scene->tools[a]->getBoundingBox().intersectsRect(scene->tools[b]->getBoundingBox())) << a << b;
    // The first tap also slides the side panel in and holds touches for 1 s, so the settling time
    // must outlast that hold or the next tool would not answer.
    for (int tool = 3; tool >= 1; --tool) {
        TapAndSettle(scene->tools[tool - 1], 1.0);
        EXPECT_EQ(scene->currentTool, tool);
    }
}

TEST_F(MenDressupTest, ASecondChoiceWithinTheGuardIsAppliedWithoutASparkle) {
    MenDressup* scene = OpenDressup();
    ChooseTool(1);
    // Items 1 to 3 share page 0, so no paging adds time between the taps and the second one falls
    // about 0.5 s after the first.
    ChooseItem(1, 0.5);
    ChooseItem(2, 0.5);
    EXPECT_EQ(WhichMenDressTouch[1], 2);
    EXPECT_EQ(scene->groom.parts[1]->getFile(), "MDV_Panel1_UI2.png");
    // The guard holds back only the sound and the trail; the stored number and the picture have
    // already changed to item 2.
    EXPECT_EQ(Count("sound Sparkle_"), 1);
    EXPECT_EQ(SparkleTrails(), 1);
    // 1.6 s after the first sparkle the guard has run out.
    game.stepSeconds(0.7);
    ChooseItem(3, 0.1);
    EXPECT_EQ(Count("sound Sparkle_"), 2);
    for (const testsupport::LogLine& line : game.linesStartingWith("sound Sparkle_")) {
        // The character right after the prefix is the sound's number. Any of 2, 3 and 4 is
        // accepted, so the test does not depend on which one was picked.
        const char number = line.event[std::string("sound Sparkle_").size()];
        EXPECT_TRUE(number >= '2' && number <= '4') << line.event;
    }
    // The trail runs 1.5 s and removes itself.
    game.stepSeconds(3);
    EXPECT_EQ(SparkleTrails(), 0);
}

TEST_F(MenDressupTest, TheNextButtonLeadsToThePhotoShootAndHomeToTheLevelScreen) {
    MenDressup* scene = OpenDressup();
    Apply(1, 1);
    Apply(2, 1);
    ChooseTool(3);
    ChooseItem(1);
    ASSERT_GT(scene->nextButton->getScaleX(), 0);
    // The parked second next button never answers.
    EXPECT_FALSE(IsTouchOnNode(scene->parkedNext, {969, 713}));
    TapOn(scene->nextButton);
    // Long enough for the scene change to begin and short enough to catch it under way, when the
    // loading screen is already the current layer.
    game.stepSeconds(0.45);
    ASSERT_TRUE(engine::director().isInTransition());
    auto* loading = dynamic_cast<LoadingScreen*>(game.layer());
    ASSERT_NE(loading, nullptr);
    // The loading screen carries the number of the level it leads to; the wait at the end confirms
    // that it really goes on to the photo shoot.
    EXPECT_EQ(loading->levelNumber, 8);
    EXPECT_TRUE(loading->isAdvertisement);
    EXPECT_TRUE(WaitForScreen("PhotoShoot"));
}

TEST_F(MenDressupTest, HomeLeadsToTheLevelScreen) {
    MenDressup* scene = OpenDressup();
    TapOn(scene->homeButton);
    // Home passes through the same loading screen, told apart from the next button's way by its
    // number: 20 here, 8 there.
    game.stepSeconds(0.45);
    auto* loading = dynamic_cast<LoadingScreen*>(game.layer());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->levelNumber, 20);
}

}  // namespace
