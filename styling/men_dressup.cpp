#include "styling/men_dressup.h"

#include <cstdio>
#include <string>

#include "app/game_state.h"
#include "app/helpers.h"
#include "engine/scene/node.h"

using engine::Vec2;

namespace {

constexpr int kTools = kGroomCategoryCount;
constexpr int kItems = 10;
constexpr float kToolMinScale = 0.5f;
constexpr float kSparkleGuardSeconds = 1.6f;
constexpr int kSparkleSoundVariants = 3;  // Sparkle_2 to Sparkle_4
constexpr float kSparkleSeconds = 1.5f;

// Head piece and the piece below the face show three thumbnails a page, the
// outfit two.
const std::vector<Vec2> kThreeSlots = {{650, 702}, {650, 502}, {650, 302}};
const std::vector<Vec2> kTwoSlots = {{655, 672}, {655, 332}};
// The panels' arrows, 40 points inside the ends of the boards' frames.
constexpr float kArrowHigh = 870;
constexpr float kArrowLow = 145;

std::string ToolIcon(int tool) {
    char file[64];
    std::snprintf(file, sizeof file, "MDV_Panel_item_%d.png", tool);
    return file;
}

std::string Thumbnail(int tool, int item) {
    char file[64];
    std::snprintf(file, sizeof file, "MDV_Panel%d_Thumb%d.png", tool, item);
    return file;
}

// The sparkle's way around the part a tool changes (scene coordinates).
std::vector<Vec2> SparklePath(int tool) {
    switch (tool) {
        case 1: return {{311, 889}, {365, 988}, {408, 879}};
        case 2: return {{316, 790}, {336, 716}, {368, 680}, {404, 795}};
        default: return {{383, 110}, {245, 658}, {389, 818}};
    }
}

}  // namespace

void MenDressup::CreateContent() {
    toolCount = kTools;
    itemCount = kItems;
    background = createSprite(this, "MD_Bg.png", DesignCentre(), 0, 1, 1);
    // His stored choices are applied as he is built; all parts start at 255.
    groom = BuildGroom(this);
    CreateBottomPanel();
    CreateSidePanel();
}

void MenDressup::CreateBottomPanel() {
    toolContainer = engine::Layer::create();
    addChild(toolContainer, 0);
    toolContainer->setPosition(0, 0);
    // Its left edge on the screen's left edge.
    toolPanelBackground = createSprite(toolContainer, "side panel.png", {0, 511}, 0, 1, 1);
    toolPanelBackground->setAnchorPoint({0, 0.5f});
    // The next arrow points down, the previous one up, both inside the
    // panel's frame (its board spans y 95 to 927).
    toolPanel.nextArrow = createSprite(toolContainer, "Panel_Next.png", {111, kArrowLow}, 0, 1, 1);
    toolPanel.nextArrow->setRotation(90);
    toolPanel.previousArrow = createSprite(toolContainer, "Panel_Next.png", {111, kArrowHigh}, 0, 1, 1);
    toolPanel.previousArrow->setRotation(-90);
    toolPanel.previousArrow->setOpacity(150);

    // One page shows all three tools: two a page left the outfit alone on a
    // second page. The outfit stands between the other two, clear of both.
    const Vec2 positions[kTools] = {{117, 669}, {122, 299}, {130, 484}};
    for (int tool = 1; tool <= toolCount; ++tool) {
        engine::Sprite* node = createSprite(toolContainer, ToolIcon(tool), DesignCentre(), 0, 1, 1);
        node->setPosition(positions[tool - 1]);
        tools.push_back(node);
        toolPanel.items.push_back(node);
    }
    toolPanel.perPage = kTools;
    toolPanel.page = 0;
    toolPanel.ApplyArrowStates();
}

void MenDressup::CreateSidePanel() {
    // Added after the tool panel, so it draws above it.
    sidePanel.CreateContainer(this, 0);
    // Its right edge 10 points beyond the screen's right edge.
    sidePanel.background =
        createSprite(sidePanel.container, "side panel.png", ByOrientation(Vec2{1034, 511}, Vec2{778, 511}), 0, 1, 1);
    sidePanel.background->setAnchorPoint({1, 0.5f});
    // Out of sight with the container until the first tool choice shrinks
    // them all, so they start at scale 1.
    for (int tool = 1; tool <= toolCount; ++tool) {
        std::vector<std::string> files;
        for (int item = 1; item <= itemCount; ++item) files.push_back(Thumbnail(tool, item));
        sidePanel.AddTool(files, tool == 3 ? kTwoSlots : kThreeSlots, 1);
    }
    // A second next button that never comes into view.
    parkedNext = createSprite(sidePanel.container, "setting_next.png", {100000, 100000}, 0, 1, 1);
    sidePanel.CreateArrows({650, kArrowHigh}, {650, kArrowLow}, 150);
}

void MenDressup::BPNextPreviousManage() { toolPanel.BPNextPreviousManage(); }

void MenDressup::BottomPanelTouchManage() { sidePanel.BottomPanelTouchManage(*this, currentTool); }

bool MenDressup::ContentTouchBegan(bool topBarHit) {
    if (PanelArrow arrow = toolPanel.HitArrow(touchPoint); arrow != PanelArrow::None) {
        TapButton();
        toolPanel.TurnPage(arrow);
    } else {
        ToolTouchBegan();
    }
    if (currentTool == 0) return true;
    if (PanelArrow arrow = sidePanel.HitArrow(touchPoint); arrow != PanelArrow::None) {
        sidePanel.TurnPage(*this, currentTool, arrow);
    } else {
        ThumbnailTouchBegan();
    }
    return true;
}

// A tool answers while it is shown (scale above 0.5) and idle. The current
// tool answers too: tapping it again brings its side panel back to page 0.
bool MenDressup::ToolTouchBegan() {
    for (int tool = 1; tool <= toolCount; ++tool) {
        engine::Sprite* node = tools[tool - 1];
        if (!IsTappable(node, touchPoint, kToolMinScale, false)) continue;
        TapItem();
        currentTool = tool;
        TapEffect(node);
        sidePanel.page = 0;
        BottomPanelTouchManage();
        return true;
    }
    return false;
}

void MenDressup::ThumbnailTouchBegan() {
    const int item = sidePanel.HitItem(currentTool, touchPoint, false);
    if (item > 0) ApplyThumbnail(item);
}

void MenDressup::ApplyThumbnail(int item) {
    const int k = currentTool;
    TapItem();
    selectedItem = item;
    WhichMenDressTouch[k] = item;
    TapEffect(sidePanel.Item(k, item));
    ToolCompletionParticlePos();
    engine::Sprite* part = groom.parts[k];
    // The face under a head piece; it changes with the first one only.
    if (k == 1 && !part->isVisible()) groom.face->setTexture("MD_Face2.png");
    part->setOpacity(kChosenOpacity);
    MarkUsed(tools[k - 1]);
    part->setVisible(true);
    part->setTexture(GroomPartImage(k, item));
    // The next button's scale leaves 0 with the first completion, so it
    // fires once per visit.
    if (AllPartsChosen() && nextButton->getScaleX() == 0) CompleteActivity(kPulseQuickCounted);
}

HintTarget MenDressup::WhatNext() {
    const auto chosen = [this](int k) { return groom.parts[k]->getOpacity() == kChosenOpacity; };
    // Not the part he wears already: that tap would change nothing.
    const auto wearing = [this](int k) {
        const engine::Sprite* part = groom.parts[k];
        for (int item = 1; part->isVisible() && item <= sidePanel.ItemCount(k); ++item)
            if (part->getFile() == GroomPartImage(k, item)) return item;
        return 0;
    };
    if (currentTool != 0 && !chosen(currentTool))
        return sidePanel.HintOnItems(this, currentTool, wearing(currentTool));
    for (int k = 1; k <= toolCount; ++k)
        if (!chosen(k)) return toolPanel.HintToward(this, k - 1, kToolMinScale);
    return {};
}

std::vector<const engine::Sprite*> MenDressup::FocusTargets() {
    std::vector<const engine::Sprite*> targets = SidePanelTargets(sidePanel, currentTool);
    for (const engine::Sprite* target : PanelTargets(toolPanel, tools)) targets.push_back(target);
    return targets;
}

bool MenDressup::AllPartsChosen() const {
    for (int k = 1; k <= kGroomCategoryCount; ++k) {
        if (groom.parts[k]->getOpacity() != kChosenOpacity) return false;
    }
    return true;
}

void MenDressup::ToolCompletionParticlePos() {
    if (!TakeSparkleGuard(toolPanelBackground, kSparkleGuardSeconds)) return;
    PlaySparkleSound(kSparkleSoundVariants);
    SparkleTrail(this, SparklePath(currentTool), kSparkleSeconds);
}
