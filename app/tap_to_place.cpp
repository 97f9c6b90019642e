/*
 * Turns a tap on a draggable item into a simulated drag. A touch is judged from its begin, moves
 * and end; if it stayed within the wobble and had a goal, a scheduled step feeds the scene's move
 * handler until the last leg is done, then its end handler. The layer must outlive the glide,
 * since it is held as a plain pointer.
 */
#include "app/tap_to_place.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/node_context.h"

using engine::Vec2;

namespace {

constexpr const char* kGlideKey = "TapToPlace";

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Eases in and out: the item lifts off gently and settles.
float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

void TapToPlace::Began(Vec2 at, std::optional<Vec2> goal) {
    // Touches during a glide are ignored, so they cannot disturb the running one.
    if (gliding_) return;
    goal_ = goal;
    start_ = at;
    wandered_ = false;
}

void TapToPlace::Moved(Vec2 at) {
    // This stays set for the whole touch: a finger that strays 20 points and comes back has
    // dragged, not tapped.
    if (!gliding_ && Distance(at, start_) > kWobble) wandered_ = true;
}

bool TapToPlace::Ended(Vec2 at, engine::Layer* layer, Scene scene) {
    if (gliding_ || !goal_ || wandered_ || Distance(at, start_) > kWobble || !layer) {
        goal_.reset();
        return false;
    }
    layer_ = layer;
    scene_ = std::move(scene);
    gliding_ = true;
    at_ = at;
    StartLeg(*goal_);
    goal_.reset();
    layer_->schedule([this] { Step(); }, kGlideKey, 0);
    return true;
}

void TapToPlace::StartLeg(Vec2 to) {
    legFrom_ = at_;
    legTo_ = to;
    legStart_ = layer_->context().gameTime();
    // At 900 points a second, 450 points take 0.5 s; 90 points would take 0.1 s and are raised to
    // 0.25 s. The minimum also keeps the divisor in the step above zero when both ends coincide.
    legSeconds_ = std::max(double(kShortestLeg), double(Distance(legFrom_, legTo_)) / kSpeed);
}

// One frame of the glide: the finger's next point, as a move of the touch.
void TapToPlace::Step() {
    // Capped at 1, so a late frame lands on the leg's end instead of overshooting.
    const double t = std::min(1.0, (layer_->context().gameTime() - legStart_) / legSeconds_);
    const Vec2 previous = at_;
    at_ = legFrom_ + (legTo_ - legFrom_) * Smooth(float(t));
    engine::Touch touch;
    touch.id = kGlideTouchId;
    // The path is kept in layer coordinates, but a touch carries world ones.
    touch.previousLocation = layer_->convertToWorldSpace(previous);
    touch.location = layer_->convertToWorldSpace(at_);
    if (scene_.move) scene_.move(&touch);
    if (!gliding_ || t < 1.0) return;
    Vec2 next;
    if (scene_.onward && scene_.onward(next)) {
        StartLeg(next);
        return;
    }
    Finish();
}

void TapToPlace::Finish() {
    layer_->unschedule(kGlideKey);
    gliding_ = false;
    engine::Touch touch;
    touch.id = kGlideTouchId;
    touch.previousLocation = layer_->convertToWorldSpace(at_);
    touch.location = touch.previousLocation;
    // The handlers are moved out and the glide is marked over before the end handler runs, so that
    // handler meets an idle object and may start afresh.
    Scene scene = std::move(scene_);
    scene_ = {};
    if (scene.end) scene.end(&touch);
}

const engine::Sprite* NextSpotOfGlide(std::span<engine::Sprite* const> spots, Vec2 from,
                                      const std::function<bool(const engine::Sprite*)>& waiting,
                                      std::vector<const engine::Sprite*>& visited) {
    const engine::Sprite* nearest = nullptr;
    float nearestDistance = 0;
    for (const engine::Sprite* spot : spots) {
        if (!waiting(spot) || std::find(visited.begin(), visited.end(), spot) != visited.end()) continue;
        const float distance = Distance(spot->getPosition(), from);
        // The strict comparison lets the earlier spot win a tie.
        if (!nearest || distance < nearestDistance) {
            nearest = spot;
            nearestDistance = distance;
        }
    }
    // Recorded when chosen, not when reached, so repeated calls with the same list never name a
    // spot twice.
    if (nearest) visited.push_back(nearest);
    return nearest;
}
