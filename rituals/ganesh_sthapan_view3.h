// The third Ganesh sthapana stage (still level 4): an earthen pot on the
// rangoli and a panel of seven items used in a fixed order. Five are dragged
// into the pot (the first and the third in a bowl); kanku and chokha are
// applied to the pot by a tap on their icon. After the seventh the next
// button leads, through the loading screen, to the bride makeup (level 5).
#pragma once

#include <vector>

#include "engine/core/geometry.h"
#include "rituals/puja_drag.h"

namespace engine {
class Node;
class Scene;
class Sprite;
}  // namespace engine

class GaneshSthapanView3 : public PujaDragScene {
public:
    static constexpr int kItemCount = 7;

    static engine::Scene* createScene();
    static GaneshSthapanView3* create();

    // The rangoli, the pot, the panel, the items and the bowls.
    void createAll();

    engine::Sprite* rangoli = nullptr;
    engine::Sprite* potBack = nullptr;
    engine::Sprite* potFront = nullptr;
    // The bowl pictures behind and in front of panel icons 1 and 3.
    engine::Sprite* bowlBack1 = nullptr;
    engine::Sprite* bowlFront1 = nullptr;
    engine::Sprite* bowlBack3 = nullptr;
    engine::Sprite* bowlFront3 = nullptr;
    // The icon and picture files, in item order.
    std::vector<std::string> panelIconFiles;
    std::vector<std::string> itemPictureFiles;
    int doneCounter = 0;

protected:
    GaneshSthapanView3() = default;
    void CreateContent() override;
    bool ContentTouchBegan(bool topBarHit) override;
    void ContentTouchMoved() override;
    void ContentTouchEnded() override;
    // The next item: dragged into the pot, or kanku and chokha tapped.
    HintTarget WhatNext() override;

private:
    // The bowls of a panel icon (none for the items without a bowl).
    std::vector<engine::Node*> IconBowls(int index) const;
    engine::Vec2 PanelSpot() const;
};
