// The sound levels the game plays: every MP3 of the built assets decoded by
// SDL_mixer, the library the game plays them with, and measured with the
// EBU R128 meter of libebur128. Every effect's loudest 400 ms (its momentary
// loudness: most effects are shorter than the integration window) lies
// within 1 LU of the effects' level, the music's integrated loudness 8 to
// 10 LU under that level, and no true peak reaches 0 dBFS.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/generator/loudness_meter.h"
#include "screens/asset_manifest.h"

namespace {

constexpr int kRate = 44100;
// The loudest 400 ms of every effect, in LUFS.
constexpr double kEffectsLevel = -16.0;
// The meter oversamples four times to find true peaks, which reads a peak
// up to 0.69 dB low (ITU-R BS.1770-4, Annex 2); a reading at or under this
// keeps the true peak itself under 0 dBFS.
constexpr double kTruePeakLimit = -0.7;

using Figures = gen::Loudness;

Figures measure(const std::vector<float>& samples) { return gen::MeasureLoudness(samples, kRate); }

std::vector<float> sine(double seconds, double amplitude, double frequency = 1000) {
    std::vector<float> out(size_t(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i) out[i] = float(amplitude * std::sin(6.283185307179586 * frequency * double(i) / kRate));
    return out;
}

// Decodes through the mixer opened on the dummy driver at the files' own
// rate and channel count (44.1 kHz mono), in float samples so that nothing
// is clipped or rounded on the way to the meter.
class PlayedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_F32SYS, 1, 1024), 0) << Mix_GetError();
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        ASSERT_EQ(rate, kRate);
        ASSERT_EQ(format, AUDIO_F32SYS);
        ASSERT_EQ(channels, 1);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static std::vector<float> decoded(const std::string& name) {
        const std::string path = (std::filesystem::path(JOYFUL_TEST_ASSETS) / name).string();
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        if (!chunk) {
            ADD_FAILURE() << name << ": " << Mix_GetError();
            return {};
        }
        const float* samples = reinterpret_cast<const float*>(chunk->abuf);
        std::vector<float> out(samples, samples + chunk->alen / sizeof(float));
        Mix_FreeChunk(chunk);
        return out;
    }
};

}  // namespace

TEST(LoudnessMeter, ReadsShortSoundsOverTheWholeWindow) {
    // A full-scale 1 kHz sine reads -3.01 LUFS; one that lasts a quarter of
    // the 400 ms window reads a quarter of that power, 6.02 LU less.
    const struct {
        double seconds, amplitude, loudest400ms, truePeak;
    } cases[] = {{1.0, 1.0, -3.01, 0.0}, {0.1, 1.0, -9.03, 0.0}, {1.0, 0.5, -9.03, -6.02}, {0.05, 0.5, -18.06, -6.02}};
    for (const auto& c : cases) {
        const Figures f = measure(sine(c.seconds, c.amplitude));
        EXPECT_NEAR(f.loudest400ms, c.loudest400ms, 0.1) << c.seconds << " s at " << c.amplitude;
        EXPECT_NEAR(f.truePeak, c.truePeak, 0.05) << c.seconds << " s at " << c.amplitude;
    }
}

TEST_F(PlayedSounds, EffectsShareOneLevelAndTheMusicSitsUnderThem) {
    // The generator brings every decoded effect within 0.05 LU of the level;
    // the check allows the 1 LU the mix needs, so another build of the
    // encoder or decoder, which moves the figures by hundredths, passes,
    // while a sound out of line with the others fails.
    int effects = 0, music = 0;
    std::printf("%-22s %22s %18s %16s\n", "sound", "loudest 400 ms (LUFS)", "integrated (LUFS)", "true peak (dBTP)");
    for (const std::string& name : AllAssetNames()) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".mp3") != 0) continue;
        const std::vector<float> samples = decoded(name);
        ASSERT_GT(samples.size(), size_t(kRate / 20)) << name;
        const Figures f = measure(samples);
        std::printf("%-22s %22.2f %18.2f %16.2f\n", name.c_str(), f.loudest400ms, f.integrated, f.truePeak);
        EXPECT_LE(f.truePeak, kTruePeakLimit) << name;
        if (name == "music.mp3") {
            ++music;
            EXPECT_GE(kEffectsLevel - f.integrated, 8.0) << name << " at " << f.integrated << " LUFS";
            EXPECT_LE(kEffectsLevel - f.integrated, 10.0) << name << " at " << f.integrated << " LUFS";
        } else {
            ++effects;
            EXPECT_NEAR(f.loudest400ms, kEffectsLevel, 1.0) << name;
        }
    }
    EXPECT_EQ(music, 1);
    EXPECT_GE(effects, 10);
}
