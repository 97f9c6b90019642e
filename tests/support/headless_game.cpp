/*
 * Runs the real game application without a window or sound device and on a virtual clock, so that
 * a test decides when each frame happens. The constructor resets the engine's and the game's
 * global state and installs a recording host and a private data directory; a launch then starts
 * the application, steps advance the director, and touches and keys go straight to its input
 * dispatch. Results are read from the running scene and from the captured event log, whose times
 * come from the same clock. Because that state is global, one game has to be destroyed before the
 * next is built.
 */
#include "support/headless_game.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/game_application.h"
#include "app/game_state.h"
#include "app/grown_up_gate.h"
#include "app/host_answers.h"
#include "engine/app/director.h"
#include "engine/audio/audio.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/platform/front_end.h"
#include "engine/scene/draw_order.h"
#include "engine/scene/node.h"
#include "engine/store/key_value_store.h"
#include "screens/scene_table.h"

using engine::director;

namespace testsupport {

// --- RecordingHost ------------------------------------------------------------------

bool RecordingHost::record(HostMethodId method, const std::string* argument) {
    // A method listed in missing acts as one the host does not have: the call fails before
    // anything is logged or stored, so it leaves no trace in calls.
    const HostMethod& row = hostMethod(method);
    for (const std::string& name : missing) {
        if (name == row.name) return false;
    }
    // A null argument is stored as an empty string, so calls alone cannot tell a method without an
    // argument from one given an empty text.
    Call call{method, row.name, row.signature, argument ? *argument : ""};
    engine::eventLog().event(bridge::hostCallEvent(method, argument));
    calls.push_back(call);
    // Runs after the call is logged and stored, so whatever it triggers comes later in both. It
    // gets the local copy, which stays valid even if a nested call makes the vector reallocate.
    if (onCall) onCall(call);
    return true;
}

bool RecordingHost::call(HostMethodId method) { return record(method, nullptr); }

bool RecordingHost::callWithString(HostMethodId method, const std::string& argument) {
    return record(method, &argument);
}

std::vector<std::string> RecordingHost::methods() const {
    std::vector<std::string> names;
    for (const Call& call : calls) names.push_back(call.method);
    return names;
}

int RecordingHost::count(const std::string& method) const {
    int n = 0;
    for (const Call& call : calls) n += call.method == method;
    return n;
}

// --- files --------------------------------------------------------------------------

std::string MakeTempDirectory(const std::string& prefix) {
    // mkdtemp needs the six X at the end and overwrites them in place, hence the writable,
    // null-terminated copy below.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return {};
    // The closing slash lets callers append a file name directly. On failure the result is empty
    // instead, which the destructor checks before it removes anything.
    return std::string(buffer.data()) + "/";
}

bool WriteSilentSound(const std::string& path, double seconds) {
    const uint32_t rate = 8000;  // 8-bit mono: one byte per sample
    // One byte per sample makes the size the duration times the rate: 0.5 s gives 4000 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(std::lround(seconds * rate));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [f](uint32_t v) {
        // WAV numbers are little-endian. Shifting the bytes out lowest first gives that order on
        // any machine.
        unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [f](uint16_t v) {
        unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    std::fwrite("RIFF", 1, 4, f);
    // The size of everything behind this field: 4 bytes for WAVE, 24 for the format chunk and 8
    // for the data chunk's header, plus the samples.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);     // PCM
    u16(1);     // mono
    u32(rate);  // sample rate
    u32(rate);  // byte rate
    u16(1);     // block align
    u16(8);     // bits per sample
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    // 8-bit samples are unsigned, so silence is the midpoint 0x80; zeros would be the lowest
    // level.
    std::vector<unsigned char> silence(dataBytes, 0x80);
    std::fwrite(silence.data(), 1, silence.size(), f);
    // Chunks start at even offsets, so an odd number of samples is followed by a byte that the
    // chunk's own size does not count.
    if (dataBytes & 1) std::fputc(0, f);
    return std::fclose(f) == 0;
}

// --- HeadlessGame -------------------------------------------------------------------

HeadlessGame::HeadlessGame() {
    director().reset();
    director().setView(nullptr);
    ResetGameStateForTests();
    // A fixed seed makes the random choices repeat from run to run.
    engine::Random::instance().seed(20240601u);

    engine::EventLog& log = engine::eventLog();
    log.setCapture(false);
    log.setCapture(true);
    log.resetMissing();
    // Stamps the log lines with the virtual clock, so their times can be compared with now() and
    // do not depend on the machine's speed.
    log.setTimeSource([] { return director().clockTime(); });

    // Each game gets its own directory, so stored values cannot leak between tests. It must be set
    // before the store is opened, since the store's path is built from it.
    dataDir_ = MakeTempDirectory("joyful-test-");
    engine::FileSystem::instance().setWritableDirectory(dataDir_);
#ifdef JOYFUL_TEST_ASSETS
    engine::FileSystem::instance().setAssetsDirectory(JOYFUL_TEST_ASSETS);
#endif
    director().store().open(engine::FileSystem::instance().writableDirectory() + engine::KeyValueStore::kFileName);
    director().audio().setBackend(std::make_unique<engine::NullAudioBackend>());
    bridge::setHostCalls(&host_);
    // As the application installs them: tests call entry points before a launch too.
    InstallHostAnswers();
    InstallSceneTable();
}

HeadlessGame::~HeadlessGame() {
    // The director is reset first, while the application and the front end still exist.
    director().reset();
    app_.reset();
    frontEnd_.reset();
    director().setView(nullptr);
    // The bridge holds a plain pointer to a member of this object, so it must not outlive it. A
    // host that a test installed itself is left in place.
    if (bridge::hostCalls() == &host_) bridge::setHostCalls(nullptr);
    ResetGameStateForTests();
    engine::eventLog().setCapture(false);
    if (!dataDir_.empty()) {
        // The overload with an error code does not throw, which matters in a destructor; a failed
        // removal is ignored.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void HeadlessGame::setAssetsDirectory(const std::string& dir) {
    engine::FileSystem::instance().setAssetsDirectory(dir);
}

void HeadlessGame::launch(int windowWidth, int windowHeight) {
    launchWith(engine::makeHeadlessFrontEnd({float(windowWidth), float(windowHeight)}));
}

void HeadlessGame::launchWith(std::unique_ptr<engine::FrontEnd> frontEnd) {
    frontEnd_ = std::move(frontEnd);
    director().setView(nullptr);
    // A second application replaces the first as the engine's instance.
    app_ = std::make_unique<GameApplication>();
    app_->applicationDidFinishLaunching();
}

void HeadlessGame::launchInto(const std::function<engine::Scene*()>& build, int windowWidth, int windowHeight) {
    launch(windowWidth, windowHeight);
    // The application starts as usual and its first scene is then replaced with no transition
    // time. The frame that follows lets the new scene take over.
    director().replaceScene(build(), 0);
    stepFrames(1);
}

double HeadlessGame::openScene(const std::function<engine::Scene*()>& build, int windowWidth, int windowHeight,
                               double seconds) {
    launchInto(build, windowWidth, windowHeight);
    // launchInto has already stepped the scene's first frame, so its start lies one frame back.
    // Measured from there, 2 s end at frame 120 of the scene and not at 121.
    const double start = now() - 1.0 / 60;
    stepUntil(start + seconds);
    // Cleared after the waiting time, so tests count only what their own steps cause.
    clearLog();
    return start;
}

void HeadlessGame::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) director().stepFrame();
}

// Rounds to whole frames: 0.42 s is 25.2 frames and steps 25.
void HeadlessGame::stepSeconds(double seconds) { stepFrames(static_cast<int>(std::lround(seconds * 60))); }

void HeadlessGame::stepUntil(double seconds) {
    // The target is an absolute frame number since the clock's start, so rounding does not add up
    // over several calls. A time already reached steps nothing, and an ended director stops the
    // wait.
    const long target = std::lround(seconds * 60);
    while (static_cast<long>(director().frameCount()) < target && !director().hasEnded()) director().stepFrame();
}

double HeadlessGame::now() const { return director().clockTime(); }

void HeadlessGame::dispatch(int phase, engine::Vec2 point) {
    engine::InputEvent event;
    event.kind = engine::InputEvent::Kind::Touch;
    event.phase = static_cast<engine::TouchPhase>(phase);
    event.touchId = touchId_;
    event.location = point;
    director().dispatchInput(event);
}

void HeadlessGame::touchDown(engine::Vec2 point) {
    // Each press gets a new id; the moves and the release that follow reuse it and so belong to
    // the same finger.
    ++touchId_;
    dispatch(static_cast<int>(engine::TouchPhase::Began), point);
}

void HeadlessGame::touchMove(engine::Vec2 point) { dispatch(static_cast<int>(engine::TouchPhase::Moved), point); }

void HeadlessGame::touchUp(engine::Vec2 point) { dispatch(static_cast<int>(engine::TouchPhase::Ended), point); }

void HeadlessGame::touchCancel(engine::Vec2 point) {
    dispatch(static_cast<int>(engine::TouchPhase::Cancelled), point);
}

void HeadlessGame::tap(engine::Vec2 point) {
    touchDown(point);
    // Press and release fall in different frames. No frame is stepped after the release, so the
    // caller must step on to see anything that takes time.
    stepFrames(1);
    touchUp(point);
}

void HeadlessGame::tapLayer(engine::Vec2 layerPoint) { tap(layerToScreen(layerPoint)); }

void HeadlessGame::drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
    touchDown(from);
    // 0.1 s gives 6 moves, at 1/6 of the way up to exactly the end point. A duration that rounds
    // to 0 frames skips the loop, and with it the division by frames.
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 1; i <= frames; ++i) {
        stepFrames(1);
        const float t = float(i) / float(frames);
        touchMove(from + (to - from) * t);
    }
    touchUp(to);
}

void HeadlessGame::dragLayer(engine::Vec2 from, engine::Vec2 to, double seconds) {
    drag(layerToScreen(from), layerToScreen(to), seconds);
}

bool HeadlessGame::tapNode(const std::string& image, int index) {
    engine::Sprite* node = findImage(image, index);
    if (!node) return false;
    tap(screenCentre(node));
    return true;
}

void HeadlessGame::keyBack() { key(engine::kKeyBack); }

void HeadlessGame::key(int keyCode) {
    engine::InputEvent event;
    event.kind = engine::InputEvent::Kind::Key;
    event.keyCode = keyCode;
    director().dispatchInput(event);
}

// Takes the id from the caller and leaves the running touch id alone, so a second finger can act
// between touchDown and touchUp.
void HeadlessGame::touchAs(int touchId, engine::Vec2 point, int phase) {
    engine::InputEvent event;
    event.kind = engine::InputEvent::Kind::Touch;
    event.phase = static_cast<engine::TouchPhase>(phase);
    event.touchId = touchId;
    event.location = point;
    director().dispatchInput(event);
}

bool HeadlessGame::answerGate(bool right) {
    // A negative number means there is no such button to press; nothing is sent and the caller
    // gets false.
    const int button = GrownUpGateAnswerButton(right);
    if (button < 0) return false;
    touchDown(GrownUpGateButtonCentre(button));
    stepFrames(1);
    touchUp(GrownUpGateButtonCentre(button));
    return true;
}

engine::Vec2 HeadlessGame::layerToScreen(engine::Vec2 layerPoint) const {
    engine::Node* screen = layer();
    // Without a layer the point comes back unchanged.
    return screen ? screen->convertToWorldSpace(layerPoint) : layerPoint;
}

engine::Scene* HeadlessGame::scene() const { return director().currentScene(); }

engine::Node* HeadlessGame::layer() const {
    engine::Scene* current = scene();
    // The scene's first child is taken to be its layer; a scene without children gives null, as
    // does having no scene.
    if (!current || current->getChildren().empty()) return nullptr;
    return current->getChildren().front();
}

std::string HeadlessGame::sceneName() const {
    engine::Scene* current = scene();
    return current ? current->contentName() : std::string();
}

bool HeadlessGame::waitForScreen(const std::string& name, double limit) {
    for (int frame = 0; frame < int(limit * 60); ++frame) {
        // Tested before each step, so a screen that is already up costs no frame. During a
        // transition the name may match already, which is why that alone does not end the wait. A
        // limit of 20 s allows 1200 frames.
        if (sceneName() == name && !director().isInTransition()) return true;
        stepFrames(1);
    }
    return sceneName() == name;
}

namespace {
// A node can be visible itself and still not be drawn because a parent is hidden, so the check
// climbs to the root. It looks at the flags only, not at scale, opacity or position.
bool visibleChain(const engine::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}
}  // namespace

std::vector<engine::Sprite*> HeadlessGame::findImages(const std::string& image) const {
    std::vector<engine::Sprite*> found;
    engine::Scene* current = scene();
    if (!current) return found;
    for (engine::Node* node : engine::drawOrder(current, true)) {
        // The kind is tested first because the cast below is unchecked and valid for images only.
        if (node->kind() != engine::NodeKind::Image || !visibleChain(node)) continue;
        auto* sprite = static_cast<engine::Sprite*>(node);
        if (sprite->getFile() == image) found.push_back(sprite);
    }
    return found;
}

engine::Sprite* HeadlessGame::findImage(const std::string& image, int index) const {
    std::vector<engine::Sprite*> found = findImages(image);
    // The index counts matches in draw order. A negative one, or one past the last match, gives
    // null.
    return index >= 0 && index < int(found.size()) ? found[index] : nullptr;
}

engine::Vec2 HeadlessGame::screenCentre(const engine::Node* node) {
    // Half the content size is the middle in the node's own space, so the anchor point does not
    // matter. The conversion then applies the scale, rotation and position of the node and its
    // parents.
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

const std::vector<std::string>& HeadlessGame::log() const { return engine::eventLog().captured(); }

std::vector<LogLine> HeadlessGame::lines() const {
    std::vector<LogLine> parsed;
    for (const std::string& line : log()) {
        // A line is a time, a space and the event, as in "1.5 sound TapButton.mp3", which becomes
        // 1.5 and "sound TapButton.mp3". Lines without a space are skipped.
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        parsed.push_back({std::strtod(line.c_str(), nullptr), line.substr(space + 1)});
    }
    return parsed;
}

std::vector<LogLine> HeadlessGame::linesStartingWith(const std::string& prefix) const {
    std::vector<LogLine> matching;
    for (const LogLine& line : lines()) {
        // Compares the event without its time. An event shorter than the prefix does not match.
        if (line.event.compare(0, prefix.size(), prefix) == 0) matching.push_back(line);
    }
    return matching;
}

double HeadlessGame::firstTime(const std::string& prefix, double from) const {
    for (const LogLine& line : linesStartingWith(prefix)) {
        // The small tolerance keeps an event logged exactly at from, whose printed time may differ
        // by a rounding error.
        if (line.time >= from - 1e-9) return line.time;
    }
    // The clock starts at 0, so -1 cannot be mistaken for a real time.
    return -1;
}

void HeadlessGame::clearLog() { engine::eventLog().clearCaptured(); }

}  // namespace testsupport
