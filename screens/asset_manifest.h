// Every asset file the game can ask for: pictures, particle property lists
// with their textures, and sounds: the files every screen shares, then each
// place's files from the scene table (the bride's with the first place that
// shows her), then the pictures of the desktop host's dialogs. The QA driver's --check-assets and the asset tests read it;
// the placeholder generator draws exactly these.
#pragma once

#include <string>
#include <vector>

// Every asset name, expanded, in table order, without duplicates.
std::vector<std::string> AllAssetNames();

// The names whose file in `assetsDir` is absent or cannot be read as what it
// claims to be (a PNG picture, a particle property list, an MP3 stream), in
// table order.
std::vector<std::string> MissingAssets(const std::string& assetsDir);
