// The haldi application, opened straight from the paste making. The bride
// stands over the bowl; the player rubs the paste onto her with the leaf,
// then wipes it off with the sponge that slides in once every spot is
// covered. Coverage is kept by 31 invisible checkpoints laid over the bride:
// a hidden probe, moved along each stroke of the finger, covers (or wipes)
// a checkpoint when its rectangle meets it, and the opacity of one overlay
// picture shows the result. The pulsing next button leads to level 4.
#pragma once

#include <vector>

#include "app/activity_scene.h"
#include "engine/core/geometry.h"

namespace engine {
class Sprite;
struct Touch;
}  // namespace engine

class Haldi : public ActivityScene {
public:
    static engine::Scene* createScene();
    static Haldi* create();

    static constexpr int kCheckpointCount = 31;
    // Checkpoint states, held in each checkpoint's opacity.
    static constexpr int kPlain = 0;
    static constexpr int kCovered = 1;
    static constexpr int kWiped = 2;
    // Coverage counter values: the leaf step ends at 31 and the counter jumps
    // to 32; the sponge step ends at 63 and it jumps to 64.
    static constexpr int kAllCovered = 31;
    static constexpr int kWipingStart = 32;
    static constexpr int kAllWiped = 63;
    static constexpr int kDone = 64;

    // Moves the brush probe along the touch's last stroke, from the current
    // location towards the previous one in steps of one point, shifted by
    // `offset`; a stroke of one point or less leaves it where it was.
    void drawTexture(engine::Touch* touch, engine::Vec2 offset);

    void onTouchMoved(engine::Touch* touch) override;

    float verticalOffset = 0;  // subtracted from the y of the panel, bowl, leaf and sponge

    engine::Sprite* background = nullptr;
    engine::Sprite* bride = nullptr;
    engine::Sprite* haldiOverlay = nullptr;
    engine::Sprite* handLeaf = nullptr;
    engine::Sprite* spongePanel = nullptr;
    engine::Sprite* panel = nullptr;
    engine::Sprite* bowl = nullptr;
    engine::Sprite* mixture = nullptr;
    engine::Sprite* bowlFront = nullptr;
    engine::Sprite* leafPanel = nullptr;
    engine::Sprite* brushProbe = nullptr;
    bool leafMode = false;
    bool spongeMode = false;
    engine::Sprite* checkpoints[kCheckpointCount] = {};
    int coverageCounter = 0;

protected:
    Haldi() = default;

    FrameLayout Layout() const override;
    void CreateContent() override;
    bool ContentTouchBegan(bool topBarHit) override;
    void ContentTouchMoved() override;
    void ContentTouchEnded() override;
    // The leaf, then the sponge, rubbed from its panel to the first spot
    // still to cover, then to wipe.
    HintTarget WhatNext() override;
    // The leaf, then the sponge.
    std::vector<const engine::Sprite*> FocusTargets() override;

    // After a tap on the leaf or the sponge: on to the nearest spot still to
    // cover or to wipe that this stroke has not gone to yet.
    bool GlideOnward(engine::Vec2& finger) override;

private:
    // Where the probe rides from the finger, for the leaf or the sponge.
    engine::Vec2 ProbeOffset(bool leaf) const;
    void ApplyHaldi();
    void WipeHaldi();
    void LeafStepComplete();
    engine::Vec2 OnTheScreen(engine::Vec2 at) const;
    void SpongeStepComplete();
    // True when the probe meets checkpoint `index`.
    bool ProbeMeets(int index) const;
    // The rub and wipe sounds start at most once per run of the bowl's timer.
    void PlayStrokeSound(const char* file, float gap);

    engine::Touch* movingTouch_ = nullptr;  // the touch of the move being handled
    std::vector<const engine::Sprite*> glidedTo_;  // the spots a gliding stroke went to
};
