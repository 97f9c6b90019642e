// Damaged asset files: a truncated picture, property list and sound are each
// reported once as missing, treated as missing, and nothing breaks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "screens/asset_manifest.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/particles/particle_system.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> builtAsset(const std::string& name) {
    std::vector<unsigned char> bytes;
    // The read's result is not checked here; the damage test asserts that bytes came back before
    // it uses them.
    engine::readWholeFile((fs::path(JOYFUL_TEST_ASSETS) / name).string(), bytes);
    return bytes;
}

// The first `keep` bytes of a good file: the header is right, the rest is gone.
std::vector<unsigned char> truncated(const std::string& name, size_t keep) {
    std::vector<unsigned char> bytes = builtAsset(name);
    // A file no longer than `keep` comes back whole, so `keep` must be below the real size for any
    // damage to happen.
    if (bytes.size() > keep) bytes.resize(keep);
    return bytes;
}

// Runs each test on a live scene whose assets come from an empty temporary directory, with the
// event log captured. Files put there with write() are the only ones the engine finds in its
// assets directory.
class DamagedAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory;
        // leftovers under the same name are removed first.
        dir_ = fs::temp_directory_path() / ("joyful-damaged-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The file system object is shared by the whole process, so the old directory is kept for
        // TearDown to put back.
        savedAssets_ = engine::FileSystem::instance().assetsDirectory();
        engine::director().reset();
        // A picture cached by an earlier test could otherwise stand in for the damaged file.
        engine::TextureCache::instance().clear();
        engine::FileSystem::instance().setAssetsDirectory(dir_.string());
        engine::eventLog().setCapture(true);
        // Reports are counted per test, so names reported earlier must be forgotten along with the
        // captured lines.
        engine::eventLog().resetMissing();
        engine::eventLog().clearCaptured();
        scene_ = engine::Scene::create();
        layer_ = engine::Layer::create();
        scene_->addChild(layer_);
        engine::director().runWithScene(scene_);
    }
    void TearDown() override {
        // The scene and cached textures go before the shared settings are put back and the files
        // deleted.
        engine::director().reset();
        engine::TextureCache::instance().clear();
        engine::eventLog().setCapture(false);
        engine::eventLog().resetMissing();
        engine::FileSystem::instance().setAssetsDirectory(savedAssets_);
        fs::remove_all(dir_);
    }
    void write(const std::string& name, const std::vector<unsigned char>& bytes) {
        std::ofstream out(dir_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    int missingReports(const std::string& name) {
        const std::string event = "missing " + name;
        int n = 0;
        for (const std::string& line : engine::eventLog().captured()) {
            // Skips the line's first word and compares all the rest: "7 missing Panel.png" counts
            // for Panel.png, while "7 missing Panel.png again" does not.
            size_t space = line.find(' ');
            if (space != std::string::npos && line.compare(space + 1, std::string::npos, event) == 0) ++n;
        }
        return n;
    }

    fs::path dir_;
    std::string savedAssets_;
    engine::Scene* scene_ = nullptr;
    engine::Layer* layer_ = nullptr;
};

}  // namespace

// Writes all three damaged files, uses each one twice, then checks that it was reported exactly
// once. Each case brings its own way of using the asset, because a picture, an effect and a sound
// show their absence differently.
TEST_F(DamagedAssets, EachIsReportedOnceAndTreatedAsMissing) {
    const struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        // Uses the asset twice the way the game does; true when it came out
        // as a missing asset (empty picture, silent effect, nothing emitted).
        std::function<bool(engine::Layer*, const std::string&)> useTwice;
    } cases[] = {
        {"Panel.png", truncated("Panel.png", 48),
         [](engine::Layer* layer, const std::string& name) {
             bool empty = true;
             for (int i = 0; i < 2; ++i) {
                 engine::Sprite* sprite = engine::Sprite::create(name);
                 layer->addChild(sprite);
                 sprite->setPosition(100, 100);
                 // Accumulates over both rounds, so a second sprite with a size fails the case
                 // even if the first was empty.
                 empty = empty && sprite->getContentSize().width == 0 && sprite->getContentSize().height == 0;
             }
             return empty;
         }},
        {"ToolCompleteParticle.plist", truncated("ToolCompleteParticle.plist", 180),
         [](engine::Layer* layer, const std::string& name) {
             bool silent = true;
             for (int i = 0; i < 2; ++i) {
                 engine::ParticleSystem* effect = engine::ParticleSystem::create(name);
                 layer->addChild(effect, 1000);
                 // Starting the effect explicitly must not make an unloaded one emit; the 30
                 // frames below give it time to show particles.
                 effect->resetSystem();
                 silent = silent && !effect->loaded();
             }
             for (int f = 0; f < 30; ++f) engine::director().stepFrame();
             for (engine::Node* child : layer->getChildren()) {
                 // The layer still holds the sprites of the picture case, so the kind is checked
                 // before the cast.
                 if (child->kind() != engine::NodeKind::Particles) continue;
                 silent = silent && static_cast<engine::ParticleSystem*>(child)->getParticleCount() == 0;
             }
             return silent;
         }},
        {"TapItem.mp3", truncated("TapItem.mp3", 100),
         [](engine::Layer*, const std::string& name) {
             engine::Audio& audio = engine::director().audio();
             unsigned int first = audio.playEffect(name);
             unsigned int second = audio.playEffect(name, true);
             audio.stopEffect(first);
             // Even a damaged sound must hand out two distinct non-zero ids, so that callers can
             // stop it as usual; only the negative length shows that it is missing.
             return first != 0 && second != 0 && first != second && audio.soundLength(name) < 0;
         }},
    };
    for (const Case& c : cases) {
        // Without this an unbuilt asset would be written as an empty file, and the test would pass
        // without testing truncation.
        ASSERT_FALSE(c.bytes.empty()) << "the built " << c.name << " is needed to damage it";
        write(c.name, c.bytes);
    }
    for (const Case& c : cases) {
        EXPECT_TRUE(c.useTwice(layer_, c.name)) << c.name;
        // Exactly 1 covers both sides: the first use is reported and the second adds nothing.
        EXPECT_EQ(missingReports(c.name), 1) << c.name;
    }
    // The scene keeps running with the damaged nodes in it.
    for (int f = 0; f < 60; ++f) engine::director().stepFrame();
    EXPECT_EQ(engine::director().getRunningScene(), scene_);

    // The asset check lists the damaged files among the missing ones.
    const std::vector<std::string> missing = MissingAssets(dir_.string());
    // The directory holds only these three files, so the list also names the rest of the manifest;
    // each name is looked up instead of comparing whole lists.
    for (const Case& c : cases) EXPECT_NE(std::find(missing.begin(), missing.end(), c.name), missing.end()) << c.name;
}

// The counterpart to the damage test: the same files, copied whole into the same kind of
// directory, must not be listed, which ties the result above to the truncation and not to the
// setup.
TEST_F(DamagedAssets, AGoodCopyIsNotMissing) {
    for (const char* name : {"Panel.png", "ToolCompleteParticle.plist", "TapItem.mp3"}) write(name, builtAsset(name));
    const std::vector<std::string> missing = MissingAssets(dir_.string());
    for (const char* name : {"Panel.png", "ToolCompleteParticle.plist", "TapItem.mp3"})
        EXPECT_EQ(std::find(missing.begin(), missing.end(), name), missing.end()) << name;
    engine::Sprite* sprite = engine::Sprite::create("Panel.png");
    layer_->addChild(sprite);
    EXPECT_GT(sprite->getContentSize().width, 0);
    // Checked after the sprite is made, since using the picture is what would bring a report.
    EXPECT_EQ(missingReports("Panel.png"), 0);
}
