// The level screen: one activity per page (a picture and its caption), next
// and previous arrows and a home button. Tapping the picture starts that
// activity through a loading screen; home and the back key return to the
// title screen. The home button's opacity is the screen's latch.
#pragma once

#include <vector>

#include "engine/scene/node.h"
#include "screens/navigation_screen.h"
#include "screens/scene_places.h"

// Touch registration and the touch hold: see NavigationScreen.
class LevelScreen : public NavigationScreen {
public:
    static constexpr int kPageCount = ActivityCount();

    static engine::Scene* createScene();
    static LevelScreen* create();
    ~LevelScreen() override;
    bool init() override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onKeyReleased(int keyCode) override;
    bool IsAcceptingInput() const override;
    // The page's picture while its activity has no star; else the arrow
    // toward the next activity without one (counting on from the page,
    // around to the first), or home once every activity has its star.
    HintTarget WhatNext() override;
    // Home, the page's picture, then the arrows.
    std::vector<const engine::Sprite*> FocusTargets() override;

    // Shows the current page and sets the arrows' states.
    void NextPreviousMethod();
    // Opens the loading screen of the chosen level, without an interstitial.
    void LevelRedirect();

    engine::Sprite* background = nullptr;
    std::vector<engine::Sprite*> pictures;
    std::vector<engine::Sprite*> captions;
    // The star on the picture of each activity completed at least once (null
    // for the others), a child of its picture.
    std::vector<engine::Sprite*> stars;
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* previousArrow = nullptr;
    engine::Sprite* homeButton = nullptr;
    int page = 0;  // page p shows level p + 1

protected:
    LevelScreen() = default;

private:
    // An arrow reacts while it runs only its wobble and is not dimmed.
    bool ArrowReacts(engine::Sprite* arrow) const;
    // A star on the pictures of the completed activities.
    void AddStars();
};
