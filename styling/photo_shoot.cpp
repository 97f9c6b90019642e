#include "styling/photo_shoot.h"

#include <cstdio>
#include <string>

#include "app/helpers.h"
#include "engine/scene/node.h"

using engine::Vec2;

namespace {

constexpr int kNotMirrored = -1;  // the engine's default tag
constexpr int kMirrored = 1;

// The hit boxes centred on the groom's outfit and on the bride's dress.
constexpr float kBoxWidth = 150;
constexpr float kGroomBoxHeight = 700;
constexpr float kBrideBoxHeight = 600;

std::string BackdropImage(int number) {
    char file[64];
    std::snprintf(file, sizeof file, "PhotoShoot_Bkg%d.png", number);
    return file;
}

}  // namespace

// whichLevel := 8; the next button leads to the wedding (level 9). The
// camera button stands below the home button and sounds like a shutter.
FrameLayout PhotoShoot::Layout() const {
    FrameLayout layout = StandardFrame(8);
    layout.camera = ByOrientation(Vec2{55, 608}, Vec2{55, 864});
    layout.cameraSound = "camera.mp3";
    return layout;
}

void PhotoShoot::CreateContent() {
    backgroundNumber = 1;
    background = createSprite(this, BackdropImage(backgroundNumber), DesignCentre(), 0, 1, 1);
    CreateCharacter();
    CreateBoyCharacter();
    InitMaintain();
}

// The fifth top-bar button, below the camera.
void PhotoShoot::CreateAfterTopBar() {
    backdropButton =
        createSprite(this, "Photoshoot Next.png", ByOrientation(Vec2{55, 503}, Vec2{55, 759}), 0, 1, 1);
}

void PhotoShoot::CreateCharacter() { bride = BuildBride(this, BrideForm::FullFigure, {-100, 30}); }

void PhotoShoot::CreateBoyCharacter() { groom = BuildGroom(this, {140, 30}); }

void PhotoShoot::InitMaintain() { bride.InitMaintain(); }

void PhotoShoot::ChangeBackdrop() {
    // Later presses find the button pulsing and leave it.
    if (nextButton->getNumberOfRunningActions() == 0) StartPulse(nextButton, kPulseQuickCounted);
    MarkComplete(nextButton);
    ++backgroundNumber;
    TapItem();
    TapEffect(backdropButton);
    if (backgroundNumber >= kBackdrops + 1) backgroundNumber = 1;
    background->setTexture(BackdropImage(backgroundNumber));
    // The burst fires from the top centre whatever the position.
    setParticle(this, {0, 0}, true);
}

HintTarget PhotoShoot::WhatNext() {
    if (backdropButton->getNumberOfRunningActions() > 0) return {};
    return TapHint(this, backdropButton);
}

std::vector<const engine::Sprite*> PhotoShoot::FocusTargets() { return {backdropButton, groom.parts[3], bride.dress}; }

void PhotoShoot::ToggleMirror(engine::Node* container) {
    if (container->getTag() == kNotMirrored) {
        container->setTag(kMirrored);
        container->setScaleX(-1);
    } else if (container->getTag() == kMirrored) {
        container->setTag(kNotMirrored);
        container->setScaleX(1);
    }
}

bool PhotoShoot::IsInCentredBox(const engine::Sprite* node, Vec2 point, float width, float height) const {
    const Vec2 local = node->convertToNodeSpace(convertToWorldSpace(point));
    const engine::Size size = node->getContentSize();
    const engine::Rect box(size.width / 2 - width / 2, size.height / 2 - height / 2, width, height);
    return box.containsPoint(local);
}

bool PhotoShoot::ContentTouchBegan(bool topBarHit) {
    // The backdrop button is tried after the top bar's four; its press ends
    // the touch here, before the characters.
    if (!topBarHit && IsTouchOnNode(backdropButton, touchPoint) &&
        backdropButton->getNumberOfRunningActions() == 0) {
        ChangeBackdrop();
        return true;
    }
    // A touch in both boxes turns both characters.
    if (IsInCentredBox(groom.parts[3], touchPoint, kBoxWidth, kGroomBoxHeight)) {
        TapItem();
        ToggleMirror(groom.container);
    }
    if (IsInCentredBox(bride.dress, touchPoint, kBoxWidth, kBrideBoxHeight)) {
        TapItem();
        ToggleMirror(bride.container);
    }
    return true;
}
