/*
 * Pages a set of item nodes by scale: each page change shrinks all items to 0, then grows the
 * current page's back to 1. An arrow's opacity doubles as its enabled state, so hit testing, hints
 * and focus targets read back what ApplyArrowStates wrote. A touch passes through HitArrow to
 * TurnPage, which changes the page before showing it.
 */
#include "app/item_panel.h"

#include "app/activity_scene.h"
#include "app/helpers.h"
#include "engine/actions/action.h"
#include "engine/scene/node.h"

namespace {
constexpr uint8_t kActive = 255;
constexpr uint8_t kDimmed = 150;
}  // namespace

engine::Sprite* CreatePreviousArrow(engine::Node* parent, engine::Vec2 position, unsigned int zOrder) {
    engine::Sprite* arrow = createSprite(parent, "Panel_Next.png", position, zOrder, 1, 1);
    arrow->setFlippedX(true);
    arrow->setOpacity(kDimmed);
    return arrow;
}

int ItemPanel::PageCount() const {
    // Rounds up so a part-filled last page counts: 5 items at 2 per page give (5 + 1) / 2 = 3.
    if (perPage <= 0) return 0;
    return (static_cast<int>(items.size()) + perPage - 1) / perPage;
}

void ItemPanel::ApplyArrowStates() {
    const int count = static_cast<int>(items.size());
    const int last = page * perPage + perPage;
    // Both start active, then each end dims its own arrow: with 5 items at 2 per page, page 2
    // gives last = 6, so next dims. A single page dims both.
    if (nextArrow) nextArrow->setOpacity(kActive);
    if (previousArrow) previousArrow->setOpacity(kActive);
    if (last >= count && nextArrow) nextArrow->setOpacity(kDimmed);
    if (page == 0 && previousArrow) previousArrow->setOpacity(kDimmed);
}

void ItemPanel::BPNextPreviousManage() {
    for (engine::Node* item : items) {
        // Stopped first, or a grow still running would scale a hidden item back up.
        item->stopAllActions();
        item->setScale(0);
    }
    const int count = static_cast<int>(items.size());
    const int first = page * perPage + 1;
    int last = page * perPage + perPage;
    if (last >= count) last = count;
    ApplyArrowStates();
    // Item numbers count from 1; a page outside the list shows nothing.
    for (int number = first < 1 ? 1 : first; number <= last; ++number) {
        items[number - 1]->runAction(engine::EaseElasticIn::create(engine::ScaleTo::create(0.2f, 1.0f), 0.2f));
    }
}

HintTarget ItemPanel::HintToward(const engine::Layer* layer, int index, float minScale) const {
    if (perPage <= 0 || index < 0 || index >= static_cast<int>(items.size())) return {};
    const int itemPage = index / perPage;
    if (itemPage == page) {
        const engine::Node* item = items[index];
        if (item->getNumberOfRunningActions() != 0 || !(item->getScale() > minScale)) return {};
        // An item that is not a sprite casts to null, which TapHint turns into an empty target.
        return TapHint(layer, dynamic_cast<const engine::Sprite*>(item));
    }
    const engine::Sprite* arrow = itemPage > page ? nextArrow : previousArrow;
    if (!arrow || arrow->getOpacity() != kActive || arrow->getNumberOfRunningActions() != 0 || !(arrow->getScaleX() > 0))
        return {};
    return TapHint(layer, arrow);
}

static bool ArrowMayReact(const engine::Sprite* arrow, engine::Vec2 point) {
    // Ignoring a pulsing arrow matters because TapEffect takes the current scale as the one to
    // return to; a second pulse begun midway would leave the arrow enlarged.
    return arrow && arrow->getOpacity() == kActive && arrow->getNumberOfRunningActions() == 0 &&
           arrow->getScaleX() > 0 && IsTouchOnNode(arrow, point);
}

PanelArrow ItemPanel::HitArrow(engine::Vec2 point) const {
    if (ArrowMayReact(nextArrow, point)) return PanelArrow::Next;
    if (ArrowMayReact(previousArrow, point)) return PanelArrow::Previous;
    return PanelArrow::None;
}

void ItemPanel::TurnPage(PanelArrow arrow) {
    if (arrow == PanelArrow::None) return;
    // Expects HitArrow's result: that rules out null arrows, and dimmed ones that would move page
    // past either end.
    TapEffect(arrow == PanelArrow::Next ? nextArrow : previousArrow);
    page += arrow == PanelArrow::Next ? 1 : -1;
    BPNextPreviousManage();
}

std::vector<const engine::Sprite*> PanelTargets(const ItemPanel& panel, const std::vector<engine::Sprite*>& items) {
    std::vector<const engine::Sprite*> targets;
    if (panel.previousArrow && panel.previousArrow->getOpacity() == 255) targets.push_back(panel.previousArrow);
    for (const engine::Sprite* item : items) targets.push_back(item);
    if (panel.nextArrow && panel.nextArrow->getOpacity() == 255) targets.push_back(panel.nextArrow);
    return targets;
}
