/*
 * Works out, by file name, which pictures a scene needs, so the engine can be told of them before
 * that scene runs. A scene's class name picks a row of the table, the row's patterns are expanded
 * into names, and scenes with the bride or the groom add the parts chosen at the time of the call.
 * InstallScenePictures() pins the shared names and gives the director NextScenePictures(), which
 * finds the following scene from a loading screen's level number or from a short list of direct
 * successors. A scene that is not known gives an empty list, not an error.
 */
#include "app/scene_pictures.h"

#include <cstdio>
#include <map>

#include "app/game_state.h"
#include "engine/app/director.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "screens/loading_screen.h"
#include "styling/appearance.h"

namespace {

// A plain name (first = last = 0) or a pattern with one "%d" for every
// number from first to last, as in the asset manifest.
struct Pictures {
    // With a range set this is a printf format and must hold exactly one int conversion; without
    // one it is copied as it stands.
    const char* pattern;
    int first = 0;
    int last = 0;
};

// Appends to out in table order and neither clears it nor drops duplicates, so several calls can
// build up one list. {"Level%d.png", 1, 10} adds Level1.png to Level10.png; a range whose first is
// above its last adds nothing.
void expand(const std::vector<Pictures>& table, std::vector<std::string>& out) {
    for (const Pictures& entry : table) {
        if (entry.first == 0 && entry.last == 0) {
            out.emplace_back(entry.pattern);
            continue;
        }
        for (int n = entry.first; n <= entry.last; ++n) {
            // snprintf cuts a name at 127 characters, so a longer one would no longer match its
            // file.
            char name[128];
            std::snprintf(name, sizeof name, entry.pattern, n);
            out.emplace_back(name);
        }
    }
}

// Built on the first call and kept. The keys must equal the names in LevelSceneName() and
// nextStage, and a scene's contentName(): a misspelt key goes unnoticed, because the lookup then
// just finds nothing. Haldi, GaneshSthapanView2 and GaneshSthapanView3 have no level number and
// are reached through nextStage.
const std::map<std::string, std::vector<Pictures>>& sceneTables() {
    static const std::map<std::string, std::vector<Pictures>> tables = {
        {"MainScreen",
         {{"MS_background.png"}, {"MS_Title1.png"}, {"MS_play-button.png"}, {"MS_rays.png"}, {"more apps.png"},
          {"share.png"}, {"Sound-On.png"}, {"Sound-OFF.png"}}},
        {"LevelScreen", {{"Levelbg.png"}, {"Level%d.png", 1, 10}, {"LevelText%d.png", 1, 10}, {"LevelNext.png"}}},
        {"DoliDecoration",
         {{"D_Bg.png"}, {"D_Back.png"}, {"D_Front.png"}, {"D_PanelTool%d.png", 1, 4}, {"D_Panel1_UI1.png"},
          {"D_Panel2_UI1.png"}, {"D_Panel3_UI1.png"}, {"D_Panel4_UI1.png"}}},
        {"MandapDecoration",
         {{"MND_bg.png"}, {"MND_Patti.png"}, {"MND_BackKalash.png"}, {"MND_FrontKalash.png"},
          {"MND_PanelTool%d.png", 1, 6}, {"MND_Panel1_UI1.png"}, {"MND_Panel2_UI1.png"}, {"MND_Panel3_UI1.png"},
          {"MND_Panel4_UI1.png"}, {"MND_Panel5_UI1.png"}, {"MND_Panel6_UI1.png"}}},
        {"HaldiMaking",
         {{"H_bg.png"}, {"HMK_PanelJarBack.png"}, {"HMK_PanelJarFront.png"}, {"HMK_PanelItem%d.png", 1, 4},
          {"HMK_table.png"}, {"HMK_MainHaldiBowl.png"}, {"HMK_MainHaldiBowlUpper.png"}, {"HMK_Haldi1.png"},
          {"HMK_Haldi2.png"}, {"HMK_Mixture%d.png", 1, 4}, {"HMK_MilkBottle%d.png", 1, 3}, {"HMK_Milk.png"},
          {"HMK_spoon.png"}, {"HMK_spoon2.png"}}},
        {"Haldi",
         {{"H_bg.png"}, {"H_PanelLeaf.png"}, {"H_SpongePanel.png"}, {"H_girl.png"}, {"brush.png"}, {"H_haldi.png"},
          {"H_lefe.png"}, {"H_haldiremover.png"}, {"HMK_Mixture4.png"}, {"HMK_MainHaldiBowl.png"},
          {"HMK_MainHaldiBowlUpper.png"}}},
        {"GaneshSthapanView1",
         {{"G_bg.png"}, {"G_character.png"}, {"GV1_PanelItem%d.png", 1, 7}, {"GV1_UseItem%d.png", 1, 7}}},
        {"GaneshSthapanView2",
         {{"G_bg.png"}, {"GV2_character.png"}, {"GV2_Rangoli.png"}, {"GV2_Kanku.png"}, {"GV2_Chokha.png"},
          {"GV2_PanelItem%d.png", 1, 10}, {"GV2_UseItem%d.png", 1, 10}, {"Drop.png"}}},
        {"GaneshSthapanView3",
         {{"G_bg.png"}, {"GV2_character.png"}, {"GV2_Rangoli.png"}, {"GV2_PanelItem3.png"}, {"GV2_PanelItem4.png"},
          {"GV3_KunduBack.png"}, {"GV3_KunduFront.png"},
          {"GV3_PanelItem%d.png", 1, 4}, {"GV3_UseItem%d.png", 1, 4}, {"GV3_Kanku.png"}, {"GV3_Chokha.png"},
          {"GV3_Bowl1.png"}, {"GV3_Bowl2.png"}}},
        {"MakeupView",
         {{"makeup bg.png"}, {"MV_panel_tools_%d.png", 1, 11}, {"MV_panelItem_1_%d.png", 1, 10},
          {"MV_panelItem_2_%d.png", 1, 10}, {"MV_panelItem_3_%d.png", 1, 10}, {"MV_panelItem_4_%d.png", 1, 10},
          {"MV_panelItem_5_%d.png", 1, 10}, {"MV_panelItem_6_%d.png", 1, 10}, {"MV_panelItem_7_%d.png", 1, 10},
          {"MV_panelItem_8_%d.png", 1, 10}, {"MV_panelItem_9_%d.png", 1, 10}, {"MV_panelItem_10_%d.png", 1, 10},
          {"MV_panelItem_11_%d.png", 1, 10}, {"Makeup_panel.png"}}},
        {"DressupView",
         {{"DV_Bg.png"}, {"DV_Panel_item_2.png"}, {"DV_panelItem_2_%d.png", 1, 10}, {"MV_panel_tools_1.png"},
          {"MV_panel_tools_3.png"}, {"MV_panel_tools_4.png"}, {"MV_panel_tools_5.png"}, {"MV_panel_tools_6.png"},
          {"MV_panelItem_1_%d.png", 1, 10}, {"MV_panelItem_3_%d.png", 1, 10}, {"MV_panelItem_4_%d.png", 1, 10},
          {"MV_panelItem_5_%d.png", 1, 10}, {"MV_panelItem_6_%d.png", 1, 10}}},
        {"MenDressup",
         {{"MD_Bg.png"}, {"MDV_Panel_item_%d.png", 1, 3}, {"MDV_Panel1_Thumb%d.png", 1, 10},
          {"MDV_Panel2_Thumb%d.png", 1, 10}, {"MDV_Panel3_Thumb%d.png", 1, 10}}},
        {"PhotoShoot", {{"PhotoShoot_Bkg1.png"}, {"Photoshoot Next.png"}}},
        {"WeddingView",
         {{"WV_Bg.png"}, {"WV_Use_%d_Item_1.png", 1, 6}, {"WV_Divo.png"}, {"WV_Havanback.png"},
          {"WV_Havan_%d.png", 1, 4}, {"WV_Havanfront.png"}, {"WV_kalash.png"}, {"WV_Thal.png"},
          {"WV_PanelTool_%d.png", 1, 6}}},
        {"GrahPravesh",
         {{"GP_bg.png"}, {"WV_Boy_1.png"}, {"WV_Girl_%d.png", 1, 2}, {"GP_panel.png"}, {"GP_PanelItem%d.png", 1, 2},
          {"GP_AartiPopup%d.png", 1, 3}, {"GP_LadyKalash%d.png", 1, 2}}},
    };
    return tables;
}

// The bride's layers as built (before the stored choices) and as chosen.
void bridePictures(bool fullFigure, std::vector<std::string>& out) {
    // These are listed whatever the player chose, since the figure is first built with them; a
    // choice equal to one of them puts its name in the list twice.
    expand({{"MV_EyeballUsed1.png"}, {"MV_EyeShadow5.png"}, {"MV_EyeLash1.png"}, {"MV_Lips1.png"},
            {"MV_Blush1.png"}, {"MV_Necklace1.png"}, {"MV_Bindi1.png"}, {"MV_Hair1.png"}, {"MV_Earing1.png"},
            {"MV_Nosering1.png"}, {"MV_Tikka1.png"}},
           out);
    if (fullFigure) out.emplace_back("DV_Dress1.png");
    for (int c = 1; c <= kBrideCategoryCount; ++c) {
        const auto category = static_cast<BrideCategory>(c);
        // The dress belongs to the full figure alone, so MakeupView gets neither the first dress
        // nor the chosen one.
        if (category == BrideCategory::Dress && !fullFigure) continue;
        // Zero or less means nothing is chosen in this category, and there is no picture to ask
        // for.
        const int chosen = BrideSelection(category);
        if (chosen > 0) out.push_back(BrideImage(category, chosen));
    }
}

// Categories count from 1 and index WhichMenDressTouch directly, so that array needs
// kGroomCategoryCount + 1 entries, with entry 0 not read here.
void groomPictures(std::vector<std::string>& out) {
    expand({{"MDV_Panel1_UI1.png"}, {"MDV_Panel2_UI1.png"}, {"MDV_Panel3_UI1.png"}, {"MDV_Panel3_UI0.png"}}, out);
    for (int c = 1; c <= kGroomCategoryCount; ++c)
        if (WhichMenDressTouch[c] > 0) out.push_back(GroomPartImage(c, WhichMenDressTouch[c]));
}

// One body for both loading screen types. level is written only when the cast succeeds, so a
// failed try leaves the caller's value for the next one.
template <typename Loading>
bool loadingDestination(engine::Node* layer, int& level) {
    auto* loading = dynamic_cast<Loading*>(layer);
    if (!loading) return false;
    level = loading->levelNumber;
    return true;
}

}  // namespace

// The player's choices are read on each call, so the same scene can give a different list later.
// PhotoShoot, for example, gets its own two pictures, then the bride with her dress, then the
// groom.
std::vector<std::string> ScenePictures(const std::string& sceneName) {
    std::vector<std::string> out;
    auto found = sceneTables().find(sceneName);
    if (found == sceneTables().end()) return out;
    expand(found->second, out);
    if (sceneName == "MakeupView") bridePictures(false, out);
    if (sceneName == "DressupView" || sceneName == "PhotoShoot" || sceneName == "WeddingView")
        bridePictures(true, out);
    if (sceneName == "MenDressup" || sceneName == "PhotoShoot" || sceneName == "WeddingView") groomPictures(out);
    return out;
}

// 0 and 20 are kTitleLevel and kLevelScreenLevel, and 1 to 10 the activities. Any other number
// gives an empty name, which has no row in sceneTables() and so leads to an empty picture list.
std::string LevelSceneName(int level) {
    static const std::map<int, std::string> names = {
        {0, "MainScreen"},       {1, "DoliDecoration"}, {2, "MandapDecoration"}, {3, "HaldiMaking"},
        {4, "GaneshSthapanView1"}, {5, "MakeupView"},   {6, "DressupView"},      {7, "MenDressup"},
        {8, "PhotoShoot"},       {9, "WeddingView"},    {10, "GrahPravesh"},     {20, "LevelScreen"},
    };
    auto found = names.find(level);
    return found == names.end() ? std::string() : found->second;
}

std::vector<std::string> NextScenePictures(engine::Scene* running) {
    if (!running || running->getChildren().empty()) return {};
    // Only the first child is looked at, so a loading screen has to be the scene's first child to
    // be recognised.
    engine::Node* layer = running->getChildren().front();
    // Just a starting value: a successful cast below overwrites it before it is used.
    int level = kLevelBeingBuilt;
    if (loadingDestination<LoadingScreen>(layer, level) || loadingDestination<LoadingVideo>(layer, level))
        return ScenePictures(LevelSceneName(level));
    // The stages that follow without a loading screen.
    static const std::map<std::string, std::string> nextStage = {
        {"HaldiMaking", "Haldi"},
        {"GaneshSthapanView1", "GaneshSthapanView2"},
        {"GaneshSthapanView2", "GaneshSthapanView3"},
    };
    // GaneshSthapanView1 leads to View2 and View2 to View3; View3 is no key here, so the chain
    // ends with an empty list.
    auto found = nextStage.find(running->contentName());
    return found == nextStage.end() ? std::vector<std::string>() : ScenePictures(found->second);
}

std::vector<std::string> SharedPictures() {
    std::vector<std::string> out;
    expand({{"LoadingScreen.png"}, {"LoadingText.png"}, {"LoadingTextDot.png"}, {"setting_Menu.png"},
            {"video ads.png"}, {"Setting_Camera.png"}, {"setting_next.png"}, {"home.png"}, {"Panel.png"},
            {"Panel_Next.png"}, {"side panel.png"}, {"Particle_Sparkle.png"}, {"Particle_Star.png"},
            {"Particle_Flower.png"}, {"Particle_Petal.png"}, {"Particle_Blob.png"}, {"Particle_Smoke.png"},
            {"Particle_Water.png"}, {"Particle_Glitter.png"}, {"PhaseCompleteParticle.plist#embedded"},
            {"SV_Character1.png"}, {"SV_Character5.png"}, {"MV_EyeWhitePart.png"}, {"MD_Face1.png"},
            {"MD_Face2.png"}},
           out);
    return out;
}

// The shared list is fixed by this one call, while the director receives the function itself, so
// the next scene's list is worked out from the scene and the choices of the moment it is called.
void InstallScenePictures() {
    engine::TextureCache::instance().setPinned(SharedPictures());
    engine::director().setNextScenePictures(NextScenePictures);
}
