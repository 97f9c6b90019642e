// Pictures written and names followed under hostile conditions: a render
// canvas whose write fails keeps the old picture and says why, a shared
// picture that was not written is never handed to the host, a canvas beyond
// the size cap is refused, and neither a particle list nor a sound can name
// a picture outside the assets folder or stall the game with a pipe.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bridge/bridge_class.h"
#include "engine/app/director.h"
#include "engine/audio/audio.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/core/files_faults.h"
#include "engine/particles/particle_system.h"
#include "engine/render/render_canvas.h"
#include "engine/render/texture.h"
#include "support/engine_fixture.h"
#include "support/headless_game.h"
#include "support/test_files.h"

using namespace engine;
using namespace testsupport;

namespace {

namespace fs = std::filesystem;

std::string readText(const std::string& path) {
    std::vector<unsigned char> bytes;
    readFile(path, bytes, FileKind::Any);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST_F(HeadlessGameTest, ASharedPictureThatWasNotWrittenIsNotShared) {
    game.launch(1024, 768);
    game.stepSeconds(1);
    const std::string path = FileSystem::instance().writableDirectory() + kSharedPictureName;
    BridgeClass::shareImage();  // a good picture first
    const std::string good = readText(path);
    ASSERT_FALSE(good.empty());

    for (FileCall call : {FileCall::Open, FileCall::Write, FileCall::Sync, FileCall::Close, FileCall::Rename}) {
        SCOPED_TRACE(fileCallName(call));
        game.clearLog();
        game.host().clear();
        {
            FaultyFileCalls faults;
            faults.failAt(call, 0, FileFault::NoSpace);
            BridgeClass::shareImage();
        }
        EXPECT_EQ(game.host().count("openShare"), 0);
        std::vector<std::string> logged;
        for (const auto& line : game.lines())
            if (line.event.rfind("log ", 0) == 0) logged.push_back(line.event);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].rfind("log picture " + path + " could not be written: ", 0), 0u) << logged[0];
        EXPECT_NE(logged[0].find("No space left on device"), std::string::npos) << logged[0];
        EXPECT_EQ(readText(path), good);  // the earlier picture, whole
    }
    // Writable again: shared again.
    game.host().clear();
    BridgeClass::shareImage();
    EXPECT_EQ(game.host().count("openShare"), 1);
}

class CanvasLimitsTest : public EngineTest {};

TEST_F(CanvasLimitsTest, ACanvasBeyondTheCapIsRefusedWithAReason) {
    const std::string dir = MakeTempDirectory("joyful-canvas-");
    ASSERT_FALSE(dir.empty());
    RenderCanvas huge(16384, 16384);
    EXPECT_EQ(huge.image(), nullptr);  // nothing allocated
    huge.drawFrame(director());        // and nothing drawn, safely
    std::string why;
    EXPECT_FALSE(huge.saveToFile(dir + "huge.png", &why));
    EXPECT_EQ(why, "a 16384x16384 picture is over the limit of 67108864 pixels");
    EXPECT_TRUE(logHas("log picture " + dir + "huge.png could not be written: " + why));
    EXPECT_FALSE(fs::exists(dir + "huge.png"));

    // One pixel over is refused too; a canvas within the cap saves as usual.
    RenderCanvas over(8193, 8192);
    EXPECT_EQ(over.image(), nullptr);
    RenderCanvas small(300, 200);
    ASSERT_NE(small.image(), nullptr);
    small.drawFrame(director());
    ASSERT_TRUE(small.saveToFile(dir + "small.png"));
    SDL_Surface* back = IMG_Load((dir + "small.png").c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 300);
    EXPECT_EQ(back->h, 200);
    SDL_FreeSurface(back);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

class HostileParticleNamesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = MakeTempDirectory("joyful-names-");
        ASSERT_FALSE(root.empty());
        assets = root + "assets/";
        fs::create_directories(assets + "effects");
        savedAssets = FileSystem::instance().assetsDirectory();
        FileSystem::instance().setAssetsDirectory(assets);
        TextureCache::instance().clear();
        // A picture outside the assets folder that a file might point at.
        ASSERT_TRUE(WriteFile(root + "secret.png", makePng(4, 4)));
        ASSERT_TRUE(WriteFile(assets + "effects/inside.png", makePng(2, 2)));
    }
    void TearDown() override {
        TextureCache::instance().clear();
        FileSystem::instance().setAssetsDirectory(savedAssets);
        std::error_code ec;
        fs::remove_all(root, ec);
        EngineTest::TearDown();
    }
    std::string root, assets, savedAssets;
};

TEST_F(HostileParticleNamesTest, PictureNamesStayInsideTheAssetsFolder) {
    const Bytes embedded = makePng(3, 3);
    const struct {
        std::string name;
        bool refused;
        int width;  // of the picture used; 0 = none
    } cases[] = {
        {"inside.png", false, 2},
        {"../../secret.png", true, 3},  // the embedded picture instead
        {root + "secret.png", true, 3},
        {"sub/../../../secret.png", true, 3},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eventLog().clearCaptured();
        const std::string file = "effects/e" + std::to_string(n++) + ".plist";
        ASSERT_TRUE(WriteFile(assets + file, bytesOf(plistText({{"maxParticles", real(10)},
                                                                 {"particleLifespan", real(1)},
                                                                 {"textureFileName", text(c.name)},
                                                                 {"textureImageData", text(base64(gzipOf(embedded)))}}))));
        ParticleSystem* effect = ParticleSystem::create(file);
        EXPECT_TRUE(effect->loaded());
        EXPECT_EQ(logCount("picture name outside the assets folder refused"), c.refused ? 1 : 0);
        EXPECT_EQ(logCount("secret"), 0);  // never named, never read
        ASSERT_NE(effect->texture(), nullptr);
        EXPECT_EQ(effect->texture()->width(), c.width);
    }
}

TEST_F(HostileParticleNamesTest, AParticleListThatIsAPipeOrAFolderIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo((assets + "pipe.plist").c_str(), 0644), 0);
    fs::create_directory(assets + "folder.plist");
    const auto start = std::chrono::steady_clock::now();
    for (const char* name : {"pipe.plist", "folder.plist"}) {
        SCOPED_TRACE(name);
        eventLog().clearCaptured();
        ParticleSystem* effect = ParticleSystem::create(name);
        EXPECT_FALSE(effect->loaded());
        EXPECT_EQ(logCount(std::string("missing ") + name), 1);
        EXPECT_EQ(logCount("log particles " + std::string(name) + ": a "), 1);
        // Reported once: the second time says nothing.
        ParticleSystem::create(name);
        EXPECT_EQ(logLines().size(), 2u);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // A picture that is a pipe is missing, not a hang.
    ASSERT_EQ(::mkfifo((assets + "pipe.png").c_str(), 0644), 0);
    eventLog().clearCaptured();
    EXPECT_EQ(TextureCache::instance().get("pipe.png"), nullptr);
    EXPECT_EQ(logCount("missing pipe.png"), 1);
}

// The sound device reads through the same reader: a pipe or a folder under a
// sound's name plays nothing and does not wait for a writer; an effect too
// long to decode in memory is not decoded.
TEST(HostileSounds, PipesFoldersAndEndlessEffectsPlayNothing) {
    const std::string dir = MakeTempDirectory("joyful-sounds-");
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(::mkfifo((dir + "pipe.mp3").c_str(), 0644), 0);
    fs::create_directory(dir + "folder.wav");
    auto backend = makeSdlMixerBackend();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) GTEST_SKIP() << "no audio device, not even a dummy one";
    const auto start = std::chrono::steady_clock::now();
    for (const char* name : {"pipe.mp3", "folder.wav"}) {
        backend->playMusic(dir + name, true);
        EXPECT_EQ(Mix_PlayingMusic(), 0) << name;
        backend->playEffect(1, dir + name, false, 1.0f, 0.0f, 1.0f);
        EXPECT_EQ(Mix_Playing(-1), 0) << name;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // Effects are decoded whole: one longer than ten minutes (a 4.8 MB file
    // that would decode to 106 MB) is not; a short one plays.
    ASSERT_TRUE(WriteSilentSound(dir + "long.wav", 601));
    ASSERT_TRUE(WriteSilentSound(dir + "short.wav", 1));
    backend->playEffect(2, dir + "long.wav", false, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 0);
    backend->playEffect(3, dir + "short.wav", false, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 1);
    backend.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
}
