/*
 * Registers plain pictures of fixed sizes before each test, clears them afterwards, and plays the
 * two ceremonies through timed taps. SetUp runs before a test body opens its scene, so the sizes
 * are in place by then. The open helpers set `start`, the zero point for StepTo and SinceStart.
 * The step helpers tap the tools of the running scene, so a wedding must be open first.
 */
#include "wedding_fixture.h"

#include <vector>

#include "support/solid_pictures.h"

namespace weddingtest {

namespace {

using testsupport::NumberedFile;

std::vector<testsupport::SolidPicture> Pictures() {
    // The popup, item and tool pictures take their sizes from the header's constants, so both stay
    // in step.
    const int popupW = int(kPopupWidth), popupH = int(kPopupHeight), item = int(kPanelItemSize);
    std::vector<testsupport::SolidPicture> list = {
        {"setting_Menu.png", 90, 90},  {"video ads.png", 90, 90},  {"Setting_Camera.png", 90, 90},
        {"setting_next.png", 90, 90},  {"Panel.png", 1024, 220},   {"WV_Bg.png", 1024, 1024},
        {"WV_Use_1_Item_1.png", 100, 100}, {"WV_Use_2_Item_1.png", 100, 100},
        {"WV_Use_3_Item_1.png", popupW, popupH}, {"WV_Use_4_Item_1.png", 50, 60},
        {"WV_Use_5_Item_1.png", 90, 100}, {"WV_Use_6_Item_1.png", popupW, popupH},
        {"GP_bg.png", 1024, 1024},     {"GP_panel.png", 230, 470}, {"WV_Boy_1.png", 280, 620},
        {"WV_Girl_1.png", 260, 600},   {"WV_Girl_2.png", 260, 600}, {"GP_LadyKalash1.png", 180, 220},
        {"GP_LadyKalash2.png", 180, 220}, {"GP_AartiPopup1.png", 600, 600}, {"GP_AartiPopup2.png", 150, 110},
        {"GP_AartiPopup3.png", 600, 600}, {"GP_PanelItem1.png", item, item}, {"GP_PanelItem2.png", item, item},
        // the loading and level screens, for the way on
        {"Levelbg.png", 1024, 1024},   {"LevelNext.png", 100, 80}, {"home.png", 90, 90},
    };
    for (int t = 1; t <= WeddingView::kToolCount; ++t) {
        list.push_back({NumberedFile("WV_PanelTool_%d.png", t), int(kToolWidth), int(kToolHeight)});
    }
    for (int n = 1; n <= 10; ++n) {
        list.push_back({NumberedFile("Level%d.png", n), 400, 300});
        list.push_back({NumberedFile("LevelText%d.png", n), 300, 60});
    }
    return list;
}

}  // namespace

void WeddingTest::SetUp() { testsupport::PutSolidPictures(Pictures()); }

void WeddingTest::TearDown() { testsupport::ClearPictures(); }

WeddingView* WeddingTest::OpenWedding(int width, int height) {
    // A later call overwrites `start`, so StepTo then counts from the newer scene.
    start = game.openScene([] { return WeddingView::createScene(); }, width, height);
    return Wedding();
}

GrahPravesh* WeddingTest::OpenGrahPravesh(int width, int height) {
    start = game.openScene([] { return GrahPravesh::createScene(); }, width, height);
    return Griha();
}

void WeddingTest::PlayStep(int tool) {
    TapTool(tool);
    // A pop-up stays 2.2 s before the next tool starts to slide; a slide takes 1 s.
    const bool popup = tool == 3 || tool == 6;
    // Two spare frames cover rounding: tool 1 waits about 1.03 s, tool 3 about 3.23 s.
    game.stepSeconds((popup ? 2.2 : 0.0) + 1.0 + 2.0 / 60);
}

void WeddingTest::PlaySteps(int last) {
    // It begins at tool 1, so it needs a freshly opened ceremony.
    for (int tool = 1; tool <= last; ++tool) PlayStep(tool);
}

}  // namespace weddingtest
