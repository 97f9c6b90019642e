// The title screen: an animated title and play button, three corner buttons
// (more apps, share, sound), the language button beside the sound switch
// (it opens a row of the languages' own names; a name shows the game in its
// language from then on), the album button and a flower effect that a tap
// on the title sets off. Play leads to the level screen, the album button
// to the album screen; more apps and share ask the grown-ups' gate
// (app/grown_up_gate.h) first (the language row does not: the gate's
// question is in the language shown, and a grown-up who cannot read it
// finds their own language's name in its own script); the back key asks
// the host for its exit dialog. The play button's opacity is the screen's latch (255 idle,
// 254 busy); the title's own opacity is the title's latch.
#pragma once

#include <vector>

#include "engine/scene/node.h"
#include "screens/navigation_screen.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

// Touch registration and the touch hold: see NavigationScreen.
class MainScreen : public NavigationScreen {
public:
    static engine::Scene* createScene();
    static MainScreen* create();
    ~MainScreen() override;
    bool init() override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onKeyReleased(int keyCode) override;
    bool IsAcceptingInput() const override;
    // The play button.
    HintTarget WhatNext() override;
    // The title, the corner buttons left to right, then play.
    std::vector<const engine::Sprite*> FocusTargets() override;

    // The title's tap effect: a sound, the flower fall and a coloured burst
    // travelling a loop around the title.
    void ParticlePos();

    engine::Sprite* background = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* moreAppsButton = nullptr;
    engine::Sprite* shareButton = nullptr;
    engine::Sprite* soundButton = nullptr;
    engine::Sprite* albumButton = nullptr;
    engine::Sprite* languageButton = nullptr;
    // The row of language names while it is open (null when closed), its
    // names in the order of kLanguages.
    engine::Node* languageRow = nullptr;
    std::vector<engine::Sprite*> languageNames;
    engine::Sprite* rays = nullptr;
    engine::ParticleSystem* flowerParticle = nullptr;

protected:
    MainScreen() = default;

    // Opens the row of language names over the title (the one way to it:
    // a grown-ups' check before it belongs here).
    void OpenLanguageRow();
    void CloseLanguageRow();
    // Shows the game in the language at that place of kLanguages and keeps
    // the choice; the title comes again in it once its pictures are there.
    void ChooseLanguage(int index);

private:
    void ShareScreen();
    void ToggleSound();
    // A tap while the row is open: a name chooses, anything else closes it.
    void TouchLanguageRow();
    // Closes the latch and reopens it after `seconds`.
    void BusyFor(float seconds);
};
