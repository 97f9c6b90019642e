// Audio front: effect ids, effect lifetimes on the game clock, pause and
// resume of all effects, volumes, missing files; lengths read from MPEG frame
// headers and WAVE chunks; the SDL_mixer backend on the dummy audio driver,
// and what it sends the device, recorded by SDL's disk audio driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"

using namespace engine;
using Bytes = std::vector<unsigned char>;

namespace {

// --- synthetic MPEG audio ---------------------------------------------------

enum Version { kMpeg1 = 3, kMpeg2 = 2, kMpeg25 = 0 };

// Describes a frame by the index values that go into its header, not by rates, so that frame() can
// shift them into place. The defaults are a stereo MPEG-1 frame at 128 kbit/s and 44.1 kHz.
struct FrameLayout {
    Version version = kMpeg1;
    int bitrateIndex = 9;  // 128 kbit/s for MPEG-1, 80 for MPEG-2/2.5
    int rateIndex = 0;     // 44100 / 22050 / 11025
    bool padding = false;
    bool mono = false;
};

// Bits per second from the header's index; index 9 gives 128000 for MPEG-1 and 80000 for the other
// two versions, which share a table. Index 0 means free format and 15 is not allowed, so both give
// 0.
int bitrateOf(const FrameLayout& f) {
    static const int v1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int v2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    return (f.version == kMpeg1 ? v1 : v2)[f.bitrateIndex] * 1000;
}

// The rows are in the order of the header's version values: 0 is MPEG-2.5, 1 is reserved and left
// empty, 2 is MPEG-2 and 3 is MPEG-1. rateIndex has to be 0 to 2, as the fourth header value
// stands for no rate.
int rateOf(const FrameLayout& f) {
    static const int rates[4][3] = {{11025, 12000, 8000}, {}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    return rates[f.version][f.rateIndex];
}

// A Layer III frame holds 1152 samples in MPEG-1 and 576 in the lower versions, whatever its
// bitrate. At 44.1 kHz the former last about 26.1 ms.
double frameSeconds(const FrameLayout& f) { return (f.version == kMpeg1 ? 1152.0 : 576.0) / rateOf(f); }

// One Layer III frame: a real header, a zeroed payload of the frame's length.
Bytes frame(const FrameLayout& f) {
    // Frame length in bytes, rounded down, plus one for padding. The default layout gives 144 *
    // 128000 / 44100 = 417.96, so 417 bytes, or 418 when padded. A reader finds the next frame by
    // the same sum, so the length must match the header exactly.
    size_t length = size_t((f.version == kMpeg1 ? 144 : 72) * int64_t(bitrateOf(f)) / rateOf(f)) + f.padding;
    Bytes b(length > 0 ? length : 400, 0);  // a free-format frame gets some length of its own
    b[0] = 0xFF;
    // The upper three bits finish the sync pattern begun by 0xFF, followed by two bits of version,
    // two of layer (01 is Layer III) and the bit that says there is no CRC. For MPEG-1 the byte
    // comes to 0xFB.
    b[1] = 0xE0 | (f.version << 3) | (1 << 1) | 1;  // Layer III, no CRC
    b[2] = (f.bitrateIndex << 4) | (f.rateIndex << 2) | (f.padding ? 2 : 0);
    // The top two bits are the channel mode: 11 is mono, 00 is stereo.
    b[3] = f.mono ? 0xC0 : 0x00;
    return b;
}

// An encoder's "Info" header frame (no audio), with all four Xing fields and,
// when `lameTag`, a LAME tag recording encoder delay and padding.
Bytes infoFrame(const FrameLayout& f, bool lameTag = false, int delay = 0, int padding = 0) {
    // Starts from an ordinary frame, so a reader that does not know the tag would walk over it as
    // one more frame of audio.
    Bytes b = frame(f);
    // The tag follows the 4-byte header and the side information, whose size depends on version
    // and channels: 32 or 17 bytes for MPEG-1, 17 or 9 for the others. In a stereo MPEG-1 frame it
    // is at offset 36.
    size_t at = 4 + (f.version == kMpeg1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17));
    std::memcpy(b.data() + at, "Info", 4);
    // The low byte of the 4-byte flags after "Info"; its four bits announce the frame count, byte
    // count, seek table and quality, whose values stay zero here.
    b[at + 7] = 0x0F;
    if (lameTag) {
        // The LAME part comes after the four optional fields: 4 bytes of name, 4 of flags, 4 of
        // frame count, 4 of byte count, 100 of seek table and 4 of quality make 120. It would
        // start earlier if a flag were missing.
        unsigned char* tag = b.data() + at + 120;
        std::memcpy(tag, "LAME3.100", 9);
        // Delay and padding are 12 bits each, packed into three bytes, so neither may exceed 4095.
        // 576 (0x240) and 1000 (0x3E8) become 24 03 E8 in hexadecimal.
        tag[21] = delay >> 4;
        tag[22] = ((delay & 0x0F) << 4) | (padding >> 8);
        tag[23] = padding & 0xFF;
    }
    return b;
}

// The same frame count times over, back to back, so the expected length is count times
// frameSeconds(f).
Bytes frames(const FrameLayout& f, int count) {
    Bytes out;
    for (int i = 0; i < count; ++i) {
        Bytes one = frame(f);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes id3v2(size_t body, bool footer = false) {
    // The ten bytes of a footer come after the body and are not part of the size written into the
    // tag, so a reader has to add them itself.
    Bytes b(10 + body + (footer ? 10 : 0), 0);
    std::memcpy(b.data(), "ID3", 3);
    // Major version 4, the one that has the footer flag set two lines below.
    b[3] = 4;
    b[5] = footer ? 0x10 : 0;
    // The size is stored with seven bits to a byte, so that no size byte has its top bit set and
    // looks like a frame's sync. A body of 300 is 2 * 128 + 44 and gives the bytes 0, 0, 2, 44.
    b[6] = (body >> 21) & 0x7F;
    b[7] = (body >> 14) & 0x7F;
    b[8] = (body >> 7) & 0x7F;
    b[9] = body & 0x7F;
    for (size_t i = 10; i < 10 + body; ++i) b[i] = 0xFF;  // sync-like bytes inside the tag are skipped
    return b;
}

Bytes id3v1() {
    // An ID3v1 tag has a fixed 128 bytes, starts with "TAG" and belongs at the very end of a file.
    Bytes b(128, ' ');
    std::memcpy(b.data(), "TAG", 3);
    return b;
}

// Bytes from a linear generator: a given seed yields the same bytes on every run, so a case built
// from them cannot pass one time and fail the next. The top byte is taken because the low bits of
// such a generator repeat after a short period.
Bytes noise(size_t n, unsigned seed) {
    Bytes b(n);
    for (auto& c : b) {
        seed = seed * 1664525u + 1013904223u;
        c = (unsigned char)(seed >> 24);
    }
    return b;
}

// `b` without its last `cut` bytes (nothing left when cut is larger).
Bytes truncated(Bytes b, size_t cut) {
    // The cut is limited to the size, since an iterator before the beginning would be undefined.
    b.erase(b.end() - std::ptrdiff_t(std::min(cut, b.size())), b.end());
    return b;
}

// --- synthetic WAVE -------------------------------------------------------------

void put32(Bytes& b, uint32_t v) {
    // Written byte by byte with the low one first, the order RIFF uses, so the result does not
    // depend on the machine's own byte order.
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
void put16(Bytes& b, uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}

// 16-bit PCM; `extraChunk` puts a LIST chunk (odd length) before the data.
Bytes wave(int rate, int channels, uint32_t frameCount, bool extraChunk = false, uint32_t declaredExtra = 0) {
    Bytes b;
    // Two bytes for each sample of each channel. 22050 mono frames make 44100 bytes, which at 44.1
    // kHz is half a second.
    uint32_t dataBytes = frameCount * channels * 2;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, 0);  // patched below
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk has 16 bytes: format 1 (PCM), channels, sample rate, bytes per second,
    // bytes per frame and bits per sample. The fields depend on each other, so a change of sample
    // width has to reach the last three.
    put32(b, 16);
    put16(b, 1);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * channels * 2);
    put16(b, channels * 2);
    put16(b, 16);
    if (extraChunk) {
        b.insert(b.end(), {'L', 'I', 'S', 'T'});
        // The size says 5, but chunks start at even offsets, so a sixth zero byte is written that
        // is not counted. A reader that forgot it would look for the data chunk one byte too
        // early.
        put32(b, 5);
        b.insert(b.end(), {'a', 'b', 'c', 'd', 'e', 0});
    }
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    // declaredExtra raises only the stated size, not the bytes written. With 2205 mono frames and
    // an extra of 100 the chunk claims 4510 bytes and has 4410.
    put32(b, dataBytes + declaredExtra);
    b.resize(b.size() + dataBytes, 0);
    // The RIFF size leaves out its own first 8 bytes and is known only now that the rest has been
    // appended.
    uint32_t riff = uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = (riff >> (8 * i)) & 0xFF;
    return b;
}

// --- environment ------------------------------------------------------------------

class TempDir {
public:
    // mkdtemp replaces the X's in the string it is given, so pattern holds the real name
    // afterwards. A failure leaves the path empty, which the tests check before using the
    // directory.
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "joyful-audio-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    // The error_code form does not report a failed removal by throwing, which in a destructor
    // would end the program.
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const Bytes& bytes) const {
        // Opening replaces what the file held, which one test uses to change a sound after its
        // length has been read.
        std::ofstream out(file(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

private:
    std::string path_;
};

// Records what reaches the device side.
struct BackendCalls {
    // One entry for each call, in order. Volumes are kept apart in the two fields below, so
    // setting one does not disturb a comparison of the whole list.
    std::vector<std::string> calls;
    // -1 is none of the volumes the tests set, so it stands for "not set yet".
    float musicVolume = -1;
    float effectsVolume = -1;
    int count(const std::string& prefix) const {
        int n = 0;
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test. The prefix "stopEffect 1" would count "stopEffect 10" too.
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
};

// Stands in for the device. The audio front takes ownership of its backend, so the record is kept
// outside, in a BackendCalls that the test can read and that has to outlive this object.
class RecordingBackend : public AudioBackend {
public:
    explicit RecordingBackend(BackendCalls* out) : out_(out) {}
    void playMusic(const std::string& path, bool loop) override { out_->calls.push_back("playMusic " + path); }
    void pauseMusic() override { out_->calls.push_back("pauseMusic"); }
    void resumeMusic() override { out_->calls.push_back("resumeMusic"); }
    void stopMusic() override { out_->calls.push_back("stopMusic"); }
    void setMusicVolume(float v) override { out_->musicVolume = v; }
    // Only the id is recorded; the path, the loop flag and the three numbers are dropped, so the
    // front's tests do not check them.
    void playEffect(unsigned int id, const std::string& path, bool, float, float, float) override {
        out_->calls.push_back("playEffect " + std::to_string(id));
    }
    void stopEffect(unsigned int id) override { out_->calls.push_back("stopEffect " + std::to_string(id)); }
    void pauseAllEffects() override { out_->calls.push_back("pauseAllEffects"); }
    void resumeAllEffects() override { out_->calls.push_back("resumeAllEffects"); }
    void setEffectsVolume(float v) override { out_->effectsVolume = v; }

private:
    BackendCalls* out_;
};

// Ten MPEG-1 frames at 44.1 kHz: 11520 samples.
const FrameLayout kShort{};
// 11520 / 44100, about 0.261 seconds.
const double kShortLength = 10 * 1152.0 / 44100;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        // The file system object and the event log are shared by the whole program, so the old
        // directory is remembered for TearDown and the log is cleared of what earlier tests left.
        savedAssets = FileSystem::instance().assetsDirectory();
        FileSystem::instance().setAssetsDirectory(dir.path());
        // The short sound lasts about 0.26 seconds and the long one about 2.6, so a test can move
        // the clock past one while the other still plays.
        dir.write("tap.mp3", frames(kShort, 10));
        dir.write("long.mp3", frames(kShort, 100));
        eventLog().setCapture(true);
        eventLog().clearCaptured();
        // A missing file is logged once, so an earlier test's report would otherwise suppress the
        // one a later test waits for.
        eventLog().resetMissing();
        audio.setBackend(std::make_unique<RecordingBackend>(&backend));
        // Drops anything the front sent while the backend was being attached, so a test sees just
        // the calls it causes itself.
        backend.calls.clear();
    }
    void TearDown() override {
        eventLog().setCapture(false);
        eventLog().resetMissing();
        FileSystem::instance().setAssetsDirectory(savedAssets);
    }
    // Log lines without their time stamps.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        // Cuts after the first blank. In a line without one, find gives npos, and adding 1 wraps
        // to 0, so the whole line is kept.
        for (const auto& line : eventLog().captured()) out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }

    // Members are destroyed from the last to the first: audio and the backend it owns go before
    // the record that backend writes to, and the directory goes last.
    TempDir dir;
    std::string savedAssets;
    BackendCalls backend;
    Audio audio;
};

}  // namespace

// --- frame walking ------------------------------------------------------------------

TEST(Mp3Duration, LengthsAndValidityOfFrameSequences) {
    FrameLayout v1;
    FrameLayout v1pad = v1;
    v1pad.padding = true;
    FrameLayout v2{kMpeg2, 8, 0, false, true};  // 64 kbit/s, 22.05 kHz, mono
    FrameLayout v25{kMpeg25, 1, 2, false, false};  // 8 kbit/s, 8 kHz
    FrameLayout v1at48{kMpeg1, 14, 1, false, false};  // 320 kbit/s, 48 kHz
    FrameLayout freeFormat = v1;
    // Index 0 states no bitrate, so the length of such a frame cannot be worked out from its
    // header.
    freeFormat.bitrateIndex = 0;
    const double t1 = frameSeconds(v1);

    struct Case {
        const char* name;
        Bytes data;
        double seconds;  // < 0: unreadable
    };
    // Apart from tags and junk at the front, the frames have to fill the file exactly: a cut frame
    // or bytes left over make it unreadable. Junk is passed over only if three frames follow. A
    // LAME tag shortens the result, here to 5 * 1152 - 576 - 1000 = 4184 samples, unless it would
    // remove more than there is: 4095 + 4095 against 2 * 1152. Twelve frames of 417 bytes make
    // 5004, which puts the change of rate past the 4 KiB.
    const std::vector<Case> cases = {
        {"MPEG-1 Layer III", frames(v1, 20), 20 * t1},
        {"padding varies from frame to frame", concat({frames(v1, 3), frames(v1pad, 2), frames(v1, 3)}), 8 * t1},
        {"MPEG-2 mono", frames(v2, 50), 50 * frameSeconds(v2)},
        {"MPEG-2.5", frames(v25, 7), 7 * frameSeconds(v25)},
        {"MPEG-1 at 48 kHz", frames(v1at48, 4), 4 * frameSeconds(v1at48)},
        {"a single frame", frame(v1), t1},
        {"ID3v2 tag first", concat({id3v2(300), frames(v1, 5)}), 5 * t1},
        {"two ID3v2 tags, one with a footer", concat({id3v2(20, true), id3v2(7), frames(v1, 5)}), 5 * t1},
        {"ID3v1 tag last", concat({frames(v1, 5), id3v1()}), 5 * t1},
        {"Info header frame is not audio", concat({infoFrame(v1), frames(v1, 5)}), 5 * t1},
        {"LAME tag: delay and padding are dropped", concat({infoFrame(v1, true, 576, 1000), frames(v1, 5)}),
         (5 * 1152 - 576 - 1000) / 44100.0},
        {"LAME tag trimming everything is ignored", concat({infoFrame(v1, true, 4095, 4095), frames(v1, 2)}), 2 * t1},
        {"leading junk before three frames", concat({noise(100, 7), frames(v1, 3)}), 3 * t1},
        {"leading junk before two frames", concat({noise(100, 7), frames(v1, 2)}), -1},
        {"last frame cut off", truncated(frames(v1, 20), 50), -1},
        {"cut inside the first frame", truncated(frame(v1), 1), -1},
        {"garbage after the frames", concat({frames(v1, 5), noise(40, 3)}), -1},
        {"garbage", noise(5000, 11), -1},
        {"empty", {}, -1},
        {"only a header frame", infoFrame(v1), -1},
        // The 48 kHz frames start beyond the 4 KiB that may precede a first frame.
        {"sample rate changes mid-stream", concat({frames(v1, 12), frames(v1at48, 3)}), -1},
        {"ID3v2 tag longer than the file", concat({truncated(id3v2(300), 200)}), -1},
        {"ID3v2 tag and nothing else", id3v2(30), -1},
        {"free-format bitrate", frames(freeFormat, 5), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double got = mp3Duration(c.data.data(), c.data.size());
        // Only the sign is checked for unreadable data; the callers may not rely on a particular
        // negative value.
        if (c.seconds < 0)
            EXPECT_LT(got, 0);
        else
            EXPECT_NEAR(got, c.seconds, 1e-9);
    }
}

// An encoded file's length is the length of the audio that went in (the
// encoder's own tag says what to drop).
TEST(Mp3Duration, MatchesTheEncodedInput) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    // Each row is sample rate, channels, samples per channel and kbit/s. 441 and 400 samples are
    // less than one frame of their version, so these two come out right only if the encoder's
    // delay and padding are really subtracted.
    for (auto [rate, channels, samples, kbps] : {std::tuple{44100, 2, 44100, 128}, std::tuple{22050, 1, 6615, 64},
                                                  std::tuple{8000, 1, 400, 32}, std::tuple{44100, 1, 441, 64}}) {
        SCOPED_TRACE(rate);
        dir.write("in.wav", wave(rate, channels, uint32_t(samples)));
        std::string command = "lame --quiet -b " + std::to_string(kbps) + " '" + dir.file("in.wav") + "' '" +
                              dir.file("out.mp3") + "' 2>/dev/null";
        // A command that fails for whatever reason skips the rest of the test, the remaining rows
        // included.
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "lame is not installed";
        Bytes mp3;
        ASSERT_TRUE(readWholeFile(dir.file("out.mp3"), mp3));
        // One sample at 44.1 kHz lasts about 2.3e-5 seconds, so this tolerance leaves no room for
        // being even one sample off.
        EXPECT_NEAR(mp3Duration(mp3.data(), mp3.size()), double(samples) / rate, 1e-9);
    }
}

TEST(WavDuration, LengthsAndValidity) {
    struct Case {
        const char* name;
        Bytes data;
        double seconds;
    };
    // The length depends on frames and not on samples: 12000 stereo frames at 8 kHz are 1.5
    // seconds. The header of a file without data is 44 bytes long, so cutting 30 leaves 14, which
    // ends inside the format chunk.
    const std::vector<Case> cases = {
        {"mono 44.1 kHz", wave(44100, 1, 22050), 0.5},
        {"stereo 8 kHz", wave(8000, 2, 12000), 1.5},
        {"other chunk before the data", wave(22050, 1, 2205, true), 0.1},
        {"data chunk runs past the end", wave(22050, 1, 2205, false, 100), -1},
        {"cut inside the header", truncated(wave(22050, 1, 0), 30), -1},
        {"not RIFF", noise(200, 5), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double got = wavDuration(c.data.data(), c.data.size());
        if (c.seconds < 0)
            EXPECT_LT(got, 0);
        else
            EXPECT_NEAR(got, c.seconds, 1e-12);
    }
}

// --- the front ----------------------------------------------------------------------

TEST_F(AudioTest, EffectIdsAreFreshAndNonZeroAndLogged) {
    unsigned a = audio.playEffect("tap.mp3");
    unsigned b = audio.playEffect("long.mp3", true);
    unsigned c = audio.playEffect("tap.mp3");
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(c, 0u);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    // The log has the name as it was asked for, then the id; a loop is told from a single play by
    // its keyword.
    EXPECT_EQ(events(), (std::vector<std::string>{"sound tap.mp3 " + std::to_string(a),
                                                  "sound-loop long.mp3 " + std::to_string(b),
                                                  "sound tap.mp3 " + std::to_string(c)}));
    EXPECT_EQ(backend.count("playEffect"), 3);
}

// No sound is really played here: an effect is over when the clock reaches its start plus its
// decoded length. The end itself already counts as over, as the checks just before and exactly at
// 2.0 + kShortLength show.
TEST_F(AudioTest, EffectEndsAfterItsDecodedLengthOnTheClock) {
    audio.setClock(2.0);
    unsigned id = audio.playEffect("tap.mp3");
    unsigned loop = audio.playEffect("tap.mp3", true);
    EXPECT_DOUBLE_EQ(audio.soundLength("tap.mp3"), kShortLength);
    audio.update(2.0 + kShortLength - 1e-6);
    EXPECT_TRUE(audio.isEffectPlaying(id));
    audio.update(2.0 + kShortLength);
    EXPECT_FALSE(audio.isEffectPlaying(id));
    audio.update(1000);
    EXPECT_TRUE(audio.isEffectPlaying(loop));  // loops never end on their own
}

TEST_F(AudioTest, StopReachesTheBackendOnlyForAPlayingEffect) {
    unsigned ended = audio.playEffect("tap.mp3");
    unsigned playing = audio.playEffect("long.mp3");
    // Just past the end of the short sound, while the long one has more than two seconds to go.
    audio.update(kShortLength + 0.01);
    backend.calls.clear();
    eventLog().clearCaptured();

    // Three ids that have nothing to stop: zero, an effect that is over, and one that was never
    // handed out.
    audio.stopEffect(0);
    audio.stopEffect(ended);
    audio.stopEffect(9999);
    EXPECT_EQ(backend.count("stopEffect"), 0);
    audio.stopEffect(playing);
    audio.stopEffect(playing);  // the second stop finds it ended
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"stopEffect " + std::to_string(playing)}));
    EXPECT_FALSE(audio.isEffectPlaying(playing));
    // Every stop that was asked for is in the log.
    EXPECT_EQ(events(), (std::vector<std::string>{"sound-stop 0", "sound-stop " + std::to_string(ended),
                                                  "sound-stop 9999", "sound-stop " + std::to_string(playing),
                                                  "sound-stop " + std::to_string(playing)}));
}

// A quarter of the sound plays before the pause, so three quarters remain at the resume at 51 and
// the end is due at 51 + 0.75 * kShortLength, about 51.196, however long the pause was.
TEST_F(AudioTest, PauseAllKeepsTheRemainingTime) {
    audio.setClock(0);
    unsigned early = audio.playEffect("tap.mp3");
    audio.update(kShortLength / 4);
    audio.pauseAllEffects();
    audio.update(50);  // a long pause: nothing runs out meanwhile
    EXPECT_TRUE(audio.isEffectPlaying(early));
    // A pause holds the effects that are playing at that moment, not later ones. This one starts
    // at 50 and is over by about 50.26, before the clock reaches 51.
    unsigned late = audio.playEffect("tap.mp3");  // started while the others are paused
    audio.update(51);
    audio.resumeAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(late));  // it ran normally and is over
    // The margin of a microsecond on both sides keeps rounding in the sums from deciding the
    // result.
    audio.update(51 + kShortLength * 3 / 4 - 1e-6);
    EXPECT_TRUE(audio.isEffectPlaying(early));
    audio.update(51 + kShortLength * 3 / 4 + 1e-6);
    EXPECT_FALSE(audio.isEffectPlaying(early));
    EXPECT_EQ(backend.count("pauseAllEffects"), 1);
    EXPECT_EQ(backend.count("resumeAllEffects"), 1);
    auto log = events();
    EXPECT_NE(std::find(log.begin(), log.end(), "effects-pause"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "effects-resume"), log.end());
}

TEST_F(AudioTest, VolumesAreKeptExactlyAsGiven) {
    // 2 to the power of -126, the smallest normal float. It must come back as it is and not be
    // turned into 0, even though nobody could hear it.
    const float tiny = std::ldexp(1.0f, -126);
    for (float v : {tiny, 0.0f, 0.25f, 1.0f}) {
        eventLog().clearCaptured();
        audio.setBackgroundMusicVolume(v);
        audio.setEffectsVolume(v);
        EXPECT_EQ(audio.getBackgroundMusicVolume(), v);
        EXPECT_EQ(audio.getEffectsVolume(), v);
        EXPECT_EQ(backend.musicVolume, v);
        EXPECT_EQ(backend.effectsVolume, v);
        char expected[64];
        // The log prints volumes with %g, that is with six significant digits, so the log line is
        // rounded although the stored value is not.
        std::snprintf(expected, sizeof expected, "%g", double(v));
        EXPECT_EQ(events(), (std::vector<std::string>{std::string("volume music ") + expected,
                                                      std::string("volume effects ") + expected}));
    }
    audio.setEffectsVolume(tiny);
    EXPECT_EQ(events().back(), "volume effects 1.17549e-38");
}

TEST_F(AudioTest, MissingOrUnreadableSoundIsReportedOnceAndStillGetsAnId) {
    // Ten frames of 417 bytes less 100: the file exists, but its last frame is cut off and its
    // length cannot be read.
    dir.write("broken.mp3", truncated(frames(kShort, 10), 100));
    for (const char* file : {"absent.mp3", "broken.mp3"}) {
        SCOPED_TRACE(file);
        eventLog().clearCaptured();
        backend.calls.clear();
        unsigned first = audio.playEffect(file);
        unsigned second = audio.playEffect(file, true);
        EXPECT_NE(first, 0u);
        EXPECT_NE(second, 0u);
        EXPECT_NE(first, second);
        EXPECT_FALSE(audio.isEffectPlaying(first));
        EXPECT_FALSE(audio.isEffectPlaying(second));  // even a loop: nothing plays
        EXPECT_TRUE(backend.calls.empty());
        auto log = events();
        // Two plays of the same file, one report. The caller still gets two different ids, so it
        // needs no special case for a sound that is not there.
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string("missing ") + file), 1);
        EXPECT_LT(audio.soundLength(file), 0);
        audio.stopEffect(second);
        EXPECT_EQ(backend.count("stopEffect"), 0);
    }
}

TEST_F(AudioTest, BackgroundMusicIsLoggedAndMissingMusicPlaysNothing) {
    audio.playBackgroundMusic("long.mp3", true);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    // The request is logged before the file is found missing. The backend is then told to stop, so
    // the earlier music does not go on in place of the missing piece.
    audio.playBackgroundMusic("absent.mp3", false);
    EXPECT_EQ(events(), (std::vector<std::string>{"music-loop long.mp3", "music-pause", "music-resume",
                                                  "music absent.mp3", "missing absent.mp3"}));
    // The backend gets the full path inside the assets directory, while the log keeps the short
    // name.
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"playMusic " + dir.file("long.mp3"), "pauseMusic",
                                                       "resumeMusic", "stopMusic"}));
}

TEST_F(AudioTest, LengthsAreReadOncePerFile) {
    EXPECT_DOUBLE_EQ(audio.soundLength("tap.mp3"), kShortLength);
    // The file is now three times as long, but the length read first is remembered until reset.
    dir.write("tap.mp3", frames(kShort, 30));
    EXPECT_DOUBLE_EQ(audio.soundLength("tap.mp3"), kShortLength);
    audio.reset();  // a fresh run reads files anew
    EXPECT_DOUBLE_EQ(audio.soundLength("tap.mp3"), 3 * kShortLength);
}

TEST_F(AudioTest, ResetStopsEverythingAndStartsIdsAgain) {
    unsigned loop = audio.playEffect("long.mp3", true);
    audio.playEffect("tap.mp3");
    // The short effect runs out at about 0.26, so the reset has only the loop left to stop and
    // sends no stop for the other.
    audio.update(1);  // the short one has ended
    audio.setEffectsVolume(0.5f);
    backend.calls.clear();
    audio.reset();
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"stopMusic", "stopEffect " + std::to_string(loop)}));
    EXPECT_FALSE(audio.isEffectPlaying(loop));
    // Volumes go back to 1 and ids start at 1 again, so a second run in the same process gives the
    // same log as the first.
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    EXPECT_EQ(audio.playEffect("tap.mp3"), 1u);
}

// --- SDL_mixer on the dummy driver ---------------------------------------------------

TEST(SdlMixerBackend, ChannelsFollowTheFrontIds) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    // One second of silence. The effects are looped, so they still count as playing however slowly
    // the test gets on.
    dir.write("tone.wav", wave(44100, 2, 44100));
    std::string path = dir.file("tone.wav");
    auto backend = makeSdlMixerBackend();
    int frequency = 0, channelCount = 0;
    Uint16 format = 0;
    // The query returns how many times the device has been opened; 0 means that the backend could
    // not open one.
    if (Mix_QuerySpec(&frequency, &format, &channelCount) == 0) GTEST_SKIP() << "no audio device, not even a dummy one";
    EXPECT_EQ(frequency, 44100);
    EXPECT_EQ(channelCount, 2);

    backend->setEffectsVolume(0.5f);
    backend->playEffect(1, path, true, 1.0f, -0.5f, 0.5f);
    ASSERT_EQ(Mix_Playing(-1), 1);
    int channel = -1;
    // The backend does not say which channel it took, so the test looks for the one that is
    // playing. An argument of -1 only asks for the number of channels and changes nothing.
    for (int i = 0; i < Mix_AllocateChannels(-1); ++i)
        if (Mix_Playing(i)) channel = i;
    // Gain 0.5 x effects volume 0.5, mixed 12 dB under (a quarter), made up
    // after the mix.
    EXPECT_EQ(Mix_Volume(channel, -1), 8);
    // A new volume also reaches an effect that is already playing. On SDL_mixer's scale of 0 to
    // 128 the channel goes from 128 * 0.5 * 0.5 / 4 = 8 to 128 * 0.5 * 1 / 4 = 16.
    backend->setEffectsVolume(1.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), 16);

    // SDL_mixer stamps a pause with SDL_GetTicks() and takes a stamp of 0
    // for "not paused", so a pause in the first millisecond would not hold.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    backend->pauseAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 1);
    backend->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);

    backend->stopEffect(1);
    EXPECT_EQ(Mix_Playing(-1), 0);
    backend->playEffect(2, path, true, 1.0f, 0.0f, 1.0f);  // may reuse the channel of 1
    backend->stopEffect(1);
    backend->stopEffect(0);
    backend->stopEffect(77);
    EXPECT_EQ(Mix_Playing(-1), 1);  // a stale id never stops another effect
    // A file that cannot be loaded takes no channel and leaves the effect that is playing alone.
    backend->playEffect(3, dir.file("absent.wav"), false, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 1);

    backend->setMusicVolume(std::ldexp(1.0f, -126));
    backend->playMusic(path, true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);  // near-zero is silent on the device
    backend->setMusicVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 16);  // a quarter of 64, as the effects
    backend->pauseMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    backend->resumeMusic();
    backend->stopMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    backend.reset();
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channelCount), 0);  // the device is closed again
}

// --- what reaches the device, through SDL's disk audio driver ---------------------------

namespace {

// The device's 16-bit stereo samples as the disk driver writes them.
std::vector<Sint16> ReadSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The file is raw samples without a header, left and right in turn. A file that does not exist
    // reads as empty, which the callers take to mean that there is no disk driver.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Sint16> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

int PeakOf(const Sint16* samples, size_t count) {
    int peak = 0;
    // Widened to int first, because the magnitude of -32768 does not fit into 16 bits.
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

// Runs `play` on the SDL_mixer backend with SDL's disk driver as the
// device, in real time, and returns every sample it was sent (empty when
// the driver is not there).
std::vector<Sint16> Recorded(const std::string& file, const std::function<void(AudioBackend&)>& play) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, since the pointer from getenv may no longer be valid after setenv changes
    // the variable.
    const std::string saved = before ? before : "";
    // Both variables have to be set before the backend is made, as SDL reads them when it opens
    // the device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        // Lives only inside these braces, so the device is closed and the file complete before the
        // samples are read back.
        auto backend = makeSdlMixerBackend();
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        // Nothing is played if the device opened in another format, because ReadSamples and the
        // peaks assume 16-bit stereo.
        if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && format == AUDIO_S16SYS && channels == 2) {
            play(*backend);
            // The last sounds play out (the driver writes in real time).
            while (Mix_Playing(-1) > 0) SDL_Delay(20);
            // A channel counts as finished once its samples are mixed, so the last buffers may
            // still be on their way to the file.
            SDL_Delay(200);
        }
    }
    // Puts the old driver back, or removes the variable if there was none, so that DecodedPeak and
    // later tests open the device they would have had.
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    return ReadSamples(file);
}

// The peak of an effect file as decoded, in the device's samples.
int DecodedPeak(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    // SDL_mixer converts a sound to the format of the open device while loading it, so a device
    // has to be open, with the same rate, format and channels as the backend's, for the two peaks
    // to be comparable.
    if (!file || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) return 0;
    // The 1 makes the loader close the file, whether or not loading works.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
    // alen counts bytes, and a sample has two.
    const int peak = chunk ? PeakOf(reinterpret_cast<const Sint16*>(chunk->abuf), chunk->alen / 2) : 0;
    if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    return peak;
}

// A tool tap with its sparkle, again and again as fast as a child taps,
// over the music: what reaches the device never reaches full scale (the
// mix is limited, not cut). One effect alone reaches the device at its own
// level, as loud as it was made.
TEST(SdlMixerBackend, RapidTapsNeverReachFullScaleAndOneEffectKeepsItsLevel) {
    const std::string assets = JOYFUL_TEST_ASSETS;
    for (const char* name : {"TapItem.mp3", "Sparkle_2.mp3", "Sparkle_3.mp3", "music.mp3"})
        ASSERT_TRUE(std::filesystem::exists(assets + "/" + name)) << name;
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());

    const std::vector<Sint16> rapid = Recorded(dir.file("rapid.raw"), [&](AudioBackend& backend) {
        backend.playMusic(assets + "/music.mp3", true);
        // Twelve taps, 60 ms apart, each with two effects. The ids 1 + 2 * tap and 2 + 2 * tap run
        // from 1 to 24 without a repeat, and the sparkle changes between the two files.
        for (int tap = 0; tap < 12; ++tap) {
            backend.playEffect(1 + 2 * tap, assets + "/TapItem.mp3", false, 1, 0, 1);
            backend.playEffect(2 + 2 * tap, assets + "/Sparkle_" + std::to_string(2 + tap % 2) + ".mp3", false, 1,
                               0, 1);
            SDL_Delay(60);
        }
        // The music loops and is not among the channels that Recorded waits for, so it is ended
        // here.
        backend.stopMusic();
    });
    if (rapid.empty()) GTEST_SKIP() << "no disk audio driver";
    int atFullScale = 0;
    // Both ends of the range count, -32768 included; a mix that is cut off would leave samples
    // there.
    for (Sint16 s : rapid) atFullScale += s >= 32767 || s <= -32767;
    EXPECT_EQ(atFullScale, 0) << "samples at full scale";
    // -0.5 dBFS is about 30935 of 32767, so 31000 leaves a little room for rounding.
    EXPECT_LE(PeakOf(rapid.data(), rapid.size()), 31000) << "over the limiter's ceiling (-0.5 dBFS)";
    // Without a lower bound a silent recording would pass the two checks above.
    EXPECT_GT(PeakOf(rapid.data(), rapid.size()), 16000) << "the taps are heard";

    // One tap alone: the same peak as its decoded samples (within 0.1 dB).
    const std::vector<Sint16> alone = Recorded(dir.file("alone.raw"), [&](AudioBackend& backend) {
        backend.playEffect(1, assets + "/TapItem.mp3", false, 1, 0, 1);
    });
    ASSERT_FALSE(alone.empty());
    const int made = DecodedPeak(assets + "/TapItem.mp3");
    const int played = PeakOf(alone.data(), alone.size());
    ASSERT_GT(made, 0);
    // The ratio of the peaks in decibels; 0.1 dB is a difference of about 1.2 percent either way.
    EXPECT_NEAR(20 * std::log10(double(played) / made), 0.0, 0.1) << played << " played, " << made << " made";
}

}  // namespace
