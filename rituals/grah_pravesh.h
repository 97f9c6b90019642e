// The griha pravesh, level 10, the last activity: the couple stands before
// the new house and a side panel offers two items. The first starts the
// aarti: a pop-up over a dimmed backdrop in which the aarti plate circles
// four times while flowers fall. The second then brings in a lady holding a
// kalash; touching her makes the bride react and completes the activity. At
// completion the home button pulses while the next button stays hidden;
// both lead to the level screen.
#pragma once

#include "app/activity_scene.h"
#include "engine/core/geometry.h"
#include "rituals/puja_drag.h"

namespace engine {
class ColorLayer;
class Layer;
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace engine

class GrahPravesh : public ActivityScene {
public:
    static constexpr int kAartiItem = 0;
    static constexpr int kKalashItem = 1;

    static engine::Scene* createScene();
    static GrahPravesh* create();

    // The panel slides in from the right with the aarti and kalash items.
    void createPanel();
    // The aarti pop-up: its backdrop and the three pictures, shrunk to nothing.
    void CreateAartiLyr();
    // The aarti: the pop-up opens for 7.5 s, the plate circles four times
    // from 1 s on while flowers fall, then the kalash item becomes usable.
    void StartAarti();
    // The kalash lady shows and pulses until she is touched.
    void ShowKalashLady();
    // The lady tips her kalash, the bride reacts, and the activity completes.
    void TouchKalashLady();
    // The phase burst; the home button pulses for good.
    void CompleteGrahPravesh();

    engine::Sprite* background = nullptr;
    engine::Sprite* groom = nullptr;
    engine::Sprite* bride = nullptr;
    engine::Sprite* panel = nullptr;
    // The aarti item (index 0) and the kalash item (index 1), children of the panel.
    SpriteList panelItems;
    engine::Layer* aartiLayer = nullptr;
    engine::ColorLayer* backdrop = nullptr;
    // "GP_AartiPopup1.png" to "GP_AartiPopup3.png"; index 1 is the plate.
    SpriteList popupImages;
    // The plate's path: its end and the two controls of the Bézier curve.
    engine::Vec2 plateEnd;
    engine::Vec2 plateControl1;
    engine::Vec2 plateControl2;
    engine::ParticleSystem* flowerParticle = nullptr;
    engine::Sprite* kalashLady = nullptr;
    // Index of the last panel item used, -1 before the first.
    int selectedItem = -1;

protected:
    GrahPravesh() = default;

    FrameLayout Layout() const override { return StandardFrame(10); }
    void CreateContent() override;
    bool ContentTouchBegan(bool topBarHit) override;
    // The aarti item, then the kalash item once it is usable, then the lady
    // (nothing while the aarti pop-up is up).
    HintTarget WhatNext() override;
    // The panel's items that can be used, then the lady.
    std::vector<const engine::Sprite*> FocusTargets() override;
};
