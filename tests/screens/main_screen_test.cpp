// The title screen: set-up, the sound switch, the title's tap and its latch,
// play, the shared picture and the back key.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/kept_settings.h"
#include "engine/app/director.h"
#include "engine/particles/particle_system.h"
#include "engine/render/render_canvas.h"
#include "screen_fixture.h"
#include "screens/loading_screen.h"
#include "screens/main_screen.h"
#include "styling/appearance.h"

using engine::director;
using engine::Vec2;

namespace {

// One frame of the virtual clock. Timing checks stop one frame before a limit, expect nothing,
// then step a single frame and expect the change, which pins the limit to the exact frame.
constexpr double kFrame = 1.0 / 60;
// Inside the title whatever its sway, breathing and bounce, and clear of play.
constexpr Vec2 kOnTitle{200, 660};
// Inside the play button once it has landed.
constexpr Vec2 kOnPlay{182, 515};

// Fixture for the title screen tests. Open launches the screen and sets the time origin, OpenArmed
// also waits out the entrance, and Events reads back the game's log.
class MainScreenTest : public screentest::ScreenTest {
protected:
    // Clears the log after the launch, so later counts cover only what the test itself causes. The
    // cast gives null if the running layer is another type; the set-up test asserts on that, and
    // the others rely on it.
    MainScreen* Open(int width = 1024, int height = 768) {
        game.launchInto([] { return MainScreen::createScene(); }, width, height);
        start = game.now() - kFrame;
        game.clearLog();
        return dynamic_cast<MainScreen*>(game.layer());
    }
    // Two seconds after the start the title and play button are at rest, as the set-up test
    // checks, so positions such as kOnPlay can be hit.
    MainScreen* OpenArmed(int width = 1024, int height = 768) {
        MainScreen* screen = Open(width, height);
        StepTo(start, 2.0);
        return screen;
    }
    // Texts of the matching log lines in log order, so one vector comparison checks content, order
    // and number together.
    std::vector<std::string> Events(const std::string& prefix) const {
        std::vector<std::string> events;
        for (const auto& line : game.linesStartingWith(prefix)) events.push_back(line.event);
        return events;
    }

    // Origin for StepTo, set by Open to one frame before the clock's reading after the launch.
    double start = 0;
};

TEST_F(MainScreenTest, SetUpStartsANewBrideKeepsTheGroomAndArmsTheExitPath) {
    // Leftovers of an earlier visit. All differ from the values expected after opening, so a reset
    // that did not happen would show.
    keyBackPopupAction = 10;
    WhichHairTouch = 3;
    WhichLipstickTouch = 7;
    WhichDressTouch = 2;
    WhichEyeShadowTouch = 5;
    WhichMenDressTouch[0] = 4;
    WhichMenDressTouch[2] = 9;
    MainScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(keyBackPopupAction, -1);
    for (const BrideSelectionEntry& entry : kBrideSelections) EXPECT_EQ(*entry.selection, 0) << entry.name;
    // The groom's choices are not among the reset ones and must come through the opening
    // unchanged.
    EXPECT_EQ(WhichMenDressTouch[0], 4);
    EXPECT_EQ(WhichMenDressTouch[2], 9);
    EXPECT_FLOAT_EQ(screen->getScaleX(), 0.8f);

    // The title drops into place and the play button lands.
    StepTo(start, 2.0);
    EXPECT_NEAR(screen->title->getPositionX(), 176, 1e-3);
    EXPECT_NEAR(screen->title->getPositionY(), 718, 1e-3);
    EXPECT_NEAR(screen->playButton->getPositionX(), 182, 1e-3);
    EXPECT_NEAR(screen->playButton->getPositionY(), 561, 1e-3);
    EXPECT_EQ(screen->rays->getParent(), screen->playButton);
    EXPECT_EQ(screen->rays->getLocalZOrder(), -7);
    // The flower effect waits for the title's tap.
    EXPECT_FALSE(screen->flowerParticle->isActive());
    EXPECT_FLOAT_EQ(screen->flowerParticle->getDuration(), -1);
}

// --- sound switch ---------------------------------------------------------------------------

struct SoundCase {
    // Value of Music before the tap: 1 pairs with the on picture, 0 with the off picture.
    int music;
    const char* builtWith;
    int musicAfter;
    const char* imageAfter;
    // The volume as the log prints it, compared as text. Switching off logs a tiny value above
    // zero rather than 0.
    const char* volume;
};

class MainScreenSoundTest : public MainScreenTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(MainScreenSoundTest, TheSoundSwitchFlipsTheImageAndBothVolumes) {
    const SoundCase& c = GetParam();
    // The switch as the last run left it (the launch reads it back).
    director().store().setBoolForKey(kSoundOnKey, c.music == 1);
    MainScreen* screen = OpenArmed();
    EXPECT_EQ(Music, c.music);
    EXPECT_EQ(screen->soundButton->getFile(), c.builtWith);

    TapOn(screen->soundButton);
    EXPECT_EQ(Music, c.musicAfter);
    EXPECT_EQ(screen->soundButton->getFile(), c.imageAfter);
    // Exactly one line for each volume, music first; an extra or swapped line fails the
    // comparison.
    EXPECT_EQ(Events("volume"), (std::vector<std::string>{std::string("volume music ") + c.volume,
                                                          std::string("volume effects ") + c.volume}));
    EXPECT_EQ(Count("sound TapButton.mp3"), 1);

    // Busy for half a second: more apps is ignored, then accepted.
    const double tapped = game.now() - kFrame;
    const Vec2 moreApps = testsupport::HeadlessGame::screenCentre(screen->moreAppsButton);
    // One frame short of the half second, so this press must be ignored. The next frame ends the
    // busy time, and the release comes after it without having started anything.
    game.stepUntil(tapped + 0.5 - kFrame);
    game.touchDown(moreApps);
    EXPECT_EQ(game.host().count("moreApps"), 0);
    game.stepFrames(1);
    game.touchUp(moreApps);
    // The play button's opacity doubles as the sign of the shared latch: 255 is free, 254 is busy.
    // A value of 255 here shows that the early press did not take the latch.
    EXPECT_EQ(screen->playButton->getOpacity(), 255);
    TapOn(screen->moreAppsButton);
    ASSERT_TRUE(game.answerGate(true));
    EXPECT_EQ(game.host().count("moreApps"), 1);
}

INSTANTIATE_TEST_SUITE_P(Directions, MainScreenSoundTest,
                         ::testing::Values(SoundCase{1, "Sound-On.png", 0, "Sound-OFF.png", "1.17549e-38"},
                                           SoundCase{0, "Sound-OFF.png", 1, "Sound-On.png", "1"}));

// --- the title --------------------------------------------------------------------------------

TEST_F(MainScreenTest, TheTitleAnswersOncePerOnePointEightSeconds) {
    MainScreen* screen = OpenArmed();
    // Read before the press, so the 1.8 seconds are measured from the touch going down.
    const double tapped = game.now();
    const Vec2 onTitle = game.layerToScreen(kOnTitle);
    game.touchDown(onTitle);
    EXPECT_EQ(Count("sound TitleTap.mp3"), 1);
    // The title marks its own latch the same way, with 254 while it is busy and 255 once it is
    // free again.
    EXPECT_EQ(screen->title->getOpacity(), 254);
    EXPECT_TRUE(screen->flowerParticle->isActive());
    // The burst is looked up among the layer's children by its kind and its z order of 100.
    engine::Node* burst = nullptr;
    for (engine::Node* child : screen->getChildren()) {
        if (child->kind() == engine::NodeKind::Particles && child->getLocalZOrder() == 100) burst = child;
    }
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), (Vec2{206, 745}));
    EXPECT_FLOAT_EQ(burst->getScaleX(), 0.3f);
    EXPECT_EQ(static_cast<engine::ParticleSystem*>(burst)->getTotalParticles(), 150);
    // The play latch stays open: the title has its own.
    EXPECT_EQ(screen->playButton->getOpacity(), 255);
    game.touchUp(onTitle);

    // Two early attempts, a full tap at 1.0 s and a press one frame before 1.8 s, must both leave
    // the count at 1. The tap after the limit raises it to 2.
    game.stepUntil(tapped + 1.0);
    TapAt(kOnTitle);
    game.stepUntil(tapped + 1.8 - kFrame);
    game.touchDown(onTitle);
    EXPECT_EQ(Count("sound TitleTap.mp3"), 1);
    game.stepFrames(1);
    // Ends the ignored press before the next tap starts a new touch.
    game.touchUp(onTitle);
    EXPECT_EQ(screen->title->getOpacity(), 255);
    TapAt(kOnTitle);
    EXPECT_EQ(Count("sound TitleTap.mp3"), 2);
}

TEST_F(MainScreenTest, TheTitleIsIgnoredWhileThePlayLatchIsBusy) {
    MainScreen* screen = OpenArmed();
    TapOn(screen->moreAppsButton);
    ASSERT_TRUE(game.answerGate(true));
    EXPECT_EQ(game.host().count("moreApps"), 1);
    EXPECT_EQ(screen->moreAppsButton->getNumberOfRunningActions(), 2);  // wobble and tap pulse
    // Still inside the busy time that follows more apps; the back key test puts its end at one
    // second after the tap.
    game.stepSeconds(0.5);
    TapAt(kOnTitle);
    EXPECT_EQ(Count("sound TitleTap.mp3"), 0);
    EXPECT_EQ(screen->title->getOpacity(), 255);
}

// --- play ----------------------------------------------------------------------------------------

TEST_F(MainScreenTest, ASecondTapOnPlayIsIgnoredAndPlayLeadsToOneLoadingScreen) {
    MainScreen* screen = OpenArmed();
    const double tapped = game.now();
    TapAt(kOnPlay);
    TapAt(kOnPlay);
    EXPECT_EQ(screen->playButton->getOpacity(), 254);
    // The prefix stops before the varying part of the name, so whichever sparkle sound is played
    // counts, and both taps together may give only one.
    EXPECT_EQ(Count("sound Sparkle_"), 1);
    EXPECT_EQ(Count("sound TapButton.mp3"), 0);

    game.stepUntil(tapped + 0.5 - kFrame);
    EXPECT_EQ(Count("replace"), 0);
    game.stepFrames(1);
    ASSERT_EQ(Count("replace LoadingScreen 1"), 1);
    auto* loading = dynamic_cast<LoadingScreen*>(game.layer());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->levelNumber, 20);
    EXPECT_TRUE(loading->isAdvertisement);
    // Leaves time for a second screen change to appear, had the second tap queued one.
    game.stepSeconds(1.0);
    EXPECT_EQ(Count("replace"), 1);
}

// --- share -----------------------------------------------------------------------------------------

struct ShareCase {
    int width, height;
    // Scales the layer has on screen and must return to after the picture is taken. Landscape is
    // narrowed to 0.8 in x, portrait to 0.8 in y.
    float fitX, fitY;
};

class MainScreenShareTest : public MainScreenTest, public ::testing::WithParamInterface<ShareCase> {};

// Counts pixels of the corner buttons' red in a saved picture.
int RedPixels(SDL_Surface* image) {
    // The copy has a fixed byte order of R, G, B, A, so p[0] to p[3] mean the same whatever format
    // the file was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    int red = 0;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface row can be longer than 4 * w.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t* p = row + 4 * x;
            // Adds 1 for a match and 0 otherwise. An opaque 255, 0, 0 counts; 255, 60, 0 does not,
            // since green must be below 60.
            red += p[0] > 200 && p[1] < 60 && p[2] < 60 && p[3] > 200;
        }
    }
    // Frees only the converted copy; the caller still owns the image.
    SDL_FreeSurface(rgba);
    return red;
}

TEST_P(MainScreenShareTest, ThePictureShowsTheTitleWithoutTheCornerButtonsAndWithoutTheFitScale) {
    const ShareCase& c = GetParam();
    MainScreen* screen = OpenArmed(c.width, c.height);
    const std::string path = game.dataDir() + "imageNameToSave.png";

    // State sampled at the moment of sharing. The starting values of 0 and -1 cannot pass the
    // later checks, so a picture that failed to load fails the test. The flags and scales have no
    // starting value and are read only after `called` is asserted.
    struct AtShare {
        bool called = false;
        bool moreApps, share, sound, album;
        float scaleX, scaleY, y;
        int width = 0, height = 0, red = -1;
        int topAlpha = -1, bottomAlpha = -1;  // middle of the first and last rows
    } seen;
    // The screen is back to normal once the gate's answer returns, so its picture state can only
    // be seen from inside the openShare call.
    game.host().onCall = [&](const testsupport::RecordingHost::Call& call) {
        if (call.method != "openShare") return;
        seen.called = true;
        seen.moreApps = screen->moreAppsButton->isVisible();
        seen.share = screen->shareButton->isVisible();
        seen.sound = screen->soundButton->isVisible();
        seen.album = screen->albumButton->isVisible();
        seen.scaleX = screen->getScaleX();
        seen.scaleY = screen->getScaleY();
        seen.y = screen->getPositionY();
        if (SDL_Surface* image = IMG_Load(path.c_str())) {
            seen.width = image->w;
            seen.height = image->h;
            seen.red = RedPixels(image);
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
            const auto alphaAt = [&](int x, int y) {
                // The alpha byte is the fourth of its pixel: y rows of pitch bytes, then 4 * x +
                // 3. For a 1024 × 768 picture the samples are at x 512, in rows 0 and 767.
                return int(static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + 4 * x + 3]);
            };
            seen.topAlpha = alphaAt(rgba->w / 2, 0);
            seen.bottomAlpha = alphaAt(rgba->w / 2, rgba->h - 1);
            SDL_FreeSurface(rgba);
            SDL_FreeSurface(image);
        }
    };
    TapOn(screen->shareButton);
    EXPECT_FALSE(seen.called) << "the grown-ups' gate comes first";
    ASSERT_TRUE(game.answerGate(true));
    // The hook refers to this test's locals, so it is removed once the share is done.
    game.host().onCall = nullptr;

    ASSERT_TRUE(seen.called);
    EXPECT_FALSE(seen.moreApps);
    EXPECT_FALSE(seen.share);
    EXPECT_FALSE(seen.sound);
    EXPECT_FALSE(seen.album);
    EXPECT_FLOAT_EQ(seen.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(seen.scaleY, 1.0f);
    // The fit's downward shift is undone too: the picture is the whole
    // screen, covered from its top row to its bottom one.
    EXPECT_FLOAT_EQ(seen.y, 0.0f);
    EXPECT_EQ(seen.topAlpha, 255);
    EXPECT_EQ(seen.bottomAlpha, 255);
    EXPECT_EQ(seen.width, c.width);
    EXPECT_EQ(seen.height, c.height);
    EXPECT_EQ(seen.red, 0);

    // Everything back as it was, and the latch busy for a second.
    EXPECT_TRUE(screen->moreAppsButton->isVisible());
    EXPECT_TRUE(screen->shareButton->isVisible());
    EXPECT_TRUE(screen->soundButton->isVisible());
    EXPECT_TRUE(screen->albumButton->isVisible());
    EXPECT_FLOAT_EQ(screen->getScaleX(), c.fitX);
    EXPECT_FLOAT_EQ(screen->getScaleY(), c.fitY);
    // Only the portrait case, with fitY 0.8, has a downward shift to restore; in landscape the
    // layer stays at 0.
    EXPECT_FLOAT_EQ(screen->getPositionY(), c.fitY < 1.0f ? -102.0f : 0.0f);
    EXPECT_EQ(screen->playButton->getOpacity(), 254);
    EXPECT_EQ(Count("sound TapButton.mp3"), 2) << "the share button and the gate's answer";
}

INSTANTIATE_TEST_SUITE_P(Orientations, MainScreenShareTest,
                         ::testing::Values(ShareCase{1024, 768, 0.8f, 1.0f}, ShareCase{768, 1024, 1.0f, 0.8f}));

// The corner buttons are red in these pictures; in portrait they lie below
// the black band, so a capture with them shown has red in it.
TEST_F(MainScreenTest, ThePortraitScreenItselfShowsTheCornerButtons) {
    OpenArmed(768, 1024);
    const std::string path = game.dataDir() + "shot.png";
    engine::RenderCanvas canvas(768, 1024);
    canvas.begin();
    // Draws the running scene directly instead of going through share, so nothing hides the
    // buttons. This gives the zero red count of the share test its meaning: the same counter does
    // find red when they are shown.
    canvas.visit(director().getRunningScene());
    canvas.end();
    ASSERT_TRUE(canvas.saveToFile(path));
    SDL_Surface* image = IMG_Load(path.c_str());
    ASSERT_NE(image, nullptr);
    // The bound is 9600 pixels.
    EXPECT_GT(RedPixels(image), 3 * 80 * 40);
    SDL_FreeSurface(image);
}

// --- back key ---------------------------------------------------------------------------------------

TEST_F(MainScreenTest, BackKeyAsksForTheExitDialogOnlyWhileIdle) {
    MainScreen* screen = OpenArmed();
    const double tapped = game.now();
    TapOn(screen->moreAppsButton);
    // More apps keeps the latch busy for one second from the tap. The key is ignored one frame
    // before that and accepted on the frame itself.
    game.stepUntil(tapped + 1.0 - kFrame);
    game.keyBack();
    EXPECT_EQ(game.host().count("exitGameAdPopup"), 0);
    game.stepFrames(1);
    game.keyBack();
    EXPECT_EQ(game.host().count("exitGameAdPopup"), 1);
    // The accepted key takes the latch too, which is why the next press asks for no second dialog.
    EXPECT_EQ(screen->playButton->getOpacity(), 254);
    game.keyBack();
    EXPECT_EQ(game.host().count("exitGameAdPopup"), 1);
    EXPECT_EQ(Count("replace"), 0);
}

}  // namespace
