// Free helpers every screen uses: building image nodes, the black band over
// the top strip, tap feedback, sounds, particle bursts and the screen fit.
#pragma once

#include <string>

#include "engine/core/geometry.h"

namespace engine {
class Node;
class Sprite;
class Layer;
}  // namespace engine

// The game's mark of a chosen or pressed tool, item or button, and the
// plain look it goes back to.
constexpr engine::Color3B kChosenTint{150, 150, 150};
constexpr engine::Color3B kPlainTint{255, 255, 255};

// Creates an image node, adds it to `parent` at local z-order `zOrder`, places
// and scales it, and returns it (the scene graph owns it).
engine::Sprite* createSprite(engine::Node* parent, std::string file, engine::Vec2 position, unsigned int zOrder,
                             float scaleX, float scaleY);
// The picture `file` added to `parent`, or, where its file is missing (the
// assets of an older build), a plain box of `box`'s colour and the given
// size in its place, anchored at its centre, so a dialog can still be seen
// and answered.
engine::Node* PictureOrBox(engine::Node* parent, const std::string& file, float width, float height,
                           engine::Color4B box);
// A black band over the top strip of the screen, drawn above everything.
void AddBlackPartAtBottom(engine::Node* parent);
// Pulses a node to its scale + 0.1 and back over 0.4 s.
void TapEffect(engine::Node* node);
void TapItem();
void TapButton();
void playSound(std::string file);
// Stops the last playSFX sound before starting the new one.
void playSFX(std::string file);
// A tool burst at `position`, or (phaseComplete) the phase burst from the top.
void setParticle(engine::Node* parent, engine::Vec2 position, bool phaseComplete);
// With isIphone5 set (as launch does): landscape horizontal scale 0.8,
// portrait vertical scale 0.8 and y -102; without it nothing changes.
void ApplyScreenFit(engine::Layer* layer);
// The part of a design of that size the screens fill once fitted (with the
// tall-screen flag, as the launch sets it): below the black band, without
// the margins or the strip the fit leaves empty. Landscape 1024 × 768:
// (102.4, 0, 819.2, 668); portrait 768 × 1024: (0, 0.4, 768, 819.2). A host
// that shows no banner frames only this.
engine::Rect ScreenContentArea(engine::Size design);
// True when the design resolution is wider than tall.
bool IsLandscape();
// Picks the landscape or the portrait value.
template <typename T>
T ByOrientation(T landscape, T portrait) { return IsLandscape() ? landscape : portrait; }
