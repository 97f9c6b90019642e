#include "app/routes.h"

#include <cstdio>
#include <cstdlib>

namespace {

Routes& installed() {
    static Routes routes;
    return routes;
}

// A route that was never filled in is a start-up mistake, not a state the
// game can play on: say so and stop.
template <typename Route>
Route checked(Route route, const char* name) {
    if (!route) {
        std::fprintf(stderr, "joyfulday: no route '%s': the game was started without the scene table's routes\n",
                     name);
        std::abort();
    }
    return route;
}

}  // namespace

void SetRoutes(const Routes& routes) { installed() = routes; }

engine::Scene* LoadingScene(int level, bool interstitial) {
    return checked(installed().loadingScene, "loadingScene")(level, interstitial);
}

engine::Scene* FirstScene() { return LoadingScene(kTitleLevel, false); }

int NextLevel(int level) { return checked(installed().nextLevel, "nextLevel")(level); }

void PrepareScenePictures() { checked(installed().preparePictures, "preparePictures")(); }

bool EndsActivity(std::string_view scene) { return checked(installed().endsActivity, "endsActivity")(scene); }
bool RoutesToActivity(int level) { return level >= 1 && level <= installed().activities; }
