/*
 * Drives a running game by carrying out one script command at a time through a Replay. Each pass
 * of advance() picks the first stage that has work: the command under way, the next command of a
 * guided part, a random wait, a return from the background, and only then a new guided part or
 * random event. The event log's observer runs alongside and records scene changes in the state
 * that those choices read. Every choice draws from one generator, so the order and number of draws
 * must stay fixed for a seed to repeat its run.
 */
#include "driver/monkey.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "app/game_state.h"
#include "driver/showcase.h"
#include "engine/app/director.h"
#include "engine/scene/draw_order.h"
#include "engine/core/event_log.h"
#include "engine/scene/node.h"
#include "screens/scene_places.h"

namespace driver {

using engine::director;
using engine::Vec2;

namespace {

constexpr int kMinWaitFrames = 1;
constexpr int kMaxWaitFrames = 30;
constexpr double kFrame = 1.0 / 60.0;
// A guided part starts after the scene's opening animations.
constexpr double kGuideSettle = 3.0;
// Pages of the level screen, one activity each.
constexpr int kLevelPages = ActivityCount();
// Taken from the places table at compile time, so the scene name compared in observe() and
// startGuide() follows that table.
constexpr std::string_view kLevelScreen = kPlaces[PlaceIndexAtLevel(kLevelScreenLevel)].scene;

// The size test comes first because text.size() - tail.size() would wrap around for a text shorter
// than the tail.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The pictures that move a player on: next buttons, the play button and the
// level screen's pages and pictures.
bool movesOn(const std::string& file) {
    static const char* const kFiles[] = {"setting_next.png", "Photoshoot Next.png", "Panel_Next.png",
                                         "LevelNext.png", "MS_play-button.png"};
    for (const char* name : kFiles)
        if (file == name) return true;
    // "Level3.png"
    if (file.rfind("Level", 0) != 0 || !endsWith(file, ".png") || file.size() <= 9) return false;
    // Checks what stands between "Level" (5 characters) and ".png" (4): for "Level12.png", indexes
    // 5 and 6. "Level.png" has 9 characters and no digit, so the size test above has already
    // refused it. Writing i + 4 avoids an unsigned subtraction.
    for (size_t i = 5; i + 4 < file.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(file[i]))) return false;
    return true;
}

// A zero scale on any ancestor makes the node invisible too, so the walk goes up to the root.
bool scaledToNothing(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (node->getScaleX() == 0 || node->getScaleY() == 0) return true;
    return false;
}

// A double holds every 32-bit integer and every float exactly, so one field serves all the
// reports; those without an argument pass 0.
Command hostCommand(HostEntry entry, double arg) {
    Command c;
    c.kind = CommandKind::Host;
    c.host = entry;
    c.hostArg = arg;
    return c;
}

Command simple(CommandKind kind) {
    Command c;
    c.kind = kind;
    return c;
}

// Script waits are in seconds: 72 frames become 1.2 s, 180 become 3 s.
Command waitFrames(int frames) {
    Command c;
    c.kind = CommandKind::Wait;
    c.seconds = frames * kFrame;
    return c;
}

}  // namespace

// --- MonkeyRandom ----------------------------------------------------------------

uint64_t MonkeyRandom::next() {
    // The state moves on by a fixed odd step and wraps at 64 bits; the lines below only mix a
    // copy, so their result never feeds back into the state.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Values at or above the largest multiple of n are drawn again, since they would favour small
// remainders. For n = 10 the top six values are refused. One call may therefore use several draws,
// and n = 0 would divide by zero, so callers check for empty lists first.
uint64_t MonkeyRandom::below(uint64_t n) {
    // Rejection keeps it exactly uniform.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    uint64_t x = next();
    while (x >= limit) x = next();
    return x % n;
}

// --- MonkeyReport ----------------------------------------------------------------

std::string MonkeyReport::summary() const {
    // The scene names are joined outside the fixed buffer because their total length has no bound;
    // the buffer takes only the fixed text and the numbers.
    std::string names;
    for (const std::string& scene : scenes) names += (names.empty() ? "" : ", ") + scene;
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "monkey: events %llu, scenes visited %zu (",
                  static_cast<unsigned long long>(events), scenes.size());
    std::string line = buffer + names;
    std::snprintf(buffer, sizeof buffer, "), longest loading screen %.3f s, seed %u", longestLoading, seed);
    return line + buffer;
}

// --- playthrough parts -----------------------------------------------------------

std::vector<Command> PlaythroughPart(const std::string& scene, bool landscape) {
    // Parsing the whole playthrough is needed once per scene and orientation. Empty results are
    // stored as well, so a scene without a part is not searched for again.
    static std::map<std::pair<std::string, bool>, std::vector<Command>> cache;
    const auto key = std::make_pair(scene, landscape);
    if (auto found = cache.find(key); found != cache.end()) return found->second;

    std::vector<Command> part;
    // The playthrough names a scene's part by its gallery name ("…/06-haldi-start.png").
    const PlaceFacts* place = FindPlace(scene);
    // A scene missing from the places table has no gallery name and gets an empty part.
    const char* name = place ? place->gallery : nullptr;
    std::vector<Command> all;
    ScriptError error;
    if (name && parseScript(PlaythroughScript(landscape), all, error)) {
        // The leading dash makes the match start at a whole word of the file name:
        // "-haldi-start.png" fits "06-haldi-start.png" but not "06-xhaldi-start.png".
        const std::string startTail = std::string("-") + name + "-start.png";
        const std::string doneTail = std::string("-") + name + "-done.png";
        bool inside = false;
        for (const Command& c : all) {
            if (c.kind == CommandKind::Shot) {
                // The start picture opens the part and the first done picture after it closes it;
                // a done picture seen earlier is ignored. Without a done picture the part runs to
                // the end of the script.
                if (endsWith(c.text, startTail)) inside = true;
                else if (inside && endsWith(c.text, doneTail)) break;
                continue;
            }
            // Dump and Quit are left out along with the pictures, so a guided part holds only what
            // moves the scene forward.
            if (inside && c.kind != CommandKind::Dump && c.kind != CommandKind::Quit) part.push_back(c);
        }
    }
    cache[key] = part;
    return part;
}

// --- Monkey ----------------------------------------------------------------------

Monkey::Monkey(uint64_t events, uint32_t seed, engine::FrontEnd* frontEnd)
    // The monkey's stream differs from the game's, which is seeded with the
    // same number.
    : limit_(events), frontEnd_(frontEnd), random_(0x6D6F6E6B65790000ULL ^ seed) {
    // The report keeps the seed as given, not the mixed value, so the number in the summary can be
    // used to start the same run.
    report_.seed = seed;
    // The observer holds a pointer to this object, which is why Monkey cannot be copied and why
    // the destructor takes the observer away.
    engine::eventLog().setObserver([this](const std::string& line) { observe(line); });
}

Monkey::~Monkey() { engine::eventLog().setObserver(nullptr); }

// Called for each line of the event log. In "12.500 scene MainScreen" the space is at 6, "scene "
// starts at 7 and the name at 13, which is space + 7. Other lines are ignored.
void Monkey::observe(const std::string& line) {
    // "12.500 scene MainScreen"
    const size_t space = line.find(' ');
    if (space == std::string::npos || line.compare(space + 1, 6, "scene ") != 0) return;
    const std::string name = line.substr(space + 7);
    const double now = director().gameTime();
    // The loading screen being left is measured before the flag and start time are overwritten.
    // One that starts at 10 s and gives way at 12.5 s counts 2.5 s; two loading scenes in a row
    // are measured separately.
    if (loadingUp_) report_.longestLoading = std::max(report_.longestLoading, now - loadingSince_);
    loadingUp_ = name == "LoadingScreen" || name == "LoadingVideo";
    loadingSince_ = now;
    if (std::find(report_.scenes.begin(), report_.scenes.end(), name) == report_.scenes.end())
        report_.scenes.push_back(name);
    // The flag stays up until advance() is ready for a new event. If several scenes start before
    // then, only the last name remains.
    sceneStarted_ = true;
    startedScene_ = name;
    // Each visit of the level screen heads for an activity of its own.
    if (name == kLevelScreen) levelTarget_ = random_.between(1, kLevelPages);
}

MonkeyReport Monkey::report() const {
    // Works on a copy, so asking in the middle of a run does not change the measurements.
    MonkeyReport r = report_;
    if (loadingUp_) r.longestLoading = std::max(r.longestLoading, director().gameTime() - loadingSince_);
    return r;
}

// Replaces current_, so it is called only from stages that advance() reaches once the previous
// command is finished.
void Monkey::start(const Command& command) { current_ = std::make_unique<Replay>(std::vector<Command>{command}, frontEnd_); }

Vec2 Monkey::randomPoint() {
    // The braces in the return evaluate from left to right, so x takes the first draw and y the
    // second on every compiler; a function call's arguments would not promise that.
    const engine::Size design = director().getDesignSize();
    return {static_cast<float>(random_.unit() * design.width), static_cast<float>(random_.unit() * design.height)};
}

// Goes through the world transform, so the moves and scales of the parents are included.
Vec2 Monkey::centreOf(engine::Node* node) const {
    const engine::Size size = node->getContentSize();
    return node->nodeToWorldTransform().apply({size.width / 2, size.height / 2});
}

// Lists pictures in draw order, which the arrow index in levelPage() relies on. Pictures scaled to
// nothing are still included. The pointers belong to the scene and are used before the next
// command runs.
std::vector<engine::Node*> Monkey::touchableNodes() const {
    std::vector<engine::Node*> nodes;
    engine::Scene* scene = director().currentScene();
    if (!scene) return nodes;
    const engine::Size design = director().getDesignSize();
    for (engine::Node* node : engine::drawOrder(scene, false)) {
        // Callers cast these nodes to Sprite to read the file name, so no other kind may get
        // through.
        if (node->kind() != engine::NodeKind::Image) continue;
        // Pictures parked outside the screen cannot be touched.
        const Vec2 c = centreOf(node);
        // Written as a negated range test so that a centre that is not a number is skipped too.
        if (!(c.x >= 0 && c.x <= design.width && c.y >= 0 && c.y <= design.height)) continue;
        nodes.push_back(node);
    }
    return nodes;
}

std::vector<engine::Node*> Monkey::moveOnNodes(bool leavingOnly) const {
    std::vector<engine::Node*> nodes;
    for (engine::Node* node : touchableNodes()) {
        const std::string& file = static_cast<engine::Sprite*>(node)->getFile();
        if (!movesOn(file) || scaledToNothing(node)) continue;
        if (leavingOnly && (file == "Panel_Next.png" || file == "LevelNext.png")) continue;
        nodes.push_back(node);
    }
    return nodes;
}

// Gives an empty page unless a picture and exactly two arrows are found; towardLevel() and
// levelWalk() take a null picture as a sign to do nothing.
Monkey::LevelPage Monkey::levelPage() const {
    // The level screen shows one picture ("Level3.png") between its two
    // arrows; the previous arrow is the one on the left.
    LevelPage page;
    std::vector<engine::Node*> arrows;
    for (engine::Node* node : touchableNodes()) {
        const std::string& file = static_cast<engine::Sprite*>(node)->getFile();
        if (file == "LevelNext.png") arrows.push_back(node);
        else if (movesOn(file) && file.rfind("Level", 0) == 0 && !scaledToNothing(node)) {
            page.picture = node;
            // atoi starts after "Level" and stops at the dot, so "Level3.png" gives 3; movesOn()
            // has already made sure of the digits.
            page.shown = std::atoi(file.c_str() + 5);
        }
    }
    if (!page.picture || arrows.size() != 2) return LevelPage{};
    // With the arrows at x = 900 and x = 100 in draw order, the previous arrow is index 1 and the
    // next one index 0. The index is kept because levelWalk() names an arrow by file and index
    // instead of by pointer.
    page.previousIndex = centreOf(arrows[0]).x < centreOf(arrows[1]).x ? 0 : 1;
    page.previous = arrows[page.previousIndex];
    page.next = arrows[1 - page.previousIndex];
    return page;
}

// Narrows the list to a single node: with 3 shown and 5 as target, the next arrow. Anywhere but on
// the level screen the list stays as it was.
void Monkey::towardLevel(std::vector<engine::Node*>& nodes) const {
    const LevelPage page = levelPage();
    if (!page.picture || levelTarget_ == 0) return;
    if (page.shown == levelTarget_) nodes = {page.picture};
    else nodes = {page.shown < levelTarget_ ? page.next : page.previous};
}

std::vector<Command> Monkey::levelWalk() const {
    const LevelPage page = levelPage();
    std::vector<Command> walk;
    if (!page.picture || levelTarget_ == 0) return walk;
    Command arrow;
    arrow.kind = CommandKind::TapNode;
    arrow.text = "LevelNext.png";
    // Both arrows share one file name, so the index tells them apart. From page 2 to 4 the walk is
    // two taps on the next arrow, each followed by a 1.2 s wait, then a tap on "Level4.png".
    arrow.index = page.shown < levelTarget_ ? 1 - page.previousIndex : page.previousIndex;
    // The arrow reacts again once its tap effect is over.
    for (int shown = page.shown; shown != levelTarget_; shown += page.shown < levelTarget_ ? 1 : -1) {
        walk.push_back(arrow);
        walk.push_back(waitFrames(72));
    }
    // Named by file because the target's picture may not be on screen yet when the walk is built.
    Command picture;
    picture.kind = CommandKind::TapNode;
    picture.text = "Level" + std::to_string(levelTarget_) + ".png";
    walk.push_back(picture);
    return walk;
}

// False means that there is nothing to play, and advance() goes on to a random event. The level
// screen's walk is worked out from the page showing now, before the settling wait.
bool Monkey::startGuide() {
    std::vector<Command> part = startedScene_ == kLevelScreen ? levelWalk()
                                                              : PlaythroughPart(startedScene_, director().isLandscape());
    if (part.empty()) return false;
    guide_.clear();
    guide_.push_back(waitFrames(static_cast<int>(kGuideSettle * 60)));
    guide_.insert(guide_.end(), part.begin(), part.end());
    guideNext_ = 0;
    ++report_.guided;
    return true;
}

void Monkey::sendRandomEvent() {
    ++report_.events;
    waitNext_ = true;
    // Weights out of 100.
    int pick = random_.between(0, 99);
    const bool leave = moveOnNext_;
    if (leave) {
        moveOnNext_ = false;
        // 30 is the first value of the move-on branch, so a finished guided part is followed by a
        // tap on the way out.
        pick = 30;
    }
    Command c;
    if (pick < 30) {  // tap a picture
        const std::vector<engine::Node*> nodes = touchableNodes();
        c.kind = CommandKind::Tap;
        // The empty test also keeps below() from being called with 0.
        c.a = nodes.empty() ? randomPoint() : centreOf(nodes[random_.below(nodes.size())]);
    } else if (pick < 44) {  // tap what moves on
        // Falls back step by step: pictures that leave the scene, pictures that move on at all,
        // any touchable picture, then a random point.
        std::vector<engine::Node*> nodes = moveOnNodes(leave);
        if (nodes.empty()) nodes = moveOnNodes(false);
        towardLevel(nodes);
        if (nodes.empty()) nodes = touchableNodes();
        c.kind = CommandKind::Tap;
        c.a = nodes.empty() ? randomPoint() : centreOf(nodes[random_.below(nodes.size())]);
    } else if (pick < 56) {  // drag a picture somewhere, or onto another picture
        const std::vector<engine::Node*> nodes = touchableNodes();
        c.kind = CommandKind::Drag;
        c.a = nodes.empty() ? randomPoint() : centreOf(nodes[random_.below(nodes.size())]);
        // Half of the drags end on a picture, which may be the one they started from.
        c.b = nodes.empty() || random_.chance(0.5) ? randomPoint() : centreOf(nodes[random_.below(nodes.size())]);
        c.seconds = random_.between(1, 40) * kFrame;
    } else if (pick < 68) {  // tap anywhere
        c.kind = CommandKind::Tap;
        c.a = randomPoint();
    } else if (pick < 76) {  // drag anywhere
        c.kind = CommandKind::Drag;
        c.a = randomPoint();
        c.b = randomPoint();
        c.seconds = random_.between(1, 40) * kFrame;
    } else if (pick < 84) {
        c.kind = CommandKind::KeyBack;
    } else if (pick < 87) {  // a trip to the background, back after the wait
        c.kind = CommandKind::Background;
        inBackground_ = true;
    } else {  // a host report
        // callBackOnKeyBack quits on the title screen's dialog, which the
        // player has not confirmed: it is only sent when it does not quit.
        const int reports = keyBackPopupAction != -1 ? 7 : 6;
        switch (random_.between(0, reports - 1)) {
        case 0: c = hostCommand(HostEntry::CheckFullScreenAdStatus, 0); break;
        case 1: c = hostCommand(HostEntry::CheckRewardedVideoAdStatus, 0); break;
        case 2: c = hostCommand(HostEntry::SetRewardedVideoClosed, random_.between(0, 1)); break;
        case 3: c = hostCommand(HostEntry::SetRewardedVideoCompleted, random_.between(0, 1)); break;
        case 4: {
            // Four times in five a value from -1 to 3, otherwise any 32-bit integer.
            const int type = random_.chance(0.8) ? random_.between(-1, 3)
                                                 : static_cast<int>(static_cast<uint32_t>(random_.next()));
            c = hostCommand(HostEntry::SetAppType, type);
            break;
        }
        case 5: {
            float ratio = static_cast<float>(random_.unit() * 2);
            if (random_.chance(0.2)) {  // any finite float
                const uint32_t bits = static_cast<uint32_t>(random_.next());
                float any;
                std::memcpy(&any, &bits, sizeof any);
                // Infinities and NaNs among the random bit patterns are dropped and the ratio from
                // 0 to 2 stays.
                if (std::isfinite(any)) ratio = any;
            }
            c = hostCommand(HostEntry::ScaleMyView, ratio);
            break;
        }
        default: c = hostCommand(HostEntry::BackOnKeyBack, 0); break;
        }
    }
    start(c);
}

// NeedFrame is returned only while a command is running; commands that need no frame are carried
// out one after another within the same call.
Monkey::Status Monkey::advance() {
    for (;;) {
        if (director().hasEnded()) {
            report_.gameEnded = true;
            return Status::Finished;
        }
        if (current_) {
            const Replay::Status step = current_->advance();
            if (step == Replay::Status::NeedFrame) return Status::NeedFrame;
            // A playthrough command that finds the scene changed ends the part.
            if (step == Replay::Status::Failed) guide_.clear();
            current_.reset();
            continue;
        }
        if (guideNext_ < guide_.size()) {
            const Command& c = guide_[guideNext_++];
            // Waits cost nothing, while the other guided commands count against the same limit as
            // random events. At the limit the rest of the part is dropped.
            if (c.kind != CommandKind::Wait) {
                if (report_.events >= limit_) {
                    guide_.clear();
                    continue;
                }
                ++report_.events;
            }
            start(c);
            continue;
        }
        if (!guide_.empty()) {
            // A completed part leaves the scene's way on showing: take it.
            moveOnNext_ = true;
        }
        guide_.clear();
        guideNext_ = 0;
        // The wait comes before the return to the foreground, so a trip to the background lasts 1
        // to 30 frames.
        if (waitNext_) {
            waitNext_ = false;
            start(waitFrames(random_.between(kMinWaitFrames, kMaxWaitFrames)));
            continue;
        }
        if (inBackground_) {
            inBackground_ = false;
            start(simple(CommandKind::Foreground));
            continue;
        }
        // Tested after the two stages above, so the last event still gets its wait and the run
        // does not end in the background.
        if (report_.events >= limit_) return Status::Finished;
        // Cleared before the draw, so each noticed start gets one chance of a guided part.
        if (sceneStarted_) {
            sceneStarted_ = false;
            if (random_.chance(kGuideChance) && startGuide()) continue;
        }
        sendRandomEvent();
    }
}

}  // namespace driver
