// Haldi paste making (level 3): four ingredients are dragged one after the
// other from the bottom panel onto the bowl on the table — jar 1, jar 2, the
// pink liquid and the milk. Each tilts and pours with its own sound and
// effect, returns to the panel greyed out, and only at the end of its pour
// does the next ingredient become available. After the milk a spoon glides
// in; dragging it into the bowl starts a three-second stir that turns the
// layers into one paste. The pulsing next button then opens the haldi
// application directly, without a loading screen.
#pragma once

#include <vector>

#include "app/activity_scene.h"
#include "engine/core/geometry.h"

namespace engine {
class ParticleSystem;
class ProgressTimer;
class Sprite;
}  // namespace engine

class HaldiMaking : public ActivityScene {
public:
    static engine::Scene* createScene();
    static HaldiMaking* create();
    ~HaldiMaking() override;
    void onExit() override;

    // The selected index while the spoon is held.
    static constexpr int kSpoonSelected = 6;
    static constexpr int kNothingSelected = -1;
    static constexpr int kPanelItemCount = 4;
    // Tag of a panel item once it has been poured.
    static constexpr int kPouredTag = 2;
    // Where a held item has to arrive: the middle of the bowl.
    static engine::Rect DropTarget() { return {348, 484, 50, 50}; }

    // Builds the table, bowl, panel, ingredients, pour effects, milk bottle
    // and spoon.
    void CreateAll();

    float verticalOffset = 0;  // subtracted from the y of the panel and its slots
    unsigned int effectId = 0;  // the pouring or stirring sound now playing

    engine::Sprite* background = nullptr;
    // Jar 1, jar 2, the pink liquid and the milk, in slot order.
    std::vector<engine::Sprite*> panelItems;
    engine::Sprite* jarContent1 = nullptr;
    engine::Sprite* jarContent2 = nullptr;
    engine::Sprite* pasteLayer1 = nullptr;
    engine::Sprite* pasteLayer2 = nullptr;
    engine::Sprite* milkBottle = nullptr;
    engine::Sprite* milkBottleOverlay2 = nullptr;
    engine::Sprite* milkBottleOverlay3 = nullptr;
    engine::ProgressTimer* milkLevel = nullptr;
    engine::Sprite* table = nullptr;
    engine::Sprite* bowl = nullptr;
    engine::Sprite* bowlFront = nullptr;
    engine::Sprite* mixture = nullptr;
    engine::Sprite* spoon = nullptr;
    engine::Sprite* panel = nullptr;
    engine::ParticleSystem* pinkPourEffect = nullptr;
    engine::ParticleSystem* milkPourEffect = nullptr;

    int selectedIndex = kNothingSelected;
    engine::Vec2 slotPositions[kPanelItemCount];
    engine::Vec2 bottleHome{184, 679};
    engine::Vec2 spoonHome{600, 655};

protected:
    HaldiMaking() = default;

    FrameLayout Layout() const override;
    void CreateContent() override;
    bool ContentTouchBegan(bool topBarHit) override;
    void ContentTouchMoved() override;
    void ContentTouchEnded() override;
    // Straight into the haldi application.
    engine::Scene* NextScene() override;
    // The ingredient whose turn it is, or the spoon, dragged to the bowl.
    HintTarget WhatNext() override;
    // The spoon once it waits, then the ingredient whose turn it is.
    std::vector<const engine::Sprite*> FocusTargets() override;

private:
    // True when the held picture meets the drop target.
    bool IsOnDropTarget(const engine::Node* held) const;
    void MoveSpoon();
    void StartStir();
    void MovePanelItem(int index);
    void PourJar(int index);
    void PourPinkLiquid();
    void PourMilk();
    // The tool burst over the bowl that closes each pour.
    void PourDoneBurst();
};
