// Paged panels: a panel shows its item nodes K at a time, with a next arrow
// and a previous arrow ("Panel_Next.png", the previous one mirrored by its
// picture, so its scale stays positive). Arrow positions and sounds are the
// scene's own; the panel keeps the paging rule.
//
//   panel.items = {tool1, tool2, ...};  panel.perPage = 2;
//   panel.nextArrow = createSprite(this, "Panel_Next.png", {718, 170}, 0, 1, 1);
//   panel.previousArrow = CreatePreviousArrow(this, {49, 170}, 0);
//   ...
//   if (PanelArrow arrow = panel.HitArrow(touchPoint); arrow != PanelArrow::None) {
//       TapButton();
//       panel.TurnPage(arrow);
//   }
#pragma once

#include <vector>

#include "app/idle_hint.h"
#include "engine/core/geometry.h"

namespace engine {
class Layer;
class Node;
class Sprite;
}  // namespace engine

enum class PanelArrow { None, Next, Previous };

// The previous-page arrow: "Panel_Next.png" mirrored horizontally, opacity
// 150 (page 0 has nothing before it).
engine::Sprite* CreatePreviousArrow(engine::Node* parent, engine::Vec2 position, unsigned int zOrder);

class ItemPanel {
public:
    // Shows the current page: every item stops and shrinks to 0, the arrows
    // take their states, and the page's items grow in (elastic ease-in,
    // period 0.2, scale-to 1 in 0.2 s).
    void BPNextPreviousManage();
    // Arrow opacities for the current page: 255, the next arrow 150 on the
    // last page, the previous arrow 150 on page 0.
    void ApplyArrowStates();
    // Which arrow the point hits, if that arrow may react: opacity 255, no
    // running action, horizontal scale above 0.
    PanelArrow HitArrow(engine::Vec2 point) const;
    // The arrow pulses (TapEffect), the page moves by one and the page is
    // shown again. The scene plays its own sound first.
    void TurnPage(PanelArrow arrow);
    // Number of pages of the item list.
    int PageCount() const;
    // The idle hint toward item `index` (from 0): the item while its page
    // shows and it stands still above `minScale`, else the arrow toward its
    // page while that arrow may react; empty while neither can be tapped.
    HintTarget HintToward(const engine::Layer* layer, int index, float minScale) const;

    std::vector<engine::Node*> items;
    int perPage = 2;
    int page = 0;  // zero-based
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* previousArrow = nullptr;
};

// The focus targets of a paged panel showing `items` (its items as pictures):
// the previous arrow, the items, the next arrow, left to right; a dimmed
// arrow (nothing that way) is left out, and so are the items of other pages
// (shrunk to nothing) when the focus looks.
std::vector<const engine::Sprite*> PanelTargets(const ItemPanel& panel, const std::vector<engine::Sprite*>& items);
