// The focus and the forgiving touch: the ring shows at the first key on the
// idle hint's next step and goes at a touch; Tab follows each screen's
// reading order and the arrows go the way they point; Enter and Space tap
// what it rings; a controller's B is back and Start plays; one switch steps
// the ring by itself. A dragged item's tap does what its drop does, a finger
// resting on the screen keeps no tap away, and every drop zone is at least
// as large as the item that goes there.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/activity_scene.h"
#include "app/focus.h"
#include "app/kept_settings.h"
#include "ceremony/doli_decoration.h"
#include "ceremony/haldi_making.h"
#include "engine/app/director.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/store/key_value_store.h"
#include "rituals/ganesh_sthapan_view1.h"
#include "rituals/ganesh_sthapan_view2.h"
#include "rituals/ganesh_sthapan_view3.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"
#include "support/headless_game.h"

using engine::Vec2;
using testsupport::HeadlessGame;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kBegan = static_cast<int>(engine::TouchPhase::Began);
constexpr int kMoved = static_cast<int>(engine::TouchPhase::Moved);
constexpr int kEnded = static_cast<int>(engine::TouchPhase::Ended);

class FocusTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { Focus().Reset(); }
    bool landscape() const { return GetParam(); }
    // Opens the screen and steps until its touches are registered (the
    // focus has it then).
    void Open(engine::Scene* (*make)()) {
        game.openScene(make, landscape() ? 1024 : 768, landscape() ? 768 : 1024, 0);
        for (int i = 0; i < 300 && Focus().screen() != game.layer(); ++i) game.stepFrames(1);
        ASSERT_EQ(Focus().screen(), game.layer());
        game.stepFrames(2);
        game.clearLog();
    }
    template <typename Screen>
    Screen* As() const {
        return dynamic_cast<Screen*>(game.layer());
    }
    std::vector<std::string> FocusLines() const {
        std::vector<std::string> out;
        for (const auto& line : game.linesStartingWith("focus ")) out.push_back(line.event);
        return out;
    }
    // The ring's box holds the node's on-screen box.
    void ExpectRingAround(const engine::Node* node) const {
        const engine::Node* ring = Focus().ring();
        ASSERT_NE(ring, nullptr);
        ASSERT_TRUE(ring->isVisible());
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const engine::Node* piece : ring->getChildren()) {
            const Vec2 at = piece->getPosition();
            x0 = std::min(x0, at.x), y0 = std::min(y0, at.y), x1 = std::max(x1, at.x), y1 = std::max(y1, at.y);
        }
        const Vec2 centre = game.layer()->convertToNodeSpace(HeadlessGame::screenCentre(node));
        EXPECT_LT(x0, centre.x);
        EXPECT_GT(x1, centre.x);
        EXPECT_LT(y0, centre.y);
        EXPECT_GT(y1, centre.y);
    }

    HeadlessGame game;
};

INSTANTIATE_TEST_SUITE_P(Orientations, FocusTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Landscape" : "Portrait"; });

TEST_P(FocusTest, TheRingShowsAtTheFirstKeyOnTheNextStepAndGoesAtATouch) {
    Open(&MainScreen::createScene);
    const MainScreen* title = As<MainScreen>();
    EXPECT_EQ(Focus().ring(), nullptr) << "no ring before a key";
    game.key(engine::kKeyRight);
    EXPECT_EQ(FocusLines(), std::vector<std::string>{"focus MainScreen MS_play-button.png"});
    EXPECT_EQ(Focus().focused(), title->playButton) << "the first key only shows the ring";
    ExpectRingAround(title->playButton);
    EXPECT_FALSE(game.hasLine("replace "));
    game.stepSeconds(1);
    ExpectRingAround(title->playButton);  // it follows the swinging button

    game.tap(game.layerToScreen({600, 450}));  // nothing there
    EXPECT_FALSE(Focus().ring()->isVisible());
    EXPECT_EQ(Focus().focused(), nullptr);
    game.stepSeconds(0.5);
    game.clearLog();
    game.key(engine::kKeyTab);
    EXPECT_EQ(FocusLines(), std::vector<std::string>{"focus MainScreen MS_play-button.png"});
    EXPECT_TRUE(Focus().ring()->isVisible());
}

// The level screen's page 0: home, the picture, the next arrow (the
// previous one is dimmed).
TEST_P(FocusTest, TabFollowsReadingOrderAndTheArrowsGoTheWayTheyPoint) {
    Open(&LevelScreen::createScene);
    const LevelScreen* levels = As<LevelScreen>();
    const engine::Sprite* picture = levels->pictures[0];
    game.key(engine::kKeyTab);
    ASSERT_EQ(Focus().focused(), picture);
    struct Press {
        int key;
        const engine::Sprite* then;
    };
    const Press presses[] = {
        {engine::kKeyTab, levels->nextArrow},      {engine::kKeyTab, levels->homeButton},
        {engine::kKeyTab, picture},                {engine::kKeyBackTab, levels->homeButton},
        {engine::kKeyBackTab, levels->nextArrow},  {engine::kKeyLeft, picture},
        {engine::kKeyRight, levels->nextArrow},    {engine::kButtonLeft, picture},
        {engine::kKeyUp, levels->homeButton},      {engine::kKeyDown, picture},
        {engine::kButtonUp, levels->homeButton},   {engine::kButtonDown, picture},
    };
    for (const Press& press : presses) {
        game.key(press.key);
        EXPECT_EQ(Focus().focused(), press.then) << "key " << press.key;
    }
    const std::vector<std::string> lines = FocusLines();
    ASSERT_EQ(lines.size(), std::size(presses) + 1);
    EXPECT_EQ(lines[1], "focus LevelScreen LevelNext.png");
    EXPECT_EQ(lines[2], "focus LevelScreen home.png");
}

TEST_P(FocusTest, EnterAndSpaceTapWhatTheRingRings) {
    Open(&LevelScreen::createScene);
    const LevelScreen* levels = As<LevelScreen>();
    game.key(engine::kKeyTab);
    game.key(engine::kKeyRight);
    ASSERT_EQ(Focus().focused(), levels->nextArrow);
    game.key(engine::kKeyEnter);
    EXPECT_EQ(levels->page, 1);
    EXPECT_TRUE(game.hasLine("sound TapButton.mp3"));
    game.stepSeconds(1.2);
    // The page's new picture took the old one's place; the ring stays on the arrow.
    EXPECT_EQ(Focus().focused(), levels->nextArrow);
    game.key(engine::kKeyLeft);
    EXPECT_EQ(Focus().focused(), levels->previousArrow) << "lit now, and nearer that way";
    game.key(engine::kKeyBackTab);
    ASSERT_EQ(Focus().focused(), levels->pictures[1]);
    game.key(engine::kKeySpace);
    game.stepSeconds(0.6);
    EXPECT_TRUE(game.hasLine("replace LoadingScreen"));
}

TEST_P(FocusTest, AControllersStartPlaysOnTheTitleAndBIsBack) {
    Open(&MainScreen::createScene);
    game.key(engine::kButtonStart);
    game.stepSeconds(0.6);
    EXPECT_TRUE(game.hasLine("replace LoadingScreen"));

    Open(&DoliDecoration::createScene);
    game.key(engine::kButtonB);
    game.stepSeconds(0.1);
    EXPECT_TRUE(game.hasLine("replace LoadingScreen"));
    EXPECT_TRUE(game.waitForScreen("LevelScreen"));
}

TEST_P(FocusTest, OneSwitchStepsTheRingEveryOneAndAHalfSecondsAndSpaceTaps) {
    game.launch(landscape() ? 1024 : 768, landscape() ? 768 : 1024);
    KeepOneSwitch(true);
    EXPECT_TRUE(engine::director().store().getBoolForKey(kOneSwitchKey));
    Open(&MainScreen::createScene);
    const MainScreen* title = As<MainScreen>();
    // On the next step from the registration on, then on through the
    // screen's targets in reading order, a step every 1.5 s.
    game.stepSeconds(1.5 * 3 + 0.1);
    const auto lines = game.linesStartingWith("focus ");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].event, "focus MainScreen MS_Album.png");
    EXPECT_EQ(lines[1].event, "focus MainScreen MS_Title1.png");
    EXPECT_EQ(lines[2].event, "focus MainScreen Sound-On.png");
    EXPECT_NEAR(lines[1].time - lines[0].time, 1.5, 2 * kFrame);
    EXPECT_NEAR(lines[2].time - lines[1].time, 1.5, 2 * kFrame);
    // A touch leaves the ring where it is.
    game.tap(game.layerToScreen({600, 450}));
    EXPECT_TRUE(Focus().ring()->isVisible());
    game.stepSeconds(6.0);  // share, more apps, language, play
    ASSERT_EQ(Focus().focused(), title->playButton);
    game.key(engine::kKeySpace);
    game.stepSeconds(0.6);
    EXPECT_TRUE(game.hasLine("replace LoadingScreen"));

    // Kept: the next launch plays with it, until it is turned off.
    Focus().Reset();
    RestoreKeptSettings();
    EXPECT_TRUE(Focus().OneSwitch());
    KeepOneSwitch(false);
    RestoreKeptSettings();
    EXPECT_FALSE(Focus().OneSwitch());
}

// --- a tap for a drag ------------------------------------------------------------------------

struct DragCase {
    const char* name;
    engine::Scene* (*make)();
    const char* item;  // the picture of the item on its panel
    Vec2 finger;       // where a finger ends the drag (layer points)
    std::function<bool(engine::Node*)> done;
};

const std::vector<DragCase>& DragCases() {
    static const std::vector<DragCase> cases = {
        {"haldi paste: the first jar pours", &HaldiMaking::createScene, "HMK_PanelJarBack.png", {373, 409},
         [](engine::Node* l) { return dynamic_cast<HaldiMaking*>(l)->panelItems[0]->getTag() == HaldiMaking::kPouredTag; }},
        {"Ganesh 1: the first item settles", &GaneshSthapanView1::createScene, "GV1_PanelItem1.png", {383, 318},
         [](engine::Node* l) {
             return dynamic_cast<GaneshSthapanView1*>(l)->targetItems[0]->getTag() == PujaDragScene::kPlacedTag;
         }},
        {"Ganesh 2: the vessel pours on the head", &GaneshSthapanView2::createScene, "GV2_PanelItem1.png", {399, 757},
         [](engine::Node* l) {
             return dynamic_cast<GaneshSthapanView2*>(l)->dragItems[0]->getTag() == PujaDragScene::kPlacedTag;
         }},
        {"Ganesh 3: the first item lands in the pot", &GaneshSthapanView3::createScene, "GV3_PanelItem1.png",
         {390, 397},
         [](engine::Node* l) {
             return dynamic_cast<GaneshSthapanView3*>(l)->targetItems[0]->getTag() == PujaDragScene::kPlacedTag;
         }},
    };
    return cases;
}

// The events a player hears and the log shows, without their times, the
// effects' ids and which of the sparkle sounds was drawn.
std::vector<std::string> Heard(const HeadlessGame& game) {
    std::vector<std::string> out;
    for (const auto& line : game.lines()) {
        std::string e = line.event;
        if (e.rfind("sound", 0) == 0) e = e.substr(0, e.rfind(' '));
        for (const char* n : {"Sparkle_2", "Sparkle_3", "Sparkle_4"})
            if (const size_t at = e.find(n); at != std::string::npos) e.replace(at, 9, "Sparkle_N");
        if (e.rfind("focus ", 0) == 0) continue;
        out.push_back(e);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_P(FocusTest, ADraggedItemsTapOrEnterDoesWhatItsDropDoes) {
    for (const DragCase& c : DragCases()) {
        SCOPED_TRACE(c.name);
        Open(c.make);
        const engine::Sprite* item = game.findImage(c.item);
        ASSERT_NE(item, nullptr);
        game.drag(HeadlessGame::screenCentre(item), game.layerToScreen(c.finger), 1.0);
        ASSERT_TRUE(c.done(game.layer())) << "the drag places it";
        game.stepSeconds(4);
        const std::vector<std::string> dropped = Heard(game);

        Open(c.make);
        game.tapNode(c.item);
        EXPECT_FALSE(c.done(game.layer())) << "it glides first";
        EXPECT_TRUE(As<ActivityScene>()->IsGliding());
        game.stepSeconds(1.0);
        ASSERT_TRUE(c.done(game.layer())) << "the tap places it";
        game.stepSeconds(4);
        EXPECT_EQ(Heard(game), dropped);

        Open(c.make);
        game.key(engine::kKeyEnter);  // shows the ring on the item, the next step
        ASSERT_NE(Focus().focused(), nullptr);
        EXPECT_EQ(Focus().focused()->getFile(), c.item);
        game.key(engine::kKeyEnter);
        game.stepSeconds(1.0);
        EXPECT_TRUE(c.done(game.layer())) << "Enter places it";
    }
}

// A touch that wanders off the item is a drag, which drops as it always did.
TEST_P(FocusTest, ADragReleasedShortOfItsPlaceStillGoesBack) {
    Open(&GaneshSthapanView1::createScene);
    const engine::Sprite* item = game.findImage("GV1_PanelItem1.png");
    ASSERT_NE(item, nullptr);
    const Vec2 from = HeadlessGame::screenCentre(item);
    // 60 points straight away from its place, so the drop misses it.
    const Vec2 place = HeadlessGame::screenCentre(As<GaneshSthapanView1>()->targetItems[0]);
    const Vec2 away = from - place;
    const float length = std::sqrt(away.x * away.x + away.y * away.y);
    ASSERT_GT(length, 0);
    game.drag(from, from + Vec2{away.x * 60 / length, away.y * 60 / length}, 0.3);
    EXPECT_FALSE(As<ActivityScene>()->IsGliding());
    game.stepSeconds(1.5);
    EXPECT_NE(As<GaneshSthapanView1>()->targetItems[0]->getTag(), PujaDragScene::kPlacedTag);
}

// --- forgiving touch ---------------------------------------------------------------------------

TEST_P(FocusTest, AFingerRestingOnTheScreenKeepsNoTapAway) {
    constexpr int kResting = 41;
    const Vec2 rest{650, 650};  // layer points where nothing is

    Open(&MainScreen::createScene);
    game.touchAs(kResting, game.layerToScreen(rest), kBegan);
    game.tapNode("MS_play-button.png");
    game.stepSeconds(0.6);
    EXPECT_TRUE(game.hasLine("replace LoadingScreen")) << "the title's play";
    game.touchAs(kResting, game.layerToScreen(rest), kEnded);

    // The resting finger wobbles while the second one taps an item and
    // after; the item glides to its place all the same, and the resting
    // finger's lifting undoes nothing.
    Open(&GaneshSthapanView1::createScene);
    game.touchAs(kResting, game.layerToScreen(rest), kBegan);
    game.stepFrames(2);
    game.tapNode("GV1_PanelItem1.png");
    for (int i = 0; i < 30; ++i) {
        game.touchAs(kResting, game.layerToScreen(rest + Vec2{float(i % 3), 0}), kMoved);
        game.stepFrames(1);
    }
    game.touchAs(kResting, game.layerToScreen(rest), kEnded);
    game.stepSeconds(1);
    EXPECT_EQ(As<GaneshSthapanView1>()->targetItems[0]->getTag(), PujaDragScene::kPlacedTag) << "Ganesh 1";

    // A drag by the second finger while the first rests and wobbles.
    Open(&HaldiMaking::createScene);
    game.touchAs(kResting, game.layerToScreen(rest), kBegan);
    game.touchDown(game.layerToScreen({131, 157}));
    for (int i = 1; i <= 20; ++i) {
        game.touchMove(game.layerToScreen(Vec2{131, 157} + (Vec2{373, 409} - Vec2{131, 157}) * (i / 20.0f)));
        game.touchAs(kResting, game.layerToScreen(rest + Vec2{0, float(i % 2)}), kMoved);
        game.stepFrames(1);
    }
    game.touchUp(game.layerToScreen({373, 409}));
    game.touchAs(kResting, game.layerToScreen(rest), kEnded);
    EXPECT_EQ(As<HaldiMaking>()->panelItems[0]->getTag(), HaldiMaking::kPouredTag) << "haldi paste";

    // A tool of the doli's panel.
    Open(&DoliDecoration::createScene);
    game.touchAs(kResting, game.layerToScreen(rest), kBegan);
    game.tapNode("D_PanelTool1.png");
    EXPECT_EQ(As<DecorationScene>()->designCounters[0], 1) << "doli";
}

// A drop counts as long as the dragged item covers its place's centre or
// meets its zone anywhere: a drop up to nearly half the item's size away
// in any direction still counts (the finger jumps there, so no point on
// the way is tried).
TEST_P(FocusTest, EveryDropZoneIsAtLeastAsLargeAsItsItem) {
    for (const DragCase& c : DragCases()) {
        for (Vec2 way : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
            SCOPED_TRACE(std::string(c.name) + " towards " + std::to_string(int(way.x)) + "," + std::to_string(int(way.y)));
            Open(c.make);
            const engine::Sprite* icon = game.findImage(c.item);
            ASSERT_NE(icon, nullptr);
            const Vec2 from = HeadlessGame::screenCentre(icon);
            // The picture that is dragged (the lifted item; the jar itself).
            game.touchDown(from);
            game.stepFrames(1);
            game.touchMove(from + Vec2{1, 1});
            const engine::Sprite* held = nullptr;
            for (const engine::Node* node : game.layer()->getChildren()) {
                const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
                if (sprite && node->getLocalZOrder() == 10 && sprite->getFile().find("UseItem") != std::string::npos)
                    held = sprite;
            }
            const engine::Size size = held ? held->getContentSize() : icon->getContentSize();
            const Vec2 off{way.x * 0.45f * size.width, way.y * 0.45f * size.height};
            const Vec2 to = game.layerToScreen(c.finger + off);
            // Straight there: no point on the way is tried.
            game.touchMove(to);
            game.stepFrames(1);
            game.touchUp(to);
            EXPECT_TRUE(c.done(game.layer()));
        }
    }
}

}  // namespace
