// The wedding ceremony, level 9. The couple, dressed as the player styled
// them, sits before the havan with its flickering flame, the lamp, four
// kalash pots and a plate of offerings. A bottom panel shows one ritual tool
// at a time; a tap on it performs that step: items appear in the scene, or
// a full-screen picture pops up for 2 s over a dimmed backdrop while flowers
// and a yellow shower fall. After the sixth step the next button leads,
// through the loading screen, to the griha pravesh (level 10).
#pragma once

#include "app/activity_scene.h"
#include "engine/core/geometry.h"
#include "rituals/puja_drag.h"
#include "styling/appearance.h"

namespace engine {
class ColorLayer;
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace engine

class WeddingView : public ActivityScene {
public:
    static constexpr int kToolCount = 6;

    static engine::Scene* createScene();
    static WeddingView* create();

    // The bride's full figure at (110, 110), scale 0.65.
    void CreateGirlCharacter();
    // The groom at (-100, 100), mirrored (x -0.65, y 0.65) to face the bride.
    void CreateBoyCharacter();
    // Applies every stored bride selection, the dress included.
    void InitMaintain();
    // The panel and its six tools, waiting off-screen to the right.
    void createBottomPanel();
    // Slides the tools (1 s) so that tool `step` sits at the panel centre,
    // the earlier ones off to the left and the later ones off to the right.
    // Step 7 clears the panel.
    void setPanelItem(int step);
    // The end of the ceremony: the flowers stop, the phase burst plays and
    // the next button pulses. Runs once: nothing happens while the next
    // button already moves.
    void CompleteCeremony();
    // True while pop-up 3 or pop-up 6 is on screen (scale x other than 0).
    bool IsPopupShowing() const;

    engine::Sprite* background = nullptr;
    engine::Sprite* item1a = nullptr;
    engine::Sprite* item1b = nullptr;
    engine::Sprite* item2 = nullptr;
    engine::Sprite* item4 = nullptr;
    engine::Sprite* item5 = nullptr;
    engine::Sprite* popup3 = nullptr;
    engine::Sprite* popup6 = nullptr;
    engine::ColorLayer* backdrop3 = nullptr;
    engine::ColorLayer* backdrop6 = nullptr;
    engine::Sprite* havanBack = nullptr;
    engine::Sprite* havanFlame = nullptr;
    engine::Sprite* havanFront = nullptr;
    engine::Sprite* lamp = nullptr;
    engine::Sprite* kalash[4] = {};
    engine::Sprite* plate = nullptr;
    BrideFigure bride;
    GroomFigure groom;
    engine::ParticleSystem* yellowShower = nullptr;
    engine::ParticleSystem* flowerFall = nullptr;
    engine::Sprite* panel = nullptr;
    // Tools 1 to 6 at indices 0 to 5.
    SpriteList tools;

protected:
    WeddingView() = default;

    FrameLayout Layout() const override { return StandardFrame(9); }
    void CreateContent() override;
    void CreateAfterTopBar() override;
    bool ContentTouchBegan(bool topBarHit) override;
    // The tool of the step that waits on the panel (none while a pop-up is
    // up or the tools slide).
    HintTarget WhatNext() override;
    // The tool on the panel (none while a pop-up is up).
    std::vector<const engine::Sprite*> FocusTargets() override;

private:
    // The step of tool `tool` (1 to 6).
    void RunStep(int tool);
    // The tool-completion burst at `position` (layer coordinates).
    void ToolBurst(engine::Vec2 position);
};
