// The scene table: every place of the game (scene_places.h) with the maker
// of its scene. The routing of loading screens, the level screen, the
// picture preparation, the asset manifest, the QA driver and the benchmarks
// read it; app/ reaches it through its routes (app/routes.h), which
// InstallSceneTable() fills in.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screens/scene_places.h"

namespace engine {
class Scene;
}

struct Place {
    const PlaceFacts* facts;
    // Builds the place's scene (its set-up runs now).
    engine::Scene* (*make)();
};

// Every place, in the order of kPlaces.
const std::vector<Place>& Places();
// Title screen, level screen, then every activity with its stages in the
// order a player meets them: the chain of next places from the title.
std::vector<Place> PlacesInPlayOrder();
// The place of a scene name or level number; null for none.
const Place* PlaceNamed(std::string_view scene);
const Place* PlaceAtLevel(int level);

// The names a list of file ranges stands for, appended to `out` in order.
void ExpandFileRanges(std::span<const FileRange> ranges, std::vector<std::string>& out);

// The scene a loading screen for `level` leads to, built now; null for a
// number that names no place (the loading screen then stays up).
engine::Scene* CreateLevelScene(int level);

// app/'s routes, answered from the table: the mains hand them to the launch
// (app/launch.h).
struct Routes;
Routes SceneTableRoutes();
// Sets them at once, for test fixtures and benchmarks that build scenes
// without the launch routine.
void InstallSceneTable();
