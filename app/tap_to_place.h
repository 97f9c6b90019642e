// A tap for a drag: a child who taps an item that is dragged to its place
// (the touch began and ended on it without moving past a fingertip's
// wobble) sees it glide there by itself, and it does there what a right drop
// does: the glide is a drag the scene's own touch handlers follow, frame by
// frame along a smooth path from the tap to where a finger would end the
// drag, so its sounds, sparkles and event-log lines are the drop's own. A
// drag works as it did.
//
// The activity frame (app/activity_scene.h) keeps one TapToPlace and uses it
// with the scene's drop code: at the touch's begin it asks the scene's idle
// hint where the item under the finger goes (a drag hint names the item and
// the fingertip's goal), and at its end, if it was a tap on that item, the
// glide starts in place of the release:
//
//   tap.Began(touchPoint, goal);     // goal: none unless the touch is on the hint's item
//   tap.Moved(touchPoint);
//   if (!tap.Ended(touchPoint, this, {move, end, onward})) ContentTouchEnded();
//
// A tool rubbed over many spots (the haldi's leaf, the puja's towel) goes on
// from spot to spot while `onward` names the next one; at the glide's end the
// scene hears the touch end where the glide stopped.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {
class Layer;
class Sprite;
struct Touch;
}  // namespace engine

class TapToPlace {
public:
    // How far (design points) a tap may wander and still be a tap.
    static constexpr float kWobble = 16;
    // The glide's speed (design points a second) and the shortest leg.
    static constexpr float kSpeed = 900;
    static constexpr float kShortestLeg = 0.25f;
    // The touch id of the glide's moves.
    static constexpr int kGlideTouchId = 9002;

    struct Scene {
        // The scene's touch-moved and touch-ended handlers.
        std::function<void(engine::Touch*)> move;
        std::function<void(engine::Touch*)> end;
        // Where the held tool goes on to next (layer coordinates); false when
        // it is done.
        std::function<bool(engine::Vec2& next)> onward;
    };

    TapToPlace() = default;
    TapToPlace(const TapToPlace&) = delete;
    TapToPlace& operator=(const TapToPlace&) = delete;

    // A touch began at `at` (layer coordinates); `goal` is where a finger
    // ends the drag of the item it began on, none when it began on nothing
    // that is dragged to a place.
    void Began(engine::Vec2 at, std::optional<engine::Vec2> goal);
    void Moved(engine::Vec2 at);
    // The touch ended at `at`: true when it was a tap with a goal, and the
    // glide has begun on `layer` (whose scene then does not hear this end;
    // it hears the glide's instead).
    bool Ended(engine::Vec2 at, engine::Layer* layer, Scene scene);
    // The touch is no longer followed (another finger took over): no glide.
    void Forget() { goal_.reset(); }
    bool Gliding() const { return gliding_; }

private:
    void StartLeg(engine::Vec2 to);
    void Step();
    void Finish();

    std::optional<engine::Vec2> goal_;
    engine::Vec2 start_;
    bool wandered_ = false;

    bool gliding_ = false;
    engine::Layer* layer_ = nullptr;
    Scene scene_;
    engine::Vec2 legFrom_, legTo_, at_;
    double legStart_ = 0;
    double legSeconds_ = 0;
};

// For a rubbed tool's glide: of `spots` that `waiting` allows and that are
// not in `visited`, the one whose position is nearest `from` (the spots'
// parent's coordinates), which joins `visited`; null when none is left.
const engine::Sprite* NextSpotOfGlide(std::span<engine::Sprite* const> spots, engine::Vec2 from,
                                      const std::function<bool(const engine::Sprite*)>& waiting,
                                      std::vector<const engine::Sprite*>& visited);
