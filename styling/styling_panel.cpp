/*
 * Holds what the styling scenes share: the tap test, the sliding side panel with its pages of
 * items, the hint on those items, and the sparkle with its sound. A scene fills the panel through
 * CreateContainer, then AddTool for each tool and CreateArrows. After that BottomPanelTouchManage
 * shows the page held in `page`, and TurnPage changes that number and calls it again. State is
 * read off the sprites themselves: scale 0 means hidden, a running action means busy, and an
 * arrow's opacity tells whether it may be pressed.
 */
#include "styling/styling_panel.h"

#include <algorithm>
#include <cstdio>

#include "app/activity_scene.h"
#include "app/helpers.h"
#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/node.h"

namespace {
// These opacities also switch the arrows: ArrowMayReact accepts only kActive, so a dimmed arrow is
// dead to touches.
constexpr uint8_t kActive = 255;
constexpr uint8_t kDimmed = 150;
// Far enough right that an item at x 690 waits at x 1990, beyond the screen's edge.
constexpr engine::Vec2 kWaitingPosition{1300, 0};
constexpr float kSlideSeconds = 1.0f;
}  // namespace

// A null node, a running action or a scale not strictly above minScale refuses the tap. With
// minScale 0, an item hidden at scale 0 is therefore refused.
bool IsTappable(const engine::Sprite* node, engine::Vec2 point, float minScale, bool mustBeWhite) {
    if (!node || node->getNumberOfRunningActions() != 0 || !(node->getScale() > minScale)) return false;
    // Only red is compared, so a tint counts as not white when it lowers red.
    if (mustBeWhite && node->getColor().r != 255) return false;
    return IsTouchOnNode(node, point);
}

FrameLayout DressupFrame(int level) {
    FrameLayout layout = StandardFrame(level);
    if (!IsLandscape()) layout.next = {560, 969};
    return layout;
}

// The whole group is reset first, so `chosen` may be one of its members and still end up tinted.
// It must not be null.
void MarkChosen(const std::vector<engine::Sprite*>& group, engine::Sprite* chosen) {
    for (engine::Sprite* node : group) {
        node->stopAllActions();
        node->setColor(kPlainTint);
    }
    chosen->setColor(kChosenTint);
}

// --- side panel ------------------------------------------------------------------------

void SidePanel::CreateContainer(engine::Node* parent, int zOrder) {
    container = engine::Layer::create();
    parent->addChild(container, zOrder);
    container->setPosition(kWaitingPosition);
}

void SidePanel::AddTool(const std::vector<std::string>& files, const std::vector<engine::Vec2>& slots,
                        float initialScale) {
    std::vector<engine::Sprite*> toolItems;
    const int k = static_cast<int>(slots.size());
    for (int i = 0; i < static_cast<int>(files.size()); ++i) {
        // Slots repeat from page to page: with four slots, item 6 (i = 5) gets slot 1, the place
        // of item 2. Scale alone decides which of them is seen. `slots` must not be empty.
        toolItems.push_back(createSprite(container, files[i], slots[i % k], 0, initialScale, initialScale));
    }
    items.push_back(toolItems);
    perPage.push_back(k);
}

void SidePanel::CreateArrows(engine::Vec2 up, engine::Vec2 down, uint8_t upOpacity) {
    upArrow = createSprite(container, "Panel_Next.png", up, 0, 1, 1);
    upArrow->setRotation(-90);
    upArrow->setOpacity(upOpacity);
    downArrow = createSprite(container, "Panel_Next.png", down, 0, 1, 1);
    downArrow->setRotation(90);
}

// Rounds up, so a part-filled page counts: 10 items at 3 a page give 12 / 3 = 4.
int SidePanel::PageCount(int tool) const {
    const int k = ItemsPerPage(tool);
    return (ItemCount(tool) + k - 1) / k;
}

// False while the panel is still sliding, not just while it waits outside.
bool SidePanel::IsIn() const { return container->getPositionX() == 0; }

// Shows the page set in `page`, which the caller must have put in range. A call during the slide
// starts it afresh from where the container stands.
void SidePanel::BottomPanelTouchManage(ActivityScene& scene, int tool) {
    if (!IsIn()) {
        container->stopAllActions();
        scene.HoldTouchOFF(kSlideSeconds);
        // The last step puts the container exactly at x 0, which the scenes
        // that wait for the panel compare against.
        container->runAction(engine::Sequence::create(
            {engine::MoveTo::create(kSlideSeconds, {0, 0}), engine::Place::create({0, 0})}));
    }
    for (const std::vector<engine::Sprite*>& toolItems : items) {
        for (engine::Sprite* item : toolItems) {
            // Stopped before the scale is set, or a pop-in still running would scale the item up
            // again.
            item->stopAllActions();
            item->setScale(0);
        }
    }
    upArrow->setOpacity(kActive);
    downArrow->setOpacity(kActive);
    if (page == 0) upArrow->setOpacity(kDimmed);
    const int k = ItemsPerPage(tool);
    // Item numbers from 1, both ends included. At 4 a page, page 2 gives 9 to 12, cut to 10 below,
    // and the down arrow is dimmed.
    first = k * page + 1;
    last = k * page + k;
    if (last >= ItemCount(tool)) {
        last = ItemCount(tool);
        downArrow->setOpacity(kDimmed);
    }
    for (int item = first; item <= last; ++item) {
        // The items of this page cannot be tapped until their pop-in ends, as IsTappable refuses a
        // node with a running action.
        Item(tool, item)->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(0.8f, 1.0f), 0.8f));
    }
}

static bool ArrowMayReact(const engine::Sprite* arrow, engine::Vec2 point) {
    return arrow && arrow->getOpacity() == kActive && arrow->getNumberOfRunningActions() == 0 &&
           IsTouchOnNode(arrow, point);
}

PanelArrow SidePanel::HitArrow(engine::Vec2 point) const {
    if (ArrowMayReact(downArrow, point)) return PanelArrow::Next;
    if (ArrowMayReact(upArrow, point)) return PanelArrow::Previous;
    return PanelArrow::None;
}

// Does not check the page range itself. It relies on HitArrow, which never returns an arrow dimmed
// at the first or last page.
void SidePanel::TurnPage(ActivityScene& scene, int tool, PanelArrow arrow) {
    if (arrow == PanelArrow::None) return;
    TapButton();
    TapEffect(arrow == PanelArrow::Next ? downArrow : upArrow);
    page += arrow == PanelArrow::Next ? 1 : -1;
    BottomPanelTouchManage(scene, tool);
}

// Goes through the items of all pages; those off the current page have scale 0 and fail the test.
// Returns 0 when nothing is hit.
int SidePanel::HitItem(int tool, engine::Vec2 point, bool mustBeWhite) const {
    for (int item = 1; item <= ItemCount(tool); ++item) {
        if (IsTappable(Item(tool, item), point, 0, mustBeWhite)) return item;
    }
    return 0;
}

// Whether any of `node`'s box lies on the screen.
static bool OnScreen(const engine::Sprite* node) {
    const engine::Rect box = node->getBoundingBox();
    const engine::Node* parent = node->getParent();
    const engine::Vec2 low = parent->convertToWorldSpace({box.minX(), box.minY()});
    const engine::Vec2 high = parent->convertToWorldSpace({box.maxX(), box.maxY()});
    const engine::Size design = engine::director().getDesignSize();
    // The corners may swap under a mirrored parent, hence min and max. A box that merely touches
    // the edge counts as outside.
    return std::max(low.x, high.x) > 0 && std::min(low.x, high.x) < design.width && std::max(low.y, high.y) > 0 &&
           std::min(low.y, high.y) < design.height;
}

// `showing` is the number of the item worn, or 0 for none. There is no hint until the panel has
// fully come in.
HintTarget SidePanel::HintOnItems(const engine::Layer* layer, int tool, int showing) const {
    if (!IsIn() || tool < 1 || tool > static_cast<int>(items.size()) || first < 1 || first > ItemCount(tool)) return {};
    // A tap on the item already worn would change nothing; an item wholly
    // beyond the screen's edge (in landscape the first of a page stands
    // above it) cannot be seen.
    for (int number = first; number <= last && number <= ItemCount(tool); ++number) {
        if (number == showing) continue;
        const engine::Sprite* item = Item(tool, number);
        if (!OnScreen(item)) continue;
        // An item still popping in gives no hint for now, rather than sending the player on to the
        // next one.
        if (item->getNumberOfRunningActions() != 0 || !(item->getScale() > 0)) return {};
        return TapHint(layer, item);
    }
    // Reached when the page offers nothing to point at, such as a last page holding just the worn
    // item 10; there the down arrow is dimmed and the up arrow gets the hint.
    for (const engine::Sprite* arrow : {downArrow, upArrow})
        if (arrow && arrow->getOpacity() == kActive && arrow->getNumberOfRunningActions() == 0)
            return TapHint(layer, arrow);
    return {};
}

// --- sparkle ------------------------------------------------------------------------------

bool TakeSparkleGuard(engine::Node* guard, float seconds) {
    if (guard->getNumberOfRunningActions() == 1) return false;
    guard->runAction(engine::DelayTime::create(seconds));
    return true;
}

void PlaySparkleSound(int variants) {
    char file[32];
    // With 3 variants this picks Sparkle_2 to Sparkle_4. `variants` must be at least 1, or the
    // remainder divides by zero.
    std::snprintf(file, sizeof file, "Sparkle_%d.mp3", static_cast<int>(2 + engine::random32() % variants));
    playSound(file);
}

// `points` must hold at least one point, since the first is read as the starting place.
engine::ParticleSystem* SparkleTrail(engine::Node* parent, const std::vector<engine::Vec2>& points,
                                     float seconds) {
    engine::ParticleSystem* sparkle = engine::ParticleSystem::create("ToolCompletion.plist");
    sparkle->setPosition(points.front());
    parent->addChild(sparkle);
    // Emission lasts as long as the trip along the points.
    sparkle->setDuration(seconds);
    sparkle->setScale(0.3f);
    const engine::Color4F white{1, 1, 1, 1};
    sparkle->setStartColor(white);
    sparkle->setStartColorVar(white);
    sparkle->setEndColor(white);
    sparkle->setEndColorVar(white);
    sparkle->setTotalParticles(150);
    // The system removes itself once finished, so callers should not hold on to the returned
    // pointer.
    sparkle->setAutoRemoveOnFinish(true);
    sparkle->runAction(engine::CardinalSplineTo::create(seconds, points, 1.0f));
    return sparkle;
}

// Lists targets from top to bottom, leaving out dimmed arrows but including items of pages not on
// show. Tool 0, when none is chosen yet, gives an empty list.
std::vector<const engine::Sprite*> SidePanelTargets(const SidePanel& panel, int tool) {
    std::vector<const engine::Sprite*> targets;
    if (tool < 1 || tool > int(panel.items.size())) return targets;
    if (panel.upArrow && panel.upArrow->getOpacity() == 255) targets.push_back(panel.upArrow);
    for (const engine::Sprite* item : panel.items[tool - 1]) targets.push_back(item);
    if (panel.downArrow && panel.downArrow->getOpacity() == 255) targets.push_back(panel.downArrow);
    return targets;
}
