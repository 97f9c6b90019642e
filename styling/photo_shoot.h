// The couple's photo shoot, level 8: the bride (full figure) and the groom
// side by side, dressed as the player styled them. A fifth top-bar button
// steps through five backdrops (each change plays the phase burst, the first
// one brings in the next button); tapping a character mirrors it; the camera
// button, on screen here, plays a shutter sound, flashes the screen white
// and keeps a photo of the couple and their backdrop in the album (without
// the buttons). The next button leads to the wedding.
#pragma once

#include "app/activity_scene.h"
#include "styling/appearance.h"

class PhotoShoot : public ActivityScene {
public:
    static engine::Scene* createScene() { return WrapInScene(create()); }
    static PhotoShoot* create() { return CreateLayer(new PhotoShoot()); }

    static constexpr int kBackdrops = 5;

    // The bride's full figure, container at (-100, 30), scale 1.
    void CreateCharacter();
    // The groom with his stored choices, container at (140, 30), scale 1.
    void CreateBoyCharacter();
    // Applies the bride's stored selections.
    void InitMaintain();
    // The next backdrop (after the fifth the first again), with the phase
    // burst; the first change brings in the next button.
    void ChangeBackdrop();
    // Mirrors a character container, or turns it back; its tag holds the
    // state (-1 facing the default way, 1 mirrored).
    static void ToggleMirror(engine::Node* container);

    engine::Sprite* background = nullptr;
    int backgroundNumber = 1;  // 1 to 5
    engine::Sprite* backdropButton = nullptr;
    BrideFigure bride;
    GroomFigure groom;

protected:
    PhotoShoot() = default;

    FrameLayout Layout() const override;
    void CreateContent() override;
    void CreateAfterTopBar() override;
    bool ContentTouchBegan(bool topBarHit) override;
    // The backdrop button, until its first press brings in the next button.
    HintTarget WhatNext() override;
    // The backdrop button stays out of the photos.
    std::vector<engine::Node*> NodesOutOfPictures() override { return {backdropButton}; }
    // The backdrop button, then the groom and the bride, whom a tap turns.
    std::vector<const engine::Sprite*> FocusTargets() override;

private:
    // True when `point` (scene layer coordinates) lies in the box of the
    // given size centred on `node`'s picture, tested in the node's own
    // coordinates so that mirroring and scaling are followed.
    bool IsInCentredBox(const engine::Sprite* node, engine::Vec2 point, float width, float height) const;
};
