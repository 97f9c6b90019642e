// The desktop host's dialogs in the window: drawn over the running game,
// which keeps going behind them and hears none of their input; answered by
// a tap, Enter and Escape. Share saves a new picture into the pictures
// folder every time, never over an earlier one. Headless nothing is shown
// or saved.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/game_state.h"
#include "app/host_answers.h"
#include "bridge/bridge_class.h"
#include "bridge/host_calls.h"
#include "desktop/desktop_host.h"
#include "bridge/host_dialogs.h"
#include "desktop/picture_saver.h"
#include "engine/actions/action.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/core/files_faults.h"
#include "engine/input/input.h"
#include "engine/platform/front_end.h"
#include "engine/render/render_canvas.h"
#include "engine/scene/node.h"

namespace {

namespace fs = std::filesystem;
using engine::director;
using engine::Vec2;

// A window stand-in: not headless, so the host shows its dialogs; frames are
// the director's own, on the virtual clock.
class FakeWindow : public engine::FrontEnd {
public:
    bool headless() const override { return false; }
    engine::Size windowSize() const override { return {768, 1024}; }
    void frame() override { director().stepFrame(); }
    bool running() const override { return !director().hasEnded(); }
    bool saveShot(const std::string&) override { return false; }
};

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class HostDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        director().reset();
        ResetGameStateForTests();
        engine::eventLog().setCapture(false);
        engine::eventLog().setCapture(true);
        root_ = fs::path(::testing::TempDir()) / ("host_dialog_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        pictures_ = root_ / "Pictures";
        engine::FileSystem::instance().setAssetsDirectory(JOYFUL_TEST_ASSETS);
        engine::FileSystem::instance().setWritableDirectory((root_ / "data").string());
        director().store().open((root_ / "data" / "prefs.xml").string());
        director().setDesignResolution(768, 1024);
        InstallHostAnswers();

        // A running game: a picture that keeps moving and a layer that
        // counts the touches it hears.
        engine::Scene* scene = engine::Scene::create();
        layer_ = engine::Layer::create();
        scene->addChild(layer_);
        mover_ = engine::Sprite::create("MS_play-button.png");
        mover_->setPosition(100, 100);
        layer_->addChild(mover_);
        mover_->runAction(engine::MoveBy::create(20.0f, {600, 0}));
        director().runWithScene(scene);
        engine::TouchListener* listener = engine::TouchListener::create();
        listener->onTouchBegan = [this](engine::Touch*) {
            ++began_;
            return true;
        };
        listener->onTouchEnded = [this](engine::Touch*) { ++ended_; };
        listener->onTouchCancelled = [this](engine::Touch*) { ++cancelled_; };
        director().dispatcher().addTouchListener(listener, layer_);

        host_ = std::make_unique<desktop::DesktopHost>(&window_, 1, 1, [this] {
            ++asked_;
            return pictures_.string();
        });
        bridge::setHostCalls(host_.get());
        director().addFrameTask([this](double clock) { host_->tick(clock); });
    }
    void TearDown() override {
        bridge::setHostCalls(nullptr);
        director().reset();
        host_.reset();
        engine::eventLog().setCapture(false);
        ResetGameStateForTests();
        fs::remove_all(root_);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) director().stepFrame();
    }
    void touch(engine::TouchPhase phase, Vec2 at) {
        engine::InputEvent event;
        event.kind = engine::InputEvent::Kind::Touch;
        event.phase = phase;
        event.location = at;
        director().queueInput(event);
        frames(1);
    }
    void tap(Vec2 at) {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
    }
    void key(int code) {
        engine::InputEvent event;
        event.kind = engine::InputEvent::Kind::Key;
        event.keyCode = code;
        director().queueInput(event);
        frames(1);
    }
    bool logged(const std::string& event) const {
        for (const std::string& line : engine::eventLog().captured())
            if (line.find(' ') != std::string::npos && line.substr(line.find(' ') + 1) == event) return true;
        return false;
    }
    std::string loggedAfter(const std::string& prefix) const {
        for (const std::string& line : engine::eventLog().captured()) {
            const size_t at = line.find(" " + prefix);
            if (at != std::string::npos) return line.substr(at + 1 + prefix.size());
        }
        return "";
    }
    const desktop::HostDialog& dialog() const { return host_->dialog(); }
    // The message picture the dialog shows.
    std::string message() const {
        if (!dialog().board()) return "";
        for (engine::Node* child : dialog().board()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (!sprite) continue;
            for (const hostdialog::Message& m : hostdialog::kMessages)
                if (sprite->getFile() == m.file) return m.file;
        }
        return "";
    }
    std::vector<fs::path> saved() const {
        std::vector<fs::path> files;
        const fs::path folder = pictures_ / desktop::kGamePicturesFolder;
        if (!fs::exists(folder)) return files;
        for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    FakeWindow window_;
    std::unique_ptr<desktop::DesktopHost> host_;
    fs::path root_, pictures_;
    engine::Layer* layer_ = nullptr;
    engine::Sprite* mover_ = nullptr;
    int began_ = 0, ended_ = 0, cancelled_ = 0, asked_ = 0;
};

// --- the exit confirmation ------------------------------------------------------------

struct AnswerCase {
    const char* name;
    int button;      // tapped (pressed and released on it), or -1
    int keyCode;     // pressed, or 0
    bool slideOff;   // pressed on Yes, released beside it
    bool ends;
};

class ExitDialogTest : public HostDialogTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ExitDialogTest, TheExitConfirmationAnswersTapsEnterAndEscape) {
    const AnswerCase& c = GetParam();
    BridgeClass::exitGameAdPopup();
    EXPECT_TRUE(logged("host exitGameAdPopup ()V"));
    EXPECT_FALSE(dialog().shown()) << "shown from the frame, not inside the game's handler";
    frames(1);
    ASSERT_TRUE(dialog().shown());
    EXPECT_EQ(message(), hostdialog::kLeave.file);
    frames(30);  // popped in

    if (c.button >= 0) tap(dialog().buttonCentre(c.button));
    if (c.keyCode) key(c.keyCode);
    if (c.slideOff) {
        touch(engine::TouchPhase::Began, dialog().buttonCentre(0));
        touch(engine::TouchPhase::Moved, dialog().buttonCentre(0) + Vec2{0, 150});
        touch(engine::TouchPhase::Ended, dialog().buttonCentre(0) + Vec2{0, 150});
    }
    frames(1);
    EXPECT_EQ(director().hasEnded(), c.ends);
    if (c.ends) {
        EXPECT_EQ(director().exitCode(), 0);
    }
    EXPECT_EQ(dialog().shown(), c.slideOff) << "answered, the dialog goes";
    EXPECT_EQ(began_, 0) << "the game heard the dialog's input";
    if (!c.ends && !c.slideOff) {
        // The game takes touches again.
        tap({700, 50});
        EXPECT_EQ(began_, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ExitDialogTest,
    ::testing::Values(AnswerCase{"TapYes", 0, 0, false, true}, AnswerCase{"TapNo", 1, 0, false, false},
                      AnswerCase{"Enter", -1, engine::kKeyEnter, false, true},
                      AnswerCase{"Escape", -1, engine::kKeyBack, false, false},
                      AnswerCase{"ControllerA", -1, engine::kButtonA, false, true},
                      AnswerCase{"ControllerB", -1, engine::kButtonB, false, false},
                      AnswerCase{"SlideOffYes", -1, 0, true, false}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// --- the game behind a dialog ---------------------------------------------------------------

int DifferingPixels(SDL_Surface* a, SDL_Surface* b) {
    int differing = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) differing += ra[x] != rb[x];
    }
    return differing;
}

uint32_t PixelAt(SDL_Surface* s, Vec2 design) {
    const int x = int(design.x), y = s->h - 1 - int(design.y);
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
}

TEST_F(HostDialogTest, TheGameKeepsDrawingBehindADialogAndHearsNoneOfItsInput) {
    engine::RenderCanvas before(768, 1024);
    before.drawFrame(director());

    // A finger is down on the game when the dialog comes: the game hears it cancelled.
    touch(engine::TouchPhase::Began, {700, 50});
    EXPECT_EQ(began_, 1);
    BridgeClass::moreApps();
    frames(1);
    ASSERT_TRUE(dialog().shown());
    EXPECT_EQ(message(), hostdialog::kMoreApps.file);
    EXPECT_EQ(cancelled_, 1);
    touch(engine::TouchPhase::Ended, {700, 50});
    EXPECT_EQ(ended_, 0);

    // No freeze: the game's clock and its actions go on, and so do its frames.
    frames(30);
    const float x = mover_->getPositionX();
    const double time = director().gameTime();
    engine::RenderCanvas first(768, 1024);
    first.drawFrame(director());
    frames(60);
    EXPECT_NEAR(mover_->getPositionX(), x + 30, 0.5f);
    EXPECT_NEAR(director().gameTime(), time + 1.0, 1e-6);
    engine::RenderCanvas second(768, 1024);
    second.drawFrame(director());
    EXPECT_GT(DifferingPixels(first.image(), second.image()), 100) << "the picture stood still behind the dialog";

    // Drawn over the game: the board at the centre, the veil darkening the rest.
    const Vec2 centre{384, 512};
    EXPECT_NE(PixelAt(first.image(), centre), PixelAt(before.image(), centre));
    const uint32_t corner = PixelAt(first.image(), {5, 1000}), plain = PixelAt(before.image(), {5, 1000});
    for (int shift : {0, 8, 16}) EXPECT_LE((corner >> shift) & 0xff, (plain >> shift) & 0xff);

    // Taps beside the board and on its words go nowhere.
    tap({700, 50});
    tap(centre + Vec2{0, 100});
    EXPECT_TRUE(dialog().shown());
    EXPECT_EQ(began_, 1);

    // OK (the only button) by Enter; then the game hears touches again.
    key(engine::kKeyEnter);
    EXPECT_FALSE(dialog().shown());
    tap({700, 50});
    EXPECT_EQ(began_, 2);

    // Rating has its own friendly line; Escape closes it.
    BridgeClass::rateUs();
    frames(1);
    EXPECT_EQ(message(), hostdialog::kRate.file);
    key(engine::kKeyBack);
    EXPECT_FALSE(dialog().shown());
    EXPECT_EQ(asked_, 0) << "no picture was shared";
}

// Every message speaks to the player: no folder spelled as a path, no file
// name, none of the words of a program's developer.
TEST(HostDialogWords, SpeakToThePlayer) {
    const std::regex developer("(/|\\\\|\\.png|imageNameToSave|[Ww]ould |host|tmp|callBack)");
    for (const hostdialog::Message& m : hostdialog::kMessages) {
        for (const char* line : {m.first, m.second}) EXPECT_FALSE(std::regex_search(line, developer)) << line;
    }
    for (const hostdialog::Button& b : hostdialog::kButtons) EXPECT_FALSE(std::regex_search(b.word, developer));
}

// --- share ------------------------------------------------------------------------------------

TEST_F(HostDialogTest, ShareSavesANewPictureEachTimeAndSaysWhere) {
    frames(1);
    const std::regex name("Saffron Joyful Day [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}-[0-9]{2}-[0-9]{2}( \\([0-9]+\\))?\\.png");
    std::vector<std::string> kept;
    for (int share = 1; share <= 3; ++share) {
        BridgeClass::shareImage();
        EXPECT_EQ(engine::eventLog().captured().empty(), false);
        frames(1);
        ASSERT_TRUE(dialog().shown()) << share;
        EXPECT_EQ(message(), hostdialog::kSaved.file) << share;
        const std::vector<fs::path> files = saved();
        ASSERT_EQ(files.size(), size_t(share)) << "one new file per share, nothing else in the folder";
        const std::string shared = Slurp(root_ / "data" / kSharedPictureName);
        ASSERT_FALSE(shared.empty());
        // The newest is the shared picture; the earlier ones are as they were.
        bool found = false;
        for (const fs::path& file : files) {
            EXPECT_TRUE(std::regex_match(file.filename().string(), name)) << file;
            if (Slurp(file) == shared && std::find(kept.begin(), kept.end(), file.string()) == kept.end()) found = true;
        }
        EXPECT_TRUE(found) << share;
        for (const std::string& earlier : kept) EXPECT_TRUE(fs::exists(earlier));
        kept.clear();
        for (const fs::path& file : files) kept.push_back(file.string());
        key(engine::kKeyEnter);
        // Another picture of a moved game for the next share.
        frames(20);
    }
    EXPECT_EQ(asked_, 3);
    EXPECT_TRUE(logged("host openShare ()V"));
    const std::string where = loggedAfter("log picture saved as ");
    EXPECT_EQ(where.rfind((pictures_ / desktop::kGamePicturesFolder).string() + "/", 0), 0u) << where;

    // The game's folder: a real folder others cannot write in.
    struct stat info {};
    ASSERT_EQ(lstat((pictures_ / desktop::kGamePicturesFolder).c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & S_IWOTH, 0u);
}

TEST_F(HostDialogTest, AShareThatCannotBeSavedSaysSoKindly) {
    // A file where the pictures folder should be.
    std::ofstream(pictures_.string()) << "not a folder";
    BridgeClass::shareImage();
    frames(1);
    ASSERT_TRUE(dialog().shown());
    EXPECT_EQ(message(), hostdialog::kNotSaved.file);
    EXPECT_FALSE(loggedAfter("log picture not saved: ").empty());
}

// A share on a failing disk: the game's own picture cannot be written into
// the data folder (before, the player saw nothing at all), or the copy into
// the pictures folder cannot. The player is told, the log says why, and no
// part of a picture stays behind.
struct FailedShareCase {
    const char* name;
    bool whileCapturing;  // the data folder fails, else the pictures folder
    engine::FileFault fault;
    const char* message;
};

void PrintTo(const FailedShareCase& c, std::ostream* out) { *out << c.name; }

class FailedShareTest : public HostDialogTest, public ::testing::WithParamInterface<FailedShareCase> {};

TEST_P(FailedShareTest, TheSharePlayerHearsOfItAndNothingHalfWrittenStays) {
    const FailedShareCase& c = GetParam();
    frames(1);
    std::optional<engine::FaultyFileCalls> faults;
    if (c.whileCapturing) faults.emplace().failAll(engine::FileCall::Write, c.fault);
    BridgeClass::shareImage();
    // The copy is made from the host's frame task, after the picture was written.
    if (!c.whileCapturing) faults.emplace().failAll(engine::FileCall::Write, c.fault);
    frames(1);
    faults.reset();
    ASSERT_TRUE(dialog().shown()) << "the player was not told";
    EXPECT_EQ(message(), c.message);
    const std::string why = c.fault == engine::FileFault::NoSpace ? "No space left on device" : "Input/output error";
    const std::string shared = (root_ / "data" / kSharedPictureName).string();
    const std::string line = c.whileCapturing ? loggedAfter("log picture " + shared + " could not be written: ")
                                              : loggedAfter("log picture not saved: ");
    EXPECT_NE(line.find(why), std::string::npos) << line;
    EXPECT_EQ(asked_, c.whileCapturing ? 0 : 1) << "an unwritten picture was handed on";

    // Nothing half-written: no temporary in either folder, no copy; the
    // game's own picture only when it was written whole.
    for (const fs::path& folder : {root_ / "data", pictures_ / desktop::kGamePicturesFolder}) {
        if (!fs::exists(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "prefs.xml" || name == "prefs.xml.lock" ||
                        (!c.whileCapturing && entry.path() == shared))
                << "left behind: " << entry.path();
        }
    }
    EXPECT_TRUE(saved().empty());

    // OK closes it, and the game goes on.
    key(engine::kKeyEnter);
    EXPECT_FALSE(dialog().shown());
    tap({700, 50});
    EXPECT_EQ(began_, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Disks, FailedShareTest,
    ::testing::Values(
        FailedShareCase{"DataFolderFull", true, engine::FileFault::NoSpace, hostdialog::kNoRoom.file},
        FailedShareCase{"DataFolderFailing", true, engine::FileFault::Io, hostdialog::kNotSaved.file},
        FailedShareCase{"PicturesFolderFull", false, engine::FileFault::NoSpace, hostdialog::kNoRoom.file},
        FailedShareCase{"PicturesFolderFailing", false, engine::FileFault::Io, hostdialog::kNotSaved.file}),
    [](const ::testing::TestParamInfo<FailedShareCase>& info) { return std::string(info.param.name); });

// --- saving without overwriting or following ---------------------------------------------------------

std::string NameAt(std::time_t when, const std::string& suffix = "") {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    return std::string("Saffron Joyful Day ") + stamp + suffix + ".png";
}

TEST_F(HostDialogTest, APictureNeverGoesOverOrThroughANameThatIsThere) {
    const fs::path source = root_ / "picture.png";
    std::ofstream(source, std::ios::binary) << "\x89PNG picture bytes";
    const std::time_t when = 1714558953;
    const fs::path folder = pictures_ / desktop::kGamePicturesFolder;

    // The pictures folder is made when missing.
    desktop::SavedPicture first = desktop::SavePictureCopy(source.string(), pictures_.string(), when);
    ASSERT_TRUE(first.ok()) << first.why;
    EXPECT_EQ(first.path, (folder / NameAt(when)).string());

    // The next name of that second is a link someone planted to a file of
    // theirs: it is neither followed nor replaced, the picture takes the next.
    const fs::path victim = root_ / "victim.txt";
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, folder / NameAt(when, " (2)"));
    desktop::SavedPicture second = desktop::SavePictureCopy(source.string(), pictures_.string(), when);
    ASSERT_TRUE(second.ok()) << second.why;
    EXPECT_EQ(second.path, (folder / NameAt(when, " (3)")).string());
    EXPECT_EQ(Slurp(victim), "keep me");
    EXPECT_TRUE(fs::is_symlink(folder / NameAt(when, " (2)")));
    EXPECT_EQ(Slurp(first.path), Slurp(source));
    EXPECT_EQ(Slurp(second.path), Slurp(source));
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file was left: " << entry.path();

    // The game's folder itself planted as a link elsewhere: refused.
    const fs::path other = root_ / "OtherPictures";
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(other);
    fs::create_directories(elsewhere);
    fs::create_directory_symlink(elsewhere, other / desktop::kGamePicturesFolder);
    desktop::SavedPicture refused = desktop::SavePictureCopy(source.string(), other.string(), when);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.why.empty());
    EXPECT_TRUE(fs::is_empty(elsewhere));

    // Nothing to copy, or no folder to copy to: nothing saved, a reason.
    EXPECT_FALSE(desktop::SavePictureCopy((root_ / "none.png").string(), pictures_.string(), when).ok());
    EXPECT_FALSE(desktop::SavePictureCopy(source.string(), "", when).ok());
    EXPECT_FALSE(desktop::SavePictureCopy(source.string(), "relative/Pictures", when).ok());
}

// --- the pictures folder ------------------------------------------------------------------------

// Sets environment variables for the test's life and puts them back.
class Environment {
public:
    void set(const char* name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

bool OnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        if (access((dirs.substr(start, end - start) + "/" + tool).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A home, a configuration folder and a stand-in for the desktop's tool
// (fake-user-dir, first on PATH) that prints what `prints` holds.
class PicturesToolTest : public HostDialogTest {
protected:
    void SetUp() override {
        HostDialogTest::SetUp();
        home = root_ / "home";
        config = root_ / "config";
        tools = root_ / "tools";
        fake = tools / "fake-user-dir";
        prints = root_ / "prints.txt";
        for (const fs::path& folder : {home, config, tools}) fs::create_directories(folder);
        writeTool("#!/bin/sh\n[ \"$1\" = PICTURES ] || exit 3\ncat \"$FAKE_PRINTS\"\n");
        environment.set("HOME", home.string());
        environment.set("XDG_CONFIG_HOME", config.string());
        environment.set("FAKE_PRINTS", prints.string());
        environment.set("PATH", tools.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""));
    }
    void writeTool(const std::string& text) {
        std::ofstream(fake) << text;
        fs::permissions(fake, fs::perms::owner_all);
    }

    fs::path home, config, tools, fake, prints;
    Environment environment;
};

TEST_F(PicturesToolTest, ThePicturesFolderIsThePlayersAsTheDesktopNamesIt) {
    const struct {
        const char* prints;
        std::string folder;
    } cases[] = {
        {"/media/photos/Bilder\n", "/media/photos/Bilder"},
        {"/media/photos/Bilder/\nsecond line\n", "/media/photos/Bilder"},
        {"relative/Bilder\n", (home / "Pictures").string()},  // only an absolute path counts
        {"", (home / "Pictures").string()},
        {"\n", (home / "Pictures").string()},
        // The tool prints the home folder itself when none is set.
        {nullptr, (home / "Pictures").string()},
    };
    for (const auto& c : cases) {
        std::ofstream(prints) << (c.prints ? c.prints : (home.string() + "/\n").c_str());
        EXPECT_EQ(desktop::PlayersPicturesFolder("fake-user-dir"), c.folder) << (c.prints ? c.prints : "home");
    }
    // A tool that fails, or is not there at all.
    writeTool("#!/bin/sh\necho /somewhere\nexit 1\n");
    EXPECT_EQ(desktop::PlayersPicturesFolder("fake-user-dir"), (home / "Pictures").string());
    EXPECT_EQ(desktop::PlayersPicturesFolder("no-such-tool-here"), (home / "Pictures").string());
    // A tool that does not finish is given a short time.
    writeTool("#!/bin/sh\nexec sleep 6\n");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(desktop::PlayersPicturesFolder("fake-user-dir"), (home / "Pictures").string());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    // The desktop's own tool reads the temporary configuration.
    if (OnPath("xdg-user-dir")) {
        EXPECT_EQ(desktop::PlayersPicturesFolder(), (home / "Pictures").string());
        std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
        EXPECT_EQ(desktop::PlayersPicturesFolder(), (home / "Bilder").string());
    }
    // Without a home folder there is none.
    environment.set("HOME", std::nullopt);
    EXPECT_EQ(desktop::PlayersPicturesFolder("no-such-tool-here"), "");
}

// An answer that is not a plain path to a folder of the player's is refused:
// the home's Pictures is used instead.
TEST_F(PicturesToolTest, AnAnswerThatIsNotAFolderOfThePlayersIsRefused) {
    const fs::path mine = root_ / "MyPictures";
    const fs::path theirs = root_ / "TheirPictures";
    const fs::path file = root_ / "a-file";
    fs::create_directories(mine);
    fs::create_directories(theirs);
    std::ofstream(file) << "not a folder";
    // A folder of someone else's: made over to another user where the test
    // may (as root), else the root folder, which is root's.
    const std::string foreign =
        geteuid() == 0 && chown(theirs.c_str(), 65534, 65534) == 0 ? theirs.string() : std::string("/");
    const std::string fallback = (home / "Pictures").string();
    const struct {
        const char* name;
        std::string prints;
        std::string folder;
    } cases[] = {
        {"a folder of the player's", mine.string() + "\n", mine.string()},
        {"a link to one", (root_ / "link").string() + "\n", (root_ / "link").string()},
        {"a NUL inside", mine.string() + std::string("\0/elsewhere\n", 12), fallback},
        {"an escape", mine.string() + "\x1b[2J\n", fallback},
        {"a carriage return", mine.string() + "\r\n", fallback},
        {"a tab", mine.string() + "\tx\n", fallback},
        {"relative", "MyPictures\n", fallback},
        {"a file", file.string() + "\n", fallback},
        {"someone else's folder", foreign + "\n", fallback},
    };
    fs::create_directory_symlink(mine, root_ / "link");
    for (const auto& c : cases) {
        std::ofstream(prints, std::ios::binary) << c.prints;
        EXPECT_EQ(desktop::PlayersPicturesFolder("fake-user-dir"), c.folder) << c.name;
    }
}

bool Running(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("State:", 0) == 0) return line.find('Z') == std::string::npos;
    return false;  // gone: reaped
}

bool Reaped(pid_t pid) { return !fs::exists("/proc/" + std::to_string(pid)); }

// A tool that prints a folder, closes its output and stays: the answer
// does not wait for its end beyond the short time, the home's Pictures is
// used, and the tool, left to itself, is reaped once it ends.
TEST_F(PicturesToolTest, AToolThatDoesNotEndIsNotWaitedForAndReapedLater) {
    const fs::path pid = root_ / "tool.pid";
    writeTool("#!/bin/sh\necho $$ > " + pid.string() + "\necho " + root_.string() + "\nexec > /dev/null\nsleep 4\n");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(desktop::PlayersPicturesFolder("fake-user-dir"), (home / "Pictures").string());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000)) << "waited for the tool's end";
    pid_t tool = 0;
    std::ifstream(pid) >> tool;
    ASSERT_GT(tool, 0);
    EXPECT_TRUE(Running(tool)) << "the tool was not left to itself";
    // It ends 4 s after it started; then nothing of it stays, not even a zombie.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Reaped(tool) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(Reaped(tool)) << "the tool stayed a zombie";
}

// --- headless ---------------------------------------------------------------------------------

TEST_F(HostDialogTest, HeadlessNothingIsShownOrSavedAndTheLogHoldsEveryCall) {
    auto headless = engine::makeHeadlessFrontEnd({768, 1024});
    host_ = std::make_unique<desktop::DesktopHost>(headless.get(), 1, 1, [this] {
        ++asked_;
        return pictures_.string();
    });
    bridge::setHostCalls(host_.get());
    BridgeClass::exitGameAdPopup();
    BridgeClass::shareImage();
    BridgeClass::moreApps();
    BridgeClass::rateUs();
    frames(120);
    EXPECT_EQ(director().overlay(), nullptr);
    EXPECT_FALSE(director().hasEnded());
    EXPECT_EQ(asked_, 0);
    EXPECT_FALSE(fs::exists(pictures_));
    for (const char* call : {"host exitGameAdPopup ()V", "host openShare ()V", "host moreApps ()V", "host RateUs ()V"})
        EXPECT_TRUE(logged(call)) << call;
    EXPECT_EQ(host_->pendingReplies(), 0u);
}

}  // namespace
