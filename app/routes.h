// How app/ reaches the game's places without naming one. A place is
// addressed by its level number; the scene table (screens/scene_table.h)
// knows what stands behind each number; the launch (app/launch.h) sets its
// routes before the game starts (test fixtures: InstallSceneTable()).
#pragma once

#include <string_view>

namespace engine {
class Scene;
}

// The places that are not activities (those are numbered from 1): the title
// screen, the level screen, and the album screen the title's album button
// opens.
constexpr int kTitleLevel = 0;
constexpr int kLevelScreenLevel = 20;
constexpr int kAlbumLevel = 21;

struct Routes {
    // A new scene holding a loading screen that leads to `level`; with
    // `interstitial` it asks the host for a full-screen advertisement first.
    engine::Scene* (*loadingScene)(int level, bool interstitial) = nullptr;
    // The level the next button of activity `level` leads to, past the
    // stages of the activity that follow without a loading screen.
    int (*nextLevel)(int level) = nullptr;
    // Hands the engine the pictures every screen shares and, for each
    // running scene, those of the scene that follows it (called at launch).
    void (*preparePictures)() = nullptr;
    // True when the scene of that class name is the last stage of its
    // activity: completing it completes the activity.
    bool (*endsActivity)(std::string_view scene) = nullptr;
    // Activities are numbered 1 to this (the level screen's pages).
    int activities = 0;
};

// Replaces the routes (the scene table's installation).
void SetRoutes(const Routes& routes);

// The routes in use. Every call below stops the program with a message when
// no routes were set: a main that forgot InstallSceneTable().
engine::Scene* LoadingScene(int level, bool interstitial);
// The scene the game launches into: the loading screen of the title screen,
// without an advertisement.
engine::Scene* FirstScene();
int NextLevel(int level);
void PrepareScenePictures();
bool EndsActivity(std::string_view scene);
// Whether `level` numbers an activity (false while no routes are set).
bool RoutesToActivity(int level);
