// Level 2: the mandap (a base strip and two kalash pots) with six decoration
// categories cycling ten designs each; three tools per panel page. Once all
// six were tapped the next button leads to the haldi paste (level 3).
#pragma once

#include "ceremony/decoration_panel.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class MandapDecoration : public DecorationScene {
public:
    static engine::Scene* createScene();
    static MandapDecoration* create();

    // The base, the kalash pots and the six decorations (1 to 3 visible
    // from the start, 4 to 6 only once tapped).
    void CreateMandapDecoration();
    // The panel, the six tools and the two arrows.
    void CreateBottomPanel();

    engine::Sprite* mandapBase = nullptr;
    engine::Sprite* backKalash = nullptr;
    engine::Sprite* frontKalash = nullptr;

protected:
    MandapDecoration();
    void CreateContent() override;
};
