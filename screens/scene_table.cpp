/*
 * Joins the facts of each place with the function that builds its scene, and answers lookups by
 * name or level from that join. A lookup first finds the row in kPlaces; the row's position then
 * indexes the joined table, so both arrays must keep one order. Places refer to their successor by
 * name, which makes the play order a walk along a chain. The rest of the program receives these
 * answers as plain function pointers.
 */
#include "screens/scene_table.h"

#include <cstdio>
#include <iterator>

#include "app/routes.h"
#include "ceremony/doli_decoration.h"
#include "ceremony/haldi.h"
#include "ceremony/haldi_making.h"
#include "ceremony/mandap_decoration.h"
#include "rituals/ganesh_sthapan_view1.h"
#include "rituals/ganesh_sthapan_view2.h"
#include "rituals/ganesh_sthapan_view3.h"
#include "rituals/grah_pravesh.h"
#include "rituals/wedding_view.h"
#include "screens/album_screen.h"
#include "screens/level_screen.h"
#include "screens/loading_screen.h"
#include "screens/main_screen.h"
#include "screens/scene_pictures.h"
#include "styling/dressup_view.h"
#include "styling/makeup_view.h"
#include "styling/men_dressup.h"
#include "styling/photo_shoot.h"

namespace {

struct Maker {
    const char* scene;
    engine::Scene* (*make)();
};

// The maker of every place, in the order of kPlaces (checked below).
constexpr Maker kMakers[] = {
    {"MainScreen", &MainScreen::createScene},
    {"LevelScreen", &LevelScreen::createScene},
    {"MakeupView", &MakeupView::createScene},
    {"DressupView", &DressupView::createScene},
    {"MenDressup", &MenDressup::createScene},
    {"PhotoShoot", &PhotoShoot::createScene},
    {"HaldiMaking", &HaldiMaking::createScene},
    {"Haldi", &Haldi::createScene},
    {"MandapDecoration", &MandapDecoration::createScene},
    {"DoliDecoration", &DoliDecoration::createScene},
    {"GaneshSthapanView1", &GaneshSthapanView1::createScene},
    {"GaneshSthapanView2", &GaneshSthapanView2::createScene},
    {"GaneshSthapanView3", &GaneshSthapanView3::createScene},
    {"WeddingView", &WeddingView::createScene},
    {"GrahPravesh", &GrahPravesh::createScene},
    {"AlbumScreen", &AlbumScreen::createScene},
};

// Sizes are compared first so that one index can serve both arrays. Going through string_view
// compares the text of the names, not their addresses.
constexpr bool MakersMatchThePlaces() {
    if (std::size(kMakers) != kPlaceCount) return false;
    for (std::size_t i = 0; i < kPlaceCount; ++i)
        if (std::string_view(kMakers[i].scene) != kPlaces[i].scene) return false;
    return true;
}
static_assert(MakersMatchThePlaces(), "kMakers must hold one maker for each row of kPlaces, in the same order");

// An unknown level and a place with no levelled successor both lead to the level screen, so the
// caller gets a number in either case.
int NextLevelOf(int level) {
    const PlaceFacts* place = FindPlaceAtLevel(level);
    const PlaceFacts* next = place ? NextLevelledPlace(*place) : nullptr;
    return next ? next->level : kLevelScreenLevel;
}

// A stage whose next place has a level of its own ends its activity: the
// next button leaves it through a loading screen.
bool EndsActivityOf(std::string_view scene) {
    const PlaceFacts* place = FindPlace(scene);
    const PlaceFacts* next = place ? FindPlace(place->next) : nullptr;
    // A place without a level of its own is let in here too, so a stage reached only by name can
    // also end its activity.
    const bool activityStage = place && (IsActivityLevel(place->level) || place->level == kNoLevel);
    return activityStage && next && next->level != kNoLevel;
}

}  // namespace

const std::vector<Place>& Places() {
    // Built on the first call and never changed afterwards, so the pointers that the lookups
    // return into it stay valid.
    static const std::vector<Place> places = [] {
        std::vector<Place> out;
        for (std::size_t i = 0; i < kPlaceCount; ++i) out.push_back({&kPlaces[i], kMakers[i].make});
        return out;
    }();
    return places;
}

std::vector<Place> PlacesInPlayOrder() {
    std::vector<Place> order;
    std::vector<bool> seen(kPlaceCount, false);
    // The walk ends when a next name matches no place or when the chain returns to a visited one:
    // A, B, C and back to B gives A, B, C.
    for (const Place* at = PlaceAtLevel(kTitleLevel); at && !seen[at->facts - kPlaces];
         at = PlaceNamed(at->facts->next)) {
        seen[at->facts - kPlaces] = true;
        order.push_back(*at);
    }
    return order;
}

const Place* PlaceNamed(std::string_view scene) {
    const PlaceFacts* facts = FindPlace(scene);
    // The pointer difference is the row number, which holds only while the facts point into
    // kPlaces itself.
    return facts ? &Places()[facts - kPlaces] : nullptr;
}

const Place* PlaceAtLevel(int level) {
    const PlaceFacts* facts = FindPlaceAtLevel(level);
    return facts ? &Places()[facts - kPlaces] : nullptr;
}

void ExpandFileRanges(std::span<const FileRange> ranges, std::vector<std::string>& out) {
    for (const FileRange& range : ranges) {
        // A range of 0 to 0 stands for a single file: its pattern is copied unformatted, so a
        // percent sign in it stays as written.
        if (range.first == 0 && range.last == 0) {
            out.emplace_back(range.pattern);
            continue;
        }
        for (int n = range.first; n <= RangeLast(range); ++n) {
            char name[256];
            // The pattern must take exactly one int. With "MV_Hair%d.png", n = 3 gives
            // "MV_Hair3.png"; a name longer than 255 characters would be cut.
            std::snprintf(name, sizeof name, range.pattern, n);
            out.emplace_back(name);
        }
    }
}

engine::Scene* CreateLevelScene(int level) {
    const Place* place = PlaceAtLevel(level);
    return place ? place->make() : nullptr;
}

Routes SceneTableRoutes() {
    Routes routes;
    routes.loadingScene = &LoadingScreen::createScene;
    routes.nextLevel = &NextLevelOf;
    routes.preparePictures = &InstallScenePictures;
    routes.endsActivity = &EndsActivityOf;
    // This is a number taken now, unlike the functions above, which are called later.
    routes.activities = ActivityCount();
    return routes;
}

void InstallSceneTable() { SetRoutes(SceneTableRoutes()); }
