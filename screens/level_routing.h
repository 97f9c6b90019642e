// The game's one addressing scheme for destinations: a level number names
// the scene a loading screen leads to.
#pragma once

namespace engine {
class Scene;
}

// 0 title screen, 1 to 10 the activities, 20 level screen. Builds the scene
// (its set-up runs now); any other number gives nullptr.
engine::Scene* CreateLevelScene(int level);
