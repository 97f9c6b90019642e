// The list of pictures the generator draws. Each module adds its pictures;
// main renders them in order. A picture either uses its own local
// coordinates (origin at its lower-left corner) or, as a layer, the scene's
// coordinates: the picture is centred on the point where the game places it,
// so layers that share a position line up when drawn by the same routine.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

namespace gen {

using DrawFn = std::function<void(Canvas&)>;

struct Picture {
    std::string name;
    std::string group;
    int width = 0, height = 0;
    float centreX = 0, centreY = 0;
    bool sceneFrame = false;
    DrawFn draw;
    // Drawn for embedding in another file only: written to the work
    // directory, not to the assets.
    bool embeddedOnly = false;
};

void setGroup(const std::string& group);
void picture(const std::string& name, int width, int height, DrawFn draw);
void layer(const std::string& name, int width, int height, float centreX, float centreY, DrawFn draw);
void embeddedPicture(const std::string& name, int width, int height, DrawFn draw);
const std::vector<Picture>& pictures();
// "MV_Hair%d.png" with 3 -> "MV_Hair3.png"; two numbers for two "%d".
std::string nameOf(const char* pattern, int a, int b = 0);

// Each module's pictures.
void addInterfacePictures();
void addScreenPictures();
void addBridePictures();
void addGroomPictures();
void addStylingPictures();
void addCeremonyPictures();
void addRitualPictures();
void addParticleTextures();
void addHintPictures();
void addAlbumPictures();

}  // namespace gen
