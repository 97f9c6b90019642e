/*
 * Prepares the styling scenes for tests: it installs block pictures for every test, describes the
 * two scenes as SceneCase values and opens either of them ready for touches. The steps a player
 * takes are passed on to the testsupport helpers together with the game and the current scene.
 * Open has to come before the tool and item steps, because they act on whatever Scene() finds at
 * that moment.
 */
#include "styling_fixture.h"

#include <vector>

#include "styling/dressup_view.h"
#include "styling/makeup_view.h"
#include "support/solid_pictures.h"
#include "support/styling_steps.h"

namespace stylingtest {

namespace {

using testsupport::NumberedFile;

std::vector<testsupport::SolidPicture> Pictures() {
    std::vector<testsupport::SolidPicture> list = {
        {"setting_Menu.png", 90, 90},   {"video ads.png", 90, 90},     {"Setting_Camera.png", 90, 90},
        {"setting_next.png", 90, 90},   {"Panel_Next.png", 60, 60},    {"Panel.png", 768, 260},
        {"Makeup_panel.png", 200, 700}, {"side panel.png", 240, 760},  {"makeup bg.png", 1024, 1024},
        {"DV_Bg.png", 1024, 1024},      {"DV_Panel_item_2.png", 100, 100},
        {"SV_Character1.png", 500, 400}, {"SV_Character5.png", 300, 400}, {"MV_EyeWhitePart.png", 60, 30},
        // title and level screens, for the way between the scenes
        {"MS_background.png", 1024, 1024}, {"MS_Title1.png", 400, 200}, {"MS_play-button.png", 200, 100},
        {"Levelbg.png", 1024, 1024},    {"LevelNext.png", 100, 80},    {"home.png", 90, 90},
    };
    // Each pattern is filled in with 1 to 10 below, so every layer has a picture for each item
    // that can be chosen.
    const char* layers[] = {"MV_Hair%d.png",  "MV_Bindi%d.png",       "MV_Tikka%d.png",   "MV_Nosering%d.png",
                            "MV_Earing%d.png", "MV_Necklace%d.png",   "MV_EyeballUsed%d.png", "MV_EyeLash%d.png",
                            "MV_EyeShadow%d.png", "MV_Blush%d.png",   "MV_Lips%d.png",    "DV_Dress%d.png"};
    for (int v = 1; v <= 10; ++v) {
        for (const char* pattern : layers) list.push_back({NumberedFile(pattern, v), 40, 40});
        list.push_back({NumberedFile("DV_panelItem_2_%d.png", v), 100, 100});
        list.push_back({NumberedFile("Level%d.png", v), 400, 300});
        list.push_back({NumberedFile("LevelText%d.png", v), 300, 60});
    }
    for (int t = 1; t <= 11; ++t) {
        list.push_back({NumberedFile("MV_panel_tools_%d.png", t), 100, 100});
        // The first number is the tool and the second the item: "MV_panelItem_3_4.png" is item 4
        // of tool 3.
        for (int i = 1; i <= 10; ++i) list.push_back({NumberedFile("MV_panelItem_%d_%d.png", t, i), 100, 100});
    }
    return list;
}

}  // namespace

const SceneCase& Makeup() {
    // The lambda delays creating the scene until launchInto calls it, so the case can be kept for
    // the whole run while every Open gets a new scene.
    static const SceneCase c{"MakeupView", [] { return MakeupView::createScene(); }, 1.0f, 11, 6};
    return c;
}

const SceneCase& Dressup() {
    static const SceneCase c{"DressupView", [] { return DressupView::createScene(); }, 2.0f, 6, 7};
    return c;
}

void StylingTest::SetUp() { testsupport::PutSolidPictures(Pictures()); }

void StylingTest::TearDown() { testsupport::ClearPictures(); }

BrideStylingScene* StylingTest::Open(const SceneCase& which, int width, int height) {
    game.launchInto(which.create, width, height);
    // Steps slightly past the delay, 1.1 seconds for the makeup and 2.1 for the dress-up, so that
    // a tap right after Open is accepted.
    game.stepSeconds(which.registerDelay + 0.1);
    return Scene();
}

// Looks the layer up anew on each call, so it follows scene changes. The result is null while
// another kind of screen, such as the level screen, is running.
BrideStylingScene* StylingTest::Scene() const { return dynamic_cast<BrideStylingScene*>(game.layer()); }

void StylingTest::TapAndSettle(const engine::Node* node, double seconds) {
    testsupport::TapAndSettle(game, node, seconds);
}

// The testsupport:: prefix is needed: without it the name would resolve to this member function,
// which takes different arguments.
void StylingTest::ChooseTool(int tool) { testsupport::ChooseTool(game, Scene(), tool); }

void StylingTest::ChooseItem(int item, double settle) { testsupport::ChooseItem(game, Scene(), item, settle); }

int StylingTest::SparkleTrails() const { return testsupport::SparkleTrails(game); }

}  // namespace stylingtest
