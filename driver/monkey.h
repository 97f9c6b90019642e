// The monkey: N pseudo-random player and host events against the running
// game, through the same frame loop and the same script machinery as a QA
// script. Every event is one script command built on the spot (a tap, a
// drag, the back key, a trip to the background, a host report), followed by
// a wait of 1 to 30 frames. Its own generator is seeded from the run's seed,
// so a seed replays the same run.
//
// The monkey leans toward what a player touches: most touches aim at a
// visible picture of the running scene, and some at the picture that moves
// on (the next buttons, the play button, the level pictures; on the level
// screen each visit heads for an activity of its own). Scenes that
// only open once another one is completed (the haldi application, the later
// Ganesh stages) would never show up by chance, so when a scene starts the
// monkey sometimes plays that scene's part of the built-in playthrough
// instead, one command an event, before it goes back to random play (on
// the level screen: the arrows up to the chosen activity and its picture).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "driver/replay.h"
#include "driver/script.h"

namespace engine {
class FrontEnd;
class Node;
}  // namespace engine

namespace driver {

// What a monkey run saw.
struct MonkeyReport {
    uint64_t events = 0;              // events sent
    std::vector<std::string> scenes;  // distinct scenes that ran, first visit first
    double longestLoading = 0;        // seconds of game time a loading screen was the running scene
    uint64_t guided = 0;              // scene parts played from the playthrough
    bool gameEnded = false;           // the engine ended during the run
    uint32_t seed = 0;

    // "monkey: events N, scenes visited K (A, B, …), longest loading screen T s, seed S"
    std::string summary() const;
};

// A small generator of its own (splitmix64), the same on every platform.
class MonkeyRandom {
public:
    explicit MonkeyRandom(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // Uniform in [0, n); n > 0.
    uint64_t below(uint64_t n);
    // Uniform in [lo, hi].
    int between(int lo, int hi) { return lo + static_cast<int>(below(static_cast<uint64_t>(hi - lo) + 1)); }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return unit() < p; }

private:
    uint64_t state_;
};

class Monkey {
public:
    enum class Status {
        NeedFrame,  // run one frame, then call advance again
        Finished,   // all events sent (or the engine ended)
    };

    // Chance that a scene's playthrough part is played when the scene starts.
    static constexpr double kGuideChance = 0.6;

    // Watches the event log from construction (create it before the game
    // launches, so the first scene is seen) until destruction.
    Monkey(uint64_t events, uint32_t seed, engine::FrontEnd* frontEnd);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    Status advance();
    // The report so far; a loading screen still up counts until now.
    MonkeyReport report() const;

private:
    void observe(const std::string& line);
    void start(const Command& command);
    void sendRandomEvent();
    bool startGuide();
    std::vector<engine::Node*> touchableNodes() const;
    // The pictures that move on; `leavingOnly` leaves out the page buttons
    // of panels and of the level screen.
    std::vector<engine::Node*> moveOnNodes(bool leavingOnly) const;
    // What the level screen shows: no picture elsewhere.
    struct LevelPage {
        engine::Node* picture = nullptr;
        int shown = 0;          // its activity
        engine::Node* previous = nullptr;
        engine::Node* next = nullptr;
        int previousIndex = 0;  // of the previous arrow among the two, in draw order
    };
    LevelPage levelPage() const;
    // On the level screen, the move-on candidates become the one step
    // toward this visit's chosen activity: an arrow, or its picture.
    void towardLevel(std::vector<engine::Node*>& nodes) const;
    // The level screen's guided part: the arrows up to the chosen activity,
    // then its picture.
    std::vector<Command> levelWalk() const;
    engine::Vec2 randomPoint();
    engine::Vec2 centreOf(engine::Node* node) const;

    uint64_t limit_;
    engine::FrontEnd* frontEnd_;
    MonkeyRandom random_;
    MonkeyReport report_;
    std::unique_ptr<Replay> current_;  // the command being carried out
    bool waitNext_ = false;            // a random wait is due before the next event
    bool inBackground_ = false;        // a foreground is due after the wait
    bool sceneStarted_ = false;        // a scene started since the last event
    bool moveOnNext_ = false;          // the next event taps what leaves the scene
    int levelTarget_ = 0;              // the activity this level screen visit heads for
    std::string startedScene_;
    std::vector<Command> guide_;       // the playthrough part being played
    size_t guideNext_ = 0;
    // The loading screen that is running: since when (game time).
    bool loadingUp_ = false;
    double loadingSince_ = 0;
};

// The playthrough's commands that complete `scene` (a scene class name) in
// the orientation, from the scene's start picture to its completed picture,
// pictures left out; empty when the playthrough has no such part.
std::vector<Command> PlaythroughPart(const std::string& scene, bool landscape);

}  // namespace driver
