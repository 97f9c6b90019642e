// Idle hints: on every screen a player who waits 5 s is shown the next step
// (a table of screens and states), a touch hides the hand and starts the
// wait over, the hand takes no touch and waits while a pop-up, a host
// dialog or a loading screen is up; used tools carry a tick; and a player
// who only ever does what the hand shows plays the whole game to its end.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/activity_scene.h"
#include "app/completed_activities.h"
#include "app/game_state.h"
#include "app/idle_hint.h"
#include "ceremony/doli_decoration.h"
#include "ceremony/haldi.h"
#include "ceremony/haldi_making.h"
#include "ceremony/mandap_decoration.h"
#include "driver/options.h"
#include "engine/app/director.h"
#include "engine/platform/front_end.h"
#include "engine/platform/sdl_input.h"
#include "engine/scene/node.h"
#include "rituals/ganesh_sthapan_view1.h"
#include "rituals/ganesh_sthapan_view2.h"
#include "rituals/ganesh_sthapan_view3.h"
#include "rituals/grah_pravesh.h"
#include "rituals/wedding_view.h"
#include "screens/level_screen.h"
#include "screens/loading_screen.h"
#include "screens/main_screen.h"
#include "styling/dressup_view.h"
#include "styling/makeup_view.h"
#include "styling/men_dressup.h"
#include "styling/appearance.h"
#include "styling/photo_shoot.h"
#include "support/headless_game.h"

using engine::director;
using engine::Vec2;
using testsupport::HeadlessGame;

namespace {

constexpr double kFrame = 1.0 / 60;

const IdleHint* HintOf(engine::Node* layer) {
    if (auto* activity = dynamic_cast<ActivityScene*>(layer)) return &activity->idleHint();
    if (auto* screen = dynamic_cast<NavigationScreen*>(layer)) return &screen->idleHint();
    return nullptr;
}

// Taps the index-th visible node showing `image`; fails the test when there is none.
void Tap(HeadlessGame& game, const std::string& image, int index = 0) {
    ASSERT_TRUE(game.tapNode(image, index)) << image;
}

// Taps, then lets `seconds` pass.
void TapAndWait(HeadlessGame& game, const std::string& image, double seconds, int index = 0) {
    Tap(game, image, index);
    game.stepSeconds(seconds);
}

struct HintCase {
    const char* name;
    engine::Scene* (*make)();
    // Brings the screen into the state under test; it ends with a touch (or
    // does nothing: the wait then runs from the touch registration).
    std::function<void(HeadlessGame&)> play;
    // After the last touch (or the set-up), when the screen accepts input
    // again with something to show: the hint comes 5 s later.
    double ready;
    const char* line;  // the event-log line of the hint
    // The node the hand points at (the item of a drag), where two share a picture.
    std::function<const engine::Node*(engine::Node*)> node = {};
    // Once the hand rests: doing what it shows changes the picture (checked
    // on the node that shows the change, read before and after).
    std::function<std::string(engine::Node*)> changes = {};
};

// The bride as the title screen leaves her (nothing chosen), then `make`.
engine::Scene* Fresh(engine::Scene* (*make)()) {
    ResetBrideSelections();
    return make();
}

// Every activity starred but `unstarred` (0: every one), the level screen
// opened after activity `last`.
engine::Scene* LevelsWithStars(int unstarred, int last) {
    for (int n = 1; n <= LevelScreen::kPageCount; ++n)
        director().store().setBoolForKey(CompletedActivityKey(n), n != unstarred);
    whichLevel = last;
    return LevelScreen::createScene();
}

template <typename Scene>
Scene* As(engine::Node* layer) {
    return dynamic_cast<Scene*>(layer);
}

// The screen box of `node` in `layer`'s coordinates.
engine::Rect LayerBox(const engine::Node* layer, const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    const engine::Node* parent = node->getParent();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int i = 0;
    for (const Vec2 corner : {Vec2{box.minX(), box.minY()}, Vec2{box.maxX(), box.minY()},
                              Vec2{box.minX(), box.maxY()}, Vec2{box.maxX(), box.maxY()}}) {
        const Vec2 p = layer->convertToNodeSpace(parent->convertToWorldSpace(corner));
        x0 = i == 0 ? p.x : std::min(x0, p.x);
        y0 = i == 0 ? p.y : std::min(y0, p.y);
        x1 = i == 0 ? p.x : std::max(x1, p.x);
        y1 = i == 0 ? p.y : std::max(y1, p.y);
        ++i;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The hand's picture as drawn: whether it hides a point of its parent.
class HandPicture {
public:
    static const HandPicture& Get() {
        static const HandPicture picture;
        return picture;
    }
    bool Covers(const engine::Sprite* hand, Vec2 onParent) const {
        if (!surface_) return false;
        const Vec2 local = hand->convertToNodeSpace(hand->getParent()->convertToWorldSpace(onParent));
        int x = int(std::floor(local.x)), y = surface_->h - 1 - int(std::floor(local.y));
        if (hand->isFlippedX()) x = surface_->w - 1 - x;
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return false;
        const uint32_t pixel = static_cast<const uint32_t*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
        return a > 64;
    }

private:
    HandPicture() {
        SDL_Surface* loaded = IMG_Load((std::string(JOYFUL_TEST_ASSETS) + "/" + IdleHint::kHandImage).c_str());
        if (loaded) surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        if (loaded) SDL_FreeSurface(loaded);
    }
    SDL_Surface* surface_ = nullptr;
};

const std::vector<HintCase>& Cases() {
    static const std::vector<HintCase> cases = {
        {"title: the play button", &MainScreen::createScene, {}, 2.0, "hint MainScreen MS_play-button.png"},
        {"levels: the page's picture", &LevelScreen::createScene, {}, 2.0, "hint LevelScreen Level1.png"},
        {"levels: the picture of the page turned to", &LevelScreen::createScene,
         [](HeadlessGame& g) { Tap(g, "LevelNext.png"); }, 0.0, "hint LevelScreen Level2.png"},
        {"doli: the first category", &DoliDecoration::createScene, {}, 2.0, "hint DoliDecoration D_PanelTool1.png"},
        {"doli: the next arrow before a category on the next page", &DoliDecoration::createScene,
         [](HeadlessGame& g) {
             TapAndWait(g, "D_PanelTool1.png", 0.5);
             Tap(g, "D_PanelTool2.png");
         },
         0.0, "hint DoliDecoration Panel_Next.png",
         [](engine::Node* l) { return As<DecorationScene>(l)->panel.nextArrow; }},
        {"doli complete: the next button", &DoliDecoration::createScene,
         [](HeadlessGame& g) {
             TapAndWait(g, "D_PanelTool1.png", 0.5);
             TapAndWait(g, "D_PanelTool2.png", 0.5);
             TapAndWait(g, "Panel_Next.png", 0.6);
             TapAndWait(g, "D_PanelTool3.png", 0.5);
             Tap(g, "D_PanelTool4.png");
         },
         0.0, "hint DoliDecoration setting_next.png"},
        {"mandap: the previous arrow before a category left on the first page", &MandapDecoration::createScene,
         [](HeadlessGame& g) {
             TapAndWait(g, "Panel_Next.png", 0.6);
             TapAndWait(g, "MND_PanelTool4.png", 0.5);
             TapAndWait(g, "MND_PanelTool5.png", 0.5);
             Tap(g, "MND_PanelTool6.png");
         },
         0.0, "hint MandapDecoration Panel_Next.png",
         [](engine::Node* l) { return As<DecorationScene>(l)->panel.previousArrow; }},
        {"makeup: the first tool", &MakeupView::createScene, {}, 1.0, "hint MakeupView MV_panel_tools_1.png"},
        {"makeup: a hair other than the one she wears", &MakeupView::createScene,
         [](HeadlessGame& g) { Tap(g, "MV_panel_tools_1.png"); }, 1.0, "hint MakeupView MV_panelItem_1_2.png", {},
         [](engine::Node* l) { return As<MakeupView>(l)->bride.hair->getFile(); }},
        {"makeup: the tool panel's arrow before a tool on the next page", &MakeupView::createScene,
         [](HeadlessGame& g) {
             TapAndWait(g, "MV_panel_tools_1.png", 1.1);
             TapAndWait(g, "MV_panelItem_1_2.png", 1.0);
             TapAndWait(g, "MV_panel_tools_2.png", 1.0);
             Tap(g, "MV_panelItem_2_2.png");
         },
         0.0, "hint MakeupView Panel_Next.png",
         [](engine::Node* l) { return As<MakeupView>(l)->toolPanel.nextArrow; }},
        {"bride dress-up: the first category", &DressupView::createScene, {}, 2.0,
         "hint DressupView MV_panel_tools_1.png"},
        {"groom dress-up: the first category", &MenDressup::createScene, {}, 2.0,
         "hint MenDressup MDV_Panel_item_1.png"},
        {"groom dress-up: a thumbnail of the category chosen", &MenDressup::createScene,
         [](HeadlessGame& g) { Tap(g, "MDV_Panel_item_1.png"); }, 0.98, "hint MenDressup MDV_Panel1_Thumb1.png"},
        {"photo shoot: the backdrop button", &PhotoShoot::createScene, {}, 2.0, "hint PhotoShoot Photoshoot Next.png"},
        {"photo shoot complete: the next button", &PhotoShoot::createScene,
         [](HeadlessGame& g) { Tap(g, "Photoshoot Next.png"); }, 0.0, "hint PhotoShoot setting_next.png"},
        {"haldi paste: the first jar, which a tap sends to the bowl", &HaldiMaking::createScene, {}, 2.0,
         "hint HaldiMaking HMK_PanelJarBack.png",
         [](engine::Node* l) { return As<HaldiMaking>(l)->panelItems[0]; }},
        {"haldi: the leaf, which a tap rubs over the bride", &Haldi::createScene, {}, 2.0, "hint Haldi H_PanelLeaf.png"},
        {"Ganesh 1: the first item, which a tap sends to its place", &GaneshSthapanView1::createScene, {}, 2.0,
         "hint GaneshSthapanView1 GV1_PanelItem1.png"},
        {"Ganesh 1: the second item once the first is placed", &GaneshSthapanView1::createScene,
         [](HeadlessGame& g) {
             const engine::Sprite* icon = g.findImage("GV1_PanelItem1.png");
             ASSERT_NE(icon, nullptr);
             g.drag(HeadlessGame::screenCentre(icon), g.layerToScreen({383, 318}), 1.0);
         },
         0.0, "hint GaneshSthapanView1 GV1_PanelItem2.png"},
        {"Ganesh 2: the water vessel, which a tap sends to the idol's head", &GaneshSthapanView2::createScene, {}, 2.0,
         "hint GaneshSthapanView2 GV2_PanelItem1.png"},
        {"Ganesh 3: the first item, which a tap sends into the pot", &GaneshSthapanView3::createScene, {}, 2.0,
         "hint GaneshSthapanView3 GV3_PanelItem1.png"},
        {"wedding: the tool on the panel", &WeddingView::createScene, {}, 2.0, "hint WeddingView WV_PanelTool_1.png"},
        {"wedding: the next tool once it has slid in", &WeddingView::createScene,
         [](HeadlessGame& g) { Tap(g, "WV_PanelTool_1.png"); }, 0.95, "hint WeddingView WV_PanelTool_2.png"},
        {"griha pravesh: the aarti", &GrahPravesh::createScene, {}, 2.0, "hint GrahPravesh GP_PanelItem1.png"},
        {"griha pravesh complete: home, there is no next button", &GrahPravesh::createScene,
         [](HeadlessGame& g) {
             TapAndWait(g, "GP_PanelItem1.png", 8.2);
             TapAndWait(g, "GP_PanelItem2.png", 0.5);
             Tap(g, "GP_LadyKalash1.png");
         },
         0.0, "hint GrahPravesh setting_Menu.png"},
        // Only what changes the picture: a design, not the one on show.
        {"mandap: the first category, whose tap brings a new design", &MandapDecoration::createScene, {}, 2.0,
         "hint MandapDecoration MND_PanelTool1.png", {},
         [](engine::Node* l) { return As<DecorationScene>(l)->decorations[0]->getFile(); }},
        {"makeup: a lipstick other than the one she wears", [] { return Fresh(&MakeupView::createScene); },
         [](HeadlessGame& g) {
             for (int page = 1; page <= 5; ++page) {
                 g.tapOn(As<MakeupView>(g.layer())->toolPanel.nextArrow);
                 g.stepSeconds(0.6);
             }
             Tap(g, "MV_panel_tools_11.png");
         },
         1.0, "hint MakeupView MV_panelItem_11_2.png", {},
         [](engine::Node* l) { return As<MakeupView>(l)->bride.lips->getFile(); }},
        {"bride dress-up: a hair other than the one she wears", [] { return Fresh(&DressupView::createScene); },
         [](HeadlessGame& g) { Tap(g, "MV_panel_tools_1.png"); }, 1.0, "hint DressupView MV_panelItem_1_2.png", {},
         [](engine::Node* l) { return As<DressupView>(l)->bride.hair->getFile(); }},
        {"bride dress-up: a dress other than the one she wears", [] { return Fresh(&DressupView::createScene); },
         [](HeadlessGame& g) { Tap(g, "DV_Panel_item_2.png"); }, 1.0, "hint DressupView DV_panelItem_2_2.png", {},
         [](engine::Node* l) { return As<DressupView>(l)->bride.dress->getFile(); }},
        {"groom dress-up: a piece other than the one he wears from an earlier visit",
         [] {
             WhichMenDressTouch[2] = 1;
             return MenDressup::createScene();
         },
         [](HeadlessGame& g) { Tap(g, "MDV_Panel_item_2.png"); }, 0.98, "hint MenDressup MDV_Panel2_Thumb2.png", {},
         [](engine::Node* l) { return As<MenDressup>(l)->groom.parts[2]->getFile(); }},
        // After the last activity: on to an activity without its star.
        {"levels after the last activity: the arrow back toward the one without a star",
         [] { return LevelsWithStars(3, 10); }, {}, 2.0, "hint LevelScreen LevelNext.png",
         [](engine::Node* l) { return As<LevelScreen>(l)->previousArrow; }},
        {"levels on a starred activity: the arrow on toward the next without one", [] { return LevelsWithStars(7, 2); },
         {}, 2.0, "hint LevelScreen LevelNext.png", [](engine::Node* l) { return As<LevelScreen>(l)->nextArrow; }},
        {"levels with every activity starred: home", [] { return LevelsWithStars(0, 10); }, {}, 2.0,
         "hint LevelScreen home.png"},
        // Two items placed: the third is next (a tap is enough for it).
        {"Ganesh 1: the incense, on its place above its card", &GaneshSthapanView1::createScene,
         [](HeadlessGame& g) {
             auto* stage = As<GaneshSthapanView1>(g.layer());
             for (int n = 0; n < 2; ++n) {
                 if (n > 0) g.stepSeconds(0.3);
                 const engine::Sprite* icon = g.findImage("GV1_PanelItem" + std::to_string(n + 1) + ".png");
                 ASSERT_NE(icon, nullptr);
                 const Vec2 place = stage->targetItems[size_t(n)]->getPosition();
                 g.drag(HeadlessGame::screenCentre(icon), g.layerToScreen(place - Vec2{0, 100}), 1.0);
             }
         },
         0.0, "hint GaneshSthapanView1 GV1_PanelItem3.png"},
    };
    return cases;
}

// Does what the hand shows (`act`, which may first check the target) from
// the title screen until the level screen comes back after the last
// activity; fails when that never happens or an activity was not played.
void FollowTheHand(HeadlessGame& game, const std::function<void(const IdleHint&, const HintTarget&)>& act) {
    std::vector<std::string> scenes;
    int steps = 0;
    while (steps < 600 && game.now() < 3600) {
        const std::string scene = game.sceneName();
        if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
        // Back from the last activity.
        if (scene == "LevelScreen" && scenes.size() > 4) break;
        const IdleHint* hint = HintOf(game.layer());
        if (!hint || !hint->IsShowing()) {
            game.stepFrames(1);
            continue;
        }
        ++steps;
        act(*hint, hint->shown());
        if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_EQ(game.sceneName(), "LevelScreen") << "stuck after " << steps << " steps";
    std::set<std::string> seen(scenes.begin(), scenes.end());
    for (const char* activity : {"DoliDecoration", "MandapDecoration", "HaldiMaking", "Haldi", "GaneshSthapanView1",
                                 "GaneshSthapanView2", "GaneshSthapanView3", "MakeupView", "DressupView",
                                 "MenDressup", "PhotoShoot", "WeddingView", "GrahPravesh"})
        EXPECT_TRUE(seen.count(activity)) << activity;
}

class IdleHintTest : public ::testing::TestWithParam<bool> {
protected:
    bool landscape() const { return GetParam(); }
    // Opens the screen and steps past its touch registration (at most 2 s
    // after the set-up); returns the time of the set-up.
    double Open(engine::Scene* (*make)()) {
        const double setUp = game.openScene(make, landscape() ? 1024 : 768, landscape() ? 768 : 1024, 0);
        game.stepUntil(setUp + 2.0 + 2 * kFrame);
        return setUp;
    }
    int Hints() const { return int(game.linesStartingWith("hint ").size()); }
    const IdleHint& Hint() const { return *HintOf(game.layer()); }

    HeadlessGame game;
};

INSTANTIATE_TEST_SUITE_P(Orientations, IdleHintTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Landscape" : "Portrait"; });

// Each row: nothing for 5 s after the screen is ready, then one hint line
// naming the target; the hand glides there and rests; 8 s after it came it
// shows the way again, without a second line.
TEST_P(IdleHintTest, AfterFiveStillSecondsTheHandShowsTheNextStep) {
    for (const HintCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const double setUp = Open(c.make);
        double base = setUp;
        if (c.play) {
            c.play(game);
            if (::testing::Test::HasFatalFailure()) return;
            base = game.now();
        }
        game.clearLog();
        game.stepUntil(base + c.ready + IdleHint::kFirstWait - 2 * kFrame);
        EXPECT_EQ(Hints(), 0) << "too early";
        EXPECT_FALSE(Hint().IsShowing());
        game.stepUntil(base + c.ready + IdleHint::kFirstWait + 2 * kFrame);
        ASSERT_EQ(game.linesStartingWith("hint ").size(), 1u);
        EXPECT_EQ(game.linesStartingWith("hint ")[0].event, c.line);
        ASSERT_TRUE(Hint().IsShowing());
        ASSERT_NE(Hint().hand(), nullptr);
        EXPECT_TRUE(Hint().hand()->isVisible());
        if (c.node) {
            EXPECT_EQ(Hint().shown().from.node, c.node(game.layer()));
        }

        // Both gestures are over within 5 s; the hand rests where it ends.
        const double shownAt = game.now();
        game.stepUntil(shownAt + 5.0);
        const HintTarget shown = Hint().shown();
        const Vec2 end = Hint().restSpot();
        EXPECT_NEAR(Hint().hand()->getPositionX(), end.x, 0.01);
        EXPECT_NEAR(Hint().hand()->getPositionY(), end.y, 0.01);
        EXPECT_EQ(Hint().hand()->getNumberOfRunningActions(), 0);
        const engine::Size design = director().getDesignSize();
        const engine::Rect screen(0, 0, design.width, design.height);
        EXPECT_TRUE(screen.containsPoint(game.layer()->convertToWorldSpace(end))) << "off the screen";
        if (!shown.isDrag()) {
            // The fingertip is on the node it names, on its edge: the hand
            // leaves the node's middle and its label (low in its middle) free
            // and covers little of it.
            const engine::Sprite* node = shown.from.node;
            EXPECT_TRUE(LayerBox(game.layer(), node).containsPoint(end)) << node->getFile();
            const engine::Rect box = LayerBox(game.layer(), node);
            const HandPicture& hand = HandPicture::Get();
            const engine::Sprite* sprite = Hint().hand();
            EXPECT_FALSE(hand.Covers(sprite, {box.midX(), box.midY()})) << node->getFile();
            EXPECT_FALSE(hand.Covers(sprite, {box.midX(), box.minY() + box.size.height * 0.15f})) << node->getFile();
            int covered = 0;
            for (int i = 0; i < 10; ++i)
                for (int j = 0; j < 10; ++j)
                    covered += hand.Covers(sprite, {box.minX() + box.size.width * (i + 0.5f) / 10,
                                                    box.minY() + box.size.height * (j + 0.5f) / 10});
            EXPECT_LE(covered, 15) << node->getFile() << ": the hand covers " << covered << " % of it";
        } else {
            // It ends where the item lands: on its place.
            // (A place beyond the screen's edge: on the edge, as near as it gets.)
            ASSERT_TRUE(shown.hasLanding);
            if (screen.containsPoint(game.layer()->convertToWorldSpace(shown.landing)))
                EXPECT_EQ(end, shown.landing);
            else
                EXPECT_LT(std::abs(end.x - shown.landing.x) + std::abs(end.y - shown.landing.y), 150);
            EXPECT_TRUE(LayerBox(game.layer(), shown.to.node).containsPoint(end)) << shown.to.node->getFile();
        }
        if (c.changes) {
            // Done as the hand shows it, the picture changes.
            const std::string before = c.changes(game.layer());
            game.tapLayer(shown.from.at);
            game.stepSeconds(1.2);
            EXPECT_NE(c.changes(game.layer()), before) << "the tap changed nothing";
            continue;
        }
        game.stepUntil(shownAt + IdleHint::kRepeatWait + 2 * kFrame);
        EXPECT_GT(Hint().hand()->getNumberOfRunningActions(), 0) << "it shows the way again";
        EXPECT_EQ(Hints(), 1);
    }
}

// A touch anywhere hides the hand at once; the wait starts over from it.
TEST_P(IdleHintTest, ATouchHidesTheHandAndStartsTheWaitOver) {
    struct Row {
        engine::Scene* (*make)();
        Vec2 nothingThere;  // a layer point where a touch does nothing
    };
    for (const Row& row : {Row{&MainScreen::createScene, {600, 450}}, Row{&DoliDecoration::createScene, {100, 600}},
                           Row{&GaneshSthapanView1::createScene, {650, 650}}}) {
        Open(row.make);
        game.stepSeconds(IdleHint::kFirstWait + 1);
        ASSERT_TRUE(Hint().IsShowing()) << game.sceneName();
        game.touchDown(game.layerToScreen(row.nothingThere));
        EXPECT_FALSE(Hint().IsShowing());
        EXPECT_FALSE(Hint().hand()->isVisible());
        // A finger held down keeps it away.
        game.stepSeconds(IdleHint::kFirstWait + 1);
        EXPECT_FALSE(Hint().IsShowing()) << game.sceneName();
        game.touchUp(game.layerToScreen(row.nothingThere));
        const double up = game.now();
        game.clearLog();
        game.stepUntil(up + IdleHint::kFirstWait - 2 * kFrame);
        EXPECT_EQ(Hints(), 0);
        game.stepUntil(up + IdleHint::kFirstWait + 2 * kFrame);
        EXPECT_EQ(Hints(), 1) << game.sceneName();
    }
}

// The hand has no listener: a tap where it rests reaches the button below.
TEST_P(IdleHintTest, TheHandTakesNoTouch) {
    Open(&MainScreen::createScene);
    game.stepSeconds(IdleHint::kFirstWait + 2);
    ASSERT_TRUE(Hint().IsShowing());
    const MainScreen* title = dynamic_cast<MainScreen*>(game.layer());
    game.tap(game.layerToScreen(Hint().shown().from.at));
    EXPECT_EQ(title->playButton->getOpacity(), 254) << "play was pressed";
    EXPECT_FALSE(Hint().IsShowing());
}

// No hand while the screen cannot answer: a pop-up is up, a host dialog
// shows, touches are held, or the scene is a loading screen.
TEST_P(IdleHintTest, NoHandOverAPopUpAHostDialogOrALoadingScreen) {
    // The aarti pop-up is up for 7.8 s; the hint comes 5 s after the kalash
    // item is usable.
    Open(&GrahPravesh::createScene);
    Tap(game, "GP_PanelItem1.png");
    const double tapped = game.now();
    const GrahPravesh* house = dynamic_cast<GrahPravesh*>(game.layer());
    game.clearLog();
    while (house->aartiLayer->getScaleX() != 0 || house->panelItems[1]->getNumberOfRunningActions() > 0 ||
           house->panelItems[1]->getOpacity() != 255) {
        ASSERT_LT(game.now(), tapped + 20);
        EXPECT_FALSE(Hint().IsShowing());
        game.stepFrames(1);
    }
    EXPECT_EQ(Hints(), 0);
    const double usable = game.now();
    game.stepUntil(usable + IdleHint::kFirstWait + 2 * kFrame);
    ASSERT_EQ(Hints(), 1);
    EXPECT_EQ(game.linesStartingWith("hint ")[0].event, "hint GrahPravesh GP_PanelItem2.png");

    // A host dialog: nothing while it shows, the full wait after it.
    Open(&MainScreen::createScene);
    game.host().dialogShowing = true;
    game.clearLog();
    game.stepSeconds(3 * IdleHint::kFirstWait);
    EXPECT_EQ(Hints(), 0);
    game.host().dialogShowing = false;
    const double closed = game.now();
    game.stepUntil(closed + IdleHint::kFirstWait - 2 * kFrame);
    EXPECT_EQ(Hints(), 0);
    game.stepUntil(closed + IdleHint::kFirstWait + 2 * kFrame);
    EXPECT_EQ(Hints(), 1);

    // A loading screen whose interstitial never comes stays up 10 s.
    game.host().dialogShowing = false;
    game.openScene([] { return LoadingScreen::createScene(kLevelScreenLevel, true); },
                   landscape() ? 1024 : 768, landscape() ? 768 : 1024, 0);
    game.clearLog();
    ASSERT_TRUE(game.waitForScreen("LevelScreen", 20));
    EXPECT_EQ(Hints(), 0);
}

// A used tool or category carries a tick, which stays; the others none.
TEST_P(IdleHintTest, UsedToolsCarryATick) {
    Open(&DoliDecoration::createScene);
    const DecorationScene* doli = dynamic_cast<DecorationScene*>(game.layer());
    TapAndWait(game, "D_PanelTool2.png", 0.5);
    TapAndWait(game, "D_PanelTool2.png", 0.5);
    for (int category = 1; category <= 4; ++category)
        EXPECT_EQ(UsedMark(doli->tools[category - 1]) != nullptr, category == 2) << category;
    EXPECT_EQ(game.findImages("HintTick.png").size(), 1u) << "one tick, however often the tool is used";

    Open(&MakeupView::createScene);
    const MakeupView* makeup = dynamic_cast<MakeupView*>(game.layer());
    TapAndWait(game, "MV_panel_tools_1.png", 1.1);
    EXPECT_EQ(UsedMark(makeup->tools[0]), nullptr) << "a tool is used once an item is applied";
    TapAndWait(game, "MV_panelItem_1_3.png", 1.0);
    EXPECT_NE(UsedMark(makeup->tools[0]), nullptr);
    EXPECT_EQ(UsedMark(makeup->tools[1]), nullptr);

    Open(&MenDressup::createScene);
    const MenDressup* groom = dynamic_cast<MenDressup*>(game.layer());
    TapAndWait(game, "MDV_Panel_item_2.png", 1.2);
    TapAndWait(game, "MDV_Panel2_Thumb3.png", 1.0);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(UsedMark(groom->tools[k - 1]) != nullptr, k == 2) << k;
}

// A player who does nothing but what the hand shows, waiting whenever
// unsure, goes from the title through every activity back to the level
// screen, which then shows a star on each activity's picture.
TEST_P(IdleHintTest, FollowingTheHandPlaysTheWholeGame) {
    game.launch(landscape() ? 1024 : 768, landscape() ? 768 : 1024);
    ASSERT_TRUE(game.waitForScreen("MainScreen"));
    FollowTheHand(game, [this](const IdleHint&, const HintTarget& target) {
        if (target.isDrag()) {
            game.dragLayer(target.from.at, target.to.at, 1.0);
        } else {
            game.tapLayer(target.from.at);
        }
        game.stepFrames(1);
    });
    if (::testing::Test::HasFatalFailure()) return;
    game.stepSeconds(2);
    const LevelScreen* levels = dynamic_cast<LevelScreen*>(game.layer());
    ASSERT_NE(levels, nullptr);
    for (int n = 1; n <= LevelScreen::kPageCount; ++n) {
        EXPECT_TRUE(IsActivityCompleted(n)) << n;
        EXPECT_NE(levels->stars[n - 1], nullptr) << n;
    }
}

// The mouse of a window that frames `front`'s shown part of the design:
// clicks and drags at the window pixels where the window shows a point,
// turned into touches exactly as the window's mouse is.
class WindowMouse {
public:
    WindowMouse(HeadlessGame& game, const engine::FrontEnd& front)
        : game_(game), front_(front),
          finger_([&front](int x, int y) {
              return engine::clampedViewportToDesign({float(x), float(y)}, front.viewport(), front.shownArea());
          },
                  [&front](int x, int y) { return front.viewport().contains(float(x), float(y)); }) {}

    // The window pixel showing layer point `at`; false when the window does
    // not show it.
    bool Pixel(Vec2 at, int& x, int& y) const {
        const Vec2 design = game_.layerToScreen(at);
        const engine::PixelRect view = front_.viewport();
        const engine::Rect shown = front_.shownArea();
        x = int(std::floor(view.x + (design.x - shown.minX()) * view.width / shown.size.width));
        y = int(std::floor(view.y + (shown.maxY() - design.y) * view.height / shown.size.height));
        return view.contains(float(x), float(y));
    }
    void Click(Vec2 at) {
        int x = 0, y = 0;
        Pixel(at, x, y);
        Button(SDL_MOUSEBUTTONDOWN, x, y);
        game_.stepFrames(1);
        Button(SDL_MOUSEBUTTONUP, x, y);
        game_.stepFrames(1);
    }
    void Drag(Vec2 from, Vec2 to, double seconds) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        Pixel(from, x0, y0);
        Pixel(to, x1, y1);
        Button(SDL_MOUSEBUTTONDOWN, x0, y0);
        const int frames = int(std::lround(seconds * 60));
        for (int i = 1; i <= frames; ++i) {
            game_.stepFrames(1);
            SDL_Event motion{};
            motion.type = SDL_MOUSEMOTION;
            motion.motion.state = SDL_BUTTON_LMASK;
            motion.motion.x = x0 + int(std::lround(double(x1 - x0) * i / frames));
            motion.motion.y = y0 + int(std::lround(double(y1 - y0) * i / frames));
            finger_.handle(motion);
        }
        Button(SDL_MOUSEBUTTONUP, x1, y1);
        game_.stepFrames(1);
    }

private:
    void Button(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        finger_.handle(event);
    }

    HeadlessGame& game_;
    const engine::FrontEnd& front_;
    engine::MouseFinger finger_;
};

// In a window on a wide screen, framed as the game's window frames it (the
// landscape design whole, band and top bar included; the portrait content
// without the band), a player who follows only the hand and clicks where
// the window shows it plays every activity to its end: the hand only ever
// points at what the window shows, and every click there answers.
TEST_P(IdleHintTest, FollowingTheHandInAWindowPlaysTheWholeGame) {
    driver::Options options = driver::defaultOptions();
    options.orientationSet = true;
    options.orientation = landscape() ? engine::Orientation::Landscape : engine::Orientation::Portrait;
    game.launchWith(engine::makeHeadlessFrontEnd({1366, 768}, options.orientation, driver::windowFrame(options)));
    ASSERT_TRUE(game.waitForScreen("MainScreen"));
    engine::FrontEnd& front = *game.frontEnd();
    WindowMouse mouse(game, front);
    FollowTheHand(game, [this, &mouse](const IdleHint& hint, const HintTarget& target) {
        int x = 0, y = 0;
        for (const Vec2 at : {target.from.at, target.isDrag() ? target.to.at : target.from.at, hint.restSpot()})
            ASSERT_TRUE(mouse.Pixel(at, x, y)) << game.sceneName() << ": the hand points outside the window, at " << x
                                               << "," << y << " (" << target.describe() << ")";
        if (target.isDrag()) {
            mouse.Drag(target.from.at, target.to.at, 1.0);
        } else {
            mouse.Click(target.from.at);
        }
    });
    if (::testing::Test::HasFatalFailure()) return;
    for (int n = 1; n <= LevelScreen::kPageCount; ++n) EXPECT_TRUE(IsActivityCompleted(n)) << n;
}

}  // namespace
