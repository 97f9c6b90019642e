// Particle files that ask for absurd things (a billion particles, pictures
// claiming 100000 × 100000 pixels, negative and NaN numbers) are clamped or
// refused with a log line, and loading and running them in a scene keeps the
// process's peak memory within a small bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/particles/emitter.h"
#include "engine/particles/particle_system.h"
#include "engine/render/texture.h"
#include "reliability/peak_memory.h"
#include "support/engine_fixture.h"
#include "support/headless_game.h"
#include "support/test_files.h"

using namespace engine;
using namespace reliability;
using namespace testsupport;

namespace {

// What loading and running every absurd file of one test may add to the peak.
constexpr long kBoundKiB = 64 * 1024;

// A steady, visible effect.
Entries basicEntries(double maxParticles, double lifespan) {
    // A duration of -1 means without end, so the effect is still emitting whenever a test looks at
    // its particle count.
    return {{"maxParticles", real(maxParticles)}, {"particleLifespan", real(lifespan)},
            {"duration", real(-1)},               {"speed", real(20)},
            {"startParticleSize", real(8)},       {"finishParticleSize", real(4)}};
}

// Gives each test a directory of its own for the files it writes and an empty texture cache. The
// cache is shared by the process, and some tests expect its size to be exactly 0.
class AbsurdParticlesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = testsupport::MakeTempDirectory("joyful-absurd-");
        // A fatal failure in SetUp keeps the test body from running, so no file is written to a
        // path without a directory.
        ASSERT_FALSE(dir.empty());
        TextureCache::instance().clear();
    }
    void TearDown() override {
        TextureCache::instance().clear();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        EngineTest::TearDown();
    }
    std::string write(const std::string& name, const Bytes& bytes) {
        // Joined without a separator, so dir has to end in one.
        std::string path = dir + name;
        EXPECT_TRUE(WriteFile(path, bytes)) << path;
        return path;
    }
    std::string writePlist(const std::string& name, const Entries& entries) {
        return write(name, bytesOf(plistText(entries)));
    }
    // Puts the effect into the running scene, so that stepping the time also runs its particles.
    // Callers use the returned pointer while the effect stays on the layer.
    ParticleSystem* addEffect(const std::string& path) {
        ParticleSystem* effect = ParticleSystem::create(path);
        layer->addChild(effect);
        return effect;
    }
    std::string logText() {
        std::string all;
        for (const auto& line : logLines()) all += "  " + line + "\n";
        return all;
    }
    // Fails when the peak has grown by 64 MiB (65536 KiB) or more since the PeakMemory object was
    // made. Where the system's peak could not be reset, only growth above the earlier peak is
    // seen, and the printed line says so.
    void expectBounded(const PeakMemory& peak, const std::string& what) {
        const long growth = peak.growthKiB();
        RecordProperty("peak_rss_kib", static_cast<int>(peak.peakKiB()));
        RecordProperty("peak_growth_kib", static_cast<int>(growth));
        std::cout << "[ memory   ] " << what << ": peak resident " << peak.peakKiB() / 1024 << " MiB, grew by "
                  << growth << " KiB" << (peak.reset() ? "" : " (above the earlier peak; it could not be reset)")
                  << std::endl;
        EXPECT_LT(growth, kBoundKiB) << what;
    }
    std::string dir;
};

}  // namespace

// One file with nearly every number out of range. The non-finite values are written as raw plist
// text, in several spellings, to go through the parser as a file would bring them.
TEST_F(AbsurdParticlesTest, BillionParticlesAndNonsenseNumbersAreClampedAndRun) {
    Entries entries = {{"maxParticles", real(1e9)},
                       {"particleLifespan", real(2)},
                       {"particleLifespanVariance", real(-1)},
                       {"duration", real(-7)},
                       {"emitterType", real(-3)},
                       {"speed", "<real>nan</real>"},
                       {"angle", "<real>-nan</real>"},
                       {"gravityx", "<real>inf</real>"},
                       {"sourcePositionVariancex", real(-1e30)},
                       {"startParticleSize", real(1e9)},
                       {"finishParticleSize", real(-5)},
                       {"startColorRed", real(-1)},
                       {"finishColorAlpha", "<real>NaN</real>"}};
    const std::string path = writePlist("Billion.plist", entries);

    // Made after the file is written and before the first load, so the growth covers loading and
    // running the effects.
    PeakMemory peak;
    constexpr int kEffects = 8;
    std::vector<ParticleSystem*> effects;
    for (int i = 0; i < kEffects; ++i) effects.push_back(addEffect(path));
    const std::string prefix = "log particles " + path + ": ";
    // A load gathers its complaints into a single line: eight loads give eight lines, although the
    // file holds many bad values. The checks below therefore look for parts of that line.
    EXPECT_EQ(logCount(prefix), kEffects) << "one warning line per load:\n" << logText();
    EXPECT_TRUE(logHas("maxParticles 1e+09 clamped to 5000")) << logText();
    EXPECT_TRUE(logHas("particleLifespanVariance -1 clamped to 0"));
    EXPECT_TRUE(logHas("duration -7 taken as without end"));
    EXPECT_TRUE(logHas("emitterType -3 taken as gravity"));
    EXPECT_TRUE(logHas("speed 'nan' is not a finite number"));
    EXPECT_TRUE(logHas("gravityx 'inf' is not a finite number"));
    EXPECT_TRUE(logHas("sourcePositionVariancex -1e+30 clamped to -1e+06"));
    EXPECT_TRUE(logHas("startParticleSize 1e+09 clamped to 2048"));
    EXPECT_TRUE(logHas("finishParticleSize -5 clamped to 0"));

    // Five seconds is more than two lifespans of 2 s, so the effects are past filling up and hold
    // a steady count.
    seconds(5);
    for (ParticleSystem* effect : effects) {
        ASSERT_TRUE(effect->loaded());
        EXPECT_EQ(effect->getTotalParticles(), kMaxParticlesPerEffect);
        // The file's -7 has become -1, the one value for an effect without end.
        EXPECT_EQ(effect->getDuration(), -1);
        // 2500 a second living two seconds: the limit holds the count.
        EXPECT_GT(effect->getParticleCount(), kMaxParticlesPerEffect * 9 / 10);
        EXPECT_LE(effect->getParticleCount(), kMaxParticlesPerEffect);
        // A NaN speed or infinite gravity that slipped through would spread into the positions
        // within a few steps, so every living particle is looked at. The checks are fatal, because
        // thousands of particles would otherwise each report the same fault.
        for (const Particle& p : effect->emitter().particles()) {
            ASSERT_TRUE(std::isfinite(p.pos.x) && std::isfinite(p.pos.y));
            ASSERT_LE(p.size, kMaxParticleSize);
        }
    }

    // Asking again after loading is clamped the same way.
    eventLog().clearCaptured();
    // The setter has the same limits as the file: a billion becomes 5000 and minus a billion
    // becomes 0, with one log line for each call.
    effects[0]->setTotalParticles(1000000000);
    effects[1]->setTotalParticles(-1000000000);
    EXPECT_EQ(effects[0]->getTotalParticles(), kMaxParticlesPerEffect);
    EXPECT_EQ(effects[1]->getTotalParticles(), 0);
    EXPECT_EQ(logCount("log particles: total particle count"), 2) << logText();
    seconds(1);
    // The particles live 2 s and only 1 s has passed, so those born just before the call would
    // still be there if they were left to age. A count of 0 shows that lowering the total removes
    // living particles too.
    EXPECT_EQ(effects[1]->getParticleCount(), 0);
    expectBounded(peak, "eight effects of a billion particles");
}

// Goes through both ways an effect can bring a picture, inside the plist (plain or gzipped) and as
// a file beside it. A negative BMP height means rows stored top down, so -12000 is reported as
// 12000. GIF has two rows because it states two sizes: a 1x1 screen holding a 12000x9000 image
// must be refused as well.
TEST_F(AbsurdParticlesTest, PicturesClaimingHugeSizesAreRefusedBeforeDecoding) {
    // Every picture is tiny; its header claims more than the edge limit.
    // GIF and JPEG claims stay at 12000: decoded, they would take hundreds of
    // megabytes, which the bound notices without endangering the machine.
    struct Case {
        const char* name;
        std::string textureData;  // textureImageData, empty for none
        std::string fileName;     // textureFileName, written beside the plist
        Bytes file;
        std::string refusal;      // the log line's telling part
    } cases[] = {
        {"PNG, embedded gzip", base64(gzipOf(makePng(100000, 100000, 1, 1))), "", {},
         "embedded picture 100000x100000 refused"},
        {"PNG, file beside", "", "huge.png", makePng(100000, 100000, 1, 1), "too large 100000x100000, refused"},
        {"BMP, embedded plain", base64(makeBmp(100000, 100000, 0)), "", {}, "too large 100000x100000, refused"},
        {"BMP top down, embedded gzip", base64(gzipOf(makeBmp(12000, -12000, 1))), "", {},
         "too large 12000x12000, refused"},
        {"BMP, file beside", "", "huge.bmp", makeBmp(100000, 100000, 0), "too large 100000x100000, refused"},
        {"GIF screen", base64(makeGif(12000, 12000, 1, 1)), "", {}, "too large 12000x12000, refused"},
        {"GIF image", base64(gzipOf(makeGif(1, 1, 12000, 9000))), "", {}, "too large 12000x9000, refused"},
        {"JPEG", base64(makeJpeg(12000, 12000)), "", {}, "too large 12000x12000, refused"},
    };

    PeakMemory peak;
    // Numbers the plists, so that no row reads the file of another.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, as several rows expect the same refusal text and the count below
        // must be exactly 1.
        eventLog().clearCaptured();
        Entries entries = basicEntries(200, 1);
        // Each row fills in either the embedded data or the file name, so the effect has a single
        // source for its picture.
        if (!c.textureData.empty()) entries.push_back({"textureImageData", text(c.textureData)});
        if (!c.fileName.empty()) {
            write(c.fileName, c.file);
            entries.push_back({"textureFileName", text(c.fileName)});
        }
        const std::string path = writePlist("Huge" + std::to_string(n++) + ".plist", entries);
        ParticleSystem* effect = addEffect(path);
        EXPECT_TRUE(effect->loaded()) << "the effect itself is fine";
        EXPECT_EQ(logCount(c.refusal), 1) << logText();
        // The cache was emptied in SetUp and every row so far was refused, so even one entry means
        // a picture got through.
        EXPECT_EQ(TextureCache::instance().size(), 0u) << "nothing was decoded";
        seconds(1);
        EXPECT_GT(effect->getParticleCount(), 0) << "the effect runs, without a picture";
    }
    // Effects of earlier rows stay on the layer and keep running, so the bound covers all rows
    // together.
    expectBounded(peak, "pictures claiming huge sizes");
}

TEST_F(AbsurdParticlesTest, PicturesWhoseSizeCannotBeReadFirstAreNotDecoded) {
    // The image library could decode these, allocating all the claimed
    // pixels first; the engine decodes only formats whose size it checks.
    PeakMemory peak;
    // At even one byte a pixel, 12000 x 12000 takes 144,000,000 bytes, about 137 MiB. That is more
    // than twice the bound, so decoding it would show in the peak.
    const std::string path = writePlist("Pixmap.plist", [] {
        Entries e = basicEntries(50, 1);
        e.push_back({"textureImageData", text(base64(makePnm(12000, 12000)))});
        return e;
    }());
    ParticleSystem* effect = addEffect(path);
    EXPECT_TRUE(logHas("log particles " + path + ": embedded picture cannot be decoded")) << logText();
    EXPECT_EQ(TextureCache::instance().size(), 0u);
    seconds(1);
    EXPECT_GT(effect->getParticleCount(), 0);
    // A pixmap of 2 x 2 is turned down too, which shows that the format decides here and not the
    // size.
    EXPECT_EQ(TextureCache::instance().fromMemory("pixmap", makePnm(2, 2)), nullptr);
    expectBounded(peak, "a pixmap claiming 12000 x 12000");
}

// The counterpart of the refusals: the size checks must not turn away ordinary pictures. Each one
// is decoded directly first and then through an effect.
TEST_F(AbsurdParticlesTest, SmallPicturesOfTheCheckedFormatsStillDecode) {
    const Bytes jpeg = makeJpeg();
    ASSERT_FALSE(jpeg.empty()) << "the image library writes JPEG";
    struct Case {
        const char* name;
        Bytes bytes;
        PictureFormat format;
        int width, height;
    } cases[] = {
        {"PNG", makePng(3, 2), PictureFormat::Png, 3, 2},
        {"BMP", makeBmp(3, 2), PictureFormat::Bmp, 3, 2},
        {"BMP top down", makeBmp(2, -5), PictureFormat::Bmp, 2, 5},
        {"JPEG", jpeg, PictureFormat::Jpeg, 8, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        // The size read from the header has to agree with the size of the decoded texture below.
        // For the top-down BMP, a stored height of -5 must come out as 5 in both.
        EXPECT_EQ(pictureDimensions(c.bytes, w, h), c.format);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        const Texture* texture = TextureCache::instance().fromMemory(c.name, c.bytes);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), c.width);
        EXPECT_EQ(texture->height(), c.height);

        // Embedded in an effect, the picture is what its particles show.
        Entries entries = basicEntries(20, 1);
        entries.push_back({"textureImageData", text(base64(gzipOf(c.bytes)))});
        const std::string path = writePlist(std::string(c.name) + ".plist", entries);
        addEffect(path);
        // An embedded picture is kept under the plist's path with "#embedded" added. No bytes are
        // passed here, and nothing can be decoded from none, so a texture can only come back if
        // the effect's own load put it in the cache.
        const Texture* embedded = TextureCache::instance().fromMemory(path + "#embedded", {});
        ASSERT_NE(embedded, nullptr);
        EXPECT_EQ(embedded->width(), c.width);
    }
    EXPECT_FALSE(logHas("refused")) << logText();
}

TEST(PictureHeaders, TruncatedOrForeignHeadersGiveNoSize) {
    // Takes its bytes by value, so the pictures passed in stay whole for the other cases.
    auto cut = [](Bytes b, size_t size) {
        b.resize(size);
        return b;
    };
    const Bytes jpeg = makeJpeg();
    ASSERT_GT(jpeg.size(), 200u);
    size_t frame = 0;  // where the frame header's marker starts
    // Stopping at i + 1 < size keeps the second byte of the pair inside the buffer.
    for (size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            frame = i;
            break;
        }
    // A JPEG opens with a different marker, so 0 can only mean that no frame header was found, and
    // the edits below would then hit the wrong bytes.
    ASSERT_GT(frame, 0u);
    Bytes scanFirst = jpeg;
    scanFirst[frame + 1] = 0xda;  // image data before any frame header
    Bytes badSegment = jpeg;
    badSegment[2] = 0x12;  // not a marker where one must be

    // The first cuts stop one byte short of the size fields. A PNG's height ends at byte 24, so 23
    // are kept; a BMP's height ends at 26, so 25 are kept; a GIF's opening block has 13 bytes, so
    // 12 are kept. In the JPEG, marker, length, precision, height and width take 2+2+1+2+2 = 9
    // bytes, and 8 are kept. The pixmap is complete but of a format that is not read, and GIF88a
    // is not a GIF version.
    const Bytes cases[] = {
        cut(makePng(4, 4), 23),      cut(makeBmp(4, 4), 25), cut(makeGif(4, 4, 4, 4), 12),
        cut(makeGif(4, 4, 4, 4), 30), cut(jpeg, frame + 8),  scanFirst,
        badSegment,                   makePnm(4, 4),         Bytes{'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0, 0, 0, 0},
        Bytes{},
    };
    int index = 0;
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(index++);
        int w = -1, h = -1;
        EXPECT_EQ(pictureDimensions(bytes, w, h), PictureFormat::Unknown);
        // index has already gone up in the trace line, so the names start at foreign1. Each case
        // gets its own name, so no lookup can be answered by an earlier one.
        EXPECT_EQ(TextureCache::instance().fromMemory("foreign" + std::to_string(index), bytes), nullptr);
    }
    // This test has no fixture to empty the shared cache, so it does so itself.
    TextureCache::instance().clear();

    // Edges beyond the int range read as the largest int.
    Bytes wide = makeBmp(4, 4, 0);
    // Little-endian, as BMP stores its numbers: the first reads as 2147483647, the second as
    // -2147483648.
    const unsigned char widest[4] = {0xff, 0xff, 0xff, 0x7f}, lowest[4] = {0, 0, 0, 0x80};
    // The width takes the four bytes from offset 18. The height follows at 22 and is left alone,
    // so it must still read 4.
    std::copy(widest, widest + 4, wide.begin() + 18);
    int w = 0, h = 0;
    EXPECT_EQ(pictureDimensions(wide, w, h), PictureFormat::Bmp);
    EXPECT_EQ(w, 0x7fffffff);
    EXPECT_EQ(h, 4);
    std::copy(lowest, lowest + 4, wide.begin() + 18);  // -2^31: its magnitude does not fit an int
    EXPECT_EQ(pictureDimensions(wide, w, h), PictureFormat::Bmp);
    // The magnitude, 2147483648, is one more than an int can hold, so the width stops at
    // 2147483647. It stays positive and huge, and a limit on the edges still catches it.
    EXPECT_EQ(w, 0x7fffffff);
}
