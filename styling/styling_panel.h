// The panel mechanics of the styling scenes (makeup, bride dress-up, groom
// dress-up): the side panel that slides in from the right with the current
// tool's items, the tap rules for tools and items, the grey mark of the
// chosen one, and the sparkle that follows an applied item.
//
//   side.CreateContainer(this, 5);
//   side.background = createSprite(side.container, "Makeup_panel.png", ...);
//   side.AddTool(files, slots, 0);            // once per tool, in tool order
//   side.CreateArrows({695, 925}, {695, 295}, 255);
//   ...
//   side.page = 0; side.BottomPanelTouchManage(*this, tool);
//   if (PanelArrow arrow = side.HitArrow(touchPoint); arrow != PanelArrow::None) side.TurnPage(*this, tool, arrow);
//   if (int item = side.HitItem(tool, touchPoint, true); item > 0) ...
//
//   if (TakeSparkleGuard(panel, 0.9f)) { PlaySparkleSound(2); SparkleTrail(this, points, 1.5f); }
#pragma once

#include <string>
#include <vector>

#include "app/activity_scene.h"
#include "app/helpers.h"  // kChosenTint, kPlainTint
#include "app/item_panel.h"
#include "engine/core/geometry.h"

class ActivityScene;

namespace engine {
class Layer;
class Node;
class ParticleSystem;
class Sprite;
}  // namespace engine


// A tool or an item that answers a tap at `point` (in its parent's
// coordinates): the point lies in its bounding box, it runs no action, its
// scale is above `minScale`, and, when `mustBeWhite`, it is not the greyed
// one (red component 255).
bool IsTappable(const engine::Sprite* node, engine::Vec2 point, float minScale, bool mustBeWhite);

// The frame of the two dress-ups: the standard one with the next button, in
// portrait, in the top bar left of the panel on the right (at the frame's
// top-right corner it stood on that panel's up arrow).
FrameLayout DressupFrame(int level);

// Every node of `group` stops its actions and turns white; `chosen` turns grey.
void MarkChosen(const std::vector<engine::Sprite*>& group, engine::Sprite* chosen);

// The side panel: a plain container waiting off-screen at (1300, 0) that
// slides to (0, 0) the first time a tool is chosen, holding every tool's
// items (shown a page of K at a time) and an up and a down arrow.
class SidePanel {
public:
    // The container at (1300, 0), added to `parent` at `zOrder`.
    void CreateContainer(engine::Node* parent, int zOrder);
    // Adds the next tool's items: item i (from 1) shows files[i - 1] at slot
    // ((i − 1) mod K) + 1, K = slots.size(), at z-order 0 and `initialScale`.
    void AddTool(const std::vector<std::string>& files, const std::vector<engine::Vec2>& slots, float initialScale);
    // Up arrow (pointing up, rotation -90) and down arrow (rotation 90), both
    // "Panel_Next.png" at z-order 0; the up arrow starts at `upOpacity`.
    void CreateArrows(engine::Vec2 up, engine::Vec2 down, uint8_t upOpacity);

    // Item `item` (from 1) of tool `tool` (from 1).
    engine::Sprite* Item(int tool, int item) const { return items[tool - 1][item - 1]; }
    int ItemCount(int tool) const { return static_cast<int>(items[tool - 1].size()); }
    int ItemsPerPage(int tool) const { return perPage[tool - 1]; }
    int PageCount(int tool) const;
    // True once the container stands exactly at x 0 (its slide has ended).
    bool IsIn() const;

    // Shows the current page of `tool`: slides the container in first when it
    // is not in yet (holding the scene's touches for the 1 s of the slide),
    // hides every item, sets the arrows' states and grows the page's items
    // (elastic ease-out, period 0.8, scale-to 0.8 s → 1).
    void BottomPanelTouchManage(ActivityScene& scene, int tool);
    // Which arrow the point hits, if that arrow may react: opacity 255 and no
    // running action. Next is the down arrow, Previous the up arrow.
    PanelArrow HitArrow(engine::Vec2 point) const;
    // TapButton, the arrow pulses, the page moves by one and is shown.
    void TurnPage(ActivityScene& scene, int tool, PanelArrow arrow);
    // The first item of `tool` that answers a tap at `point` (any scale above
    // 0; `mustBeWhite`: not the greyed one), or 0.
    int HitItem(int tool, engine::Vec2 point, bool mustBeWhite) const;
    // The idle hint on `tool`'s items: the first item of the page shown
    // other than `showing` (the item the character wears now, 0 for none),
    // once the panel is in and the item has grown; empty before. A page
    // that holds only the item worn hints the arrow toward another page.
    HintTarget HintOnItems(const engine::Layer* layer, int tool, int showing = 0) const;

    engine::Layer* container = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* upArrow = nullptr;
    engine::Sprite* downArrow = nullptr;
    std::vector<std::vector<engine::Sprite*>> items;  // [tool - 1][item - 1]
    std::vector<int> perPage;                         // K of each tool
    int page = 0;                                     // zero-based side page
    int first = 1;                                    // first and last item shown
    int last = 1;
};

// The focus targets of the side panel while it shows `tool`'s items (none
// before a tool is chosen): the up arrow, the items, the down arrow, top to
// bottom; a dimmed arrow is left out, and so are the items of other pages.
std::vector<const engine::Sprite*> SidePanelTargets(const SidePanel& panel, int tool);

// The sparkle guard on `guard`: false while it still runs the delay of an
// earlier sparkle (exactly one running action); otherwise it starts a new
// delay of `seconds` and the sparkle may play.
bool TakeSparkleGuard(engine::Node* guard, float seconds);
// Plays "Sparkle_%d.mp3" with 2 + (a random 32-bit number mod `variants`).
void PlaySparkleSound(int variants);
// A "ToolCompletion.plist" effect added to `parent` at the first point that
// travels through `points` (cardinal spline, tension 1) over `seconds`:
// duration `seconds`, scale 0.3, white, 150 particles, removed when done.
engine::ParticleSystem* SparkleTrail(engine::Node* parent, const std::vector<engine::Vec2>& points, float seconds);
