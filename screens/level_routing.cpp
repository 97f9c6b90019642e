/*
 * Maps a level number to a newly built scene by calling the createScene of the matching class, so
 * a caller such as the loading screen needs no knowledge of the activity classes. The title and
 * level screens take part only when their headers are found at compile time; without them, 0 and
 * 20 end in the default case like an unknown number.
 */
#include "screens/level_routing.h"

#include "ceremony/doli_decoration.h"
#include "ceremony/haldi_making.h"
#include "ceremony/mandap_decoration.h"
#include "engine/scene/node.h"
#include "rituals/ganesh_sthapan_view1.h"
#include "rituals/grah_pravesh.h"
#include "rituals/wedding_view.h"
#include "styling/dressup_view.h"
#include "styling/makeup_view.h"
#include "styling/men_dressup.h"
#include "styling/photo_shoot.h"

#if __has_include("screens/main_screen.h")
#include "screens/main_screen.h"
// Guards case 0 below, so the switch names MainScreen only in a build that has its header.
#define JOYFUL_HAS_MAIN_SCREEN 1
#endif
#if __has_include("screens/level_screen.h")
#include "screens/level_screen.h"
#define JOYFUL_HAS_LEVEL_SCREEN 1
#endif

engine::Scene* CreateLevelScene(int level) {
    switch (level) {
#ifdef JOYFUL_HAS_MAIN_SCREEN
        case 0: return MainScreen::createScene();
#endif
        case 1: return DoliDecoration::createScene();
        case 2: return MandapDecoration::createScene();
        case 3: return HaldiMaking::createScene();  // it continues to Haldi by itself
        case 4: return GaneshSthapanView1::createScene();  // continues to stages 2 and 3
        case 5: return MakeupView::createScene();
        case 6: return DressupView::createScene();
        case 7: return MenDressup::createScene();
        case 8: return PhotoShoot::createScene();
        case 9: return WeddingView::createScene();
        case 10: return GrahPravesh::createScene();
#ifdef JOYFUL_HAS_LEVEL_SCREEN
        case 20: return LevelScreen::createScene();
#endif
        default: return nullptr;  // no scene change: the loading screen stays up
    }
}
