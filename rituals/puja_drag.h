// The puja scenes of the Ganesh sthapana: a bottom panel offers the items
// one at a time; the player lifts an item off its panel icon, drags it (the
// picture floats 100 points above the finger) and it settles at its place as
// soon as the dragged picture covers the place's centre. An item released
// short of its place flies back to the panel while touches are held off.
//
// Every item has three image nodes, kept in three lists at the same index:
// the panel icon (a child of the panel), the drag item (what moves under the
// finger, parked far outside the screen while unused) and the target (the
// picture at its final place, opacity 0 until the item is placed; its tag is
// -1 while waiting and kPlacedTag once placed). A stage derives from
// PujaDragScene, builds its items with AddItem and combines the steps below
// in its touch handlers:
//
//   bool ContentTouchBegan(bool) override {
//       int i = HitPanelItem([this](int n) { return targetItems[n]->getTag() != kPlacedTag; });
//       if (i < 0) return true;
//       TapItem(); selectedIndex = i; HideWaitingTargets(); LiftItem(i); BlinkTarget(i);
//       return true;
//   }
//   void ContentTouchMoved() override {
//       if (selectedIndex < 0) return;
//       FollowFinger();
//       if (DragCoversTarget(selectedIndex)) { SettleOnTarget(selectedIndex); ... }
//   }
//   void ContentTouchEnded() override {
//       if (selectedIndex < 0) return;
//       SendBack(selectedIndex, {PanelItemInLayer(selectedIndex), 0.5f, 0.49f});
//       selectedIndex = -1;
//   }
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/activity_scene.h"
#include "engine/core/geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// Image nodes held with a reference each: the nodes stay valid as long as the
// list does, whatever the scene graph does with them, and the list lets go of
// them when it goes (with its scene).
class SpriteList {
public:
    SpriteList() = default;
    SpriteList(const SpriteList&) = delete;
    SpriteList& operator=(const SpriteList&) = delete;
    ~SpriteList();

    void push_back(engine::Sprite* sprite);
    engine::Sprite* operator[](size_t index) const { return sprites_[index]; }
    size_t size() const { return sprites_.size(); }
    std::vector<engine::Sprite*>::const_iterator begin() const { return sprites_.begin(); }
    std::vector<engine::Sprite*>::const_iterator end() const { return sprites_.end(); }

private:
    std::vector<engine::Sprite*> sprites_;
};

// How a released item goes back: the drag item flies to `destination` (layer
// coordinates) in `seconds` and is parked; the panel icon, and the extra
// nodes `alsoShown`, become visible again after `iconDelay`; `landed` runs
// once the drag item is parked.
struct ReturnFlight {
    engine::Vec2 destination;
    float seconds;
    float iconDelay;
    std::vector<engine::Node*> alsoShown = {};
    std::function<void()> landed = {};
};

class PujaDragScene : public ActivityScene {
public:
    // A target's tag once its item is placed.
    static constexpr int kPlacedTag = 2;
    // Where unused nodes wait, far outside the screen.
    static constexpr engine::Vec2 kParked{100000, 100000};
    // The dragged picture floats this far above the finger.
    static constexpr float kLiftAboveFinger = 100;
    // Touches are held off this long after a release.
    static constexpr float kReleaseHold = 0.5f;

    // Creates item number size()+1: its panel icon on the panel at
    // `iconPosition` (panel coordinates, z-order 8), its drag item and its
    // target, both showing `pictureFile` on the layer, parked, at z-order 8
    // and 2.
    void AddItem(const std::string& iconFile, engine::Vec2 iconPosition, const std::string& pictureFile);

    // Index of the first panel icon whose bounding box holds the touch point
    // (converted into the panel's coordinates) and that `canPick` allows; -1
    // when there is none. An icon shrunk to nothing is never hit.
    int HitPanelItem(const std::function<bool(int)>& canPick) const;
    // Every target that is not placed stops its actions and is hidden.
    void HideWaitingTargets();
    // The panel icon turns invisible and the drag item appears at the touch
    // point, above everything of the scene's content (z-order 10).
    void LiftItem(int index);
    // The target shows where the item goes: it blinks translucently for good.
    void BlinkTarget(int index);
    // The selected drag item follows the finger, 100 points above it.
    void FollowFinger();
    // True when the drag item's rectangle holds the target's centre and the
    // target is not placed yet.
    bool DragCoversTarget(int index) const;
    // The target shows for good and takes the placed tag; the drag item is
    // parked; a small burst marks the spot.
    void SettleOnTarget(int index);
    // The release of an item that was not used: the target is hidden,
    // touches are held off for kReleaseHold, and the item flies back.
    void SendBack(int index, const ReturnFlight& flight);

    // The idle hint for item `index`: its panel icon dragged so that the
    // picture above the finger covers the target's centre; empty while no
    // item is free to take or the icon is not still at `spot` (panel
    // coordinates) with its picture shown.
    HintTarget DragToTargetHint(int index, engine::Vec2 spot) const;
    // The same check for an icon that is tapped instead.
    HintTarget TapIconHint(int index, engine::Vec2 spot) const;

    // A panel icon's position in the layer's coordinates.
    engine::Vec2 PanelItemInLayer(int index) const;
    // The panel's icons that show (the one whose turn it is).
    std::vector<const engine::Sprite*> FocusTargets() override;
    // Panel icon `index` springs into `spot` (panel coordinates): an
    // elastic ease-out (period 0.5) of a 0.5-second move.
    void SlideInPanelItem(int index, engine::Vec2 spot);

    engine::Sprite* background = nullptr;
    engine::Sprite* panel = nullptr;
    SpriteList panelItems;
    SpriteList dragItems;
    SpriteList targetItems;
    // The item being dragged, -1 when none.
    int selectedIndex = -1;

protected:
    PujaDragScene() = default;
    // The level number of every Ganesh sthapana stage.
    FrameLayout Layout() const override { return StandardFrame(4); }
};

// "GV1_PanelItem%d.png" with 3 -> "GV1_PanelItem3.png".
std::string NumberedName(const char* pattern, int n);

// Pulses `node` for good: scale-to 0.9 in 0.2 s, then scale-to `high` in 0.2 s.
void PulseForever(engine::Node* node, float high = 1.0f);
