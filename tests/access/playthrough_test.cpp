// Every child can play the whole game: from the title through every activity
// back to the level screen, each activity played to its end, by taps alone
// (no touch ever moves: every dragged item goes to its place by a tap), by
// keys alone (Tab to what the idle hint shows, Enter or Space) and by a game
// controller alone (SDL's virtual joystick: D-pad to it, A; Start on the
// title). The idle hint says what comes next; the player acts only through
// the input under test.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/activity_scene.h"
#include "app/completed_activities.h"
#include "app/focus.h"
#include "app/idle_hint.h"
#include "engine/app/director.h"
#include "engine/input/input.h"
#include "engine/platform/game_controllers.h"
#include "engine/scene/node.h"
#include "screens/level_screen.h"
#include "screens/navigation_screen.h"
#include "screens/scene_places.h"
#include "support/headless_game.h"

using engine::Vec2;
using testsupport::HeadlessGame;

namespace {

enum class Input { Taps, Keys, Controller };

const IdleHint* HintOf(engine::Node* layer) {
    if (auto* activity = dynamic_cast<ActivityScene*>(layer)) return &activity->idleHint();
    if (auto* screen = dynamic_cast<NavigationScreen*>(layer)) return &screen->idleHint();
    return nullptr;
}

Vec2 CentreOnScreen(const engine::Node* node) { return HeadlessGame::screenCentre(node); }

class Player {
public:
    Player(HeadlessGame& game, Input input) : game_(game), input_(input) {
        if (input_ == Input::Controller) {
            std::string why;
            attached_ = pad_.attach(&why);
            EXPECT_TRUE(attached_) << why;
        }
    }

    // Does what the hint shows through the input under test; false when the
    // ring could not be brought there.
    bool Act(const HintTarget& target) {
        switch (input_) {
        case Input::Taps:
            game_.tapLayer(target.from.at);
            ++taps;
            return true;
        case Input::Keys: return ActByKeys(target.from.node);
        case Input::Controller: return ActByController(target.from.node);
        }
        return false;
    }

    int taps = 0;
    int keys = 0;
    int buttons = 0;

private:
    void Key(int code) {
        game_.key(code);
        ++keys;
    }
    void Button(engine::VirtualController::Button button) {
        pad_.press(button, [](const engine::InputEvent& event) { engine::director().dispatchInput(event); });
        ++buttons;
    }

    // Tab (now and then Shift+Tab) to the target, then Enter or Space.
    bool ActByKeys(const engine::Sprite* target) {
        if (Focus().focused() == nullptr) Key(engine::kKeyTab);  // shows the ring
        const bool backwards = keys % 3 == 0;
        for (int i = 0; i < 60 && Focus().focused() != target; ++i)
            Key(backwards ? engine::kKeyBackTab : engine::kKeyTab);
        if (Focus().focused() != target) return false;
        Key(keys % 2 == 0 ? engine::kKeyEnter : engine::kKeySpace);
        return true;
    }

    // The D-pad towards the target, the longer way first (the other way when
    // a press changes nothing or comes back to where the ring was), then A;
    // Start on the title plays.
    bool ActByController(const engine::Sprite* target) {
        using B = engine::VirtualController::Button;
        if (!attached_) return false;
        if (game_.sceneName() == "MainScreen") {
            Button(B::Start);
            return true;
        }
        if (Focus().focused() == nullptr) Button(B::Down);  // shows the ring
        bool flip = false;
        std::set<const engine::Sprite*> seen = {Focus().focused()};
        for (int i = 0; i < 60 && Focus().focused() != target; ++i) {
            const engine::Sprite* before = Focus().focused();
            const Vec2 d = CentreOnScreen(target) - CentreOnScreen(before);
            const bool across = (std::fabs(d.x) >= std::fabs(d.y)) != flip;
            Button(across ? (d.x > 0 ? B::Right : B::Left) : (d.y > 0 ? B::Up : B::Down));
            if (!seen.insert(Focus().focused()).second) flip = !flip;
        }
        if (Focus().focused() != target) return false;
        Button(B::A);
        return true;
    }

    HeadlessGame& game_;
    Input input_;
    engine::VirtualController pad_;
    bool attached_ = false;
};

struct Playthrough {
    std::vector<std::string> scenes;
    int steps = 0;
    std::string stuck;  // what could not be reached, if anything
};

// Follows the hint from the title until the level screen comes back after
// the last activity.
Playthrough PlayWholeGame(HeadlessGame& game, Player& player) {
    Playthrough run;
    EXPECT_TRUE(game.waitForScreen("MainScreen"));
    while (run.steps < 800 && game.now() < 4000) {
        const std::string scene = game.sceneName();
        if (run.scenes.empty() || run.scenes.back() != scene) run.scenes.push_back(scene);
        if (scene == "LevelScreen" && run.scenes.size() > 4) break;
        const IdleHint* hint = HintOf(game.layer());
        if (!hint || !hint->IsShowing()) {
            game.stepFrames(1);
            continue;
        }
        const HintTarget target = hint->shown();
        EXPECT_FALSE(target.isDrag()) << "a tap is enough everywhere: " << target.describe();
        ++run.steps;
        if (!player.Act(target)) {
            run.stuck = scene + " " + target.describe();
            break;
        }
        game.stepFrames(1);
    }
    return run;
}

void ExpectEveryActivityPlayed(HeadlessGame& game, const Playthrough& run) {
    ASSERT_EQ(run.stuck, "") << "the ring could not reach it";
    ASSERT_EQ(game.sceneName(), "LevelScreen") << "stuck after " << run.steps << " steps";
    const std::set<std::string> seen(run.scenes.begin(), run.scenes.end());
    for (const PlaceFacts& place : kPlaces) {
        if (place.level != kTitleLevel && place.level != kLevelScreenLevel && place.level != kAlbumLevel) {
            EXPECT_TRUE(seen.count(place.scene)) << place.scene;
        }
    }
    for (int n = 1; n <= ActivityCount(); ++n) EXPECT_TRUE(IsActivityCompleted(n)) << "activity " << n;
}

class WholeGame : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { game.launch(GetParam() ? 1024 : 768, GetParam() ? 768 : 1024); }
    HeadlessGame game;
};

INSTANTIATE_TEST_SUITE_P(Orientations, WholeGame, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Landscape" : "Portrait"; });

TEST_P(WholeGame, TapsAlonePlayEveryActivityToItsEnd) {
    Player player(game, Input::Taps);
    const Playthrough run = PlayWholeGame(game, player);
    ExpectEveryActivityPlayed(game, run);
    EXPECT_GT(player.taps, 50);
    EXPECT_TRUE(game.linesStartingWith("focus ").empty()) << "taps never show the ring";
}

TEST_P(WholeGame, KeysAlonePlayEveryActivityToItsEnd) {
    Player player(game, Input::Keys);
    const Playthrough run = PlayWholeGame(game, player);
    ExpectEveryActivityPlayed(game, run);
    EXPECT_GT(player.keys, 100);
    EXPECT_FALSE(game.linesStartingWith("focus GrahPravesh ").empty());
}

TEST_P(WholeGame, AGameControllerAlonePlaysEveryActivityToItsEnd) {
    Player player(game, Input::Controller);
    const Playthrough run = PlayWholeGame(game, player);
    ExpectEveryActivityPlayed(game, run);
    EXPECT_GT(player.buttons, 50);
    EXPECT_FALSE(game.linesStartingWith("focus GrahPravesh ").empty());
}

}  // namespace
