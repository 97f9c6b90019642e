#include "ceremony/doli_decoration.h"

#include "app/helpers.h"
#include "engine/scene/node.h"

using engine::Vec2;

namespace {
constexpr int kCategoryCount = 4;
constexpr int kToolsPerPage = 2;
}  // namespace

engine::Scene* DoliDecoration::createScene() { return WrapInScene(create()); }

DoliDecoration* DoliDecoration::create() { return CreateLayer(new DoliDecoration()); }

DoliDecoration::DoliDecoration() : DecorationScene({1, "D_Panel%d_UI%d.png", kCategoryCount, kToolsPerPage}) {}

void DoliDecoration::CreateContent() {
    background = createSprite(this, "D_Bg.png", DesignCentre(), 0, 1, 1);
    CreateDoliDecoration();
    CreateBottomPanel();
}

void DoliDecoration::CreateDoliDecoration() {
    CreateDecorations({{384, 451}, {386, 464}, {376, 670}, {385, 636}}, {4, 4, 4, 4});
    // Decoration 1 goes between the doli's back (1) and front (3); 3 above the rest.
    decorations[0]->setLocalZOrder(2);
    decorations[2]->setLocalZOrder(5);
}

void DoliDecoration::CreateBottomPanel() {
    const Vec2 doliPosition = ByOrientation(Vec2{512, 476}, Vec2{384, 476});
    doliBack = createSprite(this, "D_Back.png", doliPosition, 1, 1, 1);
    doliFront = createSprite(this, "D_Front.png", doliPosition, 3, 1, 1);
    CreatePanelBoard(4);
    // The two pages share the two places.
    CreateTools("D_PanelTool%d.png", {{236, 198}, {536, 198}, {236, 198}, {536, 198}}, 4);
    // The next arrow stands at x 727 in both orientations.
    CreateArrows({727, 170}, {32, 170}, 4);
}
