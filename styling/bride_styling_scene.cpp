/*
 * Carries a tap from the tool panel to the side panel and on to the bride: a chosen tool brings up
 * its items, and a chosen item changes her look and counts towards completion. Tools are numbered
 * from 1, with 0 for none, while the vectors about them start at 0, hence the repeated minus one.
 * The deriving scene supplies the rules, categories and sparkle paths.
 */
#include "styling/bride_styling_scene.h"

#include "app/helpers.h"
#include "engine/scene/node.h"

void BrideStylingScene::BPNextPreviousManage() { toolPanel.BPNextPreviousManage(); }

void BrideStylingScene::BottomPanelTouchManage() { sidePanel.BottomPanelTouchManage(*this, currentTool); }

void BrideStylingScene::InitMaintain() { bride.InitMaintain(); }

bool BrideStylingScene::ContentTouchBegan(bool topBarHit) {
    const StylingRules rules = Rules();
    if (PanelArrow arrow = toolPanel.HitArrow(touchPoint); arrow != PanelArrow::None) {
        TapButton();
        toolPanel.TurnPage(arrow);
    } else {
        ToolTouchBegan();
    }
    // The same touch goes on to the side panel even when it has just picked a tool, so currentTool
    // may be new here.
    if (rules.itemsWaitForPanel && !sidePanel.IsIn()) return true;
    if (currentTool == 0) return true;
    if (PanelArrow arrow = sidePanel.HitArrow(touchPoint); arrow != PanelArrow::None) {
        sidePanel.TurnPage(*this, currentTool, arrow);
    } else {
        ItemTouchBegan();
    }
    return true;
}

// A tool answers while it is shown (above the scene's scale threshold), idle
// and not already the current (grey) one.
bool BrideStylingScene::ToolTouchBegan() {
    const float minScale = Rules().toolMinScale;
    for (int tool = 1; tool <= toolCount; ++tool) {
        engine::Sprite* node = tools[tool - 1];
        if (!IsTappable(node, touchPoint, minScale, true)) continue;
        MarkChosen(tools, node);
        TapItem();
        currentTool = tool;
        TapEffect(node);
        // The page goes back to 0 before the panel is shown; otherwise the new tool would open on
        // the page left by the previous one.
        sidePanel.page = 0;
        BottomPanelTouchManage();
        return true;
    }
    return false;
}

void BrideStylingScene::ItemTouchBegan() {
    const int item = sidePanel.HitItem(currentTool, touchPoint, Rules().selectedItemLocked);
    if (item == 0) return;
    engine::Sprite* node = sidePanel.Item(currentTool, item);
    MarkChosen(sidePanel.items[currentTool - 1], node);
    TapItem();
    // Must be stored before the call below, which reads it.
    selectedItem = item;
    TapEffect(node);
    ChangeCharacterItem();
}

// Goes by the picture on the layer, not the stored selection: a visible layer with "MV_Hair3.png"
// gives 3, and a picture outside the tool's items gives 0.
int BrideStylingScene::ShowingItem(int tool) const {
    const BrideCategory category = CategoryOfTool(tool);
    const engine::Sprite* layer = bride.LayerOf(category);
    if (!layer || !layer->isVisible()) return 0;
    for (int item = 1; item <= sidePanel.ItemCount(tool); ++item)
        if (BrideImage(category, item) == layer->getFile()) return item;
    return 0;
}

HintTarget BrideStylingScene::WhatNext() {
    if (currentTool != 0 && !used[currentTool - 1])
        return sidePanel.HintOnItems(this, currentTool, ShowingItem(currentTool));
    for (int tool = 1; tool <= toolCount; ++tool)
        if (!used[tool - 1]) return toolPanel.HintToward(this, tool - 1, Rules().toolMinScale);
    return {};
}

std::vector<const engine::Sprite*> BrideStylingScene::FocusTargets() {
    std::vector<const engine::Sprite*> targets = SidePanelTargets(sidePanel, currentTool);
    for (const engine::Sprite* target : PanelTargets(toolPanel, tools)) targets.push_back(target);
    return targets;
}

void BrideStylingScene::ChangeCharacterItem() {
    if (currentTool == 0) return;
    // Marked before the completion test so that the last missing tool counts at once.
    used[currentTool - 1] = true;
    MarkUsed(tools[currentTool - 1]);
    bride.ApplyChoice(CategoryOfTool(currentTool), selectedItem);
    ToolCompletionParticlePos();
    // Later choices still change the bride and may sparkle, but the activity completes only once.
    if (completed) return;
    for (bool toolUsed : used) {
        if (!toolUsed) return;
    }
    completed = true;
    CompleteActivity(Rules().completionPulse);
}

void BrideStylingScene::ToolCompletionParticlePos() {
    const StylingRules rules = Rules();
    // Within the guard interval both sound and trail are dropped; the item has already been
    // applied.
    if (!TakeSparkleGuard(toolPanelBackground, rules.sparkleGuardSeconds)) return;
    PlaySparkleSound(rules.sparkleSoundVariants);
    const SparklePath path = SparklePathOfTool(currentTool);
    SparkleTrail(this, path.points, path.seconds);
}
