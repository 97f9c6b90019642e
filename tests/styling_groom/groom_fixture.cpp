#include "groom_fixture.h"

#include <cstdio>
#include <vector>

#include "engine/app/director.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "screens/level_screen.h"

namespace groomtest {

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
        for (const char* pattern : bride) list.push_back({Format(pattern, v), 40, 40});
        list.push_back({Format("DV_Dress%d.png", v), int(kDressWidth), int(kDressHeight)});
        list.push_back({Format("Level%d.png", v), 400, 300});
        list.push_back({Format("LevelText%d.png", v), 300, 60});
    }
    for (int v = 1; v <= PhotoShoot::kBackdrops; ++v) list.push_back({Format("PhotoShoot_Bkg%d.png", v), 1024, 1024});
    for (int k = 1; k <= 3; ++k) {
        list.push_back({Format("MDV_Panel_item_%d.png", k), 100, 100});
        for (int i = 0; i <= 10; ++i) {
            if (i > 0) list.push_back({Format("MDV_Panel%d_Thumb%d.png", k, i), 100, 100});
            if (k == 3) {
                list.push_back({Format("MDV_Panel%d_UI%d.png", k, i), int(kOutfitWidth), int(kOutfitHeight)});
            } else if (i > 0) {
                list.push_back({Format("MDV_Panel%d_UI%d.png", k, i), 120, 80});
            }
        }
    }
    return list;
}

}  // namespace

void GroomTest::SetUp() {
    engine::TextureCache& cache = engine::TextureCache::instance();
    cache.clear();
    for (const Picture& picture : Pictures()) {
        std::vector<uint32_t> pixels(size_t(picture.width) * picture.height, 0xff808080u);
        ASSERT_NE(cache.fromPixels(picture.file, picture.width, picture.height, pixels.data()), nullptr);
    }
}

void GroomTest::TearDown() { engine::TextureCache::instance().clear(); }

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

void GroomTest::TapOn(const engine::Node* node) { game.tap(testsupport::HeadlessGame::screenCentre(node)); }

void GroomTest::TapAndSettle(const engine::Node* node, double seconds) {
    TapOn(node);
    game.stepSeconds(seconds);
}

void GroomTest::ChooseTool(int tool) {
    MenDressup* scene = Dressup();
    const int page = (tool - 1) / 2;
    while (scene->toolPanel.page < page) TapAndSettle(scene->toolPanel.nextArrow, 0.5);
    while (scene->toolPanel.page > page) TapAndSettle(scene->toolPanel.previousArrow, 0.5);
    TapAndSettle(scene->tools[tool - 1], 1.0);
}

void GroomTest::ChooseItem(int item, double settle) {
    MenDressup* scene = Dressup();
    SidePanel& side = scene->sidePanel;
    const int page = (item - 1) / side.ItemsPerPage(scene->currentTool);
    while (side.page < page) TapAndSettle(side.downArrow, 1.0);
    while (side.page > page) TapAndSettle(side.upArrow, 1.0);
    TapOn(side.Item(scene->currentTool, item));
    game.stepSeconds(settle);
}

int GroomTest::SparkleTrails() const {
    int count = 0;
    for (engine::Node* child : game.layer()->getChildren()) {
        count += child->kind() == engine::NodeKind::Particles && child->getScaleX() == 0.3f;
    }
    return count;
}

bool GroomTest::WaitForScreen(const std::string& name, double limit) {
    for (int frame = 0; frame < int(limit * 60); ++frame) {
        if (game.sceneName() == name && !engine::director().isInTransition()) return true;
        game.stepFrames(1);
    }
    return game.sceneName() == name;
}

void GroomTest::OpenFromLevelScreen(int level, const std::string& name) {
    ASSERT_TRUE(WaitForScreen("LevelScreen"));
    game.stepSeconds(2.1);
    auto* screen = dynamic_cast<LevelScreen*>(game.layer());
    while (screen->page < level - 1) TapAndSettle(screen->nextArrow, 0.5);
    while (screen->page > level - 1) TapAndSettle(screen->previousArrow, 0.5);
    game.tapLayer({384, 412});
    ASSERT_TRUE(WaitForScreen(name));
    game.stepSeconds(2.1);
}

}  // namespace groomtest
