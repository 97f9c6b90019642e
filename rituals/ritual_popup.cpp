/*
 * Makes a black layer sized for the current orientation and attaches it to the given parent at the
 * wanted opacity.
 */
#include "rituals/ritual_popup.h"

#include "app/helpers.h"
#include "engine/scene/node.h"

engine::ColorLayer* AddDimmingBackdrop(engine::Node* parent, engine::Vec2 position, uint8_t opacity, int zOrder) {
    // The heights are 1.27 times 768 and 1024.
    const engine::Size size = ByOrientation(engine::Size{1024, 975.36f}, engine::Size{768, 1300.48f});
    engine::ColorLayer* backdrop = engine::ColorLayer::create({0, 0, 0, 255}, size.width, size.height);
    backdrop->setPosition(position);
    backdrop->setOpacity(opacity);
    parent->addChild(backdrop, zOrder);
    return backdrop;
}
