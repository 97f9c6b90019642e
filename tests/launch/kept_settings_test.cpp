// The settings kept between runs: the sound switch and the activity played
// last are read back at launch, written only when they change, and the
// store's other entries stay as they are.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "app/game_state.h"
#include "app/kept_settings.h"
#include "engine/app/director.h"
#include "engine/store/key_value_store.h"
#include "screens/main_screen.h"
#include "screens/scene_table.h"
#include "support/headless_game.h"

using engine::director;
using testsupport::HeadlessGameTest;

namespace {

std::string StoreFile(const testsupport::HeadlessGame& game) {
    return game.dataDir() + engine::KeyValueStore::kFileName;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Events of the captured log, in order.
std::vector<std::string> Events(const testsupport::HeadlessGame& game) {
    std::vector<std::string> events;
    for (const auto& line : game.lines()) events.push_back(line.event);
    return events;
}

struct StoredCase {
    const char* name;
    std::optional<bool> soundOn;
    std::optional<float> lastLevel;
    int music;
    int whichLevel;
};

class KeptSettingsLaunchTest : public HeadlessGameTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(KeptSettingsLaunchTest, LaunchRestoresWhatTheStoreKept) {
    const StoredCase& c = GetParam();
    engine::KeyValueStore& store = director().store();
    if (c.soundOn) store.setBoolForKey(kSoundOnKey, *c.soundOn);
    if (c.lastLevel) store.setFloatForKey(kLastPlayedLevelKey, *c.lastLevel);
    store.flush();
    game.clearLog();

    game.launch(768, 1024);
    EXPECT_EQ(Music, c.music);
    EXPECT_EQ(whichLevel, c.whichLevel);
    // Reading writes nothing back.
    EXPECT_FALSE(game.hasLine("store SoundOn"));
    EXPECT_FALSE(game.hasLine("store LastPlayedLevel"));

    // With the sound off the music starts already held near zero; with it on
    // nothing but the music is asked for, as a fresh game always did.
    std::vector<std::string> sound;
    for (const std::string& event : Events(game))
        if (event.rfind("volume", 0) == 0 || event.rfind("music", 0) == 0) sound.push_back(event);
    if (c.music == 1) {
        EXPECT_EQ(sound, (std::vector<std::string>{"music-loop music.mp3"}));
    } else {
        EXPECT_EQ(sound, (std::vector<std::string>{"volume music 1.17549e-38", "volume effects 1.17549e-38",
                                                   "music-loop music.mp3"}));
    }

    // Back from the background the sound stays as it was kept.
    director().audio().setBackgroundMusicVolume(0.5f);
    game.app()->applicationDidEnterBackground();
    game.app()->applicationWillEnterForeground();
    EXPECT_FLOAT_EQ(director().audio().getBackgroundMusicVolume(), c.music == 1 ? 1.0f : 1.17549435e-38f);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, KeptSettingsLaunchTest,
    ::testing::Values(StoredCase{"Fresh", std::nullopt, std::nullopt, 1, 1},
                      StoredCase{"SoundOff", false, std::nullopt, 0, 1},
                      StoredCase{"SoundOn", true, std::nullopt, 1, 1},
                      StoredCase{"PhotoShoot", std::nullopt, 8.0f, 1, 8},
                      StoredCase{"LastActivity", false, 10.0f, 0, 10},
                      StoredCase{"LevelZero", std::nullopt, 0.0f, 1, 1},
                      StoredCase{"PastTheLast", std::nullopt, 11.0f, 1, 1},
                      StoredCase{"LevelScreen", std::nullopt, 20.0f, 1, 1},
                      StoredCase{"NotWhole", std::nullopt, 2.5f, 1, 1},
                      StoredCase{"Negative", std::nullopt, -3.0f, 1, 1},
                      StoredCase{"NotANumber", std::nullopt, std::nanf(""), 1, 1},
                      StoredCase{"Huge", std::nullopt, 1e30f, 1, 1}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

TEST_F(HeadlessGameTest, TheSoundSwitchIsKeptAndTheHostsEntriesStay) {
    // A store the host and an older game left: entries of other types, one
    // with characters the file escapes.
    const std::string foreign[] = {"<string name=\"HostTheme\">dark &amp; warm</string>",
                                   "<int name=\"HostLaunches\" value=\"7\"/>"};
    {
        std::ofstream out(StoreFile(game));
        out << "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n"
            << "    " << foreign[0] << "\n    <float name=\"AdScaleRatio\" value=\"0.5\" />\n"
            << "    " << foreign[1] << "\n</map>\n";
    }
    director().store().open(StoreFile(game));

    game.openScene([] { return MainScreen::createScene(); }, 1024, 768);
    auto* screen = dynamic_cast<MainScreen*>(game.layer());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->soundButton->getFile(), "Sound-On.png");

    game.tapOn(screen->soundButton);
    EXPECT_EQ(Music, 0);
    std::vector<std::string> writes;
    for (const std::string& event : Events(game))
        if (event.rfind("store", 0) == 0 || event == "flush") writes.push_back(event);
    EXPECT_EQ(writes, (std::vector<std::string>{"store SoundOn false", "flush"}));
    std::string file = Slurp(StoreFile(game));
    EXPECT_NE(file.find("<boolean name=\"SoundOn\" value=\"false\" />"), std::string::npos) << file;
    for (const std::string& entry : foreign) EXPECT_NE(file.find(entry), std::string::npos) << file;

    // Half a second later the switch answers again and keeps the sound on.
    game.stepSeconds(0.6);
    game.clearLog();
    game.tapOn(screen->soundButton);
    EXPECT_EQ(Music, 1);
    EXPECT_TRUE(game.hasLine("store SoundOn true"));
    file = Slurp(StoreFile(game));
    EXPECT_NE(file.find("<boolean name=\"SoundOn\" value=\"true\" />"), std::string::npos) << file;
    for (const std::string& entry : foreign) EXPECT_NE(file.find(entry), std::string::npos) << file;
}

TEST_F(HeadlessGameTest, EachActivityKeepsItsLevelOnceWhenItChanges) {
    game.launch(768, 1024);
    game.clearLog();
    // Level 3 has two stages (haldi paste, then its application): the
    // second finds the level already kept and writes nothing.
    const struct {
        const char* scene;
        int level;
        size_t writes;
    } visits[] = {{"MakeupView", 5, 1},  {"MakeupView", 5, 0}, {"HaldiMaking", 3, 1},
                  {"Haldi", 3, 0},       {"GrahPravesh", 10, 1}};
    for (const auto& visit : visits) {
        game.clearLog();
        const Place* place = PlaceNamed(visit.scene);
        ASSERT_NE(place, nullptr) << visit.scene;
        director().replaceScene(place->make(), 0);
        game.stepFrames(1);
        EXPECT_EQ(whichLevel, visit.level) << visit.scene;
        EXPECT_EQ(game.linesStartingWith("store LastPlayedLevel").size(), visit.writes) << visit.scene;
        EXPECT_FLOAT_EQ(director().store().getFloatForKey(kLastPlayedLevelKey), float(visit.level));
    }
    engine::KeyValueStore onDisk;
    onDisk.open(StoreFile(game));
    EXPECT_FLOAT_EQ(onDisk.getFloatForKey(kLastPlayedLevelKey), 10.0f);

    // The title and level screens are no activities: the kept level stays.
    game.clearLog();
    director().replaceScene(MainScreen::createScene(), 0);
    game.stepFrames(1);
    EXPECT_FALSE(game.hasLine("store"));
}

}  // namespace
