/*
 * Runs a decoration activity in which tapping a panel tool changes a picture on the set piece
 * until each category has been chosen. A touch goes first to the page arrows, then to the tools; a
 * tool that reacts leads to ShowNextDesign, which advances that category's counter, swaps the
 * texture, tags the decoration and ends with the completion test. Tools, decorations, slots and
 * counters share one index, category minus one. The decorations and tools must therefore be built
 * for all categories before a touch or a hint is handled.
 */
#include "ceremony/decoration_panel.h"

#include <cstdio>
#include <string>

#include "app/helpers.h"
#include "engine/scene/node.h"

namespace {

// Opacity is read back as state: a decoration at this value counts as on show, and a tool must
// have exactly this value to react.
constexpr uint8_t kShown = 255;
constexpr uint8_t kHidden = 0;

// The result is cut at 63 characters. The pattern may ask for one int at most: "D_PanelTool%d.png"
// with 3 gives "D_PanelTool3.png".
std::string Format(const char* pattern, int first) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, first);
    return name;
}

// The category fills the first place and the design the second, so "D_Panel%d_UI%d.png" with 2 and
// 7 gives "D_Panel2_UI7.png".
std::string Format(const char* pattern, int first, int second) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, first, second);
    return name;
}

}  // namespace

// The category count and the page size have to be set before UpdateToolRange, which reads both.
DecorationScene::DecorationScene(DecorationNumbers numbers) : numbers_(numbers) {
    categoryCount = numbers.categoryCount;
    designCounters.assign(static_cast<size_t>(categoryCount), 0);
    panel.perPage = numbers.toolsPerPage;
    UpdateToolRange();
}

FrameLayout DecorationScene::Layout() const {
    FrameLayout layout = StandardFrame(numbers_.level);
    layout.video = ByOrientation(engine::Vec2{55000, 608}, engine::Vec2{55000, 864});
    // The builders subtract the same offset from the panel, so a positive value moves the top bar
    // and the panel apart.
    layout.home.y += verticalOffset;
    layout.video.y += verticalOffset;
    layout.next.y += verticalOffset;
    return layout;
}

// --- building ---------------------------------------------------------------------------

void DecorationScene::CreateDecorations(const std::vector<engine::Vec2>& positions,
                                        const std::vector<int>& zOrders) {
    // Both lists need an entry for each category, as they are indexed without a bounds check.
    for (int category = 1; category <= categoryCount; ++category) {
        const size_t i = static_cast<size_t>(category - 1);
        engine::Sprite* decoration = createSprite(this, Format(numbers_.designPattern, category, 1), positions[i],
                                                  static_cast<unsigned int>(zOrders[i]), 1, 1);
        decoration->setOpacity(kHidden);
        decorations.push_back(decoration);
    }
}

engine::Sprite* DecorationScene::CreatePanelBoard(int zOrder) {
    const engine::Vec2 position{DesignCentre().x, 0 - verticalOffset};
    engine::Sprite* board = createSprite(this, "Panel.png", position, static_cast<unsigned int>(zOrder), 1, 1);
    board->setAnchorPoint({0.5f, 0.0f});
    return board;
}

void DecorationScene::CreateTools(const char* toolPattern, const std::vector<engine::Vec2>& slots, int zOrder) {
    // The slots are per category, not per place on the panel, so pages that share places repeat
    // them. The offset is already taken off in the stored values.
    for (engine::Vec2 slot : slots) toolSlots.push_back({slot.x, slot.y - verticalOffset});
    for (int category = 1; category <= categoryCount; ++category) {
        // Only the first page is shown at the start, as built (no scale-in).
        const float scale = category <= numbers_.toolsPerPage ? 1.0f : 0.0f;
        engine::Sprite* tool = createSprite(this, Format(toolPattern, category), toolSlots[category - 1],
                                            static_cast<unsigned int>(zOrder), scale, scale);
        tools.push_back(tool);
    }
    // Same sprites in the same order as `tools`, which lets WhatNext pass category - 1 as the
    // panel's item index.
    panel.items.assign(tools.begin(), tools.end());
}

void DecorationScene::CreateArrows(engine::Vec2 nextPosition, engine::Vec2 previousPosition, int zOrder) {
    panel.nextArrow = createSprite(this, "Panel_Next.png", nextPosition, static_cast<unsigned int>(zOrder), 1, 1);
    panel.previousArrow = CreatePreviousArrow(this, previousPosition, static_cast<unsigned int>(zOrder));
    // The states page 0 has after paging: previous greyed, next active
    // (greyed too if everything fits on one page).
    panel.ApplyArrowStates();
}

// --- paging -------------------------------------------------------------------------------

void DecorationScene::UpdateToolRange() {
    // With 5 categories and 2 tools per page, page 1 gives 3 to 4, and page 2 gives 5 to 6, cut to
    // 5 to 5.
    firstTool = panel.page * panel.perPage + 1;
    lastTool = panel.page * panel.perPage + panel.perPage;
    if (lastTool >= categoryCount) lastTool = categoryCount;
}

void DecorationScene::BPNextPreviousManage() {
    panel.BPNextPreviousManage();
    UpdateToolRange();
}

// --- touches ------------------------------------------------------------------------------

bool DecorationScene::ToolReacts(const engine::Sprite* tool) const {
    // The action test keeps out a tool that is still growing or shrinking after a page turn; the
    // scale test keeps out those resting at 0.
    return IsTouchOnNode(tool, touchPoint) && tool->getNumberOfRunningActions() == 0 && tool->getScale() > 0.5f &&
           tool->getOpacity() == kShown;
}

bool DecorationScene::ContentTouchBegan(bool topBarHit) {
    if (background && background->getNumberOfRunningActions() > 0) return true;

    // An arrow hit returns at once, so the same tap cannot also reach a tool under the arrow.
    switch (panel.HitArrow(touchPoint)) {
        case PanelArrow::Next:
            TapButton();
            panel.TurnPage(PanelArrow::Next);
            UpdateToolRange();
            return true;
        case PanelArrow::Previous:
            TapItem();
            panel.TurnPage(PanelArrow::Previous);
            UpdateToolRange();
            return true;
        case PanelArrow::None:
            break;
    }

    // Every category is tried; the tools of the hidden page are at scale 0,
    // so only the one shown in a slot can answer.
    for (int category = 1; category <= categoryCount; ++category) {
        if (ToolReacts(tools[category - 1])) ShowNextDesign(category);
    }
    return true;
}

// The tag decides, not the opacity: a decoration visible from the start still gets a hint until
// its tool has been tapped.
HintTarget DecorationScene::WhatNext() {
    if (background && background->getNumberOfRunningActions() > 0) return {};
    for (int category = 1; category <= categoryCount; ++category)
        if (decorations[category - 1]->getTag() != kDoneTag) return panel.HintToward(this, category - 1, 0.5f);
    return {};
}

std::vector<const engine::Sprite*> DecorationScene::FocusTargets() { return PanelTargets(panel, tools); }

void DecorationScene::ShowNextDesign(int category) {
    const size_t i = static_cast<size_t>(category - 1);
    TapItem();
    selectedCategory = category;
    TapEffect(tools[i]);

    engine::Sprite* decoration = decorations[i];
    // Must be read before the next line raises the opacity, or a hidden decoration would count as
    // already shown.
    const bool wasShown = decoration->getOpacity() == kShown;
    decoration->setOpacity(kShown);
    decoration->setTag(kDoneTag);
    MarkUsed(tools[i]);

    // Steps through 1 to 10: a counter at 10 becomes 11 and wraps to 1.
    const auto advance = [this, i] {
        designCounters[i] += 1;
        if (designCounters[i] > kDesignCount) designCounters[i] = 1;
    };
    advance();
    // A category on show from the start already shows its first design:
    // its first tap brings the second, so every tap changes the picture.
    if (wasShown && Format(numbers_.designPattern, category, designCounters[i]) == decoration->getFile()) advance();
    // On later taps the counter has already moved past the file on show, so the comparison above
    // fails and the design advances by one only.
    decoration->setTexture(Format(numbers_.designPattern, category, designCounters[i]));

    setParticle(this, decoration->getPosition(), false);
    // Comes after the tag is set, so that the category just tapped is included in the count.
    CheckCompletion();
}

void DecorationScene::CheckCompletion() {
    int chosen = 0;
    for (const engine::Sprite* decoration : decorations) {
        // Each decoration counts once however often it is tapped. Once the layer itself carries
        // the tag nothing is counted, so the total stays 0 and the test below returns early.
        if (decoration->getTag() == kDoneTag && getTag() != kDoneTag) ++chosen;
    }
    if (chosen != categoryCount) return;
    setTag(kDoneTag);
    CompleteActivity(kPulseSlowGrow);
}
