/*
 * Gives each test a fresh set of plain pictures before it runs and clears them afterwards, then
 * drives the game the way a player would. Both openers launch a scene and step 2.1 s, just past
 * the 2 s in which it refuses touches, before handing back the running layer, which is null if
 * another kind of layer runs. The tool and item steps look up the running dress-up on each call,
 * so they need that scene open first. The level screen route instead starts from a game already on
 * its way to that screen.
 */
#include "groom_fixture.h"

#include <vector>

#include "screens/level_screen.h"
#include "support/solid_pictures.h"
#include "support/styling_steps.h"

namespace groomtest {

namespace {

using testsupport::NumberedFile;

std::vector<testsupport::SolidPicture> Pictures() {
    std::vector<testsupport::SolidPicture> list = {
        {"setting_Menu.png", 90, 90},    {"video ads.png", 90, 90},       {"Setting_Camera.png", 90, 90},
        {"setting_next.png", 90, 90},    {"Panel_Next.png", 60, 60},      {"side panel.png", 240, 760},
        {"MD_Bg.png", 1024, 1024},       {"MD_Face1.png", 200, 240},      {"MD_Face2.png", 200, 240},
        {"Photoshoot Next.png", 90, 90}, {"SV_Character5.png", 300, 400}, {"MV_EyeWhitePart.png", 60, 30},
        // title and level screens, for the way between the scenes
        {"MS_background.png", 1024, 1024}, {"MS_Title1.png", 400, 200}, {"MS_play-button.png", 200, 100},
        {"Levelbg.png", 1024, 1024},     {"LevelNext.png", 100, 80},      {"home.png", 90, 90},
    };
    const char* bride[] = {"MV_Hair%d.png",   "MV_Bindi%d.png",    "MV_Tikka%d.png",       "MV_Nosering%d.png",
                           "MV_Earing%d.png", "MV_Necklace%d.png", "MV_EyeballUsed%d.png", "MV_EyeLash%d.png",
                           "MV_EyeShadow%d.png", "MV_Blush%d.png", "MV_Lips%d.png"};
    for (int v = 1; v <= 10; ++v) {
        for (const char* pattern : bride) list.push_back({NumberedFile(pattern, v), 40, 40});
        list.push_back({NumberedFile("DV_Dress%d.png", v), int(kDressWidth), int(kDressHeight)});
        list.push_back({NumberedFile("Level%d.png", v), 400, 300});
        list.push_back({NumberedFile("LevelText%d.png", v), 300, 60});
    }
    // The count comes from the scene's own constant, so a further backdrop gets its picture here
    // without an edit.
    for (int v = 1; v <= PhotoShoot::kBackdrops; ++v) {
        list.push_back({NumberedFile("PhotoShoot_Bkg%d.png", v), 1024, 1024});
    }
    for (int k = 1; k <= 3; ++k) {
        list.push_back({NumberedFile("MDV_Panel_item_%d.png", k), 100, 100});
        // Number 0 exists only as the third panel's worn picture, MDV_Panel3_UI0.png, which the
        // groom wears before an outfit is chosen. Thumbnails, and the worn pictures of panels 1
        // and 2, start at 1.
        for (int i = 0; i <= 10; ++i) {
            if (i > 0) list.push_back({NumberedFile("MDV_Panel%d_Thumb%d.png", k, i), 100, 100});
            if (k == 3) {
                list.push_back({NumberedFile("MDV_Panel%d_UI%d.png", k, i), int(kOutfitWidth), int(kOutfitHeight)});
            } else if (i > 0) {
                list.push_back({NumberedFile("MDV_Panel%d_UI%d.png", k, i), 120, 80});
            }
        }
    }
    return list;
}

}  // namespace

void GroomTest::SetUp() { testsupport::PutSolidPictures(Pictures()); }

void GroomTest::TearDown() { testsupport::ClearPictures(); }

MenDressup* GroomTest::OpenDressup(int width, int height) {
    game.launchInto([] { return MenDressup::createScene(); }, width, height);
    game.stepSeconds(2.1);
    return Dressup();
}

PhotoShoot* GroomTest::OpenPhotoShoot(int width, int height) {
    game.launchInto([] { return PhotoShoot::createScene(); }, width, height);
    game.stepSeconds(2.1);
    return Shoot();
}

void GroomTest::TapAndSettle(const engine::Node* node, double seconds) {
    testsupport::TapAndSettle(game, node, seconds);
}

void GroomTest::ChooseTool(int tool) { testsupport::ChooseTool(game, Dressup(), tool); }

void GroomTest::ChooseItem(int item, double settle) { testsupport::ChooseItem(game, Dressup(), item, settle); }

int GroomTest::SparkleTrails() const { return testsupport::SparkleTrails(game); }

void GroomTest::OpenFromLevelScreen(int level, const std::string& name) {
    ASSERT_TRUE(WaitForScreen("LevelScreen"));
    game.stepSeconds(2.1);
    // Pages count from 0, so level 7 is page 6. The loops below work in either direction because
    // the screen may open on any page.
    auto* screen = dynamic_cast<LevelScreen*>(game.layer());
    while (screen->page < level - 1) TapAndSettle(screen->nextArrow, 0.5);
    while (screen->page > level - 1) TapAndSettle(screen->previousArrow, 0.5);
    // The tap is in layer coordinates, so it hits the level picture in either orientation. A
    // failed assertion in this helper ends only the helper, and the calling test carries on.
    game.tapLayer({384, 412});
    ASSERT_TRUE(WaitForScreen(name));
    game.stepSeconds(2.1);
}

}  // namespace groomtest
