// Level 1, the first activity: the doli (a back and a front part) with four
// decoration categories cycling ten designs each; two tools per panel page.
// Once all four were tapped the next button leads to the mandap (level 2).
#pragma once

#include "ceremony/decoration_panel.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class DoliDecoration : public DecorationScene {
public:
    static engine::Scene* createScene();
    static DoliDecoration* create();

    // The four decorations, all hidden until tapped; decoration 1 lies
    // between the doli's back and front, decoration 3 above the others.
    void CreateDoliDecoration();
    // The doli, the panel, the four tools and the two arrows.
    void CreateBottomPanel();

    engine::Sprite* doliBack = nullptr;
    engine::Sprite* doliFront = nullptr;

protected:
    DoliDecoration();
    void CreateContent() override;
};
