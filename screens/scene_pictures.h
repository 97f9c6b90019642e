// Which pictures each scene shows, so the engine can decode a scene's
// pictures while the screen before it is still up (the loading screen, or
// the stage before a stage), and which few pictures every screen shares and
// so stay decoded all the time. The lists are the scene table's.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}

// The pictures the scene of that class name asks for when it is built (and
// the few it swaps in soon after), with the current bride and groom choices;
// empty for a name it does not know.
std::vector<std::string> ScenePictures(const std::string& sceneName);

// The pictures of the scene that follows `running`: a loading screen's
// destination, or the next stage of the haldi and Ganesh activities; empty
// when it is not known yet.
std::vector<std::string> NextScenePictures(engine::Scene* running);

// Kept decoded whatever is shown: the loading screen, the activity frame's
// top bar and panels, the particle pictures and the bride's and groom's
// shared body parts.
std::vector<std::string> SharedPictures();

// Hands both lists to the engine (the routes' preparePictures, at launch).
void InstallScenePictures();
