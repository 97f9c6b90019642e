/*
 * Lays out the bride's dress-up and answers the questions the shared styling flow asks:
 * thresholds, the category behind a tool and its sparkle path. CreateContent builds the background
 * and figure, applies the stored choices, then adds the tool panel and the side panel. The tool
 * number ties the tables together: it picks the icon, item pictures, slots, category, path and
 * panel position, so reordering the tools means changing all of these alike.
 */
#include "styling/dressup_view.h"

#include <cstdio>
#include <string>

#include "app/helpers.h"
#include "engine/scene/node.h"

using engine::Vec2;

namespace {

// One entry per item on a page, from the top down. Ten items fill four pages of three (the last
// holds one), five pages of two, or three pages of four (the last holds two).
const std::vector<Vec2> kThreeSlots = {{660, 709}, {660, 509}, {660, 309}};
const std::vector<Vec2> kTwoSlots = {{663, 660}, {663, 380}};
const std::vector<Vec2> kFourSlots = {{658, 740}, {658, 590}, {658, 440}, {658, 290}};

// Tool 2 is the dress; the other tools share the makeup scene's numbers and pictures.
std::string ToolIcon(int tool) {
    if (tool == 2) return "DV_Panel_item_2.png";
    char file[64];
    std::snprintf(file, sizeof file, "MV_panel_tools_%d.png", tool);
    return file;
}

// Tool 2, item 7 gives "DV_panelItem_2_7.png"; tool 4, item 7 gives "MV_panelItem_4_7.png".
std::string ItemImage(int tool, int item) {
    char file[64];
    if (tool == 2) {
        std::snprintf(file, sizeof file, "DV_panelItem_2_%d.png", item);
    } else {
        std::snprintf(file, sizeof file, "MV_panelItem_%d_%d.png", tool, item);
    }
    return file;
}

const std::vector<Vec2>& SlotsOfTool(int tool) {
    switch (tool) {
        case 2: return kTwoSlots;
        case 4:
        case 5: return kFourSlots;
        default: return kThreeSlots;
    }
}

}  // namespace

DressupView::StylingRules DressupView::Rules() const {
    // Tools off the current page stand at scale 0, below the 0.3 limit, so they ignore taps.
    // Touches stop short of the side panel's arrows and items until that panel is in. The selected
    // item stays tappable, and tapping it applies it again.
    return {.toolMinScale = 0.3f,
            .itemsWaitForPanel = true,
            .selectedItemLocked = false,
            .sparkleGuardSeconds = 0.9f,
            .sparkleSoundVariants = 3,
            .completionPulse = kPulseSlowShrink};
}

BrideCategory DressupView::CategoryOfTool(int tool) const {
    switch (tool) {
        case 1: return BrideCategory::Hair;
        case 2: return BrideCategory::Dress;
        case 3: return BrideCategory::Tikka;
        case 4: return BrideCategory::NoseRing;
        case 5: return BrideCategory::Earing;
        default: return BrideCategory::Necklace;
    }
}

// Around the head and dress as the full figure stands in portrait.
DressupView::SparklePath DressupView::SparklePathOfTool(int tool) const {
    switch (tool) {
        case 1: return {{{304, 740}, {325, 850}, {363, 881}, {417, 745}}, 1.0f};
        case 2: return {{{543, 121}, {289, 545}, {434, 734}}, 1.0f};
        case 3: return {{{355, 892}, {357, 846}}, 1.0f};
        case 4: return {{{366, 790}, {390, 790}, {404, 825}}, 1.0f};
        case 5: return {{{320, 780}, {316, 798}, {400, 796}, {400, 782}}, 1.0f};
        default: return {{{328, 748}, {360, 696}, {409, 751}}, 1.0f};
    }
}

void DressupView::CreateContent() {
    // Set before CreateSidePanel, whose loop uses it to decide how many pictures each tool gets.
    itemCount = 10;
    background = createSprite(this, "DV_Bg.png", DesignCentre(), 0, 1, 1);
    CreateCharacter();
    // Needs the figure that CreateCharacter has just stored in bride.
    InitMaintain();
    CreateBottomPanel();
    CreateSidePanel();
}

void DressupView::CreateCharacter() { bride = BuildBride(this, BrideForm::FullFigure); }

void DressupView::CreateBottomPanel() {
    toolContainer = engine::Layer::create();
    addChild(toolContainer, 0);
    toolContainer->setPosition(0, 0);
    toolPanelBackground =
        createSprite(toolContainer, "side panel.png", ByOrientation(Vec2{0, 384}, Vec2{0, 512}), 0, 1, 1);
    // Its left edge on the screen's left edge.
    toolPanelBackground->setAnchorPoint({0, 0.5f});

    // Tools of different pages share the same places: odd ones stand in the upper, even ones in
    // the lower. The six entries match the tool count given to the base constructor; a seventh
    // tool would read past the end.
    const Vec2 positions[6] = {{124, 667}, {124, 387}, {124, 667}, {124, 387}, {114, 667}, {124, 387}};
    for (int tool = 1; tool <= toolCount; ++tool) {
        // Agrees with page 0 below: tools 1 and 2 are visible, the rest wait at scale 0.
        const float scale = tool <= 2 ? 1.0f : 0.0f;
        engine::Sprite* node = createSprite(toolContainer, ToolIcon(tool), DesignCentre(), 0, 1, 1);
        node->setPosition(positions[tool - 1]);
        node->setScale(scale);
        // Both lists take the same node in the same order, because WhatNext uses one index, tool -
        // 1, for either.
        tools.push_back(node);
        toolPanel.items.push_back(node);
    }
    toolPanel.perPage = 2;
    toolPanel.page = 0;
    // Pointing down; the previous arrow, mirrored first, points up.
    toolPanel.nextArrow = createSprite(toolContainer, "Panel_Next.png", {120, 171}, 0, 1, 1);
    toolPanel.nextArrow->setRotation(90);
    toolPanel.previousArrow = CreatePreviousArrow(toolContainer, {120, 843}, 0);
    toolPanel.previousArrow->setRotation(90);
}

void DressupView::CreateSidePanel() {
    // Added after the tool panel, so it draws above it.
    sidePanel.CreateContainer(this, 0);
    // Its right edge 20 points beyond the screen's right edge.
    sidePanel.background =
        createSprite(sidePanel.container, "side panel.png", ByOrientation(Vec2{1044, 384}, Vec2{788, 512}), 0, 1, 1);
    sidePanel.background->setAnchorPoint({1, 0.5f});
    for (int tool = 1; tool <= toolCount; ++tool) {
        std::vector<std::string> files;
        for (int item = 1; item <= itemCount; ++item) files.push_back(ItemImage(tool, item));
        // The calls run in tool order, since the item lists are later looked up by tool - 1.
        sidePanel.AddTool(files, SlotsOfTool(tool), 0);
    }
    // A second next button that never comes into view.
    parkedNext = createSprite(sidePanel.container, "setting_next.png", {100000, 100000}, 0, 1, 1);
    sidePanel.CreateArrows({665, 843}, {665, 175}, 150);
}
