// The bride's makeup, level 5: the bride as a large bust, eleven tools on a
// bottom panel (two a page), each tool's ten items on a side panel that
// slides in from the right. Every applied item dresses the bride at once and
// is stored; once all eleven tools were used the next button leads to the
// dress-up.
#pragma once

#include "styling/bride_styling_scene.h"

class MakeupView : public BrideStylingScene {
public:
    static engine::Scene* createScene() { return WrapInScene(create()); }
    static MakeupView* create() { return CreateLayer(new MakeupView()); }

    // The bust at (0, 0), scale 1.
    void CreateCharacter();
    // Panel, tool arrows and the eleven tools along the bottom edge.
    void CreateBottomPanel();
    // The side container with every tool's items and the up and down arrows.
    void CreateSidePanel();

    // Where each tool stands on the panel (the last one alone in the middle).
    float toolX[11] = {};

protected:
    MakeupView() : BrideStylingScene(11) {}

    FrameLayout Layout() const override;
    void CreateContent() override;
    void CreateAfterTopBar() override;
    StylingRules Rules() const override;
    BrideCategory CategoryOfTool(int tool) const override;
    SparklePath SparklePathOfTool(int tool) const override;
};
