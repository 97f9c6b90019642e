// The steps a player takes in a styling scene. The bride's scenes
// (BrideStylingScene) and the groom's dress-up (MenDressup) share the
// pieces these use: a tool panel paged a few tools at a time (toolPanel,
// tools), a side panel with the current tool's items (sidePanel,
// currentTool) and the sparkle trails of a chosen item.
#pragma once

#include "engine/scene/node.h"
#include "styling/styling_panel.h"
#include "support/headless_game.h"

namespace testsupport {

// Taps a node's on-screen centre and steps `seconds` on.
void TapAndSettle(HeadlessGame& game, const engine::Node* node, double seconds);

// Pages the tool panel to `tool` (0.5 s a turn) and taps it; waits 1 s.
template <class StylingScene>
void ChooseTool(HeadlessGame& game, StylingScene* scene, int tool) {
    const int page = (tool - 1) / scene->toolPanel.perPage;
    while (scene->toolPanel.page < page) TapAndSettle(game, scene->toolPanel.nextArrow, 0.5);
    while (scene->toolPanel.page > page) TapAndSettle(game, scene->toolPanel.previousArrow, 0.5);
    TapAndSettle(game, scene->tools[tool - 1], 1.0);
}

// Pages the side panel to `item` of the current tool (1 s a turn) and taps
// it; waits `settle` seconds after the tap.
template <class StylingScene>
void ChooseItem(HeadlessGame& game, StylingScene* scene, int item, double settle) {
    SidePanel& side = scene->sidePanel;
    const int page = (item - 1) / side.ItemsPerPage(scene->currentTool);
    while (side.page < page) TapAndSettle(game, side.downArrow, 1.0);
    while (side.page > page) TapAndSettle(game, side.upArrow, 1.0);
    game.tapOn(side.Item(scene->currentTool, item));
    game.stepSeconds(settle);
}

// Sparkle trails in the running screen's layer: its particle effects at
// scale 0.3 (the phase burst keeps scale 1).
int SparkleTrails(const HeadlessGame& game);

}  // namespace testsupport
