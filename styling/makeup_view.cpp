/*
 * Builds the makeup scene's content and supplies the values particular to it: the frame, the
 * styling rules, and each tool's category and sparkle path. CreateContent sets the item count,
 * then builds background, bride, tool panel and side panel in that order. Tool and item sprites
 * are created up front, and scale 0 keeps those not on show hidden. Tool and item numbers start at
 * 1, so the arrays are read at the number less one.
 */
#include "styling/makeup_view.h"

#include <cstdio>
#include <string>

#include "app/helpers.h"
#include "engine/scene/node.h"

using engine::Vec2;

namespace {

// The side panel draws above the tool panel and its tools.
constexpr int kPanelZ = 4;
constexpr int kSideZ = 5;

// Tools 1, 3, 6 and 11 (hair, tikka, necklace, lipstick) show three items a
// page, the others four.
bool ThreePerPage(int tool) { return tool == 1 || tool == 3 || tool == 6 || tool == 11; }

// Ten items on three slots make four pages, the last with item 10 alone; on four slots they make
// three, the last with items 9 and 10.
const std::vector<Vec2> kThreeSlots = {{690, 789}, {690, 609}, {690, 429}};
const std::vector<Vec2> kFourSlots = {{693, 829}, {693, 684}, {693, 539}, {693, 394}};

// A pattern with one number can leave b out, since snprintf ignores surplus arguments. A name
// beyond 63 characters would be cut.
std::string Format(const char* pattern, int a, int b = 0) {
    char file[64];
    std::snprintf(file, sizeof file, pattern, a, b);
    return file;
}

}  // namespace

FrameLayout MakeupView::Layout() const {
    FrameLayout layout = StandardFrame(5);
    layout.touchRegisterDelay = 1.0f;
    // Landscape: below the home button, out of the band that covers the top
    // bar. Portrait: in the top bar, left of the item panel on the right
    // (right under home it stood against it; at the frame's place, on the
    // panel).
    layout.next = ByOrientation(Vec2{55, 608}, Vec2{560, 969});
    return layout;
}

MakeupView::StylingRules MakeupView::Rules() const {
    return {.toolMinScale = 0.5f,
            .itemsWaitForPanel = false,
            .selectedItemLocked = true,
            .sparkleGuardSeconds = 0.9f,
            .sparkleSoundVariants = 2,
            .completionPulse = kPulseSlowGrow};
}

// The makeup tools are numbered like the categories.
BrideCategory MakeupView::CategoryOfTool(int tool) const { return static_cast<BrideCategory>(tool); }

MakeupView::SparklePath MakeupView::SparklePathOfTool(int tool) const {
    switch (tool) {
        case 1: return {{{230, 328}, {204, 642}, {402, 885}, {605, 689}, {560, 321}}, 1.5f};
        // These two points lie only about 14 apart, hence 0.3 here against 1.5 for the other
        // tools.
        case 2: return {{{397, 668}, {410, 674}}, 0.3f};
        case 3: return {{{404, 911}, {401, 709}}, 1.5f};
        case 4: return {{{424, 540}, {486, 508}, {485, 447}, {412, 516}}, 1.5f};
        case 5: return {{{234, 388}, {234, 552}, {565, 549}, {566, 383}}, 1.5f};
        case 6: return {{{293, 366}, {411, 266}, {529, 408}}, 1.5f};
        case 7: return {{{273, 608}, {310, 635}, {349, 597}, {461, 596}, {485, 635}, {527, 603}}, 1.5f};
        case 8:
        case 9: return {{{262, 626}, {316, 643}, {360, 598}, {454, 611}, {506, 642}, {551, 618}}, 1.5f};
        case 10: return {{{294, 462}, {273, 549}, {529, 540}, {498, 472}}, 1.5f};
        // Tool 11 comes here, as would a number outside 1 to 10.
        default: return {{{354, 470}, {406, 443}, {438, 474}}, 1.5f};
    }
}

void MakeupView::CreateContent() {
    // Must be set before CreateSidePanel, whose loop over the item files runs up to it.
    itemCount = 10;
    background = createSprite(this, "makeup bg.png", DesignCentre(), 0, 1, 1);
    CreateCharacter();
    CreateBottomPanel();
    CreateSidePanel();
}

void MakeupView::CreateAfterTopBar() { InitMaintain(); }

void MakeupView::CreateCharacter() { bride = BuildBride(this, BrideForm::Bust); }

void MakeupView::CreateBottomPanel() {
    toolPanelBackground = createSprite(this, "Panel.png", ByOrientation(Vec2{512, 0}, Vec2{384, 0}), kPanelZ, 1, 1);
    toolPanelBackground->setAnchorPoint({0.5f, 0});
    // The panel stands at y 0, so the next arrow comes to y 170, level with the previous arrow's
    // fixed 170.
    const float panelY = toolPanelBackground->getPositionY();
    toolPanel.nextArrow = createSprite(this, "Panel_Next.png", {718, panelY + 170}, kPanelZ, 1, 1);
    toolPanel.previousArrow = CreatePreviousArrow(this, {49, 170}, kPanelZ);

    // Tools stand in pairs, odd numbers left and even ones right; tool 11 has its page to itself
    // and stands in the middle.
    const float x[11] = {243, 541, 245, 508, 219, 504, 219, 524, 219, 504, ByOrientation(512.0f, 384.0f)};
    for (int tool = 1; tool <= toolCount; ++tool) {
        toolX[tool - 1] = x[tool - 1];
        // Only tools 1 and 2 start visible, which has to agree with page 0 and two tools a page
        // set below.
        const float scale = tool <= 2 ? 1.0f : 0.0f;
        engine::Sprite* node =
            createSprite(this, Format("MV_panel_tools_%d.png", tool), {x[tool - 1], 90}, kPanelZ, scale, scale);
        node->setAnchorPoint({0.5f, 0});
        tools.push_back(node);
        toolPanel.items.push_back(node);
    }
    toolPanel.perPage = 2;
    toolPanel.page = 0;
}

void MakeupView::CreateSidePanel() {
    sidePanel.CreateContainer(this, kSideZ);
    sidePanel.background =
        createSprite(sidePanel.container, "Makeup_panel.png", ByOrientation(Vec2{1024, 484}, Vec2{768, 612}), 0, 1, 1);
    // Its right edge on the screen's right edge.
    sidePanel.background->setAnchorPoint({1, 0.5f});
    for (int tool = 1; tool <= toolCount; ++tool) {
        std::vector<std::string> files;
        for (int item = 1; item <= itemCount; ++item) files.push_back(Format("MV_panelItem_%d_%d.png", tool, item));
        // AddTool appends, so the tools must be added in number order. Scale 0 hides the items
        // until their page is shown.
        sidePanel.AddTool(files, ThreePerPage(tool) ? kThreeSlots : kFourSlots, 0);
    }
    sidePanel.CreateArrows({695, 925}, {695, 295}, 255);
}
