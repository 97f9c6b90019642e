/*
 * Registers plain pictures, holds the number tables of the two decoration scenes, and performs the
 * player's steps the tests share. SetUp puts the pictures in place before a test calls Open, which
 * remembers the chosen table in `scene` and opens the scene. ShowPageOf and TapCategory read that
 * table and the current layer, so they need Open first. Their taps go through TapAndSettle, which
 * advances game time so that a following tap does not meet a running effect.
 */
#include "decoration_fixture.h"

#include <cstdio>

#include "ceremony/doli_decoration.h"
#include "ceremony/mandap_decoration.h"
#include "engine/scene/node.h"
#include "support/solid_pictures.h"

namespace decorationtest {

namespace {

constexpr double kSettle = 0.5;  // longer than a tap effect (0.4 s) and a scale-in (0.2 s)

using testsupport::SolidPicture;

// Numbers run from 1 to `count` inclusive, and all the pictures added share one size. A count of
// zero adds nothing.
void AddNumbered(std::vector<SolidPicture>& list, const char* pattern, int count, int width, int height) {
    for (int n = 1; n <= count; ++n) list.push_back({testsupport::NumberedFile(pattern, n), width, height});
}

std::vector<SolidPicture> Pictures() {
    std::vector<SolidPicture> list = {
        {"setting_Menu.png", 90, 90}, {"video ads.png", 90, 90},  {"Setting_Camera.png", 90, 90},
        {"setting_next.png", 90, 90}, {"Panel_Next.png", 60, 60}, {"Panel.png", 1024, 320},
        {"MND_bg.png", 1024, 1024},   {"MND_Patti.png", 600, 60}, {"MND_BackKalash.png", 500, 120},
        {"MND_FrontKalash.png", 500, 120}, {"D_Bg.png", 1024, 1024}, {"D_Back.png", 400, 400},
        {"D_Front.png", 400, 400},
    };
    AddNumbered(list, "MND_PanelTool%d.png", 6, 150, 150);
    AddNumbered(list, "D_PanelTool%d.png", 4, 200, 150);
    char pattern[64];
    for (int c = 1; c <= 6; ++c) {
        // The doubled percent sign survives this pass as a plain %d. With c = 2 the buffer holds
        // "MND_Panel2_UI%d.png", which AddNumbered then fills with 1 to 10.
        std::snprintf(pattern, sizeof pattern, "MND_Panel%d_UI%%d.png", c);
        AddNumbered(list, pattern, 10, 300, 100);
    }
    for (int c = 1; c <= 4; ++c) {
        std::snprintf(pattern, sizeof pattern, "D_Panel%d_UI%%d.png", c);
        AddNumbered(list, pattern, 10, 300, 100);
    }
    return list;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so tests may keep its
// address. The values are matched to SceneCase by position, so a field added or moved there must
// be added or moved here too.
const SceneCase& Doli() {
    static const SceneCase c{"DoliDecoration",
                             &DoliDecoration::createScene,
                             1,
                             2,
                             4,
                             2,
                             "D_Panel%d_UI%d.png",
                             "D_PanelTool%d.png",
                             {{236, 198}, {536, 198}},
                             {727, 170},
                             {727, 170},
                             {32, 170},
                             170,
                             4,
                             {{384, 451}, {386, 464}, {376, 670}, {385, 636}},
                             {{384, 451}, {386, 464}, {376, 670}, {385, 636}},
                             {2, 4, 5, 4},
                             0};
    return c;
}

// Only the second decoration changes place with the orientation: its x is 512 in landscape and 384
// in portrait.
const SceneCase& Mandap() {
    static const SceneCase c{"MandapDecoration",
                             &MandapDecoration::createScene,
                             2,
                             3,
                             6,
                             3,
                             "MND_Panel%d_UI%d.png",
                             "MND_PanelTool%d.png",
                             {{145, 178}, {385, 178}, {625, 178}},
                             {984, 280},
                             {728, 280},
                             {40, 280},
                             280,
                             6,
                             {{378, 250}, {512, 741}, {389, 470}, {388, 643}, {384, 447}, {391, 749}},
                             {{378, 250}, {384, 741}, {389, 470}, {388, 643}, {384, 447}, {391, 749}},
                             {3, 3, 3, 4, 4, 4},
                             3};
    return c;
}

std::string Design(const SceneCase& c, int category, int design) {
    return testsupport::NumberedFile(c.designPattern, category, design);
}

void DecorationTest::SetUp() { testsupport::PutSolidPictures(Pictures()); }

void DecorationTest::TearDown() { testsupport::ClearPictures(); }

// Keeps the address of `c`, so the table must outlive the test. The result is null when the layer
// shown is not a DecorationScene.
DecorationScene* DecorationTest::Open(const SceneCase& c, bool landscape) {
    scene = &c;
    start = game.openScene(c.createScene, landscape ? 1024 : 768, landscape ? 768 : 1024);
    return Current();
}

DecorationScene* DecorationTest::Current() const { return dynamic_cast<DecorationScene*>(game.layer()); }

void DecorationTest::TapAndSettle(engine::Vec2 layerPoint) {
    game.tapLayer(layerPoint);
    game.stepSeconds(kSettle);
}

void DecorationTest::ShowPageOf(int category) {
    DecorationScene* s = Current();
    // Categories count from 1 and pages from 0. With three tools a page, category 3 gives 2 / 3 =
    // 0 and category 4 gives 3 / 3 = 1.
    const int wanted = (category - 1) / scene->perPage;
    const engine::Vec2 next = s->panel.nextArrow->getPosition();
    const engine::Vec2 previous = s->panel.previousArrow->getPosition();
    // The cap of ten turns ends the loop when an arrow does not respond, and the check below then
    // reports the page reached.
    for (int turns = 0; s->page() != wanted && turns < 10; ++turns) {
        TapAndSettle(s->page() < wanted ? next : previous);
    }
    ASSERT_EQ(s->page(), wanted);
}

void DecorationTest::TapCategory(int category) {
    ShowPageOf(category);
    // Pages reuse the same slots, so the page must be right before this tap. Category 5 with three
    // a page lands on index 4 % 3 = 1, the second slot.
    TapAndSettle(scene->slots[(category - 1) % scene->perPage]);
}

}  // namespace decorationtest
