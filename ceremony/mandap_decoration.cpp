/*
 * Builds one decorating screen from fixed tables of places and picture names, with no touch
 * handling of its own. The constructor hands DecorationScene 6 categories at 3 tools a page, which
 * makes two pages. CreateContent then lays down the background, the mandap and the panel, in that
 * order.
 */
#include "ceremony/mandap_decoration.h"

#include "app/helpers.h"
#include "engine/scene/node.h"

using engine::Vec2;

namespace {
constexpr int kCategoryCount = 6;
constexpr int kToolsPerPage = 3;
constexpr int kVisibleFromStart = 3;
}  // namespace

engine::Scene* MandapDecoration::createScene() { return WrapInScene(create()); }

MandapDecoration* MandapDecoration::create() { return CreateLayer(new MandapDecoration()); }

MandapDecoration::MandapDecoration()
    : DecorationScene({2, "MND_Panel%d_UI%d.png", kCategoryCount, kToolsPerPage}) {}

void MandapDecoration::CreateContent() {
    background = createSprite(this, "MND_bg.png", DesignCentre(), 0, 1, 1);
    CreateMandapDecoration();
    CreateBottomPanel();
}

void MandapDecoration::CreateMandapDecoration() {
    // In each pair the second point lies 128 left of and 128 above the first, so the three pieces
    // keep their arrangement in both orientations.
    mandapBase = createSprite(this, "MND_Patti.png", ByOrientation(Vec2{512, 484}, Vec2{384, 612}), 4, 1, 1);
    backKalash = createSprite(this, "MND_BackKalash.png", ByOrientation(Vec2{512, 464}, Vec2{384, 592}), 4, 1, 1);
    frontKalash = createSprite(this, "MND_FrontKalash.png", ByOrientation(Vec2{512, 284}, Vec2{384, 412}), 6, 1, 1);

    const std::vector<Vec2> positions = {
        {378, 250}, ByOrientation(Vec2{512, 741}, Vec2{384, 741}), {389, 470}, {388, 643}, {384, 447}, {391, 749},
    };
    // Both lists run in category order, category 1 being entry 0, as the loop below counts.
    CreateDecorations(positions, {3, 3, 3, 4, 4, 4});
    // The first three show their first design from the start.
    for (int category = 1; category <= kVisibleFromStart; ++category) decorations[category - 1]->setOpacity(255);
}

void MandapDecoration::CreateBottomPanel() {
    CreatePanelBoard(6);
    // The two pages share the three places.
    const std::vector<Vec2> slots = {{145, 178}, {385, 178}, {625, 178}, {145, 178}, {385, 178}, {625, 178}};
    CreateTools("MND_PanelTool%d.png", slots, 6);
    CreateArrows(ByOrientation(Vec2{984, 280}, Vec2{728, 280}), {40, 280}, 6);
}
