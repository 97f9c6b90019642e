#include "styling_fixture.h"

#include <cstdio>
#include <vector>

#include "engine/app/director.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "styling/dressup_view.h"
#include "styling/makeup_view.h"

namespace stylingtest {

namespace {

struct Picture {
    std::string file;
    int width;
    int height;
};

std::string Format(const char* pattern, int a, int b = 0) {
    char file[64];
    std::snprintf(file, sizeof file, pattern, a, b);
    return file;
}

std::vector<Picture> Pictures() {
    std::vector<Picture> list = {
        {"setting_Menu.png", 90, 90},   {"video ads.png", 90, 90},     {"Setting_Camera.png", 90, 90},
        {"setting_next.png", 90, 90},   {"Panel_Next.png", 60, 60},    {"Panel.png", 768, 260},
        {"Makeup_panel.png", 200, 700}, {"side panel.png", 240, 760},  {"makeup bg.png", 1024, 1024},
        {"DV_Bg.png", 1024, 1024},      {"DV_Panel_item_2.png", 100, 100},
        {"SV_Character1.png", 500, 400}, {"SV_Character5.png", 300, 400}, {"MV_EyeWhitePart.png", 60, 30},
        // title and level screens, for the way between the scenes
        {"MS_background.png", 1024, 1024}, {"MS_Title1.png", 400, 200}, {"MS_play-button.png", 200, 100},
        {"Levelbg.png", 1024, 1024},    {"LevelNext.png", 100, 80},    {"home.png", 90, 90},
    };
    const char* layers[] = {"MV_Hair%d.png",  "MV_Bindi%d.png",       "MV_Tikka%d.png",   "MV_Nosering%d.png",
                            "MV_Earing%d.png", "MV_Necklace%d.png",   "MV_EyeballUsed%d.png", "MV_EyeLash%d.png",
                            "MV_EyeShadow%d.png", "MV_Blush%d.png",   "MV_Lips%d.png",    "DV_Dress%d.png"};
    for (int v = 1; v <= 10; ++v) {
        for (const char* pattern : layers) list.push_back({Format(pattern, v), 40, 40});
        list.push_back({Format("DV_panelItem_2_%d.png", v), 100, 100});
        list.push_back({Format("Level%d.png", v), 400, 300});
        list.push_back({Format("LevelText%d.png", v), 300, 60});
    }
    for (int t = 1; t <= 11; ++t) {
        list.push_back({Format("MV_panel_tools_%d.png", t), 100, 100});
        for (int i = 1; i <= 10; ++i) list.push_back({Format("MV_panelItem_%d_%d.png", t, i), 100, 100});
    }
    return list;
}

}  // namespace

const SceneCase& Makeup() {
    static const SceneCase c{"MakeupView", [] { return MakeupView::createScene(); }, 1.0f, 11, 6};
    return c;
}

const SceneCase& Dressup() {
    static const SceneCase c{"DressupView", [] { return DressupView::createScene(); }, 2.0f, 6, 7};
    return c;
}

void StylingTest::SetUp() {
    engine::TextureCache& cache = engine::TextureCache::instance();
    cache.clear();
    for (const Picture& picture : Pictures()) {
        std::vector<uint32_t> pixels(size_t(picture.width) * picture.height, 0xff808080u);
        ASSERT_NE(cache.fromPixels(picture.file, picture.width, picture.height, pixels.data()), nullptr);
    }
}

void StylingTest::TearDown() { engine::TextureCache::instance().clear(); }

BrideStylingScene* StylingTest::Open(const SceneCase& which, int width, int height) {
    game.launchInto(which.create, width, height);
    game.stepSeconds(which.registerDelay + 0.1);
    return Scene();
}

BrideStylingScene* StylingTest::Scene() const { return dynamic_cast<BrideStylingScene*>(game.layer()); }

void StylingTest::TapOn(const engine::Node* node) { game.tap(testsupport::HeadlessGame::screenCentre(node)); }

void StylingTest::TapAndSettle(const engine::Node* node, double seconds) {
    TapOn(node);
    game.stepSeconds(seconds);
}

void StylingTest::ChooseTool(int tool) {
    BrideStylingScene* scene = Scene();
    const int page = (tool - 1) / 2;
    while (scene->toolPanel.page < page) TapAndSettle(scene->toolPanel.nextArrow, 0.5);
    while (scene->toolPanel.page > page) TapAndSettle(scene->toolPanel.previousArrow, 0.5);
    TapAndSettle(scene->tools[tool - 1], 1.0);
}

void StylingTest::ChooseItem(int item, double settle) {
    BrideStylingScene* scene = Scene();
    SidePanel& side = scene->sidePanel;
    const int page = (item - 1) / side.ItemsPerPage(scene->currentTool);
    while (side.page < page) TapAndSettle(side.downArrow, 1.0);
    while (side.page > page) TapAndSettle(side.upArrow, 1.0);
    TapOn(side.Item(scene->currentTool, item));
    game.stepSeconds(settle);
}

int StylingTest::SparkleTrails() const {
    int count = 0;
    // The trails are the scene's particle effects at scale 0.3 (the phase
    // burst keeps scale 1).
    for (engine::Node* child : game.layer()->getChildren()) {
        count += child->kind() == engine::NodeKind::Particles && child->getScaleX() == 0.3f;
    }
    return count;
}

bool StylingTest::WaitForScreen(const std::string& name, double limit) {
    for (int frame = 0; frame < int(limit * 60); ++frame) {
        if (game.sceneName() == name && !engine::director().isInTransition()) return true;
        game.stepFrames(1);
    }
    return game.sceneName() == name;
}

}  // namespace stylingtest
