// Level 4, the first Ganesh sthapana stage: the idol on its background and a
// panel that slides up with seven puja items, one at a time at one spot. The
// player drags each item to its place around the idol; while dragging, the
// place blinks as a translucent copy of the item. After the seventh the next
// button leads straight into the second stage.
#pragma once

#include "engine/core/geometry.h"
#include "rituals/puja_drag.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class GaneshSthapanView1 : public PujaDragScene {
public:
    static constexpr int kItemCount = 7;

    static engine::Scene* createScene();
    static GaneshSthapanView1* create();

    // The idol, the panel (sliding up after 0.5 s) and the seven items.
    void createAll();

    engine::Sprite* idol = nullptr;
    // Where the touch was when the dragged item was picked up.
    engine::Vec2 dragStart;
    int placedCount = 0;

protected:
    GaneshSthapanView1() = default;
    void CreateContent() override;
    bool ContentTouchBegan(bool topBarHit) override;
    void ContentTouchMoved() override;
    void ContentTouchEnded() override;
    engine::Scene* NextScene() override;
    // The next item dragged to its place.
    HintTarget WhatNext() override;
};
