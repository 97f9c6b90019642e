// What the bride's makeup and dress-up scenes share: a tool panel paged two
// tools at a time, a side panel with the current tool's ten items, the tap
// flow over both, applying an item to the bride, the sparkle that follows it
// and the completion once every tool was used in this visit. Each scene
// builds its own panels and bride and says where it departs (StylingRules).
#pragma once

#include <vector>

#include "app/activity_scene.h"
#include "app/item_panel.h"
#include "styling/appearance.h"
#include "styling/styling_panel.h"

class BrideStylingScene : public ActivityScene {
public:
    // The frame's paging over the tools (two a page) with the tool panel's arrows.
    void BPNextPreviousManage();
    // Brings the side panel in and shows the current page of the current tool.
    void BottomPanelTouchManage();
    // Applies the selected item of the current tool to the bride, marks the
    // tool as used, sparkles, and completes the activity once every tool was used.
    void ChangeCharacterItem();
    // The sparkle sound and particle for the current tool (at most one per
    // guard interval).
    void ToolCompletionParticlePos();
    // Applies the stored selections to the bride.
    void InitMaintain();

    engine::Sprite* background = nullptr;
    BrideFigure bride;
    // The node whose running delay keeps sparkles apart: the tool panel's
    // background.
    engine::Sprite* toolPanelBackground = nullptr;
    ItemPanel toolPanel;  // the tools, the tool panel's arrows and the tool page
    SidePanel sidePanel;
    int toolCount = 0;    // N
    int itemCount = 10;   // M
    int currentTool = 0;  // 0 until a tool is chosen
    int selectedItem = 0;
    std::vector<bool> used;  // one per tool, this visit
    bool completed = false;
    std::vector<engine::Sprite*> tools;  // tool nodes in tool order (also toolPanel.items)

protected:
    explicit BrideStylingScene(int numberOfTools) : toolCount(numberOfTools), used(numberOfTools, false) {}

    struct StylingRules {
        float toolMinScale;       // a tool answers above this scale
        bool itemsWaitForPanel;   // side arrows and items answer only with the panel in
        bool selectedItemLocked;  // the grey item ignores taps
        float sparkleGuardSeconds;
        int sparkleSoundVariants;  // Sparkle_2 ... Sparkle_(1 + variants)
        CompletionPulse completionPulse;
    };
    struct SparklePath {
        std::vector<engine::Vec2> points;  // scene coordinates
        float seconds;
    };

    virtual StylingRules Rules() const = 0;
    // The bride category a tool changes.
    virtual BrideCategory CategoryOfTool(int tool) const = 0;
    virtual SparklePath SparklePathOfTool(int tool) const = 0;

    // Steps the tool panel, the tools, the side panel and its items, in order.
    bool ContentTouchBegan(bool topBarHit) override;
    // An item of the chosen tool while that tool is not used yet (one the
    // bride does not wear already), otherwise the first tool not used yet
    // (or the arrow toward its page).
    HintTarget WhatNext() override;
    // The side panel's arrows and items, top to bottom, then the tool panel's arrows and tools.
    std::vector<const engine::Sprite*> FocusTargets() override;

private:
    // The item of `tool` the bride shows now, 0 for none.
    int ShowingItem(int tool) const;
    bool ToolTouchBegan();
    void ItemTouchBegan();
};
