/*
 * Moves a headless game on after a tap and counts effects among the layer's direct children.
 */
#include "support/styling_steps.h"

namespace testsupport {

void TapAndSettle(HeadlessGame& game, const engine::Node* node, double seconds) {
    game.tapOn(node);
    game.stepSeconds(seconds);
}

int SparkleTrails(const HeadlessGame& game) {
    int count = 0;
    for (engine::Node* child : game.layer()->getChildren()) {
        // An exact match: a scale still on its way to 0.3 is not counted.
        count += child->kind() == engine::NodeKind::Particles && child->getScaleX() == 0.3f;
    }
    return count;
}

}  // namespace testsupport
