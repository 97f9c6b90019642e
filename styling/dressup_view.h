// The bride's dress-up, level 6: the bride full figure, six categories on a
// tool panel along the left edge (two a page: hair, dress, tikka, nose ring,
// earrings, necklace), each category's ten items on a side panel that slides
// in from the right. Once all six were used the next button leads to the
// groom's dress-up.
#pragma once

#include "styling/bride_styling_scene.h"

class DressupView : public BrideStylingScene {
public:
    static engine::Scene* createScene() { return WrapInScene(create()); }
    static DressupView* create() { return CreateLayer(new DressupView()); }

    // The full figure at (0, 0), scale 1.
    void CreateCharacter();
    // The tool container on the left: background, six tools, arrows.
    void CreateBottomPanel();
    // The side container with every tool's items, its own "setting_next.png"
    // parked out of sight, and the down and up arrows.
    void CreateSidePanel();

    engine::Layer* toolContainer = nullptr;
    engine::Sprite* parkedNext = nullptr;

protected:
    DressupView() : BrideStylingScene(6) {}

    FrameLayout Layout() const override { return DressupFrame(6); }
    void CreateContent() override;
    StylingRules Rules() const override;
    BrideCategory CategoryOfTool(int tool) const override;
    SparklePath SparklePathOfTool(int tool) const override;
};
