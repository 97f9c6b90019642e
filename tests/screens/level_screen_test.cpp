// The level screen: the page it opens on, paging with the arrows, choosing a
// level by its picture, home and the back key.
#include <gtest/gtest.h>

#include <string>

#include "app/game_state.h"
#include "engine/app/director.h"
#include "screen_fixture.h"
#include "screens/level_screen.h"
#include "screens/loading_screen.h"

using engine::director;
using engine::Vec2;

namespace {

// The length of one frame in seconds. Timing tests step to a deadline less this, check that
// nothing has happened yet, then step one frame and check that it has, which pins a delay to the
// frame.
constexpr double kFrame = 1.0 / 60;
constexpr Vec2 kPictureCentre{384, 412};

class LevelScreenTest : public screentest::ScreenTest {
protected:
    // Launches the level screen as the running scene and notes where its time starts, one frame
    // before the clock reading after the launch. The cast gives null if another kind of layer is
    // running.
    LevelScreen* Open(int width = 1024, int height = 768) {
        game.launchInto([] { return LevelScreen::createScene(); }, width, height);
        start = game.now() - kFrame;
        return dynamic_cast<LevelScreen*>(game.layer());
    }
    // Steps past the opening two seconds, in which the screen ignores input, and clears the log
    // last, so that counts in a test start from its own taps.
    LevelScreen* OpenArmed() {
        LevelScreen* screen = Open();
        StepTo(start, 2.0);
        game.clearLog();
        return screen;
    }
    // The page whose picture and caption are shown; -1 unless exactly one is.
    static int ShownPage(const LevelScreen* screen) {
        // A scale above zero counts as shown, so a page still growing in qualifies once its
        // picture and caption have both left zero.
        int shown = -1;
        for (int p = 0; p < LevelScreen::kPageCount; ++p) {
            const bool picture = screen->pictures[p]->getScaleX() > 0;
            const bool caption = screen->captions[p]->getScaleX() > 0;
            // A picture without its caption, or the reverse, is a broken page and fails at once
            // instead of being reported as shown.
            if (picture != caption) return -1;
            if (picture) {
                if (shown >= 0) return -1;
                shown = p;
            }
        }
        return shown;
    }
    // Null until the loading screen has replaced the level screen, so step past the replacement
    // before reading its fields.
    LoadingScreen* Loading() { return dynamic_cast<LoadingScreen*>(game.layer()); }

    double start = 0;
};

// --- opening page -----------------------------------------------------------------------------

struct OpeningCase {
    // Levels count from 1 and pages from 0: level 8 opens page 7. Level 0 opens page 0, the same
    // as level 1.
    int whichLevel;
    int width, height;
    int page;
    uint8_t previous, next;
    Vec2 nextAt;
};

class LevelScreenOpeningTest : public LevelScreenTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(LevelScreenOpeningTest, OpensAtOnceOnThePageOfTheLevelPlayedLast) {
    const OpeningCase& c = GetParam();
    whichLevel = c.whichLevel;
    // Differs from the 0 expected below, so that check passes only if opening the screen writes
    // the value.
    keyBackPopupAction = -1;
    LevelScreen* screen = Open(c.width, c.height);
    ASSERT_NE(screen, nullptr);

    EXPECT_EQ(screen->page, c.page);
    EXPECT_EQ(ShownPage(screen), c.page);
    // The opening page stands at full size with no action running, whereas a page reached by an
    // arrow starts at zero and grows.
    EXPECT_EQ(screen->pictures[c.page]->getScaleX(), 1.0f);
    EXPECT_EQ(screen->pictures[c.page]->getNumberOfRunningActions(), 0);
    EXPECT_EQ(screen->previousArrow->getOpacity(), c.previous);
    EXPECT_EQ(screen->nextArrow->getOpacity(), c.next);
    EXPECT_EQ(screen->nextArrow->getPosition(), c.nextAt);
    EXPECT_TRUE(screen->previousArrow->isFlippedX());
    // File names count from 1, so page 7 shows Level8.png and LevelText8.png.
    EXPECT_EQ(screen->pictures[c.page]->getFile(), "Level" + std::to_string(c.page + 1) + ".png");
    EXPECT_EQ(screen->captions[c.page]->getFile(), "LevelText" + std::to_string(c.page + 1) + ".png");

    EXPECT_EQ(game.host().count("requestBannerAd"), 1);
    EXPECT_EQ(keyBackPopupAction, 0);
    EXPECT_EQ(whichLevel, c.whichLevel);
}

// The arrow at an end of the range is dimmed to 150: previous on page 0, next on page 9. The next
// arrow sits 100 from the right edge, at 924 on a width of 1024 and at 668 on 768.
INSTANTIATE_TEST_SUITE_P(
    Returns, LevelScreenOpeningTest,
    ::testing::Values(OpeningCase{1, 1024, 768, 0, 150, 255, {924, 150}},   // first visit
                      OpeningCase{0, 1024, 768, 0, 150, 255, {924, 150}},
                      OpeningCase{8, 1024, 768, 7, 255, 255, {924, 150}},   // back from the photo shoot
                      OpeningCase{10, 1024, 768, 9, 255, 150, {924, 150}},  // back from griha pravesh
                      OpeningCase{10, 768, 1024, 9, 255, 150, {668, 150}}));

// --- paging -------------------------------------------------------------------------------------

TEST_F(LevelScreenTest, TwoQuickTapsOnTheNextArrowMoveOnePage) {
    LevelScreen* screen = OpenArmed();
    const double tapped = game.now();
    TapOn(screen->nextArrow);
    TapOn(screen->nextArrow);  // falls while the arrow pulses
    EXPECT_EQ(screen->page, 1);
    EXPECT_EQ(Count("sound TapButton.mp3"), 1);
    EXPECT_EQ(screen->previousArrow->getOpacity(), 255);
    // Page 0 is gone at once; page 1 grows in.
    EXPECT_EQ(screen->pictures[0]->getScaleX(), 0.0f);
    EXPECT_EQ(screen->captions[0]->getScaleX(), 0.0f);
    EXPECT_EQ(screen->pictures[1]->getNumberOfRunningActions(), 1);

    // A second is enough for page 1 to finish growing and for the arrow's pulse to end, so the
    // next tap counts.
    game.stepUntil(tapped + 1.0);
    EXPECT_EQ(ShownPage(screen), 1);
    EXPECT_NEAR(screen->pictures[1]->getScaleX(), 1.0f, 1e-5);
    TapOn(screen->nextArrow);
    EXPECT_EQ(screen->page, 2);
    game.stepSeconds(0.5);
    TapOn(screen->previousArrow);
    EXPECT_EQ(screen->page, 1);
    // Three accepted taps, two on next and one on previous. The tap that fell during the pulse
    // made no sound.
    EXPECT_EQ(Count("sound TapButton.mp3"), 3);
}

TEST_F(LevelScreenTest, DimmedArrowsDoNotMoveThePageOutOfRange) {
    whichLevel = 10;
    LevelScreen* screen = OpenArmed();
    TapOn(screen->nextArrow);
    EXPECT_EQ(screen->page, 9);
    TapOn(screen->previousArrow);
    EXPECT_EQ(screen->page, 8);
    EXPECT_EQ(screen->nextArrow->getOpacity(), 255);
    // Starting from page 8, eight taps reach page 0 and the last four land on the dimmed arrow.
    // The wait before each tap lets the previous pulse end; without it, taps would be lost for the
    // wrong reason.
    for (int i = 0; i < 12; ++i) {
        game.stepSeconds(0.5);
        TapOn(screen->previousArrow);
    }
    EXPECT_EQ(screen->page, 0);
    EXPECT_EQ(screen->previousArrow->getOpacity(), 150);
    // One tap from page 9 to 8 and eight more down to 0 make nine sounds. The dimmed taps at both
    // ends add none.
    EXPECT_EQ(Count("sound TapButton.mp3"), 9);
}

// --- choosing a level ---------------------------------------------------------------------------

struct PictureTapCase {
    Vec2 at;
    bool hits;
};

class LevelScreenPictureTest : public LevelScreenTest, public ::testing::WithParamInterface<PictureTapCase> {};

// The picture is hit by the circle of radius 100 round its centre, not by its
// image bounds (400 × 300 here).
TEST_P(LevelScreenPictureTest, OnlyTheCircleAroundThePictureChoosesTheLevel) {
    const PictureTapCase& c = GetParam();
    whichLevel = 5;
    LevelScreen* screen = OpenArmed();
    TapAt(c.at);
    // A choice sets the value to 10; a miss leaves the 0 that opening the screen put there.
    EXPECT_EQ(keyBackPopupAction, c.hits ? 10 : 0);
    EXPECT_EQ(Count("sound Sparkle_"), c.hits ? 1 : 0);
    EXPECT_EQ(director().dispatcher().isEnabled(), !c.hits);
    EXPECT_EQ(screen->page, 4);
}

// Distances from the centre (384, 412): 86 and 99 hit, while 150, about 104 and 122 miss. The
// misses still lie within the image's half size of 200 by 150, so a test against its bounds would
// wrongly accept them.
INSTANTIATE_TEST_SUITE_P(Points, LevelScreenPictureTest,
                         ::testing::Values(PictureTapCase{kPictureCentre, true},
                                           PictureTapCase{{470, 412}, true},
                                           PictureTapCase{{384, 313}, true},
                                           PictureTapCase{{534, 412}, false},
                                           PictureTapCase{{300, 350}, false},
                                           PictureTapCase{{384, 290}, false}));

TEST_F(LevelScreenTest, APictureTapChoosesTheLevelAndOpensItsLoadingScreenHalfASecondLater) {
    LevelScreen* screen = OpenArmed();
    TapOn(screen->nextArrow);
    game.stepSeconds(1.0);
    const double chosen = game.now();
    TapAt(kPictureCentre);
    // The arrow moved from page 0 to page 1, and the choice stores that page's number plus one.
    EXPECT_EQ(whichLevel, 2);
    EXPECT_EQ(keyBackPopupAction, 10);
    EXPECT_FALSE(director().dispatcher().isEnabled());
    bool burst = false;
    for (engine::Node* child : screen->getChildren()) {
        burst |= child->kind() == engine::NodeKind::Particles && child->getPosition() == kPictureCentre;
    }
    EXPECT_TRUE(burst);

    // Meanwhile the whole app ignores input.
    game.stepSeconds(0.2);
    // These inputs would turn the page or leave the screen if they got through. The unchanged page
    // and the home button's 255 show that neither handler ran.
    TapOn(screen->nextArrow);
    game.keyBack();
    TapOn(screen->homeButton);
    EXPECT_EQ(screen->page, 1);
    EXPECT_EQ(screen->homeButton->getOpacity(), 255);
    EXPECT_EQ(Count("replace"), 0);

    game.stepUntil(chosen + 0.5 - kFrame);
    EXPECT_EQ(Count("replace"), 0);
    game.stepFrames(1);
    ASSERT_EQ(Count("replace LoadingScreen 1"), 1);
    ASSERT_NE(Loading(), nullptr);
    EXPECT_EQ(Loading()->levelNumber, 2);
    EXPECT_FALSE(Loading()->isAdvertisement);
    // The hold does not outlive the screen.
    game.stepSeconds(1.0);
    // Another second would bring out a late second replacement, and would leave input dead if the
    // dispatcher were not switched on again.
    EXPECT_EQ(game.sceneName(), "LoadingScreen");
    EXPECT_TRUE(director().dispatcher().isEnabled());
}

// --- leaving for the title screen ------------------------------------------------------------------

TEST_F(LevelScreenTest, BackKeyLeavesForTheTitleAfterATenthAndASecondBackKeyIsIgnored) {
    LevelScreen* screen = OpenArmed();
    const double pressed = game.now();
    game.keyBack();
    game.keyBack();
    // An opacity of 254 instead of 255 marks the screen as already leaving. It is how the second
    // back key's being ignored can be told from the screen's state.
    EXPECT_EQ(screen->homeButton->getOpacity(), 254);
    // The bare prefix matches any sound, so the back key must be silent, unlike the home button.
    EXPECT_EQ(Count("sound "), 0);
    game.stepUntil(pressed + 0.1 - kFrame);
    EXPECT_EQ(Count("replace"), 0);
    game.stepFrames(1);
    ASSERT_EQ(Count("replace LoadingScreen 1"), 1);
    EXPECT_EQ(Loading()->levelNumber, 0);
    EXPECT_FALSE(Loading()->isAdvertisement);
    // Waits well beyond the tenth of a second, so a replacement scheduled by the second back key
    // would show in the count.
    game.stepSeconds(0.5);
    EXPECT_EQ(Count("replace"), 1);
}

TEST_F(LevelScreenTest, HomeLeavesForTheTitleAfterItsPressAndLatchesTheScreen) {
    LevelScreen* screen = OpenArmed();
    const double tapped = game.now();
    TapOn(screen->homeButton);
    // Both inputs come while the home button's 0.4 second press is running. The page must stay at
    // 0 and the sound count at one.
    TapOn(screen->nextArrow);
    game.keyBack();
    EXPECT_EQ(screen->page, 0);
    EXPECT_EQ(Count("sound TapButton.mp3"), 1);
    game.stepUntil(tapped + 0.4 - kFrame);
    EXPECT_EQ(Count("replace"), 0);
    game.stepFrames(1);
    ASSERT_EQ(Count("replace LoadingScreen 1"), 1);
    EXPECT_EQ(Loading()->levelNumber, 0);
    EXPECT_FALSE(Loading()->isAdvertisement);
}

TEST_F(LevelScreenTest, NothingAnswersDuringTheFirstTwoSeconds) {
    LevelScreen* screen = Open();
    // Stops two frames short of the two seconds. Input here must leave both the page and the home
    // button's opacity untouched.
    StepTo(start, 2.0 - 2 * kFrame);
    game.keyBack();
    TapOn(screen->nextArrow);
    EXPECT_EQ(screen->page, 0);
    EXPECT_EQ(screen->homeButton->getOpacity(), 255);
    game.stepFrames(1);
    // The same tap counts after one further frame, so the test fails if the screen wakes too early
    // or noticeably too late.
    TapOn(screen->nextArrow);
    EXPECT_EQ(screen->page, 1);
}

}  // namespace
