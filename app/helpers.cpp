#include "app/helpers.h"

#include <algorithm>
#include <cstdio>

#include "app/game_state.h"
#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/node.h"

using engine::director;

namespace {

// The screen fit (with the tall-screen flag, as the launch sets it): the
// screen's layer scaled about the design's centre, in portrait then moved
// down, and the black band's lower edge in the layer.
constexpr float kFitScale = 0.8f;
constexpr float kPortraitFitShift = -102.0f;
constexpr float kLandscapeBandBottom = 668.0f;
constexpr float kPortraitBandBottom = 924.0f;
constexpr float kPortraitBandBottomFitted = 1154.0f;

// A square design counts as landscape for the band: only a taller one is portrait.
bool BandIsLandscape(engine::Size design) { return design.width >= design.height; }

}  // namespace

engine::Sprite* createSprite(engine::Node* parent, std::string file, engine::Vec2 position, unsigned int zOrder,
                             float scaleX, float scaleY) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    parent->addChild(sprite, static_cast<int>(zOrder));
    sprite->setPosition(position);
    sprite->setScale(scaleX, scaleY);
    return sprite;
}

engine::Node* PictureOrBox(engine::Node* parent, const std::string& file, float width, float height,
                           engine::Color4B box) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (sprite->texture()) {
        parent->addChild(sprite);
        return sprite;
    }
    engine::ColorLayer* plain = engine::ColorLayer::create(box, width, height);
    plain->setIgnoreAnchorPointForPosition(false);
    plain->setAnchorPoint({0.5f, 0.5f});
    parent->addChild(plain);
    return plain;
}

void AddBlackPartAtBottom(engine::Node* parent) {
    const engine::Size design = director().getDesignSize();
    engine::ColorLayer* band = engine::ColorLayer::create({0, 0, 0, 255}, design.width, design.height);
    band->setIgnoreAnchorPointForPosition(false);
    band->setGlobalZOrder(10000);
    band->setAnchorPoint({0.5f, 0.0f});
    if (BandIsLandscape(design)) {
        band->setPosition(512, kLandscapeBandBottom);
    } else {
        band->setPosition(384, isIphone5 ? kPortraitBandBottomFitted : kPortraitBandBottom);
    }
    band->setScale(2.0f);
    parent->addChild(band);
}

void TapEffect(engine::Node* node) {
    const float scale = node->getScale();
    const float pulsed = static_cast<float>(static_cast<double>(scale) + 0.1);
    node->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, pulsed),
                                              engine::ScaleTo::create(0.2f, scale)}));
}

void TapItem() { playSound("TapItem.mp3"); }

void TapButton() { playSound("TapButton.mp3"); }

void playSound(std::string file) { director().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

void playSFX(std::string file) {
    director().audio().stopEffect(SFX);
    SFX = director().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void setParticle(engine::Node* parent, engine::Vec2 position, bool phaseComplete) {
    if (phaseComplete) {
        director().audio().playEffect("ViewDone.mp3", false, 1.0f, 0.0f, 1.0f);
        engine::ParticleSystem* burst = engine::ParticleSystem::create("PhaseCompleteParticle.plist");
        parent->addChild(burst, 1000);
        // Mirrored so the emission runs downwards from just above the top edge.
        burst->setScaleY(-1.0f);
        burst->setPosition(ByOrientation(engine::Vec2{512, 888}, engine::Vec2{384, 1144}));
        return;
    }
    char sparkle[32];
    std::snprintf(sparkle, sizeof sparkle, "Sparkle_%d.mp3", static_cast<int>(2 + engine::random32() % 3));
    playSound(sparkle);
    engine::ParticleSystem* burst = engine::ParticleSystem::create("ToolCompleteParticle.plist");
    parent->addChild(burst, 1000);
    burst->setPosition(position);
}

void ApplyScreenFit(engine::Layer* layer) {
    if (!isIphone5) return;
    if (IsLandscape()) {
        layer->setScaleX(kFitScale);
    } else {
        layer->setScaleY(kFitScale);
        layer->setPositionY(kPortraitFitShift);
    }
}

engine::Rect ScreenContentArea(engine::Size design) {
    const float centreX = design.width / 2, centreY = design.height / 2;
    if (design.width > design.height) {
        // Narrowed about the centre, full height up to the band.
        const float left = centreX - kFitScale * centreX;
        const float top = std::min(design.height, kLandscapeBandBottom);
        return {left, 0, design.width - 2 * left, top};
    }
    // Lowered about the centre and moved down; the band (at its fitted place,
    // landscape's for a square design) stays above the layer's top edge.
    const float bottom = centreY - kFitScale * centreY + kPortraitFitShift;
    const float top = centreY + kFitScale * centreY + kPortraitFitShift;
    const float bandLayerY = BandIsLandscape(design) ? kLandscapeBandBottom : kPortraitBandBottomFitted;
    const float band = centreY + kFitScale * (bandLayerY - centreY) + kPortraitFitShift;
    return {0, bottom, design.width, std::min(top, band) - bottom};
}

bool IsLandscape() { return director().isLandscape(); }
