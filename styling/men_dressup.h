// The groom's dress-up, level 7: the groom at full size, his three
// categories (head piece, the piece below the face, outfit) on a tool panel
// along the left edge (two a page), each category's ten thumbnails on a side
// panel that slides in from the right. A thumbnail dresses the groom at once
// and is stored in WhichMenDressTouch. Once each category was chosen during
// this visit the next button leads to the photo shoot.
//
// There are no used flags: a part chosen during this visit carries opacity
// 254 (it looks the same as 255), and neither tools nor thumbnails are ever
// tinted; the current tool and the selected item live only in their ints.
// The tool of a chosen part carries a tick.
#pragma once

#include <vector>

#include "app/activity_scene.h"
#include "app/item_panel.h"
#include "styling/appearance.h"
#include "styling/styling_panel.h"

class MenDressup : public ActivityScene {
public:
    static engine::Scene* createScene() { return WrapInScene(create()); }
    static MenDressup* create() { return CreateLayer(new MenDressup()); }

    // The tool container on the left: background, arrows and the three tools.
    void CreateBottomPanel();
    // The side container with every tool's thumbnails (kept at scale 1 until
    // the first tool choice), its own parked "setting_next.png" and the
    // down and up arrows.
    void CreateSidePanel();
    // The frame's paging over the three tools, two a page.
    void BPNextPreviousManage();
    // Brings the side panel in and shows the current page of the current tool.
    void BottomPanelTouchManage();
    // The sparkle sound and the particle along the current tool's path, at
    // most one per 1.6 s.
    void ToolCompletionParticlePos();
    // True once every part was chosen during this visit (opacity 254).
    bool AllPartsChosen() const;

    engine::Sprite* background = nullptr;
    GroomFigure groom;
    engine::Layer* toolContainer = nullptr;
    // The tool panel's background; its running delay keeps sparkles apart.
    engine::Sprite* toolPanelBackground = nullptr;
    ItemPanel toolPanel;  // the tools, the tool panel's arrows and the tool page
    std::vector<engine::Sprite*> tools;  // tool nodes in tool order
    SidePanel sidePanel;
    engine::Sprite* parkedNext = nullptr;
    int toolCount = 0;    // N
    int itemCount = 0;    // M
    int currentTool = 0;  // 0 until a tool is chosen
    int selectedItem = 0;

    // The opacity that marks a part chosen during this visit.
    static constexpr uint8_t kChosenOpacity = 254;

protected:
    MenDressup() = default;

    // whichLevel := 7; the next button leads to the photo shoot (level 8).
    FrameLayout Layout() const override { return DressupFrame(7); }
    void CreateContent() override;
    bool ContentTouchBegan(bool topBarHit) override;
    // A thumbnail of the chosen category while that part is not chosen yet,
    // otherwise the first category not chosen yet (or the arrow toward it).
    HintTarget WhatNext() override;
    // The side panel's arrows and thumbnails, top to bottom, then the tool panel's arrows and tools.
    std::vector<const engine::Sprite*> FocusTargets() override;

private:
    bool ToolTouchBegan();
    void ThumbnailTouchBegan();
    void ApplyThumbnail(int item);
};
