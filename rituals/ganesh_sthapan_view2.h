// The second Ganesh sthapana stage (still level 4): the idol on a rangoli
// and a panel of ten items used in a fixed order. The water vessel is dragged
// onto the idol's head and pours; the towel is rubbed over the fifteen drops
// until they are gone; items 3 to 10 are dragged to their places (items 8
// and 9 light incense smoke); then kanku and chokha, now by the idol, are
// tapped in turn four times to mark the forehead and a second spot. The next
// button then leads straight into the third stage.
#pragma once

#include <vector>

#include "engine/core/geometry.h"
#include "rituals/puja_drag.h"

namespace engine {
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace engine

class GaneshSthapanView2 : public PujaDragScene {
public:
    static constexpr int kItemCount = 10;
    static constexpr int kDropCount = 15;
    // Tags of the kanku and chokha targets (items 3 and 4) once all items are placed.
    static constexpr int kAwaitsFirstTap = 3;
    static constexpr int kAwaitsSecondTap = 4;
    static constexpr int kMarked = 5;

    static engine::Scene* createScene();
    static GaneshSthapanView2* create();

    // The idol, the rangoli, the marks, the panel, the items, the drops and
    // the particle effects.
    void createAll();
    // The vessel has poured: the water stops and the towel slides in.
    void EndOfPour();

    engine::Sprite* idol = nullptr;
    engine::Sprite* rangoli = nullptr;
    engine::Sprite* kankuMarkA = nullptr;
    engine::Sprite* chokhaMarkA = nullptr;
    engine::Sprite* kankuMarkB = nullptr;
    engine::Sprite* chokhaMarkB = nullptr;
    std::vector<engine::Sprite*> drops;
    engine::ParticleSystem* singleSmoke = nullptr;
    std::vector<engine::ParticleSystem*> smokePlumes;
    engine::ParticleSystem* water = nullptr;
    // Counts placed items 3 to 10 from 2, so it ends at 10.
    int placedCounter = 2;
    // Wiped drops; 16 once the towel is done.
    int wipeCounter = 0;
    // The looping water sound, stopped by this id.
    unsigned int waterSoundId = 0;

protected:
    GaneshSthapanView2() = default;
    void CreateContent() override;
    bool ContentTouchBegan(bool topBarHit) override;
    void ContentTouchMoved() override;
    void ContentTouchEnded() override;
    engine::Scene* NextScene() override;
    // A scene left in the middle of the pour takes its water sound along.
    void onExit() override;
    // The vessel to the head, the towel to a drop, the next item to its
    // place, then kanku or chokha, whichever waits for its tap.
    HintTarget WhatNext() override;
    // Kanku and chokha while one waits for its tap, then the panel's item.
    std::vector<const engine::Sprite*> FocusTargets() override;

    // After a tap on the towel: on to the nearest drop left that this stroke
    // has not gone to yet.
    bool GlideOnward(engine::Vec2& finger) override;

private:
    std::vector<const engine::Sprite*> glidedTo_;  // the drops a gliding stroke went to
    // True when the target is tapped while it runs its single waiting pulse.
    bool AcceptsTap(int index) const;
    void TapKanku();
    void TapChokha();
    void PourIfOnHead();
    void WipeDrops();
    void PlaceIfOnTarget();
    engine::Vec2 PanelSpot() const;
};
