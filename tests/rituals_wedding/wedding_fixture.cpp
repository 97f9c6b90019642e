#include "wedding_fixture.h"

#include <cstdio>
#include <vector>

#include "engine/app/director.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace weddingtest {

namespace {

struct Picture {
    std::string file;
    int width;
    int height;
};

std::string Format(const char* pattern, int n) {
    char file[64];
    std::snprintf(file, sizeof file, pattern, n);
    return file;
}

std::vector<Picture> Pictures() {
    const int popupW = int(kPopupWidth), popupH = int(kPopupHeight), item = int(kPanelItemSize);
    std::vector<Picture> list = {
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
        list.push_back({Format("WV_PanelTool_%d.png", t), int(kToolWidth), int(kToolHeight)});
    }
    for (int n = 1; n <= 10; ++n) {
        list.push_back({Format("Level%d.png", n), 400, 300});
        list.push_back({Format("LevelText%d.png", n), 300, 60});
    }
    return list;
}

}  // namespace

void WeddingTest::SetUp() {
    engine::TextureCache& cache = engine::TextureCache::instance();
    cache.clear();
    for (const Picture& picture : Pictures()) {
        std::vector<uint32_t> pixels(size_t(picture.width) * picture.height, 0xff808080u);
        ASSERT_NE(cache.fromPixels(picture.file, picture.width, picture.height, pixels.data()), nullptr);
    }
}

void WeddingTest::TearDown() { engine::TextureCache::instance().clear(); }

WeddingView* WeddingTest::OpenWedding(int width, int height) {
    game.launchInto([] { return WeddingView::createScene(); }, width, height);
    start = game.now() - 1.0 / 60;
    StepTo(2.0);
    game.clearLog();
    return Wedding();
}

GrahPravesh* WeddingTest::OpenGrahPravesh(int width, int height) {
    game.launchInto([] { return GrahPravesh::createScene(); }, width, height);
    start = game.now() - 1.0 / 60;
    StepTo(2.0);
    game.clearLog();
    return Griha();
}

void WeddingTest::PlayStep(int tool) {
    TapTool(tool);
    // A pop-up stays 2.2 s before the next tool starts to slide; a slide takes 1 s.
    const bool popup = tool == 3 || tool == 6;
    game.stepSeconds((popup ? 2.2 : 0.0) + 1.0 + 2.0 / 60);
}

void WeddingTest::PlaySteps(int last) {
    for (int tool = 1; tool <= last; ++tool) PlayStep(tool);
}

bool WeddingTest::WaitForScreen(const std::string& name, double limit) {
    for (int frame = 0; frame < int(limit * 60); ++frame) {
        if (game.sceneName() == name && !engine::director().isInTransition()) return true;
        game.stepFrames(1);
    }
    return game.sceneName() == name;
}

}  // namespace weddingtest
