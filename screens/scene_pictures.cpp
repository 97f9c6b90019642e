/*
 * Turns rows of the scene table into flat lists of picture names for the engine to decode ahead.
 * InstallScenePictures pins the shared list and gives the director NextScenePictures as a
 * callback, which works out the place after the running scene and has ScenePictures list its files
 * and the couple's. An unknown scene or destination gives an empty list, not an error.
 */
#include "screens/scene_pictures.h"

#include "engine/app/director.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "screens/loading_screen.h"
#include "screens/scene_table.h"
#include "styling/appearance.h"

namespace {

// Leaves `level` untouched when the layer is of another type, so the caller can try several types
// with one variable.
template <typename Loading>
bool loadingDestination(engine::Node* layer, int& level) {
    auto* loading = dynamic_cast<Loading*>(layer);
    if (!loading) return false;
    level = loading->levelNumber;
    return true;
}

}  // namespace

std::vector<std::string> ScenePictures(const std::string& sceneName) {
    std::vector<std::string> out;
    const PlaceFacts* place = FindPlace(sceneName);
    if (!place) return out;
    // DoliDecoration's row has seven plain names and one range from 1 to 4, which stand for eleven
    // files.
    ExpandFileRanges(place->pictures, out);
    const auto add = [&out](const std::vector<std::string>& pictures) {
        out.insert(out.end(), pictures.begin(), pictures.end());
    };
    // The couple's names are appended without a check for ones already in the list.
    switch (place->figures) {
        case Figures::None: break;
        case Figures::BrideBust: add(BridePictures(BrideForm::Bust)); break;
        case Figures::BrideFullFigure: add(BridePictures(BrideForm::FullFigure)); break;
        case Figures::Groom: add(GroomPictures()); break;
        case Figures::BrideFullFigureAndGroom:
            add(BridePictures(BrideForm::FullFigure));
            add(GroomPictures());
            break;
    }
    return out;
}

std::vector<std::string> NextScenePictures(engine::Scene* running) {
    if (!running || running->getChildren().empty()) return {};
    // Only the first child is looked at, so a loading layer has to be that child to be recognised.
    engine::Node* layer = running->getChildren().front();
    int level = kLevelBeingBuilt;
    if (loadingDestination<LoadingScreen>(layer, level) || loadingDestination<LoadingVideo>(layer, level)) {
        const PlaceFacts* destination = FindPlaceAtLevel(level);
        return destination ? ScenePictures(destination->scene) : std::vector<std::string>();
    }
    // A stage that follows without a loading screen.
    const PlaceFacts* place = FindPlace(running->contentName());
    const PlaceFacts* next = place ? FindPlace(place->next) : nullptr;
    // HaldiMaking leads to Haldi, which has no level, so Haldi's pictures are returned; Haldi
    // leads to level 4, so the list stays empty until a loading screen for that level is running.
    return next && next->level == kNoLevel ? ScenePictures(next->scene) : std::vector<std::string>();
}

std::vector<std::string> SharedPictures() {
    return {"LoadingScreen.png",    "LoadingText.png",      "LoadingTextDot.png",
            "setting_Menu.png",     "video ads.png",        "Setting_Camera.png",
            "setting_next.png",     "home.png",             "Panel.png",
            "Panel_Next.png",       "side panel.png",       "Particle_Sparkle.png",
            "Particle_Star.png",    "Particle_Flower.png",  "Particle_Petal.png",
            "Particle_Blob.png",    "Particle_Smoke.png",   "Particle_Water.png",
            "Particle_Glitter.png", "PhaseCompleteParticle.plist#embedded",
            "SV_Character1.png",    "SV_Character5.png",    "MV_EyeWhitePart.png",
            "MD_Face1.png",         "MD_Face2.png",         "HintHand.png",
            "HintTick.png",         "FocusRingCorner.png",  "FocusRingEdge.png"};
}

void InstallScenePictures() {
    engine::TextureCache::instance().setPinned(SharedPictures());
    // The function is handed over, not its result, so the running scene and the couple's choices
    // are read when the director calls it.
    engine::director().setNextScenePictures(NextScenePictures);
}
