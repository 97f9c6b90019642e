// The facts of every place of the game as plain data, one row a place: its
// level number, its scene, the place after it, its names in the gallery,
// the pictures it shows and its asset files. The scene table
// (scene_table.h) adds each place's maker; the asset generator, which links
// no game code, reads the rows as they are. Nothing here may need more than
// the standard library and the level numbers of app/routes.h.
//
// Adding a place: its picture and file lists and its row below, its maker in
// scene_table.cpp; the checks at the end of this file hold the chain
// together.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

#include "app/routes.h"
#include "engine/core/words.h"

// A plain file name (first = last = 0), or a name with one "%d" that stands
// for the names formatted with every number from first to last;
// kEveryActivity as the last number runs up to the number of activities.
struct FileRange {
    const char* pattern;
    int first = 0;
    int last = 0;
};
constexpr int kEveryActivity = -1;

// Whom of the couple a place shows (composed by styling/appearance.h, with
// the current choices).
enum class Figures {
    None,
    BrideBust,
    BrideFullFigure,
    Groom,
    BrideFullFigureAndGroom,
};

constexpr bool ShowsTheBride(Figures figures) {
    return figures == Figures::BrideBust || figures == Figures::BrideFullFigure ||
           figures == Figures::BrideFullFigureAndGroom;
}

// The level of a stage that an activity continues to by itself, without a
// loading screen.
constexpr int kNoLevel = -1;

struct PlaceFacts {
    // kTitleLevel, an activity 1, 2, ..., kLevelScreenLevel, kAlbumLevel, or kNoLevel
    int level = kNoLevel;
    const char* scene;     // the scene's class name, as the event log names it
    // The place its next button (or play button) leads to; for the level
    // screen, its first page.
    const char* next;
    const char* gallery;  // its part of the playthrough and of the gallery's file names ("03-doli-start.png")
    const char* title;    // the gallery's caption for it
    const char* caption = nullptr;  // an activity's caption on the level screen
    Figures figures = Figures::None;
    // What it asks for when it is built (and the few it swaps in soon
    // after), decoded while the screen before it is up; the figures add
    // theirs. The files themselves where it opens with all of them.
    std::span<const FileRange> pictures;
    // Its files in the asset manifest, in the manifest's order.
    std::span<const FileRange> files;
    // A place off the chain of next places (the album): the place whose
    // button opens it, and to which its `next` leads back.
    const char* openedFrom = nullptr;
};

// --- the places' pictures and files ----------------------------------------------

inline constexpr FileRange kMainScreenFiles[] = {
    {"MS_background.png"}, {"MS_Title1.png"}, {"MS_play-button.png"}, {"MS_rays.png"},
    {"more apps.png"},     {"share.png"},     {"Sound-On.png"},       {"Sound-OFF.png"},
    {"MS_Album.png"},
    {"Language.png"},
};

inline constexpr FileRange kAlbumScreenFiles[] = {
    {"Album_Board.png"}, {"Album_Frame.png"},  {"Album_Empty.png"}, {"Album_Large.png"},
    {"Album_Export.png"}, {"Album_Remove.png"}, {"home.png"},        {"LevelNext.png"},
};

inline constexpr FileRange kLevelScreenPictures[] = {
    {"Levelbg.png"},
    {"Level%d.png", 1, kEveryActivity},
    {"LevelText%d.png", 1, kEveryActivity},
    {"LevelNext.png"},
    {"LevelStar.png"},
};
inline constexpr FileRange kLevelScreenFiles[] = {
    {"Levelbg.png"}, {"Level%d.png", 1, kEveryActivity}, {"LevelText%d.png", 1, kEveryActivity},
    {"LevelNext.png"}, {"home.png"}, {"LevelStar.png"},
};

inline constexpr FileRange kMakeupViewPictures[] = {
    {"makeup bg.png"},
    {"MV_panel_tools_%d.png", 1, 11},
    {"MV_panelItem_1_%d.png", 1, 10},
    {"MV_panelItem_2_%d.png", 1, 10},
    {"MV_panelItem_3_%d.png", 1, 10},
    {"MV_panelItem_4_%d.png", 1, 10},
    {"MV_panelItem_5_%d.png", 1, 10},
    {"MV_panelItem_6_%d.png", 1, 10},
    {"MV_panelItem_7_%d.png", 1, 10},
    {"MV_panelItem_8_%d.png", 1, 10},
    {"MV_panelItem_9_%d.png", 1, 10},
    {"MV_panelItem_10_%d.png", 1, 10},
    {"MV_panelItem_11_%d.png", 1, 10},
    {"Makeup_panel.png"},
};
inline constexpr FileRange kMakeupViewFiles[] = {
    {"makeup bg.png"},
    {"MV_panel_tools_%d.png", 1, 11},
    {"MV_panelItem_1_%d.png", 1, 10},
    {"MV_panelItem_2_%d.png", 1, 10},
    {"MV_panelItem_3_%d.png", 1, 10},
    {"MV_panelItem_4_%d.png", 1, 10},
    {"MV_panelItem_5_%d.png", 1, 10},
    {"MV_panelItem_6_%d.png", 1, 10},
    {"MV_panelItem_7_%d.png", 1, 10},
    {"MV_panelItem_8_%d.png", 1, 10},
    {"MV_panelItem_9_%d.png", 1, 10},
    {"MV_panelItem_10_%d.png", 1, 10},
    {"MV_panelItem_11_%d.png", 1, 10},
};

inline constexpr FileRange kDressupViewPictures[] = {
    {"DV_Bg.png"},
    {"DV_Panel_item_2.png"},
    {"DV_panelItem_2_%d.png", 1, 10},
    {"MV_panel_tools_1.png"},
    {"MV_panel_tools_3.png"},
    {"MV_panel_tools_4.png"},
    {"MV_panel_tools_5.png"},
    {"MV_panel_tools_6.png"},
    {"MV_panelItem_1_%d.png", 1, 10},
    {"MV_panelItem_3_%d.png", 1, 10},
    {"MV_panelItem_4_%d.png", 1, 10},
    {"MV_panelItem_5_%d.png", 1, 10},
    {"MV_panelItem_6_%d.png", 1, 10},
};
inline constexpr FileRange kDressupViewFiles[] = {
    {"DV_Bg.png"},
    {"DV_Panel_item_2.png"},
    {"DV_panelItem_2_%d.png", 1, 10},
};

inline constexpr FileRange kMenDressupPictures[] = {
    {"MD_Bg.png"},
    {"MDV_Panel_item_%d.png", 1, 3},
    {"MDV_Panel1_Thumb%d.png", 1, 10},
    {"MDV_Panel2_Thumb%d.png", 1, 10},
    {"MDV_Panel3_Thumb%d.png", 1, 10},
};
inline constexpr FileRange kMenDressupFiles[] = {
    {"MD_Bg.png"},
    {"MD_Face1.png"},
    {"MD_Face2.png"},
    {"MDV_Panel_item_%d.png", 1, 3},
    {"MDV_Panel1_Thumb%d.png", 1, 10},
    {"MDV_Panel2_Thumb%d.png", 1, 10},
    {"MDV_Panel3_Thumb%d.png", 1, 10},
    {"MDV_Panel1_UI%d.png", 1, 10},
    {"MDV_Panel2_UI%d.png", 1, 10},
    {"MDV_Panel3_UI%d.png", 0, 10},
};

// The album icon a camera photo flies into comes with the title's pictures.
inline constexpr FileRange kPhotoShootPictures[] = {{"PhotoShoot_Bkg1.png"}, {"Photoshoot Next.png"}, {"MS_Album.png"}};
inline constexpr FileRange kPhotoShootFiles[] = {{"PhotoShoot_Bkg%d.png", 1, 5}, {"Photoshoot Next.png"}};

inline constexpr FileRange kHaldiMakingFiles[] = {
    {"H_bg.png"},
    {"HMK_PanelJarBack.png"},
    {"HMK_PanelJarFront.png"},
    {"HMK_PanelItem%d.png", 1, 4},
    {"HMK_table.png"},
    {"HMK_MainHaldiBowl.png"},
    {"HMK_MainHaldiBowlUpper.png"},
    {"HMK_Haldi1.png"},
    {"HMK_Haldi2.png"},
    {"HMK_Mixture%d.png", 1, 4},
    {"HMK_MilkBottle%d.png", 1, 3},
    {"HMK_Milk.png"},
    {"HMK_spoon.png"},
    {"HMK_spoon2.png"},
};

inline constexpr FileRange kHaldiPictures[] = {
    {"H_bg.png"},     {"H_PanelLeaf.png"}, {"H_SpongePanel.png"},      {"H_girl.png"},
    {"brush.png"},    {"H_haldi.png"},     {"H_lefe.png"},             {"H_haldiremover.png"},
    {"HMK_Mixture4.png"}, {"HMK_MainHaldiBowl.png"}, {"HMK_MainHaldiBowlUpper.png"},
};
inline constexpr FileRange kHaldiFiles[] = {
    {"H_PanelLeaf.png"}, {"H_SpongePanel.png"}, {"H_girl.png"}, {"H_haldi.png"},
    {"H_lefe.png"},      {"H_haldiremover.png"}, {"brush.png"},
};

inline constexpr FileRange kMandapDecorationPictures[] = {
    {"MND_bg.png"},         {"MND_Patti.png"},          {"MND_BackKalash.png"}, {"MND_FrontKalash.png"},
    {"MND_PanelTool%d.png", 1, 6}, {"MND_Panel1_UI1.png"}, {"MND_Panel2_UI1.png"}, {"MND_Panel3_UI1.png"},
    {"MND_Panel4_UI1.png"}, {"MND_Panel5_UI1.png"},     {"MND_Panel6_UI1.png"},
};
inline constexpr FileRange kMandapDecorationFiles[] = {
    {"MND_bg.png"},
    {"MND_Patti.png"},
    {"MND_BackKalash.png"},
    {"MND_FrontKalash.png"},
    {"MND_PanelTool%d.png", 1, 6},
    {"MND_Panel1_UI%d.png", 1, 10},
    {"MND_Panel2_UI%d.png", 1, 10},
    {"MND_Panel3_UI%d.png", 1, 10},
    {"MND_Panel4_UI%d.png", 1, 10},
    {"MND_Panel5_UI%d.png", 1, 10},
    {"MND_Panel6_UI%d.png", 1, 10},
};

inline constexpr FileRange kDoliDecorationPictures[] = {
    {"D_Bg.png"},          {"D_Back.png"},        {"D_Front.png"},       {"D_PanelTool%d.png", 1, 4},
    {"D_Panel1_UI1.png"},  {"D_Panel2_UI1.png"},  {"D_Panel3_UI1.png"},  {"D_Panel4_UI1.png"},
};
inline constexpr FileRange kDoliDecorationFiles[] = {
    {"D_Bg.png"},
    {"D_Back.png"},
    {"D_Front.png"},
    {"D_PanelTool%d.png", 1, 4},
    {"D_Panel1_UI%d.png", 1, 10},
    {"D_Panel2_UI%d.png", 1, 10},
    {"D_Panel3_UI%d.png", 1, 10},
    {"D_Panel4_UI%d.png", 1, 10},
};

inline constexpr FileRange kGanesh1Files[] = {
    {"G_bg.png"}, {"G_character.png"}, {"GV1_PanelItem%d.png", 1, 7}, {"GV1_UseItem%d.png", 1, 7},
};

inline constexpr FileRange kGanesh2Pictures[] = {
    {"G_bg.png"},   {"GV2_character.png"}, {"GV2_Rangoli.png"}, {"GV2_Kanku.png"}, {"GV2_Chokha.png"},
    {"GV2_PanelItem%d.png", 1, 10}, {"GV2_UseItem%d.png", 1, 10}, {"Drop.png"},
};
inline constexpr FileRange kGanesh2Files[] = {
    {"GV2_character.png"}, {"GV2_Rangoli.png"}, {"GV2_Kanku.png"}, {"GV2_Chokha.png"},
    {"GV2_PanelItem%d.png", 1, 10}, {"GV2_UseItem%d.png", 1, 10}, {"Drop.png"},
};

inline constexpr FileRange kGanesh3Pictures[] = {
    {"G_bg.png"},           {"GV2_character.png"},   {"GV2_Rangoli.png"}, {"GV2_PanelItem3.png"},
    {"GV2_PanelItem4.png"}, {"GV3_KunduBack.png"},   {"GV3_KunduFront.png"},
    {"GV3_PanelItem%d.png", 1, 4}, {"GV3_UseItem%d.png", 1, 4}, {"GV3_Kanku.png"}, {"GV3_Chokha.png"},
    {"GV3_Bowl1.png"},      {"GV3_Bowl2.png"},
};
inline constexpr FileRange kGanesh3Files[] = {
    {"GV3_KunduBack.png"}, {"GV3_KunduFront.png"}, {"GV3_PanelItem%d.png", 1, 4}, {"GV3_UseItem%d.png", 1, 4},
    {"GV3_Kanku.png"},     {"GV3_Chokha.png"},     {"GV3_Bowl1.png"},             {"GV3_Bowl2.png"},
};

inline constexpr FileRange kWeddingViewFiles[] = {
    {"WV_Bg.png"},     {"WV_Use_%d_Item_1.png", 1, 6}, {"WV_Divo.png"},  {"WV_Havanback.png"},
    {"WV_Havan_%d.png", 1, 4}, {"WV_Havanfront.png"}, {"WV_kalash.png"}, {"WV_Thal.png"},
    {"WV_PanelTool_%d.png", 1, 6},
};

inline constexpr FileRange kGrahPraveshFiles[] = {
    {"GP_bg.png"}, {"WV_Boy_1.png"}, {"WV_Girl_%d.png", 1, 2}, {"GP_panel.png"}, {"GP_PanelItem%d.png", 1, 2},
    {"GP_AartiPopup%d.png", 1, 3}, {"GP_LadyKalash%d.png", 1, 2},
};

// --- the places ----------------------------------------------------------------------

// In the order of the asset manifest, which --check-assets follows when it
// lists missing files; the order of play is the chain of next places from
// the title screen (PlacesInPlayOrder in scene_table.h).
inline constexpr PlaceFacts kPlaces[] = {
    {.level = kTitleLevel, .scene = "MainScreen", .next = "LevelScreen", .gallery = "title",
     .title = "Title screen", .pictures = kMainScreenFiles, .files = kMainScreenFiles},
    {.level = kLevelScreenLevel, .scene = "LevelScreen", .next = "DoliDecoration", .gallery = "levels",
     .title = "Level screen", .pictures = kLevelScreenPictures, .files = kLevelScreenFiles},
    {.level = 5, .scene = "MakeupView", .next = "DressupView", .gallery = "makeup", .title = "Bride's makeup",
     .caption = N_("Bride Makeup"), .figures = Figures::BrideBust, .pictures = kMakeupViewPictures,
     .files = kMakeupViewFiles},
    {.level = 6, .scene = "DressupView", .next = "MenDressup", .gallery = "dressup", .title = "Bride's dress-up",
     .caption = N_("Bride Dress Up"), .figures = Figures::BrideFullFigure, .pictures = kDressupViewPictures,
     .files = kDressupViewFiles},
    {.level = 7, .scene = "MenDressup", .next = "PhotoShoot", .gallery = "mendressup", .title = "Groom's dress-up",
     .caption = N_("Groom Dress Up"), .figures = Figures::Groom, .pictures = kMenDressupPictures,
     .files = kMenDressupFiles},
    {.level = 8, .scene = "PhotoShoot", .next = "WeddingView", .gallery = "photoshoot", .title = "Photo shoot",
     .caption = N_("Photo Shoot"), .figures = Figures::BrideFullFigureAndGroom, .pictures = kPhotoShootPictures,
     .files = kPhotoShootFiles},
    {.level = 3, .scene = "HaldiMaking", .next = "Haldi", .gallery = "haldimaking", .title = "Haldi paste making",
     .caption = N_("Haldi"), .pictures = kHaldiMakingFiles, .files = kHaldiMakingFiles},
    {.level = kNoLevel, .scene = "Haldi", .next = "GaneshSthapanView1", .gallery = "haldi", .title = "Haldi",
     .pictures = kHaldiPictures, .files = kHaldiFiles},
    {.level = 2, .scene = "MandapDecoration", .next = "HaldiMaking", .gallery = "mandap",
     .title = "Mandap decoration", .caption = N_("Mandap Decoration"), .pictures = kMandapDecorationPictures,
     .files = kMandapDecorationFiles},
    {.level = 1, .scene = "DoliDecoration", .next = "MandapDecoration", .gallery = "doli",
     .title = "Doli decoration", .caption = N_("Doli Decoration"), .pictures = kDoliDecorationPictures,
     .files = kDoliDecorationFiles},
    {.level = 4, .scene = "GaneshSthapanView1", .next = "GaneshSthapanView2", .gallery = "ganesh1",
     .title = "Ganesh sthapana, first stage", .caption = N_("Ganesh Sthapana"), .pictures = kGanesh1Files,
     .files = kGanesh1Files},
    {.level = kNoLevel, .scene = "GaneshSthapanView2", .next = "GaneshSthapanView3", .gallery = "ganesh2",
     .title = "Ganesh sthapana, second stage", .pictures = kGanesh2Pictures, .files = kGanesh2Files},
    {.level = kNoLevel, .scene = "GaneshSthapanView3", .next = "MakeupView", .gallery = "ganesh3",
     .title = "Ganesh sthapana, third stage", .pictures = kGanesh3Pictures, .files = kGanesh3Files},
    {.level = 9, .scene = "WeddingView", .next = "GrahPravesh", .gallery = "wedding", .title = "Wedding ceremony",
     .caption = N_("Wedding Ceremony"), .figures = Figures::BrideFullFigureAndGroom, .pictures = kWeddingViewFiles,
     .files = kWeddingViewFiles},
    {.level = 10, .scene = "GrahPravesh", .next = "LevelScreen", .gallery = "grahpravesh", .title = "Griha pravesh",
     .caption = N_("Griha Pravesh"), .pictures = kGrahPraveshFiles, .files = kGrahPraveshFiles},
    {.level = kAlbumLevel, .scene = "AlbumScreen", .next = "MainScreen", .gallery = "album", .title = "Wedding album",
     .pictures = kAlbumScreenFiles, .files = kAlbumScreenFiles, .openedFrom = "MainScreen"},
};
inline constexpr std::size_t kPlaceCount = std::size(kPlaces);

// --- looking up ----------------------------------------------------------------------

constexpr bool IsActivityLevel(int level) { return level >= 1 && level < kLevelScreenLevel; }

// The place of that scene name or level number; null for none.
// The index in kPlaces of a scene name or a level number; kPlaceCount for
// none. (The compile-time checks below work on indices: a sanitizer build
// cannot compare pointers at compile time.)
constexpr std::size_t PlaceIndex(std::string_view scene) {
    for (std::size_t i = 0; i < kPlaceCount; ++i)
        if (scene == kPlaces[i].scene) return i;
    return kPlaceCount;
}
constexpr std::size_t PlaceIndexAtLevel(int level) {
    if (level == kNoLevel) return kPlaceCount;
    for (std::size_t i = 0; i < kPlaceCount; ++i)
        if (kPlaces[i].level == level) return i;
    return kPlaceCount;
}
constexpr const PlaceFacts* FindPlace(std::string_view scene) {
    const std::size_t i = PlaceIndex(scene);
    return i < kPlaceCount ? &kPlaces[i] : nullptr;
}
constexpr const PlaceFacts* FindPlaceAtLevel(int level) {
    const std::size_t i = PlaceIndexAtLevel(level);
    return i < kPlaceCount ? &kPlaces[i] : nullptr;
}

// Activities are numbered 1 to ActivityCount() (checked below).
constexpr int ActivityCount() {
    int count = 0;
    for (const PlaceFacts& place : kPlaces) count += IsActivityLevel(place.level);
    return count;
}

// The last number a range stands for.
constexpr int RangeLast(const FileRange& range) { return range.last == kEveryActivity ? ActivityCount() : range.last; }

// The first place with a level at or after the next place of `place`: where
// its next button leads through a loading screen, past the stages between.
constexpr std::size_t NextLevelledIndex(std::size_t place) {
    std::size_t at = PlaceIndex(kPlaces[place].next);
    for (std::size_t steps = 0; at < kPlaceCount && kPlaces[at].level == kNoLevel && steps < kPlaceCount; ++steps)
        at = PlaceIndex(kPlaces[at].next);
    return at < kPlaceCount && kPlaces[at].level != kNoLevel ? at : kPlaceCount;
}
inline const PlaceFacts* NextLevelledPlace(const PlaceFacts& place) {
    const std::size_t at = NextLevelledIndex(std::size_t(&place - kPlaces));
    return at < kPlaceCount ? &kPlaces[at] : nullptr;
}

// --- the checks that hold the chain together -------------------------------------

namespace scene_places_checks {

constexpr bool NamesAreUniqueAndNextPlacesExist() {
    for (std::size_t i = 0; i < kPlaceCount; ++i) {
        if (PlaceIndex(kPlaces[i].next) == kPlaceCount) return false;
        for (std::size_t j = i + 1; j < kPlaceCount; ++j)
            if (std::string_view(kPlaces[i].scene) == kPlaces[j].scene ||
                std::string_view(kPlaces[i].gallery) == kPlaces[j].gallery)
                return false;
    }
    return true;
}

// The title screen, the level screen and activities 1 to N, each once; an
// activity (and no other place) has a caption on the level screen.
constexpr bool LevelsAreTheTitleTheLevelScreenAndOneToN() {
    for (std::size_t i = 0; i < kPlaceCount; ++i) {
        const int level = kPlaces[i].level;
        if (level != kNoLevel && level != kTitleLevel && level != kLevelScreenLevel && level != kAlbumLevel &&
            !IsActivityLevel(level))
            return false;
        if (IsActivityLevel(level) != (kPlaces[i].caption != nullptr)) return false;
        for (std::size_t j = i + 1; j < kPlaceCount; ++j)
            if (level != kNoLevel && kPlaces[j].level == level) return false;
    }
    const auto hasLevel = [](int level) {
        for (const PlaceFacts& place : kPlaces)
            if (place.level == level) return true;
        return false;
    };
    for (int level = 1; level <= ActivityCount(); ++level)
        if (!hasLevel(level)) return false;
    return ActivityCount() > 0 && hasLevel(kTitleLevel) && hasLevel(kLevelScreenLevel);
}

// The title leads to the level screen, the level screen to activity 1, each
// activity (through its stages) to the one numbered after it and the last
// one back to the level screen.
constexpr bool TheChainRunsThroughTheActivitiesInOrder() {
    const PlaceFacts& title = kPlaces[PlaceIndexAtLevel(kTitleLevel)];
    const PlaceFacts& levelScreen = kPlaces[PlaceIndexAtLevel(kLevelScreenLevel)];
    if (std::string_view(title.next) != levelScreen.scene) return false;
    if (std::string_view(levelScreen.next) != kPlaces[PlaceIndexAtLevel(1)].scene) return false;
    for (int level = 1; level <= ActivityCount(); ++level) {
        const std::size_t next = NextLevelledIndex(PlaceIndexAtLevel(level));
        const int expected = level == ActivityCount() ? kLevelScreenLevel : level + 1;
        if (next == kPlaceCount || kPlaces[next].level != expected) return false;
    }
    return true;
}

// Every place lies on the chain from the title screen (no stage is left
// without the activity that leads to it), or is opened from a place on it
// and leads back there.
constexpr bool EveryPlaceIsReachedFromTheTitle() {
    std::size_t reached = 0;
    std::size_t at = PlaceIndexAtLevel(kTitleLevel);
    bool seen[kPlaceCount] = {};
    while (at < kPlaceCount && !seen[at]) {
        seen[at] = true;
        ++reached;
        at = PlaceIndex(kPlaces[at].next);
    }
    for (std::size_t i = 0; i < kPlaceCount; ++i) {
        if (seen[i] || !kPlaces[i].openedFrom) continue;
        const std::size_t from = PlaceIndex(kPlaces[i].openedFrom);
        if (from < kPlaceCount && seen[from] && PlaceIndex(kPlaces[i].next) == from && kPlaces[i].level != kNoLevel)
            ++reached;
    }
    return reached == kPlaceCount;
}

static_assert(NamesAreUniqueAndNextPlacesExist(),
              "two places share a scene or gallery name, or a next place is missing");
static_assert(LevelsAreTheTitleTheLevelScreenAndOneToN(), "the levels must be 0, 20 and 1 to N, each once");
static_assert(TheChainRunsThroughTheActivitiesInOrder(), "a next place breaks the chain title, levels, 1, 2, ..., N");
static_assert(EveryPlaceIsReachedFromTheTitle(), "a place is not on the chain from the title screen");

}  // namespace scene_places_checks
