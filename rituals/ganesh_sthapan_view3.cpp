/*
 * Stages a fixed sequence of seven items that end up on a pot. createAll builds an icon, a dragged
 * picture and a target for each item at one shared index, and doneCounter is both the number of
 * items placed and the index of the icon due at PanelSpot. A touch selects an unplaced icon
 * through selectedIndex; moving it onto its target advances the counter and slides in the next
 * icon, while letting go early sends it back. Two items skip the drag and finish within
 * ContentTouchBegan.
 */
#include "rituals/ganesh_sthapan_view3.h"

#include "app/helpers.h"
#include "engine/actions/action.h"
#include "engine/scene/node.h"

using engine::Vec2;

namespace {

// Kanku and chokha: a tap on the icon applies them.
constexpr int kKanku = 3;
constexpr int kChokha = 4;
// Items 1 to 3 hop in place when they land in the pot.
constexpr int kLastHopping = 2;
// Below the panel, out of sight, until an item's turn comes (panel coordinates).
constexpr Vec2 kWaitingSpot{335, -392};

// Layer coordinates in item order. Items 0 and 2 share a picture and a spot; the marks 3 and 4
// share {391, 414}.
constexpr Vec2 kTargetPositions[GaneshSthapanView3::kItemCount] = {
    {390, 497}, {344, 554}, {390, 497}, {391, 414}, {391, 414}, {409, 507}, {365, 507}};

// A bowl picture inside `item`, 30 points below its centre.
engine::Sprite* AddBowl(engine::Node* item, const char* file, int zOrder) {
    engine::Sprite* bowl = engine::Sprite::create(file);
    item->addChild(bowl, zOrder);
    const engine::Size size = item->getContentSize();
    bowl->setPosition(size.width / 2, size.height / 2 - 30);
    return bowl;
}

}  // namespace

engine::Scene* GaneshSthapanView3::createScene() { return WrapInScene(create()); }

GaneshSthapanView3* GaneshSthapanView3::create() { return CreateLayer(new GaneshSthapanView3()); }

Vec2 GaneshSthapanView3::PanelSpot() const { return {DesignCentre().x, 158}; }

void GaneshSthapanView3::CreateContent() {
    selectedIndex = -1;
    doneCounter = 0;
    background = createSprite(this, "G_bg.png", DesignCentre(), 0, 1, 1);
    createAll();
}

void GaneshSthapanView3::createAll() {
    rangoli = createSprite(this, "GV2_Rangoli.png", {386, 319}, 0, 1, 1);
    // Dragged items land between the pot's back and front.
    potBack = createSprite(this, "GV3_KunduBack.png", {388, 430}, 1, 1, 1);
    // AddItem gives the targets z-order 2, so a placed item lies above the back (1) and below this
    // front (5).
    potFront = createSprite(this, "GV3_KunduFront.png", {388, 430}, 5, 1, 1);
    panel = createSprite(this, "Panel.png", {DesignCentre().x, 0}, 8, 1, 1);
    panel->setAnchorPoint({0.5f, 0});

    // The first item goes in twice; kanku and chokha show with their stage-2 icons.
    panelIconFiles = {"GV3_PanelItem1.png", "GV3_PanelItem2.png", "GV3_PanelItem1.png", "GV2_PanelItem3.png",
                      "GV2_PanelItem4.png", "GV3_PanelItem3.png", "GV3_PanelItem4.png"};
    itemPictureFiles = {"GV3_UseItem1.png", "GV3_UseItem2.png", "GV3_UseItem1.png", "GV3_Kanku.png",
                        "GV3_Chokha.png",   "GV3_UseItem3.png", "GV3_UseItem4.png"};
    for (int i = 0; i < kItemCount; ++i) {
        AddItem(panelIconFiles[i], PanelSpot(), itemPictureFiles[i]);
        if (i > 0) panelItems[i]->setPosition(kWaitingSpot);
    }
    // The marks sit on the pot's front.
    targetItems[kKanku]->setLocalZOrder(8);
    targetItems[kChokha]->setLocalZOrder(8);

    // The icons' bowls are kept in members because they are hidden and shown along with their
    // icon. The drag items' bowls need no pointer: as children they travel and park with their
    // parent.
    bowlBack1 = AddBowl(panelItems[0], "GV3_Bowl1.png", -1);
    bowlFront1 = AddBowl(panelItems[0], "GV3_Bowl2.png", 1);
    AddBowl(dragItems[0], "GV3_Bowl1.png", -1);
    AddBowl(dragItems[0], "GV3_Bowl2.png", 1);
    bowlBack3 = AddBowl(panelItems[2], "GV3_Bowl1.png", -1);
    bowlFront3 = AddBowl(panelItems[2], "GV3_Bowl2.png", 1);
    AddBowl(dragItems[2], "GV3_Bowl1.png", -1);
    AddBowl(dragItems[2], "GV3_Bowl2.png", 1);

    for (int i = 0; i < kItemCount; ++i) {
        targetItems[i]->setPosition(kTargetPositions[i]);
        targetItems[i]->setOpacity(0);
    }
}

std::vector<engine::Node*> GaneshSthapanView3::IconBowls(int index) const {
    if (index == 0) return {bowlBack1, bowlFront1};
    if (index == 2) return {bowlBack3, bowlFront3};
    return {};
}

bool GaneshSthapanView3::ContentTouchBegan(bool topBarHit) {
    // Used icons stay at the panel spot, so two icons can overlap there. With item 0 placed and
    // item 1 due, the tag test refuses 0 and the search goes on to 1.
    const int i = HitPanelItem([this](int n) { return targetItems[n]->getTag() != kPlacedTag; });
    if (i < 0) return true;
    TapItem();
    selectedIndex = i;
    HideWaitingTargets();
    if (i == kKanku || i == kChokha) {
        // Applied on touch-down: no drag, no hint.
        engine::Sprite* mark = targetItems[i];
        panelItems[i]->setOpacity(0);
        mark->setTag(kPlacedTag);
        setParticle(this, mark->getPosition(), false);
        mark->setOpacity(255);
        // With no selection, the move and end handlers ignore the rest of this touch.
        selectedIndex = -1;
        ++doneCounter;
        SlideInPanelItem(doneCounter, PanelSpot());
        return true;
    }
    for (engine::Node* bowl : IconBowls(i)) bowl->setOpacity(0);
    LiftItem(i);
    BlinkTarget(i);
    return true;
}

void GaneshSthapanView3::ContentTouchMoved() {
    if (selectedIndex < 0) return;
    FollowFinger();
    const int s = selectedIndex;
    if (!DragCoversTarget(s)) return;
    SettleOnTarget(s);
    if (s <= kLastHopping) targetItems[s]->runAction(engine::JumpBy::create(0.2f, {0, 0}, 50, 1));
    panelItems[s]->setLocalZOrder(-1);
    selectedIndex = -1;
    // Placing item 5 gives old = 5, which still slides in icon 6. Placing item 6 gives old = 6, so
    // no further icon is asked for, and the counter of 7 completes the activity.
    const int old = doneCounter++;
    if (old <= kItemCount - 2) SlideInPanelItem(doneCounter, PanelSpot());
    if (doneCounter == kItemCount) CompleteActivity(kPulseQuick);
}

HintTarget GaneshSthapanView3::WhatNext() {
    if (doneCounter >= kItemCount) return {};
    if (doneCounter == kKanku || doneCounter == kChokha) return TapIconHint(doneCounter, PanelSpot());
    return DragToTargetHint(doneCounter, PanelSpot());
}

// The selection stays set during the flight, while touches are held off.
void GaneshSthapanView3::ContentTouchEnded() {
    if (selectedIndex < 0) return;
    const int s = selectedIndex;
    // The icon and its bowls reappear at 0.49 s, just before the picture lands at 0.5 s, so there
    // is no gap between the two. Until the callback clears the selection, the hints stay empty.
    SendBack(s, {PanelItemInLayer(s), 0.5f, 0.49f, IconBowls(s), [this] { selectedIndex = -1; }});
}
