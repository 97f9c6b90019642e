// The activity frame through a small activity built on it: set-up and top
// bar, delayed registration, the latch around the top-bar actions and the
// back key, the touch hold, completion and where the next button leads.
#include <gtest/gtest.h>

#include <functional>

#include "app/activity_scene.h"
#include "app/game_state.h"
#include "engine/app/director.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "screen_fixture.h"
#include "screens/loading_screen.h"

using engine::director;
using engine::Vec2;

namespace {

// Launches a minimal ActivityScene subclass in a headless game, steps its virtual clock frame by
// frame and judges the frame by the event log, by the state of its nodes and by counters of
// content touches. Each launch takes its layout from a static function that has to be set first,
// because the scene is created without arguments. Taps count only once the touch listeners are
// registered, so most tests first step to 2 s after the start. The home button's opacity shows the
// latch: 255 means open, 254 means a top-bar action is under way.
constexpr double kFrame = 1.0 / 60;
constexpr Vec2 kEmptySpot{500, 300};

// An activity of level 8 with nothing of its own but a record of the touches
// that reach its content. Its layout can be changed before creation.
class TestActivity : public ActivityScene {
public:
    static engine::Scene* createScene() { return WrapInScene(create()); }
    static TestActivity* create() { return CreateLayer(new TestActivity()); }

    // Built when the activity is, so orientation-dependent positions follow the window.
    static std::function<FrameLayout()> nextLayout;
    // Static because the scene factory takes no arguments. NextScene reads it only when it is
    // called, so a test may still set it after the activity is open.
    static bool nextLeadsToTestActivity;

    int contentBegan = 0;
    int contentMoved = 0;
    int contentEnded = 0;
    bool lastTopBarHit = false;
    // Set inside CreateContent and read after the launch: true only if the level was already
    // written and the home button did not exist yet, which pins down the order of the set-up.
    bool contentBuiltBeforeTopBar = false;

protected:
    FrameLayout Layout() const override { return nextLayout(); }
    void CreateContent() override { contentBuiltBeforeTopBar = homeButton == nullptr && whichLevel == layout().level; }
    // Returning true takes the touch on, so that its moves and its end are reported too. The flag
    // tells whether the top bar was hit by the same touch.
    bool ContentTouchBegan(bool topBarHit) override {
        ++contentBegan;
        lastTopBarHit = topBarHit;
        return true;
    }
    void ContentTouchMoved() override { ++contentMoved; }
    void ContentTouchEnded() override { ++contentEnded; }
    // With the switch on, the next button goes straight to another TestActivity. Otherwise the
    // base class decides, which is the way through the loading screen.
    engine::Scene* NextScene() override {
        return nextLeadsToTestActivity ? TestActivity::createScene() : ActivityScene::NextScene();
    }
};

std::function<FrameLayout()> TestActivity::nextLayout;
bool TestActivity::nextLeadsToTestActivity = false;

class ActivityFrameTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The switch is static and would carry over from a test that turned it on, so it is reset
        // before each test.
        TestActivity::nextLeadsToTestActivity = false;
    }

    // Runs the activity in a landscape window (or the given one); `start` is
    // the time its clock began.
    TestActivity* Open(std::function<FrameLayout()> layout, int width = 1024, int height = 768) {
        // Must come before the launch: Layout() calls this function while the activity is being
        // created, and calling an empty std::function throws.
        TestActivity::nextLayout = std::move(layout);
        game.launchInto([] { return TestActivity::createScene(); }, width, height);
        // The activity's clock is already one frame old when the launch returns. Without this
        // correction each StepTo measured from `start` would land one frame late.
        start = game.now() - kFrame;
        // Drops the log lines of the launch itself, so that counts of sounds and scene
        // replacements start from zero.
        game.clearLog();
        return Current();
    }
    // Two seconds is the registration delay of StandardFrame. A layout with a longer delay would
    // still be deaf to touches when this returns.
    TestActivity* OpenArmed(std::function<FrameLayout()> layout) {
        TestActivity* activity = Open(std::move(layout));
        StepTo(start, 2.0);
        return activity;
    }
    // Null once another kind of screen, such as the loading screen, has replaced the activity.
    TestActivity* Current() { return dynamic_cast<TestActivity*>(game.layer()); }
    static FrameLayout Standard8() { return StandardFrame(8); }
    // The standard frame with the camera and the video button on screen.
    static FrameLayout ReachableButtons() {
        // The standard frame puts the video button at x = 160000 and the camera at (100000,
        // 100000), where no tap on the window can land. These positions lie inside the 1024 x 768
        // window that OpenArmed uses.
        FrameLayout layout = StandardFrame(8);
        layout.camera = {55, 608};
        layout.video = {55, 503};
        return layout;
    }

    double start = 0;
};

// --- set-up ----------------------------------------------------------------------------

struct TopBarCase {
    int width, height;
    Vec2 home, video, next;
    // The fit expected of the layer: landscape narrows it to 0.8 of its width, portrait lowers it
    // to 0.8 of its height and moves it down by 102.
    float scaleX, scaleY, y;
};

class FrameTopBarTest : public ActivityFrameTest, public ::testing::WithParamInterface<TopBarCase> {};

TEST_P(FrameTopBarTest, SetUpFitsTheLayerWritesTheLevelAndBuildsTheTopBar) {
    const TopBarCase& c = GetParam();
    // Any level other than 8 will do: it shows that the 8 found later was written by the set-up
    // and not left over.
    whichLevel = 1;
    TestActivity* activity = Open(Standard8, c.width, c.height);
    ASSERT_NE(activity, nullptr);

    EXPECT_EQ(whichLevel, 8);
    EXPECT_TRUE(activity->contentBuiltBeforeTopBar);
    EXPECT_FLOAT_EQ(activity->getScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(activity->getScaleY(), c.scaleY);
    EXPECT_FLOAT_EQ(activity->getPositionY(), c.y);

    struct Expected {
        engine::Sprite* node;
        const char* file;
        Vec2 position;
        float scale;
    };
    // The camera has the same far-off position in both window shapes, so it is not part of the
    // case. The next button starts at scale 0, which hides it and keeps it from being hit until
    // completion.
    const Expected buttons[] = {{activity->homeButton, "setting_Menu.png", c.home, 1},
                                {activity->videoButton, "video ads.png", c.video, 1},
                                {activity->cameraButton, "Setting_Camera.png", {100000, 100000}, 1},
                                {activity->nextButton, "setting_next.png", c.next, 0}};
    for (const Expected& b : buttons) {
        SCOPED_TRACE(b.file);
        ASSERT_NE(b.node, nullptr);
        EXPECT_EQ(b.node->getParent(), activity);
        EXPECT_EQ(b.node->getFile(), b.file);
        EXPECT_EQ(b.node->getPosition(), b.position);
        EXPECT_EQ(b.node->getLocalZOrder(), 100);
        EXPECT_EQ(b.node->getScaleX(), b.scale);
        EXPECT_EQ(b.node->getScaleY(), b.scale);
    }
    EXPECT_EQ(activity->homeButton->getOpacity(), 255);
}

// Home and next keep 55 points from the window's edges: in landscape y is 768 - 55 = 713 and the
// next button's x is 1024 - 55 = 969; in portrait the two numbers swap.
INSTANTIATE_TEST_SUITE_P(Orientations, FrameTopBarTest,
                         ::testing::Values(TopBarCase{1024, 768, {55, 713}, {160000, 713}, {969, 713}, 0.8f, 1, 0},
                                           TopBarCase{768, 1024, {55, 969}, {160000, 969}, {713, 969}, 1, 0.8f,
                                                      -102}));

TEST_F(ActivityFrameTest, TheChainGivesEachLevelItsNextLevel) {
    // Level 10 breaks the run of plus one: it leads to 20, the same number the loading screen
    // receives when the player leaves by the home button.
    const std::pair<int, int> chain[] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6},
                                         {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 20}};
    for (auto [level, next] : chain) {
        EXPECT_EQ(StandardFrame(level).level, level);
        EXPECT_EQ(StandardFrame(level).nextLevel, next) << level;
        EXPECT_FLOAT_EQ(StandardFrame(level).touchRegisterDelay, 2.0f);
    }
}

// --- registration ------------------------------------------------------------------------

struct RegistrationCase {
    float delay;
};

class FrameRegistrationTest : public ActivityFrameTest, public ::testing::WithParamInterface<RegistrationCase> {};

TEST_P(FrameRegistrationTest, TapsAndTheBackKeyDoNothingUntilTheListenersArrive) {
    const float delay = GetParam().delay;
    TestActivity* activity = Open([delay] {
        FrameLayout layout = StandardFrame(8);
        layout.touchRegisterDelay = delay;
        return layout;
    });
    // The last frame before registration: a tap there ends in that frame.
    StepTo(start, delay - 2 * kFrame);
    EXPECT_TRUE(director().dispatcher().listeners().empty());

    game.keyBack();
    // This finger goes down while no listener exists and is not lifted. It must not count as a
    // content touch.
    game.touchDown(game.layerToScreen(kEmptySpot));
    game.tapLayer(activity->homeButton->getPosition());
    EXPECT_EQ(activity->homeButton->getOpacity(), 255);
    EXPECT_EQ(activity->contentBegan, 0);
    EXPECT_EQ(Count("sound TapButton.mp3"), 0);
    EXPECT_EQ(Count("replace"), 0);

    StepTo(start, delay);
    // The listeners for touches and for the back key arrive together, in the frame in which the
    // delay ends.
    ASSERT_EQ(director().dispatcher().listeners().size(), 2u);
    game.tapLayer(kEmptySpot);
    EXPECT_EQ(activity->contentBegan, 1);
    EXPECT_EQ(activity->contentEnded, 1);
    EXPECT_FALSE(activity->lastTopBarHit);
    // The touch point is in the layer's coordinates (the screen fit undone).
    EXPECT_NEAR(activity->touchPoint.x, kEmptySpot.x, 1e-3);
    EXPECT_NEAR(activity->touchPoint.y, kEmptySpot.y, 1e-3);
}

// Two seconds is the standard delay. The 1 s case shows that the value is taken from the layout
// and not fixed in the frame.
INSTANTIATE_TEST_SUITE_P(Delays, FrameRegistrationTest,
                         ::testing::Values(RegistrationCase{2.0f}, RegistrationCase{1.0f}));

// --- the latch ---------------------------------------------------------------------------

TEST_F(ActivityFrameTest, TwoQuickTapsOnHomeStartOneTransitionToTheLevelScreen) {
    TestActivity* activity = OpenArmed(Standard8);
    const double tapped = game.now();
    game.tapLayer(activity->homeButton->getPosition());
    // The first tap has set the opacity to 254, so this one is dropped before it can play a sound,
    // reach the content or schedule a second transition.
    game.tapLayer(activity->homeButton->getPosition());
    EXPECT_EQ(activity->homeButton->getOpacity(), 254);
    EXPECT_EQ(Count("sound TapButton.mp3"), 1);
    // Content still sees the first touch (it runs after the top bar), not the second.
    EXPECT_EQ(activity->contentBegan, 1);
    EXPECT_TRUE(activity->lastTopBarHit);

    // The scene changes 0.4 s after the tap, which is 24 frames. Checking the frame before and the
    // frame itself catches a change that comes too early as well as one that comes late.
    game.stepUntil(tapped + 0.4 - kFrame);
    EXPECT_EQ(Count("replace"), 0);
    game.stepFrames(1);
    ASSERT_EQ(Count("replace LoadingScreen 1"), 1);
    EXPECT_NEAR(game.firstTime("replace"), tapped + 0.4, 1e-6);

    auto* loading = dynamic_cast<LoadingScreen*>(game.layer());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->levelNumber, 20);
    EXPECT_TRUE(loading->isAdvertisement);
    // Long enough for a second scheduled transition to show up in the log if the latch had let one
    // through.
    game.stepSeconds(1.5);
    EXPECT_EQ(Count("replace"), 1);
}

TEST_F(ActivityFrameTest, BackKeyLeavesAtOnceWithoutSoundAndOnlyOnce) {
    TestActivity* activity = OpenArmed(Standard8);
    game.keyBack();
    EXPECT_EQ(activity->homeButton->getOpacity(), 254);
    // No frame is stepped after the key: unlike the home button, the back key replaces the scene
    // without the 0.4 s wait.
    ASSERT_EQ(Count("replace LoadingScreen 1"), 1);
    // The space after the word matters: the prefix then matches played effects only and not lines
    // such as "sound-loop" or "sound-stop".
    EXPECT_EQ(Count("sound "), 0);
    auto* loading = dynamic_cast<LoadingScreen*>(game.layer());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->levelNumber, 20);
    EXPECT_TRUE(loading->isAdvertisement);
}

TEST_F(ActivityFrameTest, BackKeyAfterHomeAndOtherKeysDoNothing) {
    TestActivity* activity = OpenArmed(Standard8);
    engine::InputEvent other;
    other.kind = engine::InputEvent::Kind::Key;
    other.keyCode = 7;
    // Sent straight to the dispatcher because the keyBack helper can only send the back key.
    director().dispatchInput(other);
    EXPECT_EQ(activity->homeButton->getOpacity(), 255);
    EXPECT_EQ(Count("replace"), 0);

    game.tapLayer(activity->homeButton->getPosition());
    // The key falls into the 0.4 s wait of the home button. Were it not ignored, it would replace
    // the scene at once and the count on the next line would be 1.
    game.keyBack();
    EXPECT_EQ(Count("replace"), 0);
    game.stepSeconds(0.5);
    EXPECT_EQ(Count("replace"), 1);
}

struct ReopeningCase {
    const char* name;
    bool camera;  // else the rewarded-video button
};

class FrameReopeningTest : public ActivityFrameTest, public ::testing::WithParamInterface<ReopeningCase> {};

// Camera and video close the latch for exactly the one second of the home
// button's fade-in.
TEST_P(FrameReopeningTest, InputIsIgnoredForTheSecondOfTheFadeAndAcceptedAfterIt) {
    const ReopeningCase& c = GetParam();
    TestActivity* activity = OpenArmed(ReachableButtons);
    engine::Sprite* button = c.camera ? activity->cameraButton : activity->videoButton;
    const double pressed = game.now();
    game.tapLayer(button->getPosition());
    // The press itself reaches the content as well, so the later counts are compared with this
    // value and not with zero.
    const int afterPress = activity->contentBegan;
    EXPECT_EQ(afterPress, 1);
    EXPECT_EQ(activity->homeButton->getOpacity(), 254);
    EXPECT_EQ(Count("sound TapButton.mp3"), 1);
    EXPECT_EQ(game.host().count("ShowRewardedVideo"), c.camera ? 0 : 1);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1);  // its press pulse

    game.stepFrames(30);
    game.tapLayer(kEmptySpot);
    game.stepUntil(pressed + 1.0 - kFrame);
    game.keyBack();
    // Goes down in the last frame of the fade and is held while input opens again. Its start was
    // refused, so only the fresh tap after the release may raise the count.
    game.touchDown(game.layerToScreen(kEmptySpot));
    EXPECT_EQ(activity->contentBegan, afterPress);
    EXPECT_EQ(activity->homeButton->getOpacity(), 254);

    game.stepFrames(1);
    game.touchUp(game.layerToScreen(kEmptySpot));
    EXPECT_EQ(activity->homeButton->getOpacity(), 255);
    game.tapLayer(kEmptySpot);
    EXPECT_EQ(activity->contentBegan, afterPress + 1);
    // The back key pressed during the fade is lost, not kept until the latch opens.
    EXPECT_EQ(Count("replace"), 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, FrameReopeningTest,
                         ::testing::Values(ReopeningCase{"camera", true}, ReopeningCase{"video", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActivityFrameTest, CameraFlashesWhiteOverTheWholeScreenAndRemovesItself) {
    TestActivity* activity = OpenArmed([] {
        FrameLayout layout = ReachableButtons();
        // A layout that names a camera sound has it played in place of TapButton.mp3, not in
        // addition to it.
        layout.cameraSound = "camera.mp3";
        return layout;
    });
    const double pressed = game.now();
    game.tapLayer(activity->cameraButton->getPosition());
    EXPECT_EQ(Count("sound camera.mp3"), 1);
    EXPECT_EQ(Count("sound TapButton.mp3"), 0);

    engine::Node* flash = nullptr;
    for (engine::Node* child : activity->getChildren()) {
        // The global order tells the flash from other colour nodes the activity may hold. If
        // several match, the last child wins.
        if (child->kind() == engine::NodeKind::Color && child->getGlobalZOrder() == 0) flash = child;
    }
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getLocalZOrder(), 1000);
    EXPECT_FLOAT_EQ(flash->getScaleX(), 5.0f);
    EXPECT_EQ(flash->getContentSize(), (engine::Size{1024, 768}));
    EXPECT_EQ(flash->getColor(), (engine::Color3B{255, 255, 255}));

    // fade-out 0.1, fade-in 0.05, fade-out 0.09, fade-in 0.11, fade-out 0.07, fade-in 0.1
    game.stepUntil(pressed + 0.1);
    EXPECT_EQ(flash->getOpacity(), 0);
    game.stepUntil(pressed + 0.15);
    EXPECT_EQ(flash->getOpacity(), 255);
    // The six fades add up to 0.1 + 0.05 + 0.09 + 0.11 + 0.07 + 0.1 = 0.52 s. The two extra frames
    // leave room for the removal that follows them.
    game.stepUntil(pressed + 0.52 + 2 * kFrame);
    for (engine::Node* child : activity->getChildren())
        EXPECT_FALSE(child->kind() == engine::NodeKind::Color && child->getLocalZOrder() == 1000) << "the flash is gone";
}

// --- touch hold ----------------------------------------------------------------------------

TEST_F(ActivityFrameTest, HoldTouchOffDisablesTheListenerAndASecondCallRestartsTheWait) {
    TestActivity* activity = OpenArmed(Standard8);
    activity->HoldTouchOFF(1.0f);
    EXPECT_FALSE(activity->touchListener->isEnabled());
    game.stepSeconds(0.5);
    // Called halfway through the first hold. The listener must now stay off until 1.5 s after the
    // first call; if the old timer still ran, it would come back at 1.0 s.
    activity->HoldTouchOFF(1.0f);
    const double second = game.now();
    game.stepUntil(second + 1.0 - kFrame);
    EXPECT_FALSE(activity->touchListener->isEnabled());
    game.tapLayer(kEmptySpot);
    EXPECT_EQ(activity->contentBegan, 0);
    game.stepFrames(1);
    EXPECT_TRUE(activity->touchListener->isEnabled());
    game.tapLayer(kEmptySpot);
    EXPECT_EQ(activity->contentBegan, 1);

    // The plain switches work at once and have no timer, so no frame is stepped between them and
    // the taps.
    activity->DisableTouch();
    game.tapLayer(kEmptySpot);
    EXPECT_EQ(activity->contentBegan, 1);
    activity->EnableTouch();
    game.tapLayer(kEmptySpot);
    EXPECT_EQ(activity->contentBegan, 2);
}

TEST_F(ActivityFrameTest, TouchSwitchesBeforeRegistrationAreHarmless) {
    TestActivity* activity = Open(Standard8);
    // The listener does not exist yet, so these calls have nothing to switch. The hold runs out at
    // 0.5 s, well before registration at 2 s, and the listener must still arrive enabled.
    activity->HoldTouchOFF(0.5f);
    activity->DisableTouch();
    activity->EnableTouch();
    StepTo(start, 2.0);
    ASSERT_NE(activity->touchListener, nullptr);
    EXPECT_TRUE(activity->touchListener->isEnabled());
}

TEST_F(ActivityFrameTest, MovedAndEndedReachTheContentAndCancelEndsTheTouch) {
    TestActivity* activity = OpenArmed(Standard8);
    game.touchDown(game.layerToScreen(kEmptySpot));
    game.touchMove(game.layerToScreen({600, 320}));
    EXPECT_EQ(activity->contentMoved, 1);
    EXPECT_NEAR(activity->touchPoint.x, 600, 1e-3);
    // Cancelled at a different point from the last move, so y = 330 instead of 320 proves that a
    // cancel updates the touch point before it counts as an end.
    game.touchCancel(game.layerToScreen({610, 330}));
    EXPECT_EQ(activity->contentEnded, 1);
    EXPECT_NEAR(activity->touchPoint.y, 330, 1e-3);
}

// --- completion and the next button ----------------------------------------------------------

TEST_F(ActivityFrameTest, TheNextButtonCannotBeHitBeforeCompletionEvenAtItsCentre) {
    TestActivity* activity = OpenArmed(Standard8);
    game.tapLayer(activity->nextButton->getPosition());
    EXPECT_EQ(activity->homeButton->getOpacity(), 255);
    EXPECT_FALSE(activity->lastTopBarHit);
    EXPECT_EQ(Count("sound TapButton.mp3"), 0);
}

struct PulseCase {
    const char* name;
    CompletionPulse pulse;
    bool onHome;
    // Half a pulse cycle: the scale reaches `peak` after this many seconds and is back at 1 after
    // twice as many. For the shrinking pulses the peak is the smallest scale, 0.9.
    double peakAt;
    float peak;
};

class FrameCompletionTest : public ActivityFrameTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(FrameCompletionTest, CompletionFiresThePhaseBurstAndPulsesTheButtonForGood) {
    const PulseCase& c = GetParam();
    TestActivity* activity = OpenArmed(Standard8);
    // Passing no button makes the next button pulse. Passing the home button leaves the next
    // button at scale 0, hidden and out of reach.
    activity->CompleteActivity(c.pulse, c.onHome ? activity->homeButton : nullptr);
    engine::Sprite* pulsing = c.onHome ? activity->homeButton : activity->nextButton;
    engine::Sprite* still = c.onHome ? activity->nextButton : nullptr;

    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
    bool burst = false;
    for (engine::Node* child : activity->getChildren()) {
        // The burst hangs upside down, centred over the 1024-point width and 120 points above the
        // top edge: 768 + 120 = 888.
        burst |= child->kind() == engine::NodeKind::Particles && child->getLocalZOrder() == 1000 &&
                 child->getScaleY() == -1.0f && child->getPosition() == Vec2{512, 888};
    }
    EXPECT_TRUE(burst);

    const double done = game.now();
    game.stepUntil(done + c.peakAt);
    EXPECT_NEAR(pulsing->getScaleX(), c.peak, 1e-4);
    game.stepUntil(done + 2 * c.peakAt);
    EXPECT_NEAR(pulsing->getScaleX(), 1.0f, 1e-4);
    // Many passes later it still pulses.
    game.stepUntil(done + 20 * c.peakAt + c.peakAt);
    EXPECT_NEAR(pulsing->getScaleX(), c.peak, 1e-4);
    EXPECT_GE(pulsing->getNumberOfRunningActions(), 1);
    if (still) {
        EXPECT_EQ(still->getScaleX(), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pulses, FrameCompletionTest,
    ::testing::Values(PulseCase{"SlowGrow", kPulseSlowGrow, false, 1.0, 1.1f},
                      PulseCase{"SlowShrink", kPulseSlowShrink, false, 1.0, 0.9f},
                      PulseCase{"Quick", kPulseQuick, false, 0.2, 0.9f},
                      PulseCase{"QuickCounted", kPulseQuickCounted, false, 0.2, 0.9f},
                      PulseCase{"HomeQuick", kPulseQuick, true, 0.2, 0.9f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActivityFrameTest, NextButtonLeadsToTheLoadingScreenOfTheNextLevel) {
    TestActivity* activity = OpenArmed(Standard8);
    activity->CompleteActivity(kPulseSlowGrow);
    // The button has to grow first, since nothing of scale 0 can be hit. After one second it
    // stands at 1.1.
    game.stepSeconds(1.0);
    game.tapLayer(activity->nextButton->getPosition());
    game.tapLayer(activity->nextButton->getPosition());
    EXPECT_EQ(activity->homeButton->getOpacity(), 254);
    EXPECT_EQ(Count("sound TapButton.mp3"), 1);
    game.stepSeconds(0.4 + kFrame);
    ASSERT_EQ(Count("replace LoadingScreen 1"), 1);
    auto* loading = dynamic_cast<LoadingScreen*>(game.layer());
    ASSERT_NE(loading, nullptr);
    // Nine is the next level that StandardFrame gives for level 8.
    EXPECT_EQ(loading->levelNumber, 9);
    EXPECT_TRUE(loading->isAdvertisement);
}

TEST_F(ActivityFrameTest, NextButtonCanLeadStraightToTheNextStage) {
    TestActivity* activity = OpenArmed([] { return StandardFrame(3); });
    // Without the switch level 3 would go on to level 4 through the loading screen. The new
    // activity is built from the same layout function, which is still set.
    TestActivity::nextLeadsToTestActivity = true;
    activity->CompleteActivity(kPulseQuick);
    game.stepSeconds(0.5);
    game.tapLayer(activity->nextButton->getPosition());
    game.stepSeconds(0.4 + kFrame);
    EXPECT_EQ(Count("replace TestActivity 1"), 1);
    EXPECT_EQ(Count("replace LoadingScreen"), 0);
}

}  // namespace

// A picture that failed to load has content size 0: a touch on its centre,
// taken through the screen fit's scale and back, still hits it, at any
// rotation; a touch beside it and a node shrunk to scale 0 never do.
TEST_F(ActivityFrameTest, APictureOfSizeZeroIsHitOnItsCentreOnly) {
    // This scene is never run. Converting between the layer and the world needs only the chain of
    // parents.
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    layer->setScaleX(0.8f);
    engine::Sprite* button = createSprite(layer, "no such picture.png", {100, 150}, 0, 1, 1);
    ASSERT_EQ(button->getContentSize().width, 0);
    for (float degrees : {0.0f, 1.22977f, 1.33016f, -0.401528f, 2.64771f, 30.0f}) {
        button->setRotation(degrees);
        // Scaling x by 0.8 and back can leave a tiny rounding error, which an exact comparison
        // with a box of no size would refuse. Hence the hit test needs some slack.
        const Vec2 touched = layer->convertToNodeSpace(layer->convertToWorldSpace(button->getPosition()));
        EXPECT_TRUE(IsTouchOnNode(button, touched)) << degrees;
        EXPECT_FALSE(IsTouchOnNode(button, {touched.x + 0.5f, touched.y})) << degrees;
    }
    // Brackets the slack of the box test: 0.0001 off still counts as inside, 0.01 off does not.
    EXPECT_TRUE(BoxHoldsPoint({10, 10, 0, 0}, {10.0001f, 9.9999f}));
    EXPECT_FALSE(BoxHoldsPoint({10, 10, 0, 0}, {10.01f, 10}));
    // Scale 0 is refused even on the exact centre, despite the slack. The hidden next button
    // relies on this to stay out of reach before completion.
    button->setScale(0);
    EXPECT_FALSE(IsTouchOnNode(button, button->getPosition()));
}
