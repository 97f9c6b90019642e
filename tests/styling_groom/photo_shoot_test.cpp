// The photo shoot: the couple as styled, the on-screen camera, the backdrop
// button as a fifth top-bar button, mirroring by a tap on either character,
// and where the scene leads.
#include <gtest/gtest.h>

#include <string>

#include "app/game_state.h"
#include "engine/app/director.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/node.h"
#include "groom_fixture.h"
#include "screens/loading_screen.h"

using engine::Vec2;

namespace {

// One screen shape and where the layout test expects things in it. All points are in the layer's
// coordinates, with y growing upwards.
struct Orientation {
    const char* name;
    int width, height;
    Vec2 centre, home, camera, backdrop, next;
};

// Both rows follow one pattern: the centre is half the window, home and next lie 55 in from the
// side and top edges, and the camera and backdrop buttons hang 105 and 210 below home. For the 768
// high window that gives 768 - 55 = 713, then 608 and 503.
const Orientation kLandscape{"Landscape", 1024, 768, {512, 384}, {55, 713}, {55, 608}, {55, 503}, {969, 713}};
const Orientation kPortrait{"Portrait", 768, 1024, {384, 512}, {55, 969}, {55, 864}, {55, 759}, {713, 969}};

class PhotoShootTest : public groomtest::GroomTest {
protected:
    // The layer point where a node's picture centre lies.
    Vec2 LayerCentre(const engine::Sprite* node) const {
        // Going through world space applies the container's position and its mirroring, so the
        // result follows a turned character. It can be handed straight to tapLayer.
        const engine::Size size = node->getContentSize();
        return game.layer()->convertToNodeSpace(node->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    // Counts only particle systems that are direct children of the layer and have a vertical scale
    // of exactly -1. That scale is what tells these bursts from other particles, so a change to it
    // in the scene has to be repeated here.
    int PhaseBursts() const {
        int count = 0;
        for (engine::Node* child : game.layer()->getChildren()) {
            count += child->kind() == engine::NodeKind::Particles && child->getScaleY() == -1;
        }
        return count;
    }
    // The flash has no handle in the scene, so it is recognised by being a colour node at z-order
    // 1000 directly under the layer. Null means no flash is up, which the camera test uses to see
    // that it has gone.
    engine::Node* Flash() const {
        for (engine::Node* child : game.layer()->getChildren()) {
            if (child->kind() == engine::NodeKind::Color && child->getLocalZOrder() == 1000) return child;
        }
        return nullptr;
    }
};

class PhotoShootLayoutTest : public PhotoShootTest, public ::testing::WithParamInterface<Orientation> {};

TEST_P(PhotoShootLayoutTest, TheCoupleStandsBeforeTheFirstBackdropWithFiveButtons) {
    const Orientation& o = GetParam();
    PhotoShoot* scene = OpenPhotoShoot(o.width, o.height);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(whichLevel, 8);
    EXPECT_EQ(scene->backgroundNumber, 1);
    EXPECT_EQ(scene->background->getFile(), "PhotoShoot_Bkg1.png");
    EXPECT_EQ(scene->background->getPosition(), o.centre);
    // The container positions are the same in both orientations; unlike the buttons, they do not
    // depend on the window size.
    EXPECT_EQ(scene->bride.container->getPosition(), Vec2(-100, 30));
    EXPECT_EQ(scene->groom.container->getPosition(), Vec2(140, 30));
    for (engine::Node* container : {static_cast<engine::Node*>(scene->bride.container),
                                    static_cast<engine::Node*>(scene->groom.container)}) {
        EXPECT_EQ(container->getScaleX(), 1);
        EXPECT_EQ(container->getScaleY(), 1);
        // Tag -1 is the unmirrored state. A tap turns it to 1 together with a horizontal scale of
        // -1.
        EXPECT_EQ(container->getTag(), -1);
    }
    EXPECT_EQ(scene->homeButton->getPosition(), o.home);
    EXPECT_EQ(scene->cameraButton->getPosition(), o.camera);
    EXPECT_EQ(scene->cameraButton->getScaleX(), 1);
    // This x lies far outside either window, so the video button exists but cannot be seen or
    // tapped.
    EXPECT_EQ(scene->videoButton->getPositionX(), 160000);
    EXPECT_EQ(scene->nextButton->getPosition(), o.next);
    // The next button starts shrunk to nothing and grows only after the first backdrop change, so
    // tests that tap it must press the backdrop button first.
    EXPECT_EQ(scene->nextButton->getScaleX(), 0);
    EXPECT_EQ(scene->backdropButton->getFile(), "Photoshoot Next.png");
    EXPECT_EQ(scene->backdropButton->getPosition(), o.backdrop);
    EXPECT_EQ(scene->backdropButton->getLocalZOrder(), 0);
    EXPECT_EQ(scene->backdropButton->getScaleX(), 1);
}

INSTANTIATE_TEST_SUITE_P(Orientations, PhotoShootLayoutTest, ::testing::Values(kLandscape, kPortrait),
                         [](const auto& info) { return std::string(info.param.name); });

// The choices are globals and have to be set before the scene is opened, because the pictures are
// checked with no further step.
TEST_F(PhotoShootTest, TheCoupleIsDressedAsStyled) {
    WhichDressTouch = 7;
    WhichHairTouch = 3;
    WhichNecklaceTouch = 5;
    WhichMenDressTouch[1] = 2;
    WhichMenDressTouch[3] = 6;
    PhotoShoot* scene = OpenPhotoShoot();
    EXPECT_EQ(scene->bride.dress->getFile(), "DV_Dress7.png");
    EXPECT_EQ(scene->bride.hair->getFile(), "MV_Hair3.png");
    EXPECT_TRUE(scene->bride.necklace->isVisible());
    EXPECT_EQ(scene->bride.necklace->getFile(), "MV_Necklace5.png");
    // Nothing was chosen here for the tikka, nor for groom part 2 below, so both stay hidden while
    // the chosen pieces show.
    EXPECT_FALSE(scene->bride.tikka->isVisible());
    EXPECT_EQ(scene->groom.face->getFile(), "MD_Face2.png");
    EXPECT_EQ(scene->groom.parts[1]->getFile(), "MDV_Panel1_UI2.png");
    EXPECT_TRUE(scene->groom.parts[1]->isVisible());
    EXPECT_FALSE(scene->groom.parts[2]->isVisible());
    EXPECT_EQ(scene->groom.parts[3]->getFile(), "MDV_Panel3_UI6.png");
}

TEST_F(PhotoShootTest, FiveBackdropPressesBringTheFirstBackBurstingEveryTime) {
    PhotoShoot* scene = OpenPhotoShoot();
    const char* expected[] = {"PhotoShoot_Bkg2.png", "PhotoShoot_Bkg3.png", "PhotoShoot_Bkg4.png",
                              "PhotoShoot_Bkg5.png", "PhotoShoot_Bkg1.png"};
    // The backdrop number runs from 1 to 5 and wraps. Press 1 shows number 2, expected[0], and
    // press 5 comes back to number 1, expected[4].
    for (int press = 1; press <= 5; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        TapOn(scene->backdropButton);
        EXPECT_EQ(scene->background->getFile(), expected[press - 1]);
        EXPECT_EQ(Count("sound ViewDone.mp3"), press);
        EXPECT_EQ(Count("sound TapItem.mp3"), press);
        // The count equals the number of presses, so earlier bursts must still be in the layer
        // when later ones are added.
        EXPECT_EQ(PhaseBursts(), press);
        // The next button starts pulsing with the first change and keeps
        // the same pulse.
        EXPECT_EQ(scene->nextButton->getNumberOfRunningActions(), 1);
        // Half a second lets the backdrop button finish its own pulse; without the wait the next
        // press would be ignored.
        game.stepSeconds(0.5);
        if (press == 1) {
            EXPECT_GT(scene->nextButton->getScaleX(), 0.5f);
        }
    }
    EXPECT_EQ(scene->backgroundNumber, 1);
}

// A tap 0.2 s after the first falls inside the pulse and changes nothing, not even the sound
// count. After 0.3 s more the pulse is over and the backdrop moves on to 3.
TEST_F(PhotoShootTest, TheBackdropButtonIgnoresTapsWhileItPulses) {
    PhotoShoot* scene = OpenPhotoShoot();
    TapOn(scene->backdropButton);
    game.stepSeconds(0.2);
    TapOn(scene->backdropButton);
    EXPECT_EQ(scene->backgroundNumber, 2);
    EXPECT_EQ(Count("sound ViewDone.mp3"), 1);
    game.stepSeconds(0.3);
    TapOn(scene->backdropButton);
    EXPECT_EQ(scene->backgroundNumber, 3);
}

// Which buttons let a touch go on to the characters: the four of the frame
// do, the backdrop button does not.
struct ButtonCase {
    const char* name;
    // A pointer to member, because the cases are built before any scene exists; each test binds it
    // to its own scene with ->*.
    engine::Sprite* PhotoShoot::*button;
    bool reachesCharacters;
};

class PhotoShootButtonTest : public PhotoShootTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PhotoShootButtonTest, OnlyTheBackdropButtonKeepsTheTouchFromTheCharacters) {
    const ButtonCase& c = GetParam();
    PhotoShoot* scene = OpenPhotoShoot();
    if (c.button == &PhotoShoot::nextButton) {
        // Bring the next button in first, with the characters elsewhere.
        TapOn(scene->backdropButton);
        game.stepSeconds(0.5);
    }
    // Stand both characters over the button: the groom's box (150 × 700
    // round the outfit) and the bride's (150 × 600 round the dress) then
    // cover it (every button lies between y 503 and 713).
    const float x = (scene->*c.button)->getPositionX();
    // The offsets undo how far the outfit and the dress lie to the right of their containers. For
    // the home button at x 55 the containers go to -311 and -351.
    scene->groom.container->setPosition(x - 366, 30);
    scene->bride.container->setPosition(x - 406, 30);
    // Read here rather than taken as 1, since the next button's case has already changed the
    // backdrop once.
    const int backgroundBefore = scene->backgroundNumber;
    TapOn(scene->*c.button);
    const int expectedTag = c.reachesCharacters ? 1 : -1;
    // The checks follow the tap without stepping further frames, so the scene is still there even
    // when the button leads to another screen.
    EXPECT_EQ(scene->groom.container->getTag(), expectedTag);
    EXPECT_EQ(scene->bride.container->getTag(), expectedTag);
    EXPECT_EQ(scene->groom.container->getScaleX(), c.reachesCharacters ? -1 : 1);
    // The two outcomes exclude each other: either the touch reaches the characters and the
    // backdrop stays, or the backdrop changes and the characters stay as they were.
    EXPECT_EQ(scene->backgroundNumber != backgroundBefore, !c.reachesCharacters);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PhotoShootButtonTest,
                         ::testing::Values(ButtonCase{"Home", &PhotoShoot::homeButton, true},
                                           ButtonCase{"Camera", &PhotoShoot::cameraButton, true},
                                           ButtonCase{"Next", &PhotoShoot::nextButton, true},
                                           ButtonCase{"Backdrop", &PhotoShoot::backdropButton, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class PhotoShootMirrorTest : public PhotoShootTest, public ::testing::WithParamInterface<Orientation> {};

TEST_P(PhotoShootMirrorTest, TappingACharacterTwiceTurnsItBack) {
    const Orientation& o = GetParam();
    PhotoShoot* scene = OpenPhotoShoot(o.width, o.height);
    // The container carries the tag and the scale that a tap changes; the body is the picture
    // whose centre is tapped.
    struct Character {
        engine::Layer* container;
        engine::Sprite* body;
    };
    const Character characters[] = {{scene->groom.container, scene->groom.parts[3]},
                                    {scene->bride.container, scene->bride.dress}};
    // (A mirrored character may land in the other one's box and turn it
    // too, so each checks only its own container.)
    for (const Character& c : characters) {
        const Vec2 before = LayerCentre(c.body);
        game.tapLayer(before);
        EXPECT_EQ(c.container->getTag(), 1);
        EXPECT_EQ(c.container->getScaleX(), -1);
        // Mirrored about the screen centre of its container: it moved sideways.
        const Vec2 mirrored = LayerCentre(c.body);
        EXPECT_NE(mirrored.x, before.x);
        EXPECT_EQ(mirrored.y, before.y);
        // The box moves with the picture, so the second tap must go to the mirrored place; the old
        // point may no longer hit.
        game.tapLayer(mirrored);
        EXPECT_EQ(c.container->getTag(), -1);
        EXPECT_EQ(c.container->getScaleX(), 1);
        EXPECT_EQ(LayerCentre(c.body), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, PhotoShootMirrorTest, ::testing::Values(kLandscape, kPortrait),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhotoShootTest, TheHitBoxesAreCentredOnTheOutfitAndTheDress) {
    PhotoShoot* scene = OpenPhotoShoot(768, 1024);
    const Vec2 groom = LayerCentre(scene->groom.parts[3]);
    const Vec2 bride = LayerCentre(scene->bride.dress);
    // A point to tap and the tag each character should have afterwards, starting from -1 for both.
    struct Probe {
        Vec2 point;
        int groomTag, brideTag;
    };
    // Inside and just outside each box (75 to either side, 350 / 300 up and
    // down); the pictures are wider than the boxes.
    const Probe probes[] = {
        {groom + Vec2(74, 349), 1, -1},  {groom + Vec2(-76, 0), -1, -1}, {groom + Vec2(0, -351), -1, -1},
        {bride + Vec2(-74, -299), -1, 1}, {bride + Vec2(76, 0), -1, -1}, {bride + Vec2(0, 301), -1, -1},
    };
    // The inside probes sit near a corner and so test width and height at once, while the outside
    // ones leave along one axis. The two boxes are about 200 apart centre to centre and reach 75
    // each, so a point 76 to the side of one does not fall into the other.
    for (const Probe& probe : probes) {
        // A hit leaves its character mirrored and its box elsewhere, so tag and scale are both put
        // back before each probe.
        scene->groom.container->setTag(-1);
        scene->groom.container->setScaleX(1);
        scene->bride.container->setTag(-1);
        scene->bride.container->setScaleX(1);
        game.tapLayer(probe.point);
        EXPECT_EQ(scene->groom.container->getTag(), probe.groomTag) << probe.point.x << "," << probe.point.y;
        EXPECT_EQ(scene->bride.container->getTag(), probe.brideTag) << probe.point.x << "," << probe.point.y;
    }
}

TEST_F(PhotoShootTest, ATouchInBothBoxesTurnsBoth) {
    PhotoShoot* scene = OpenPhotoShoot();
    // The groom's outfit over the bride's dress.
    scene->groom.container->setPosition(140 - 200, 30);
    // By the offsets of the button test, the outfit is now at -60 + 366 = 306 and the dress at
    // -100 + 406 = 306, so one touch lies in both boxes. Each character turned plays its own
    // sound, hence the count of 2.
    game.tapLayer(LayerCentre(scene->bride.dress));
    EXPECT_EQ(scene->groom.container->getTag(), 1);
    EXPECT_EQ(scene->bride.container->getTag(), 1);
    EXPECT_EQ(Count("sound TapItem.mp3"), 2);
}

TEST_F(PhotoShootTest, TheCameraSoundsAShutterFlashesAndHoldsTouchesForASecond) {
    PhotoShoot* scene = OpenPhotoShoot();
    TapOn(scene->cameraButton);
    EXPECT_EQ(Count("sound camera.mp3"), 1);
    EXPECT_EQ(Count("sound TapButton.mp3"), 0);
    engine::Node* flash = Flash();
    // A fatal check, since the next line reads through the pointer.
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getScaleX(), 5);
    EXPECT_EQ(scene->homeButton->getOpacity(), 254);
    game.stepSeconds(0.5);
    // Half a second in, the flash has already gone but touches are still held, so this tap must
    // not change the backdrop.
    TapOn(scene->backdropButton);
    EXPECT_EQ(scene->backgroundNumber, 1);
    EXPECT_EQ(Flash(), nullptr);
    // Together with the first wait this makes 1.1 s, just past the second during which touches are
    // held.
    game.stepSeconds(0.6);
    TapOn(scene->backdropButton);
    EXPECT_EQ(scene->backgroundNumber, 2);
}

TEST_F(PhotoShootTest, NextLeadsToTheWedding) {
    PhotoShoot* scene = OpenPhotoShoot();
    // Brings the next button in; it has no size before the first backdrop change.
    TapOn(scene->backdropButton);
    game.stepSeconds(0.5);
    TapOn(scene->nextButton);
    game.stepSeconds(0.45);
    // The cast gives null when another screen is running, so the check below also proves that the
    // change of screen took place.
    auto* loading = dynamic_cast<LoadingScreen*>(game.layer());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->levelNumber, 9);
    EXPECT_TRUE(loading->isAdvertisement);
}

TEST_F(PhotoShootTest, TheBackKeyLeadsToTheLevelScreen) {
    PhotoShoot* scene = OpenPhotoShoot();
    // No frame is stepped after the key: the loading screen must be current at once, whereas the
    // next button is given 0.45 s.
    game.keyBack();
    EXPECT_EQ(scene->homeButton->getOpacity(), 254);
    auto* loading = dynamic_cast<LoadingScreen*>(game.layer());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->levelNumber, 20);
}

}  // namespace
