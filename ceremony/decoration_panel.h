// The decoration scenes (doli and mandap): a set piece in the middle of the
// screen, one decoration node per category on it, and a bottom panel that
// shows the categories as tools a page at a time with next and previous
// arrows.
//
// Tapping a tool shows the next of its category's ten designs on the set
// piece ("PREFIX_Panel<c>_UI<n>.png", n = 1..10, then 1 again) with a small
// burst, and marks the category as chosen (its decoration's tag becomes 2).
// Once every category is chosen the phase burst plays and the next button
// starts to pulse; the layer's tag becomes 2 so that happens only once.
// Designs can still be cycled afterwards.
//
// A scene derives from DecorationScene, gives its numbers, and builds its
// set piece, decorations and panel with the shared builders below:
//
//   DoliDecoration() : DecorationScene({1, "D_Panel%d_UI%d.png", 4, 2}) {}
//   void CreateContent() override {
//       background = createSprite(this, "D_Bg.png", DesignCentre(), 0, 1, 1);
//       CreateDoliDecoration();   // CreateDecorations(...)
//       CreateBottomPanel();      // CreatePanelBoard, CreateTools, CreateArrows
//   }
#pragma once

#include <vector>

#include "app/activity_scene.h"
#include "app/item_panel.h"
#include "engine/core/geometry.h"

namespace engine {
class Sprite;
}

// What differs between the decoration scenes.
struct DecorationNumbers {
    int level;                  // written into whichLevel; the next button leads to level + 1
    const char* designPattern;  // design picture by category and design number ("%d ... %d")
    int categoryCount;
    int toolsPerPage;
};

class DecorationScene : public ActivityScene {
public:
    static constexpr int kDesignCount = 10;
    // The tag of a chosen category's decoration, and of the layer once complete.
    static constexpr int kDoneTag = 2;

    // Shows the tools of the current page (they grow in elastically), the
    // others shrink to 0; the arrows take the page's states.
    void BPNextPreviousManage();

    // The current panel page, from 0.
    int page() const { return panel.page; }

    // Subtracted from the y of the panel and the tool slots, added to the y
    // of the top bar (0 in both scenes).
    float verticalOffset = 0;
    engine::Sprite* background = nullptr;
    // Per category, in category order (category c is index c - 1).
    std::vector<engine::Sprite*> tools;
    std::vector<engine::Sprite*> decorations;
    std::vector<engine::Vec2> toolSlots;
    std::vector<int> designCounters;  // design last shown, 0 before the first tap
    // Numbers (from 1) of the tools on the current page.
    int firstTool = 1;
    int lastTool = 1;
    int selectedCategory = 0;  // last tapped category, 0 before any tap
    int categoryCount = 0;
    // The tools with their page and the two arrows.
    ItemPanel panel;

protected:
    explicit DecorationScene(DecorationNumbers numbers);

    // The frame with the video button parked at x 55000, y 608 / 864.
    FrameLayout Layout() const override;
    // Arrows, then the tools; inside the latch, unless the background runs
    // an action.
    bool ContentTouchBegan(bool topBarHit) override;
    // The first category not chosen yet, or the arrow toward its page.
    HintTarget WhatNext() override;
    // The panel's arrows and the tools of the page, left to right.
    std::vector<const engine::Sprite*> FocusTargets() override;

    // --- shared builders ------------------------------------------------------
    // Design 1 of every category at its position and z-order, all at
    // opacity 0 (the scene shows the ones that start visible).
    void CreateDecorations(const std::vector<engine::Vec2>& positions, const std::vector<int>& zOrders);
    // "Panel.png" anchored at its bottom centre, at y 0 - verticalOffset.
    engine::Sprite* CreatePanelBoard(int zOrder);
    // One tool per category ("%d" = category number) at its slot; tools
    // beyond the first page start at scale 0.
    void CreateTools(const char* toolPattern, const std::vector<engine::Vec2>& slots, int zOrder);
    // The next arrow, and the previous arrow mirrored and greyed (page 0).
    void CreateArrows(engine::Vec2 nextPosition, engine::Vec2 previousPosition, int zOrder);

private:
    // A tool can be tapped while it is at least half grown, still and not dimmed.
    bool ToolReacts(const engine::Sprite* tool) const;
    // Category `category` (from 1) was tapped: its next design, a burst,
    // and the completion test.
    void ShowNextDesign(int category);
    void CheckCompletion();
    void UpdateToolRange();

    DecorationNumbers numbers_;
};
