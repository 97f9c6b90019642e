// The fuzz targets' checks, run over their seeds (fuzz/corpus/<target>/) and
// over every input that once broke them (tests/data/reliability/<target>/),
// so each problem fuzzing found stays fixed in the ordinary test run.
#define JOYFUL_FUZZ_CHECKS_THROW
#include "fuzz/manifest_input.h"
#include "fuzz/particles_input.h"
#include "fuzz/pictures_input.h"
#include "fuzz/script_input.h"
#include "fuzz/store_input.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/script.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/particles/emitter.h"
#include "engine/render/decode_limits.h"
#include "engine/render/texture.h"
#include "reliability/peak_memory.h"
#include "support/headless_game.h"

namespace {

namespace fs = std::filesystem;

const std::string kData = JOYFUL_TEST_DATA;

std::vector<std::string> inputsOf(const std::string& target) {
    std::vector<std::string> files;
    for (const std::string& dir : {kData + "/../../fuzz/corpus/" + target, kData + "/reliability/" + target}) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file()) files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

template <typename Check>
void replayAll(const std::string& target, Check check) {
    const std::vector<std::string> files = inputsOf(target);
    ASSERT_GE(files.size(), 3u) << "the inputs of " << target << " are where they belong";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(engine::readWholeFile(file, bytes));
        try {
            check(bytes.data(), bytes.size());
        } catch (const fuzzing::Broken& broken) {
            ADD_FAILURE() << broken.what();
        }
    }
}

std::vector<unsigned char> readData(const std::string& file) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(engine::readWholeFile(kData + "/reliability/" + file, bytes)) << file;
    return bytes;
}

}  // namespace

TEST(FuzzInputs, ParticleFiles) {
    replayAll("particles", fuzzing::particles::checkInput);
    engine::TextureCache::instance().clear();
}

TEST(FuzzInputs, StoreFiles) {
    const std::string dir = testsupport::MakeTempDirectory("joyful-fuzz-store-");
    ASSERT_FALSE(dir.empty());
    engine::eventLog().setCapture(false);
    replayAll("store", [&](const uint8_t* data, size_t size) { fuzzing::store::checkInput(data, size, dir); });
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST(FuzzInputs, Scripts) { replayAll("script", fuzzing::script::checkInput); }

TEST(FuzzInputs, Pictures) {
    replayAll("pictures", fuzzing::pictures::checkInput);
    engine::TextureCache::instance().clear();
}

TEST(FuzzInputs, AssetFolders) {
    const std::string dir = testsupport::MakeTempDirectory("joyful-fuzz-manifest-");
    ASSERT_FALSE(dir.empty());
    replayAll("manifest", [&](const uint8_t* data, size_t size) { fuzzing::manifest::checkInput(data, size, dir); });
    // The seeds' files are what they claim: none of them is reported.
    for (const char* seed : {"picture.bin", "particles.bin", "sound.bin"}) {
        SCOPED_TRACE(seed);
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(engine::readWholeFile(kData + "/../../fuzz/corpus/manifest/" + seed, bytes));
        fuzzing::manifest::checkInput(bytes.data(), bytes.size(), dir);
        const std::string name = fuzzing::manifest::namesOfKind(bytes[0] % 3)[(bytes[0] / 3) %
                                                                               fuzzing::manifest::namesOfKind(bytes[0] % 3).size()];
        const std::vector<std::string> missing = MissingAssets(dir);
        EXPECT_EQ(std::count(missing.begin(), missing.end(), name), 0) << name;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Found by fuzzing: a bitmap header inside an effect's picture data claimed
// 14155776 × 10485760 pixels, and the image library tried to allocate them.
TEST(FuzzInputs, BitmapClaimingHugeSizeIsRefusedUndecoded) {
    engine::EmitterConfig config;
    std::string error, warning;
    ASSERT_TRUE(engine::loadEmitterConfig(readData("particles/bmp_header_claims_huge_size.plist"), config, error, warning));
    int width = 0, height = 0;
    ASSERT_EQ(engine::pictureDimensions(config.textureImageData, width, height), engine::PictureFormat::Bmp);
    EXPECT_EQ(width, 14155776);
    EXPECT_EQ(height, 10485760);
    engine::eventLog().setCapture(true);
    engine::eventLog().clearCaptured();
    EXPECT_EQ(engine::TextureCache::instance().fromMemory("found.plist#embedded", config.textureImageData), nullptr);
    const std::vector<std::string>& lines = engine::eventLog().captured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(" log texture found.plist#embedded too large 14155776x10485760, refused"), std::string::npos)
        << lines[0];
    engine::eventLog().setCapture(false);
    engine::TextureCache::instance().clear();
}

// Found by fuzzing: a coordinate or a host argument beyond the range of a
// float read as a number and arrived infinite.
TEST(FuzzInputs, NumbersBeyondTheFloatRangeAreUnreadable) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    } cases[] = {
        {"wait 1\ntap 1e39 5\n", 2, "'1e39' is not a coordinate"},
        {"dragl 0 0 3 -4e38 1\n", 1, "'-4e38' is not a coordinate"},
        {"dragnode a b.png 1 1e300 2\n", 1, "'1e300' is not a coordinate"},
        {"# scale\nhost callScaleMyView 1e300\n", 2, "'1e300' is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<driver::Command> commands;
        driver::ScriptError error;
        EXPECT_FALSE(driver::parseScript(c.script, commands, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.message, c.message);
    }
    // The largest float itself still reads.
    std::vector<driver::Command> commands;
    driver::ScriptError error;
    ASSERT_TRUE(driver::parseScript("tap 3.4e38 -3.4e38\nhost callScaleMyView -3.4e38\n", commands, error))
        << error.describe();
    EXPECT_FLOAT_EQ(commands[0].a.x, 3.4e38f);
    EXPECT_FLOAT_EQ(commands[1].hostArg, -3.4e38f);

    std::vector<unsigned char> found = readData("script/coordinate_beyond_float_range.txt");
    EXPECT_FALSE(driver::parseScript(std::string(found.begin(), found.end()), commands, error));
    EXPECT_NE(error.message.find("is not a coordinate"), std::string::npos) << error.describe();
}

// Found by fuzzing: GIFs whose first frame the image library cannot decode
// (empty, or with a broken code size); it went on to a later frame that the
// size check had not read, of 23808 x 65281 and 65535 x 65535 pixels, and
// allocated 1.5 and 4 GB for them. Allocations beyond the largest picture now
// fail inside the decoder.
// GIFs the fuzzer found: later frames that claim gigabytes, and a file on
// which the image library's decoder frees memory it never allocated. No GIF
// is decoded; each is refused with one log line.
TEST(FuzzInputs, GifsAreRefusedBeforeTheirDecoderRuns) {
    engine::eventLog().setCapture(true);
    for (const char* name :
         {"pictures/gif_empty_first_frame.gif", "pictures/gif_bad_first_frame.gif", "pictures/gif_bad_free.gif"}) {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> gif = readData(name);
        ASSERT_FALSE(gif.empty());
        engine::eventLog().clearCaptured();
        EXPECT_EQ(engine::TextureCache::instance().fromMemory(name, gif), nullptr);
        const auto& lines = engine::eventLog().captured();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("is a GIF, refused"), std::string::npos) << lines[0];
    }
    engine::eventLog().setCapture(false);
}

// While a decode runs, no single allocation above the cap is granted; outside
// one nothing is capped.
TEST(FuzzInputs, TheDecodeCapRefusesOnlyWhileADecodeRuns) {
    const size_t large = size_t(300) << 20;
    {
        const int refused = engine::DecodeAllocationCap::refusedCount();
        const engine::DecodeAllocationCap cap;
        EXPECT_EQ(SDL_malloc(large), nullptr);
        EXPECT_EQ(SDL_calloc(large / 8, 8), nullptr);
        EXPECT_EQ(engine::DecodeAllocationCap::refusedCount(), refused + 2);
        void* small = SDL_malloc(1024);
        EXPECT_NE(small, nullptr);
        SDL_free(small);
    }
    void* granted = SDL_malloc(large);
    EXPECT_NE(granted, nullptr);
    SDL_free(granted);
}
