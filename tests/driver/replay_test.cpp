// The replay in-process: scripted input reaches the scene at the right
// virtual times and places, node commands find the right node, and the
// dump describes the scene as documented.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>

#include "app/game_state.h"
#include "app/host_answers.h"
#include "driver/replay.h"
#include "driver/json_reader.h"
#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/input/input.h"
#include "engine/platform/front_end.h"
#include "engine/scene/node.h"
#include "styling/appearance.h"

namespace {

using driver::Replay;
using engine::director;
using engine::TouchPhase;
using engine::Vec2;

// Runs scripts through the replay on a small hand-built scene with a headless front end, then
// checks what the scene's listeners recorded and what the event log captured. The fixture resets
// the director and game state, opens a store, and puts touch and key listeners on a horizontally
// scaled layer. Its run helper parses a script, plays it and keeps the dump lines, while the
// listeners note each touch with the director's frame count, which serves as the clock. Several
// runs in one test share the scene, the frame count and the recorded touches; the dumps are
// replaced by each run.
struct Seen {
    TouchPhase phase;
    Vec2 at;
    Vec2 previous;
    uint64_t frame;
};

// An application that only counts its life-cycle calls.
class RecordingApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }
    int backgrounds = 0;
    int foregrounds = 0;
};

class ReplayTest : public ::testing::Test {
protected:
    // The resets come before anything is built, and the scene is handed to the director last, when
    // the layer and both listeners are in place.
    void SetUp() override {
        director().reset();
        ResetGameStateForTests();
        // The game's answers to `host callSetAppType` and `host callBackOnKeyBack`.
        InstallHostAnswers();
        // run takes the dumps from the captured log lines, so without capture lastDumps_ would
        // stay empty.
        engine::eventLog().setCapture(true);
        frontEnd_ = engine::makeHeadlessFrontEnd({1024, 768});
        const std::string dir = ::testing::TempDir() + "replay_test_store";
        // The folder has the same name for each test, and create_directories accepts one that
        // already exists.
        std::filesystem::create_directories(dir);
        director().store().open(dir + "/prefs.xml");

        scene_ = engine::Scene::create();
        // The landscape screen fit: the layer scales to 0.8 about the centre.
        layer_ = engine::Layer::create();
        // The y scale is left alone, so a y value is the same in layer and screen coordinates and
        // the tests need to convert x alone.
        layer_->setScaleX(0.8f);
        scene_->addChild(layer_);
        auto* listener = engine::TouchListener::create();
        // Builds a handler for one phase. The inner lambda holds phase by value because the
        // listener calls it long after this function has returned. The frame count is read when
        // the touch arrives, which is what lets a test check the timing.
        auto record = [this](TouchPhase phase) {
            return [this, phase](engine::Touch* t) {
                seen_.push_back({phase, t->getLocation(), t->getPreviousLocation(), director().frameCount()});
            };
        };
        // Began has to return a bool, so it wraps the recorder and answers true; the other phases
        // use the recorder directly.
        listener->onTouchBegan = [this, record](engine::Touch* t) {
            record(TouchPhase::Began)(t);
            return true;
        };
        listener->onTouchMoved = record(TouchPhase::Moved);
        listener->onTouchEnded = record(TouchPhase::Ended);
        listener->onTouchCancelled = record(TouchPhase::Cancelled);
        // The touch listener is added before the key listener, and the dump test expects them in
        // that order, both naming this layer.
        director().dispatcher().addTouchListener(listener, layer_);
        auto* keys = engine::KeyboardListener::create();
        keys->onKeyReleased = [this](int code) { keys_.push_back(code); };
        director().dispatcher().addKeyboardListener(keys, layer_);
        director().runWithScene(scene_);
    }

    void TearDown() override {
        // The director is reset while the front end still exists, and the front end is released
        // after it.
        director().reset();
        frontEnd_.reset();
        engine::eventLog().setCapture(false);
        ResetGameStateForTests();
    }

    // Plays one script from the scene's present state and returns how it ended, with the replay's
    // message in error if the caller wants it. A script that does not parse is recorded as a
    // failure but does not stop the function. seen_ and the frame count carry on from earlier
    // runs.
    Replay::Status run(const std::string& script, std::string* error = nullptr) {
        std::vector<driver::Command> commands;
        driver::ScriptError parseError;
        EXPECT_TRUE(driver::parseScript(script, commands, parseError)) << parseError.describe();
        // Drops lines logged by SetUp or an earlier run, so the dumps collected below belong to
        // this script.
        engine::eventLog().clearCaptured();
        Replay replay(commands, frontEnd_.get());
        const Replay::Status status = driver::runReplay(replay, *frontEnd_);
        if (error) *error = replay.error();
        // Each kept entry starts just after " dump ", six characters long, so it holds the JSON
        // alone and can go straight to the parser.
        lastDumps_.clear();
        for (const std::string& line : engine::eventLog().captured())
            if (line.find(" dump ") != std::string::npos) lastDumps_.push_back(line.substr(line.find(" dump ") + 6));
        return status;
    }

    // The position is in the parent's coordinates, and z sets the place among its siblings in draw
    // order, which is what node indexes and dumps follow.
    engine::Sprite* sprite(engine::Node* parent, const char* file, Vec2 at, int z) {
        engine::Sprite* s = engine::Sprite::create(file);
        s->setPosition(at);
        parent->addChild(s, z);
        return s;
    }

    std::unique_ptr<engine::FrontEnd> frontEnd_;
    engine::Scene* scene_ = nullptr;
    engine::Layer* layer_ = nullptr;
    std::vector<Seen> seen_;
    std::vector<int> keys_;
    std::vector<std::string> lastDumps_;
};

// Positions are compared with a small tolerance because layer points pass through float scaling;
// the frame must match exactly. The previous location is not compared here, so tests that care
// check it themselves.
void expectSeen(const Seen& s, TouchPhase phase, Vec2 at, uint64_t frame) {
    EXPECT_EQ(s.phase, phase);
    EXPECT_NEAR(s.at.x, at.x, 1e-3);
    EXPECT_NEAR(s.at.y, at.y, 1e-3);
    EXPECT_EQ(s.frame, frame);
}

TEST_F(ReplayTest, TapsAndDragsAdvanceTheClockFrameByFrame) {
    ASSERT_EQ(run("tap 100 200\nwait 0.5\ndrag 0 0 60 30 0.05\n"), Replay::Status::Finished);
    // tap: down now, one frame, up; wait: 30 frames; drag over 3 frames:
    // down, a move after each frame along the line, up at the end point.
    ASSERT_EQ(seen_.size(), 7u);
    // The frames add up at 60 a second: the tap ends at 1, 0.5 s adds 30 to give 31, and 0.05 s
    // adds 3 to give 34. The closing up comes in the same frame as the last move.
    expectSeen(seen_[0], TouchPhase::Began, {100, 200}, 0);
    expectSeen(seen_[1], TouchPhase::Ended, {100, 200}, 1);
    expectSeen(seen_[2], TouchPhase::Began, {0, 0}, 31);
    expectSeen(seen_[3], TouchPhase::Moved, {20, 10}, 32);
    expectSeen(seen_[4], TouchPhase::Moved, {40, 20}, 33);
    expectSeen(seen_[5], TouchPhase::Moved, {60, 30}, 34);
    expectSeen(seen_[6], TouchPhase::Ended, {60, 30}, 34);
    EXPECT_EQ(seen_[4].previous, Vec2(20, 10));
    EXPECT_EQ(director().frameCount(), 34u);
}

TEST_F(ReplayTest, SingleTouchCommandsActAtTheCurrentTime) {
    // None of these commands takes time, so each touch is seen in frame 0 and the count is still 0
    // at the end.
    ASSERT_EQ(run("down 1 2\nmove 3 4\nup 5 6\ndown 7 8\ncancel 9 10\nkey back\n"), Replay::Status::Finished);
    ASSERT_EQ(seen_.size(), 5u);
    expectSeen(seen_[0], TouchPhase::Began, {1, 2}, 0);
    expectSeen(seen_[1], TouchPhase::Moved, {3, 4}, 0);
    EXPECT_EQ(seen_[1].previous, Vec2(1, 2));
    expectSeen(seen_[2], TouchPhase::Ended, {5, 6}, 0);
    expectSeen(seen_[4], TouchPhase::Cancelled, {9, 10}, 0);
    EXPECT_EQ(keys_, std::vector<int>{engine::kKeyBack});
    EXPECT_EQ(director().frameCount(), 0u);
}

TEST_F(ReplayTest, LayerPointsGoThroughTheRunningScreensLayer) {
    // x' = 512 + 0.8 (x - 512): layer point 0 is screen point 102.4.
    ASSERT_EQ(run("tapl 0 100\ndragl 512 0 1024 0 0.0167\ndownl 256 1\nmovel 768 2\nupl 1024 3"),
              Replay::Status::Finished);
    // Two touches from the tap, three from the drag and three from the single commands. The drag's
    // 0.0167 s is 1.002 frames, rounded to one, so it has a single move, at its end point: 512 +
    // 0.8 * 512 = 921.6.
    ASSERT_EQ(seen_.size(), 8u);
    expectSeen(seen_[0], TouchPhase::Began, {102.4f, 100}, 0);
    expectSeen(seen_[2], TouchPhase::Began, {512, 0}, 1);
    expectSeen(seen_[3], TouchPhase::Moved, {921.6f, 0}, 2);
    expectSeen(seen_[5], TouchPhase::Began, {307.2f, 1}, 2);
    expectSeen(seen_[6], TouchPhase::Moved, {716.8f, 2}, 2);
    expectSeen(seen_[7], TouchPhase::Ended, {921.6f, 3}, 2);
}

TEST_F(ReplayTest, NodeCommandsPickTheKthVisibleNodeInDrawOrder) {
    sprite(layer_, "Star.png", {10, 10}, 5);                       // third in draw order
    sprite(layer_, "Star.png", {20, 20}, 1);                       // first
    // The sprite under this node is visible itself, so it is skipped on account of its parent. If
    // it were counted, it would take index 1 and push the later stars up by one.
    engine::Node* hidden = engine::Node::create();
    hidden->setVisible(false);
    layer_->addChild(hidden, 2);
    sprite(hidden, "Star.png", {30, 30}, 0);                       // hidden by its parent
    engine::Sprite* offCentre = sprite(layer_, "Star.png", {40, 40}, 3);  // second
    // With the anchor at the corner, the position and the centre differ, so a tap aimed at the
    // position instead of the centre would be noticed.
    offCentre->setContentSize({20, 10});
    offCentre->setAnchorPoint({0, 0});
    // Its name ends in "Star.png" and it is drawn before the three stars, so matching by part of
    // the name would pick it for index 0.
    sprite(layer_, "Other Star.png", {500, 50}, 0);
    engine::Sprite* invisible = sprite(layer_, "Other Star.png", {600, 60}, 1);
    invisible->setVisible(false);
    // Scale and opacity do not hide a node.
    engine::Sprite* faded = sprite(layer_, "Faded.png", {700, 70}, 0);
    faded->setOpacity(0);
    faded->setScale(0);

    ASSERT_EQ(run("tapnode Star.png\ntapnode Star.png 1\ntapnode Star.png 2\ntapnode Other Star.png\n"
                  "tapnode Faded.png\ndragnodel Star.png 512 300 0"),
              Replay::Status::Finished);
    // Six commands with two touches each. The taps take one frame apiece, so they begin in frames
    // 0 to 4. The drag lasts 0 s, so it has no move and both its touches fall in frame 5; its end
    // x of 512 is the centre of the scaling and maps to itself.
    ASSERT_EQ(seen_.size(), 12u);
    auto screenX = [](float x) { return 512 + 0.8f * (x - 512); };
    expectSeen(seen_[0], TouchPhase::Began, {screenX(20), 20}, 0);
    // The centre of the content rectangle: (40, 40) + (10, 5).
    expectSeen(seen_[2], TouchPhase::Began, {screenX(50), 45}, 1);
    expectSeen(seen_[4], TouchPhase::Began, {screenX(10), 10}, 2);
    expectSeen(seen_[6], TouchPhase::Began, {screenX(500), 50}, 3);
    expectSeen(seen_[8], TouchPhase::Began, {screenX(700), 70}, 4);
    expectSeen(seen_[10], TouchPhase::Began, {screenX(20), 20}, 5);
    expectSeen(seen_[11], TouchPhase::Ended, {512, 300}, 5);

    std::string error;
    EXPECT_EQ(run("wait 0.1\n\ntapnode Star.png 3\ntap 1 1", &error), Replay::Status::Failed);
    // rfind with position 0 can match at the start alone, so this checks that the message begins
    // with the line number.
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    EXPECT_NE(error.find("Star.png"), std::string::npos);
    EXPECT_EQ(run("dragnode Nowhere.png 1 1 1", &error), Replay::Status::Failed);
    EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
}

TEST_F(ReplayTest, LifeCycleHostQuitAndTheEndOfTheEngine) {
    // app is not handed to the replay or the fixture; its counters show that the script's
    // life-cycle commands reach it all the same.
    RecordingApplication app;
    ASSERT_EQ(run("background\nwait 0.1\nforeground\nhost callSetAppType 1\nhost callScaleMyView 0.5\n"
                  "dump\nquit\ndump"),
              Replay::Status::Quit);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
    EXPECT_TRUE(isAmazonApp);
    EXPECT_FLOAT_EQ(director().store().getFloatForKey("AdScaleRatio"), 0.5f);
    EXPECT_EQ(lastDumps_.size(), 1u);  // nothing after quit

    // keyBackPopupAction -1: the host's back callback ends the engine, and
    // the replay stops there.
    ASSERT_EQ(run("host callBackOnKeyBack\ndump\nwait 1"), Replay::Status::Finished);
    // The status is Finished here, not Quit: Quit reports the script's own command, while an
    // engine ended by the game shows in hasEnded.
    EXPECT_TRUE(director().hasEnded());
    EXPECT_TRUE(lastDumps_.empty());
}

TEST_F(ReplayTest, DumpDescribesTheSceneAsDocumented) {
    engine::Sprite* top = sprite(layer_, "Top.png", {100, 50}, 2);
    top->setContentSize({40, 20});
    top->setTag(7);
    top->setFlippedX(true);
    sprite(layer_, "Under.png", {10, 10}, -1);
    engine::Node* group = engine::Node::create();
    layer_->addChild(group, 1);
    sprite(group, "Inner \"quoted\".png", {0, 0}, 0);
    // One bool and one float are stored so that the checks below can tell the two types apart in
    // the dump.
    director().store().setBoolForKey("FullScreenAdStatus", false);
    director().store().setFloatForKey("AdScaleRatio", 1.0f);
    whichLevel = 5;
    WhichTikkaTouch = 6;
    WhichMenDressTouch[2] = 4;

    ASSERT_EQ(run("wait 12.5\ndump\ndump"), Replay::Status::Finished);
    ASSERT_EQ(lastDumps_.size(), 2u);
    EXPECT_EQ(lastDumps_[0].substr(lastDumps_[0].find("\"nodes\"")),
              lastDumps_[1].substr(lastDumps_[1].find("\"nodes\"")))
        << "ids stay the same from dump to dump";
    testjson::Value dump;
    ASSERT_TRUE(testjson::parse(lastDumps_[0], dump)) << lastDumps_[0];
    // The whole key list is compared, so adding, dropping or reordering a top-level field of the
    // dump fails here.
    EXPECT_EQ(dump.keys, (std::vector<std::string>{"time", "scene", "transition", "dispatcher", "design", "viewport",
                                                   "globals", "store", "listeners", "nodes"}));
    EXPECT_DOUBLE_EQ(dump["time"].number, 12.5);
    EXPECT_EQ(dump["scene"].string, "Layer");
    EXPECT_FALSE(dump["transition"].boolean);
    EXPECT_TRUE(dump["dispatcher"].boolean);
    EXPECT_EQ(dump["design"][0].number, 1024);
    EXPECT_EQ(dump["design"][1].number, 768);
    ASSERT_EQ(dump["viewport"].array.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dump["viewport"][i].number, (std::vector<double>{0, 0, 1024, 768})[i]) << i;

    const testjson::Value& globals = dump["globals"];
    // An exact count: a global added to the dump needs this number changed as well.
    EXPECT_EQ(globals.keys.size(), 19u);
    EXPECT_EQ(globals["whichLevel"].number, 5);
    EXPECT_EQ(globals["keyBackPopupAction"].number, -1);
    EXPECT_EQ(globals["isAmazonApp"].type, testjson::Value::Type::Bool);
    // Goes through the game's own table and compares each dumped value with the variable behind
    // it, so a new entry in the table is checked without a change here.
    for (const BrideSelectionEntry& entry : kBrideSelections) {
        ASSERT_TRUE(globals.has(entry.name)) << entry.name;
        EXPECT_EQ(globals[entry.name].number, *entry.selection) << entry.name;
    }
    ASSERT_EQ(globals["WhichMenDressTouch"].array.size(), static_cast<size_t>(kMenDressSlots));
    EXPECT_EQ(globals["WhichMenDressTouch"][2].number, 4);

    EXPECT_EQ(dump["store"]["AdScaleRatio"].number, 1);
    EXPECT_EQ(dump["store"]["FullScreenAdStatus"].type, testjson::Value::Type::Bool);

    // Parents before children, children in draw order (local z).
    const testjson::Value& nodes = dump["nodes"];
    // A node is listed by its image, or by its kind if it has none. The layer's children come by
    // z: Under.png at -1, the group at 1 followed at once by its own child, then Top.png at 2.
    std::vector<std::string> order;
    for (const testjson::Value& n : nodes.array) order.push_back(n.has("image") ? n["image"].string : n["kind"].string);
    EXPECT_EQ(order, (std::vector<std::string>{"scene", "layer", "Under.png", "node", "Inner \"quoted\".png", "Top.png"}));
    // Ids are compared with each other instead of with fixed numbers; a parent of 0 marks the
    // root.
    EXPECT_EQ(nodes[0]["parent"].number, 0);
    EXPECT_EQ(nodes[1]["parent"].number, nodes[0]["id"].number);
    EXPECT_EQ(nodes[4]["parent"].number, nodes[3]["id"].number);

    const testjson::Value& t = nodes[5];
    EXPECT_EQ(t.keys, (std::vector<std::string>{"id", "parent", "kind", "image", "pos", "anchor", "size", "scale",
                                                "rotation", "opacity", "color", "visible", "flipX", "z", "gz", "tag",
                                                "actions", "box", "screen"}));
    EXPECT_TRUE(t["flipX"].boolean);
    EXPECT_EQ(t["tag"].number, 7);
    EXPECT_EQ(t["z"].number, 2);
    // Box in the layer: (80, 40, 40, 20); on screen x = 512 + 0.8 (x - 512).
    const double box[] = {80, 40, 40, 20};
    const double screen[] = {512 + 0.8 * (80 - 512), 40, 32, 20};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(t["box"][i].number, box[i], 1e-3) << i;
        EXPECT_NEAR(t["screen"][i].number, screen[i], 1e-3) << i;
    }

    // The layer's listeners name the layer's number.
    ASSERT_EQ(dump["listeners"].array.size(), 2u);
    EXPECT_EQ(dump["listeners"][0]["node"].number, nodes[1]["id"].number);
    EXPECT_EQ(dump["listeners"][0]["kind"].string, "touch");
    EXPECT_EQ(dump["listeners"][1]["kind"].string, "key");
    EXPECT_TRUE(dump["listeners"][1]["enabled"].boolean);
}

TEST(DumpNumbers, SixSignificantDigitsAndValidJson) {
    EXPECT_EQ(driver::jsonNumber(154.4), "154.4");
    EXPECT_EQ(driver::jsonNumber(1.0 / 3.0), "0.333333");
    // Seven digits are cut to six, which brings in an exponent; the parse at the end shows that
    // this form is still valid JSON.
    EXPECT_EQ(driver::jsonNumber(1234567.0), "1.23457e+06");
    // JSON has no way to write infinity, so null takes its place.
    EXPECT_EQ(driver::jsonNumber(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(driver::jsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
    testjson::Value v;
    EXPECT_TRUE(testjson::parse("[" + driver::jsonNumber(1234567.0) + ", " + driver::jsonNumber(-0.0) + "]", v));
}

}  // namespace
