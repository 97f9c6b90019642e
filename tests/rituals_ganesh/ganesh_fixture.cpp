/*
 * Plays the three drag stages through simulated touches, with plain pictures of fixed sizes in
 * place of the artwork. SetUp registers the pictures, so a scene has to be launched after it. The
 * helpers find icons and targets in the running stage through Puja(), turn layer points into
 * screen points and send touches to the game, stepping frames in between. Apart from TouchEnabled
 * they use the stage without a null check, so one must be running. The PlayStage methods stop
 * short of the next button, which TapNext presses.
 */
#include "ganesh_fixture.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "support/solid_pictures.h"

namespace ganeshtest {

namespace {

using testsupport::NumberedFile;

std::vector<testsupport::SolidPicture> Pictures() {
    std::vector<testsupport::SolidPicture> list = {
        {"setting_Menu.png", 90, 90},   {"video ads.png", 90, 90},       {"Setting_Camera.png", 90, 90},
        {"setting_next.png", 90, 90},   {"Panel.png", 1024, 220},        {"G_bg.png", 1024, 1024},
        {"G_character.png", 300, 400},  {"GV2_character.png", 300, 500}, {"GV2_Rangoli.png", 400, 200},
        {"GV2_Kanku.png", 30, 30},      {"GV2_Chokha.png", 30, 30},      {"Drop.png", 20, 20},
        {"GV3_KunduBack.png", 300, 300}, {"GV3_KunduFront.png", 300, 300}, {"GV3_Kanku.png", 40, 40},
        {"GV3_Chokha.png", 40, 40},     {"GV3_Bowl1.png", 100, 60},      {"GV3_Bowl2.png", 100, 60},
    };
    const int icon = int(kPanelIconSize);
    const int item = int(kUseItemSize);
    // Items are numbered from 1 in file names but from 0 in the stage's lists, so PlaceItem(0)
    // belongs to item 1.
    for (int n = 1; n <= 10; ++n) {
        list.push_back({NumberedFile("GV1_PanelItem%d.png", n), icon, icon});
        list.push_back({NumberedFile("GV1_UseItem%d.png", n), item, item});
        list.push_back({NumberedFile("GV2_PanelItem%d.png", n), icon, icon});
        list.push_back({NumberedFile("GV2_UseItem%d.png", n), item, item});
        list.push_back({NumberedFile("GV3_PanelItem%d.png", n), icon, icon});
        list.push_back({NumberedFile("GV3_UseItem%d.png", n), 80, 80});
    }
    return list;
}

}  // namespace

void GaneshTest::SetUp() { testsupport::PutSolidPictures(Pictures()); }

void GaneshTest::TearDown() { testsupport::ClearPictures(); }

// False also when no stage is running or it has no listener yet.
bool GaneshTest::TouchEnabled() const {
    const PujaDragScene* stage = Puja();
    return stage && stage->touchListener && stage->touchListener->isEnabled();
}

engine::Vec2 GaneshTest::IconOnScreen(int index) const {
    return testsupport::HeadlessGame::screenCentre(Puja()->panelItems[index]);
}

// layerPoint is where the picture should end up; FingerFor works out where the finger must be for
// that. Without lift the finger moves over 30 frames, halfway at the 15th, and stays down, so the
// caller can look at the drag before ending it.
void GaneshTest::DragIconTo(int index, engine::Vec2 layerPoint, bool lift) {
    const engine::Vec2 from = IconOnScreen(index);
    const engine::Vec2 to = Screen(FingerFor(layerPoint));
    if (lift) {
        game.drag(from, to, 0.5);
        return;
    }
    game.touchDown(from);
    for (int i = 1; i <= 30; ++i) {
        game.stepFrames(1);
        game.touchMove(from + (to - from) * (float(i) / 30));
    }
}

void GaneshTest::PlaceItem(int index) {
    DragIconTo(index, Puja()->targetItems[index]->getPosition());
    game.stepSeconds(0.6);
}

// Unlike DragIconTo, this takes points for the finger, not the picture. Each leg is cut into moves
// of at most 10 units: 95 units give 10 moves of 9.5. A leg of no length still makes one move.
void GaneshTest::DragIconAlong(int index, const std::vector<engine::Vec2>& fingerPath, bool lift) {
    engine::Vec2 at = IconOnScreen(index);
    game.touchDown(at);
    for (engine::Vec2 layerPoint : fingerPath) {
        const engine::Vec2 to = Screen(layerPoint);
        const int steps = std::max(1, int(std::ceil(at.distance(to) / 10)));
        for (int i = 1; i <= steps; ++i) {
            game.stepFrames(1);
            game.touchMove(at + (to - at) * (float(i) / steps));
        }
        at = to;
    }
    if (lift) game.touchUp(at);
}

void GaneshTest::PlayStage1() {
    for (int i = 0; i < 7; ++i) PlaceItem(i);
}

void GaneshTest::Pour() {
    // The vessel's picture centred on the idol's head.
    DragIconTo(0, {399, 857});
    game.stepSeconds(2.0);
}

void GaneshTest::Wipe() {
    // Sweeps the towel's picture row by row over every drop.
    std::vector<engine::Vec2> path;
    for (engine::Vec2 p : std::vector<engine::Vec2>{
             {270, 580}, {480, 580}, {480, 700}, {270, 700}, {270, 790}, {480, 790}}) {
        path.push_back(FingerFor(p));
    }
    // The path was converted with FingerFor above because the finger, not the towel, follows it.
    DragIconAlong(1, path);
    game.stepSeconds(0.6);
}

void GaneshTest::PlayStage2() {
    Pour();
    Wipe();
    // Items 0 and 1 were used up by pouring and wiping.
    for (int i = 2; i < 10; ++i) PlaceItem(i);
    // Kanku, chokha, kanku, chokha.
    for (int i : {2, 3, 2, 3}) {
        TapMark(i);
        game.stepSeconds(0.1);
    }
}

void GaneshTest::PlayStage3() {
    for (int i : {0, 1, 2}) PlaceItem(i);
    // These two are tapped where they lie, not dragged.
    for (int i : {3, 4}) {
        game.tap(IconOnScreen(i));
        game.stepSeconds(0.6);
    }
    for (int i : {5, 6}) PlaceItem(i);
}

void GaneshTest::TapMark(int index) {
    // Kanku stands up and to the right of chokha.
    const float corner = index == 2 ? 40.0f : -40.0f;
    // The tap lands 40 units off the target's centre, towards the side where that mark stands
    // clear of the other.
    game.tap(Screen(Puja()->targetItems[index]->getPosition() + engine::Vec2{corner, corner}));
}

void GaneshTest::TapNext() {
    game.tap(testsupport::HeadlessGame::screenCentre(Puja()->nextButton));
}

}  // namespace ganeshtest
