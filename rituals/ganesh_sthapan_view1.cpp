/*
 * Builds the scene with all seven items in place but only the first visible, then lets touches
 * drive it one item at a time. A touch on an unplaced panel item selects it, moves carry it along,
 * and covering its target settles it at once, without waiting for the release. Settling reveals
 * the next item and advances placedCount, which also tells the hint which item comes next.
 * selectedIndex is -1 whenever nothing is being dragged, and the move and release handlers do
 * nothing then.
 */
#include "rituals/ganesh_sthapan_view1.h"

#include "app/helpers.h"
#include "engine/actions/action.h"
#include "engine/scene/node.h"
#include "rituals/ganesh_sthapan_view2.h"

using engine::Vec2;

namespace {

// Where each item goes, the same in both orientations.
constexpr Vec2 kTargetPositions[GaneshSthapanView1::kItemCount] = {
    {383, 418}, {269, 357}, {306, 299}, {578, 305}, {486, 282}, {379, 333}, {531, 338}};

}  // namespace

engine::Scene* GaneshSthapanView1::createScene() { return WrapInScene(create()); }

GaneshSthapanView1* GaneshSthapanView1::create() { return CreateLayer(new GaneshSthapanView1()); }

void GaneshSthapanView1::CreateContent() {
    selectedIndex = -1;
    background = createSprite(this, "G_bg.png", DesignCentre(), 0, 1, 1);
    createAll();
}

void GaneshSthapanView1::createAll() {
    idol = createSprite(this, "G_character.png", {375, 538}, 0, 1, 1);

    const float centreX = DesignCentre().x;
    // The panel starts below the screen edge with its anchor at the bottom centre, so moving it to
    // y = 0 after the delay rests it on that edge.
    panel = createSprite(this, "Panel.png", {centreX, -350}, 8, 1, 1);
    panel->setAnchorPoint({0.5f, 0});
    panel->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::MoveTo::create(1.0f, Vec2{centreX, 0})}));

    // All icons share one spot; only the first shows at first.
    for (int n = 1; n <= kItemCount; ++n) {
        // File names count from 1 and the item lists from 0, so n = 1 fills panelItems[0].
        AddItem(NumberedName("GV1_PanelItem%d.png", n), {centreX, 100}, NumberedName("GV1_UseItem%d.png", n));
        panelItems[n - 1]->setAnchorPoint({0.5f, 0});
        if (n > 1) panelItems[n - 1]->setScale(0);
    }
    // The fourth item lies over the others.
    targetItems[3]->setLocalZOrder(4);
    for (int i = 0; i < kItemCount; ++i) {
        targetItems[i]->setPosition(kTargetPositions[i]);
        targetItems[i]->setOpacity(0);
    }
}

bool GaneshSthapanView1::ContentTouchBegan(bool topBarHit) {
    // The filter leaves out items already placed; a negative result means that the touch hit
    // nothing usable.
    const int i = HitPanelItem([this](int n) { return targetItems[n]->getTag() != kPlacedTag; });
    if (i < 0) return true;
    TapItem();
    selectedIndex = i;
    HideWaitingTargets();
    dragStart = touchPoint;
    LiftItem(i);
    BlinkTarget(i);
    return true;
}

void GaneshSthapanView1::ContentTouchMoved() {
    if (selectedIndex < 0) return;
    FollowFinger();
    const int s = selectedIndex;
    if (!DragCoversTarget(s)) return;
    // Placed during the drag: the release that follows finds nothing selected.
    SettleOnTarget(s);
    // Placing index 2 brings up index 3; after index 6 there is no next item to scale up.
    if (s + 1 < kItemCount) panelItems[s + 1]->runAction(engine::ScaleTo::create(0.2f, 1.0f));
    selectedIndex = -1;
    ++placedCount;
    if (placedCount == static_cast<int>(panelItems.size())) CompleteActivity(kPulseQuick);
}

void GaneshSthapanView1::ContentTouchEnded() {
    if (selectedIndex < 0) return;
    // A release short of the target returns the item to where the finger picked it up.
    SendBack(selectedIndex, {dragStart, 0.2f, 0.23f});
    selectedIndex = -1;
}

HintTarget GaneshSthapanView1::WhatNext() {
    if (placedCount >= kItemCount) return {};
    // Items appear in order, so the count is also the next index: with two placed, the hint shows
    // index 2, the third item.
    return DragToTargetHint(placedCount, {DesignCentre().x, 100});
}

engine::Scene* GaneshSthapanView1::NextScene() { return GaneshSthapanView2::createScene(); }
