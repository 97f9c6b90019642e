#include "app/helpers.h"

#include <cstdio>

#include "app/game_state.h"
#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/node.h"

using engine::director;

engine::Sprite* createSprite(engine::Node* parent, std::string file, engine::Vec2 position, unsigned int zOrder,
                             float scaleX, float scaleY) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    parent->addChild(sprite, static_cast<int>(zOrder));
    sprite->setPosition(position);
    sprite->setScale(scaleX, scaleY);
    return sprite;
}

void AddBlackPartAtBottom(engine::Node* parent) {
    const engine::Size design = director().getDesignSize();
    engine::ColorLayer* band = engine::ColorLayer::create({0, 0, 0, 255}, design.width, design.height);
    band->setIgnoreAnchorPointForPosition(false);
    band->setGlobalZOrder(10000);
    band->setAnchorPoint({0.5f, 0.0f});
    // A square design counts as landscape here: only a taller one is portrait.
    if (design.width >= design.height) {
        band->setPosition(512, 668);
    } else {
        band->setPosition(384, isIphone5 ? 1154.0f : 924.0f);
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
        layer->setScaleX(0.8f);
    } else {
        layer->setScaleY(0.8f);
        layer->setPositionY(-102.0f);
    }
}

bool IsLandscape() { return director().isLandscape(); }
