// A headless game for tests: the director set up the way the QA driver sets
// it up (a private data directory with its own store, the event log captured
// on the driver's clock, no sound device), a recording host, and helpers to
// launch, step the virtual clock, touch the screen and look at the result.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "bridge/host_calls.h"

class GameApplication;

namespace engine {
class FrontEnd;
class Layer;
class Node;
class Scene;
class Sprite;
}  // namespace engine

namespace testsupport {

// Answers every host method and logs each call as the desktop host does
// ("host METHOD SIGNATURE [ARG]"); methods named in `missing` cannot be
// found, so calling them is a no-op.
class RecordingHost : public bridge::HostCalls {
public:
    struct Call {
        HostMethodId id;
        std::string method;  // the name and signature of the id's row
        std::string signature;
        std::string argument;
    };

    bool call(HostMethodId method) override;
    bool callWithString(HostMethodId method, const std::string& argument) override;
    bool showsDialog() const override { return dialogShowing; }

    // Method names in call order.
    std::vector<std::string> methods() const;
    int count(const std::string& method) const;
    void clear() { calls.clear(); }

    std::vector<Call> calls;
    std::vector<std::string> missing;
    // What showsDialog answers (a host dialog over the game).
    bool dialogShowing = false;
    // Runs inside each call that finds its method (sees the state at call time).
    std::function<void(const Call&)> onCall;

private:
    bool record(HostMethodId method, const std::string* argument);
};

// One log line split into its time and its event text.
struct LogLine {
    double time;
    std::string event;
};

class HeadlessGame {
public:
    // Resets the director, the game state and the log; nothing runs yet.
    HeadlessGame();
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Creates the application in a window of the given pixel size and runs
    // its launch sequence (the first scene is the loading screen for level 0).
    void launch(int windowWidth = 1024, int windowHeight = 768);
    // The same through a front end made by the test (such as the window
    // one on SDL's dummy video driver); the game's view comes from it.
    void launchWith(std::unique_ptr<engine::FrontEnd> frontEnd);
    engine::FrontEnd* frontEnd() const { return frontEnd_.get(); }
    // Launches, then replaces the first scene at once by the one `build`
    // makes (built after the design resolution is set), so the scene's clock
    // starts at the time of the call.
    void launchInto(const std::function<engine::Scene*()>& build, int windowWidth = 1024,
                    int windowHeight = 768);
    // launchInto, then steps until `seconds` after the scene's set-up (one
    // frame before launchInto returns) and clears the log; returns the time
    // of the set-up.
    double openScene(const std::function<engine::Scene*()>& build, int windowWidth, int windowHeight,
                     double seconds = 2.0);
    GameApplication* app() const { return app_.get(); }

    // --- virtual clock ----------------------------------------------------
    void stepFrames(int frames);
    // round(seconds × 60) frames.
    void stepSeconds(double seconds);
    // Steps until the driver clock reads `seconds` (no-op if already past).
    void stepUntil(double seconds);
    double now() const;

    // --- input (design points of the screen; *Layer: the running screen's layer) ---
    void touchDown(engine::Vec2 point);
    void touchMove(engine::Vec2 point);
    void touchUp(engine::Vec2 point);
    void touchCancel(engine::Vec2 point);
    // Down, one frame, up.
    void tap(engine::Vec2 point);
    void tapLayer(engine::Vec2 layerPoint);
    // Taps a node's on-screen centre.
    void tapOn(const engine::Node* node) { tap(screenCentre(node)); }
    // Down at `from`, one move per frame along the line for `seconds`, up at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds);
    void dragLayer(engine::Vec2 from, engine::Vec2 to, double seconds);
    // Taps the on-screen centre of the index-th visible node showing `image`.
    // False (and nothing tapped) when there is no such node.
    bool tapNode(const std::string& image, int index = 0);
    void keyBack();
    // A key released (any engine key code: the focus keys, a controller's
    // buttons, the digits).
    void key(int keyCode);
    // Taps the right number of the grown-ups' gate that shows, or (right
    // false) a wrong one, as a player does (down, one frame, up); false when
    // no gate shows.
    bool answerGate(bool right);
    // A touch of its own id: another finger beside the one the helpers above move.
    void touchAs(int touchId, engine::Vec2 point, int phase);
    // A point of the running screen's layer in screen design points.
    engine::Vec2 layerToScreen(engine::Vec2 layerPoint) const;

    // --- scene ----------------------------------------------------------------
    // The scene the player sees and touches (the incoming one during a fade).
    engine::Scene* scene() const;
    // The running screen's layer: the scene's first child.
    engine::Node* layer() const;
    // Class name of the current screen ("" without a scene).
    std::string sceneName() const;
    // Steps a frame at a time until the running screen is `name` and no
    // fade runs (at most `limit` seconds); true when it got there.
    bool waitForScreen(const std::string& name, double limit = 20);
    // Visible image nodes of the current scene showing `image`, in draw order.
    std::vector<engine::Sprite*> findImages(const std::string& image) const;
    engine::Sprite* findImage(const std::string& image, int index = 0) const;
    // On-screen centre of a node, in design points.
    static engine::Vec2 screenCentre(const engine::Node* node);

    // --- log --------------------------------------------------------------
    // Every captured line ("12.500 host showBannerAd ()V").
    const std::vector<std::string>& log() const;
    std::vector<LogLine> lines() const;
    // Lines whose event text starts with `prefix`.
    std::vector<LogLine> linesStartingWith(const std::string& prefix) const;
    // Time of the first line whose event starts with `prefix` at or after
    // `from`, or -1.
    double firstTime(const std::string& prefix, double from = 0) const;
    bool hasLine(const std::string& prefix) const { return firstTime(prefix) >= 0; }
    void clearLog();

    RecordingHost& host() { return host_; }
    // The private writable directory (ends with '/').
    const std::string& dataDir() const { return dataDir_; }
    // Points the assets directory elsewhere (the default is the generated test assets).
    void setAssetsDirectory(const std::string& dir);

private:
    void dispatch(int phase, engine::Vec2 point);

    std::string dataDir_;
    RecordingHost host_;
    std::unique_ptr<engine::FrontEnd> frontEnd_;
    std::unique_ptr<GameApplication> app_;
    int touchId_ = 0;
};

// Base fixture for game tests: a fresh headless game per test.
class HeadlessGameTest : public ::testing::Test {
protected:
    HeadlessGame game;
};

// Writes a silent sound of the given length (a PCM WAVE stream, which the
// engine accepts under any file name), so effects have a real duration.
bool WriteSilentSound(const std::string& path, double seconds);
// A fresh empty directory under the system's temporary directory.
std::string MakeTempDirectory(const std::string& prefix);

}  // namespace testsupport
