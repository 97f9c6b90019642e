/*
 * Supplies the steps from which a puja stage builds its drag and drop. One index ties together an
 * item's panel icon, drag picture and target, while opacity, tag and running actions record how
 * far the item has got. A stage picks an icon, lifts it and blinks its target, then follows the
 * finger until the item either settles or is sent back. The stage itself sets and clears
 * selectedIndex; these steps only read it.
 */
#include "rituals/puja_drag.h"

#include <cstdio>

#include "app/helpers.h"
#include "engine/actions/action.h"
#include "engine/scene/node.h"

using engine::Vec2;

namespace {
constexpr int kIconZ = 8;
constexpr int kDragZ = 8;
constexpr int kTargetZ = 2;
constexpr int kLiftedZ = 10;
constexpr uint8_t kHintOpacity = 150;
}  // namespace

SpriteList::~SpriteList() {
    for (engine::Sprite* sprite : sprites_) sprite->release();
}

void SpriteList::push_back(engine::Sprite* sprite) {
    // Balanced by the release in the destructor, so a sprite taken off its parent stays valid
    // while listed.
    sprite->retain();
    sprites_.push_back(sprite);
}

void PujaDragScene::AddItem(const std::string& iconFile, Vec2 iconPosition, const std::string& pictureFile) {
    // The panel must exist before the first call. All three lists grow together, which keeps their
    // indices aligned.
    panelItems.push_back(createSprite(panel, iconFile, iconPosition, kIconZ, 1, 1));
    dragItems.push_back(createSprite(this, pictureFile, kParked, kDragZ, 1, 1));
    targetItems.push_back(createSprite(this, pictureFile, kParked, kTargetZ, 1, 1));
}

int PujaDragScene::HitPanelItem(const std::function<bool(int)>& canPick) const {
    const Vec2 onPanel = panel->convertToNodeSpace(convertToWorldSpace(touchPoint));
    for (size_t i = 0; i < panelItems.size(); ++i) {
        const int index = static_cast<int>(i);
        // An icon that is hit but refused by canPick does not end the search, so an overlapping
        // later icon can still be chosen.
        if (IsTouchOnNode(panelItems[i], onPanel) && canPick(index)) return index;
    }
    return -1;
}

void PujaDragScene::HideWaitingTargets() {
    for (engine::Sprite* target : targetItems) {
        if (target->getTag() == kPlacedTag) continue;
        // A blink left running would raise the opacity again after it is set to 0.
        target->stopAllActions();
        target->setOpacity(0);
    }
}

void PujaDragScene::LiftItem(int index) {
    panelItems[index]->setOpacity(0);
    dragItems[index]->setPosition(touchPoint);
    dragItems[index]->setLocalZOrder(kLiftedZ);
}

void PujaDragScene::BlinkTarget(int index) {
    // One blink lasts a second and repeats until stopAllActions is called on the target, as
    // HideWaitingTargets, SettleOnTarget and SendBack do.
    targetItems[index]->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeTo::create(0.5f, kHintOpacity), engine::FadeOut::create(0.5f)})));
}

void PujaDragScene::FollowFinger() {
    // Needs a valid selectedIndex, which is not checked here.
    dragItems[selectedIndex]->setPosition(touchPoint.x, touchPoint.y + kLiftAboveFinger);
}

bool PujaDragScene::DragCoversTarget(int index) const {
    const engine::Sprite* target = targetItems[index];
    // With the finger at (300, 200), a 100 by 100 picture centred at (300, 300) covers a target at
    // (320, 310). The tag test keeps an item from settling twice.
    return target->getTag() != kPlacedTag && BoxHoldsPoint(dragItems[index]->getBoundingBox(), target->getPosition());
}

void PujaDragScene::SettleOnTarget(int index) {
    engine::Sprite* target = targetItems[index];
    // Ends the blink first, or its next fade would dim the placed picture.
    target->stopAllActions();
    target->setOpacity(255);
    target->setTag(kPlacedTag);
    dragItems[index]->setPosition(kParked);
    setParticle(this, target->getPosition(), false);
}

void PujaDragScene::SendBack(int index, const ReturnFlight& flight) {
    targetItems[index]->stopAllActions();
    targetItems[index]->setOpacity(0);
    HoldTouchOFF(kReleaseHold);
    engine::Sprite* drag = dragItems[index];
    drag->stopAllActions();
    // Shown again at once after the delay.
    auto reappear = [&flight](engine::Node* node) {
        // With a flight of 0.5 s and a delay of 0.49 s, the icon is back just before the drag
        // picture is parked, so the item does not seem to vanish.
        node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(flight.iconDelay), engine::FadeTo::create(0, 255)}));
    };
    for (engine::Node* node : flight.alsoShown) reappear(node);
    reappear(panelItems[index]);
    std::vector<engine::Action*> steps = {engine::MoveTo::create(flight.seconds, flight.destination),
                                          engine::MoveTo::create(0, kParked)};
    if (flight.landed) steps.push_back(engine::CallFunc::create(flight.landed));
    drag->runAction(engine::Sequence::create(steps));
}

HintTarget PujaDragScene::TapIconHint(int index, Vec2 spot) const {
    // An index outside the list yields an empty hint, so a caller may pass one beyond the last
    // item.
    if (selectedIndex >= 0 || index < 0 || index >= static_cast<int>(panelItems.size())) return {};
    const engine::Sprite* icon = panelItems[static_cast<size_t>(index)];
    // The exact position test works because a finished slide leaves the icon on its spot.
    if (panel->getNumberOfRunningActions() > 0 || icon->getNumberOfRunningActions() > 0 ||
        icon->getPosition() != spot || icon->getOpacity() != 255 || !(icon->getScale() > 0))
        return {};
    return TapHint(this, icon);
}

HintTarget PujaDragScene::DragToTargetHint(int index, Vec2 spot) const {
    const HintTarget icon = TapIconHint(index, spot);
    if (icon.empty()) return {};
    const engine::Sprite* target = targetItems[static_cast<size_t>(index)];
    // The finger's goal lies 100 points below the target: for a target at (300, 400) it is (300,
    // 300), and FollowFinger adds the 100 back.
    return DragHint(icon.from, SpotAt(target, target->getPosition() - Vec2{0, kLiftAboveFinger}),
                    target->getPosition());
}

std::vector<const engine::Sprite*> PujaDragScene::FocusTargets() {
    std::vector<const engine::Sprite*> targets;
    for (const engine::Sprite* icon : panelItems)
        if (icon->getOpacity() == 255) targets.push_back(icon);
    return targets;
}

Vec2 PujaDragScene::PanelItemInLayer(int index) const {
    return convertToNodeSpace(panel->convertToWorldSpace(panelItems[index]->getPosition()));
}

void PujaDragScene::SlideInPanelItem(int index, Vec2 spot) {
    // The elastic ease overshoots the spot before settling, so passing through it does not mean
    // the icon has arrived.
    panelItems[index]->runAction(engine::EaseElasticOut::create(engine::MoveTo::create(0.5f, spot), 0.5f));
}

std::string NumberedName(const char* pattern, int n) {
    char name[64];
    // The pattern must hold exactly one int conversion; names longer than 63 characters are cut
    // off.
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

void PulseForever(engine::Node* node, float high) {
    // The scales are absolute, so a node with another scale of its own loses it. The pulse lasts
    // until the node's actions are stopped.
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.2f, 0.9f), engine::ScaleTo::create(0.2f, high)})));
}
