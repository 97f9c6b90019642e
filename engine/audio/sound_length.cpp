// Decoded lengths of sound files, read from their headers without decoding:
// MPEG Layer III frame walking and RIFF WAVE chunk reading.
#include <cstdint>
#include <cstring>

#include "engine/audio/audio.h"

namespace engine {

namespace {

struct Frame {
    int version = 0;  // header bits: 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5
    int sampleRate = 0;
    int samples = 0;  // per frame
    size_t length = 0;
    bool mono = false;
    bool crc = false;
};

// Layer III bitrates in kbit/s by bitrate index; MPEG-2 and 2.5 share a table.
constexpr int kBitrateV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int kBitrateV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr int kRateV1[3] = {44100, 48000, 32000};
constexpr int kRateV2[3] = {22050, 24000, 16000};
constexpr int kRateV25[3] = {11025, 12000, 8000};

constexpr size_t kMaxLeadingJunk = 4096;
constexpr size_t kId3v1Size = 128;

// Reads the 4-byte header at p. Free-format bitrates, reserved fields and
// other layers are rejected.
bool readHeader(const unsigned char* p, Frame& f) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    int version = (p[1] >> 3) & 3;
    int layer = (p[1] >> 1) & 3;
    if (version == 1 || layer != 1) return false;  // reserved version; not Layer III
    int bitrateIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    if (bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    if ((p[3] & 3) == 2) return false;  // reserved emphasis
    bool v1 = version == 3;
    int bitrate = (v1 ? kBitrateV1 : kBitrateV2)[bitrateIndex] * 1000;
    f.version = version;
    f.sampleRate = (v1 ? kRateV1 : version == 2 ? kRateV2 : kRateV25)[rateIndex];
    f.samples = v1 ? 1152 : 576;
    f.length = size_t((v1 ? 144 : 72) * int64_t(bitrate) / f.sampleRate) + ((p[2] >> 1) & 1);
    f.mono = (p[3] >> 6) == 3;
    f.crc = (p[1] & 1) == 0;
    return true;
}

// An encoder's header frame (Xing/Info after the side information, VBRI at a
// fixed offset) carries no audio. A LAME tag after the Xing fields records how
// many samples of encoder delay and padding the decoder drops.
struct InfoFrame {
    bool present = false;
    int trimSamples = 0;
};

InfoFrame readInfoFrame(const unsigned char* p, const Frame& f) {
    InfoFrame info;
    size_t side = f.version == 3 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    for (size_t offset : {4 + side, 4 + side + 2}) {
        if (offset + 8 > f.length) continue;
        if (std::memcmp(p + offset, "Xing", 4) != 0 && std::memcmp(p + offset, "Info", 4) != 0) continue;
        info.present = true;
        unsigned flags = p[offset + 7];
        size_t lame = offset + 8 + (flags & 1 ? 4 : 0) + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) +
                      (flags & 8 ? 4 : 0);
        bool tagged = lame + 24 <= f.length &&
                      (std::memcmp(p + lame, "LAME", 4) == 0 || std::memcmp(p + lame, "Lavc", 4) == 0 ||
                       std::memcmp(p + lame, "Lavf", 4) == 0);
        if (tagged) {
            const unsigned char* d = p + lame + 21;
            int delay = (d[0] << 4) | (d[1] >> 4);
            int padding = ((d[1] & 0x0F) << 8) | d[2];
            info.trimSamples = delay + padding;
        }
        return info;
    }
    info.present = f.length >= 40 && std::memcmp(p + 36, "VBRI", 4) == 0;
    return info;
}

struct Walk {
    bool ok = false;
    int frames = 0;
    double seconds = 0;
};

// Seconds of `samples` at `rate`, less the trimmed samples while some remain.
double trimmed(int64_t samples, int trim, int rate) {
    if (trim > 0 && trim < samples) samples -= trim;
    return double(samples) / rate;
}

// Follows frames from `start` to the end of the data.
Walk walkFrames(const unsigned char* data, size_t size, size_t start) {
    Walk walk;
    Frame first;
    InfoFrame info;
    int64_t samples = 0;
    size_t pos = start;
    while (size - pos >= 4) {
        Frame f;
        if (!readHeader(data + pos, f)) break;
        if (walk.frames == 0) {
            first = f;
        } else if (f.version != first.version || f.sampleRate != first.sampleRate) {
            break;
        }
        if (f.length > size - pos) return walk;  // the last frame is cut off
        if (walk.frames == 0) info = readInfoFrame(data + pos, f);
        if (walk.frames > 0 || !info.present) samples += f.samples;
        ++walk.frames;
        pos += f.length;
    }
    size_t rest = size - pos;
    bool tail = rest == 0 || (rest == kId3v1Size && std::memcmp(data + pos, "TAG", 3) == 0);
    walk.ok = tail && samples > 0;
    if (walk.ok) walk.seconds = trimmed(samples, info.trimSamples, first.sampleRate);
    return walk;
}

// Skips ID3v2 tags (10-byte header with a syncsafe size, optional footer).
bool skipId3v2(const unsigned char* data, size_t size, size_t& pos) {
    while (size - pos >= 10 && std::memcmp(data + pos, "ID3", 3) == 0) {
        const unsigned char* h = data + pos;
        if (h[3] == 0xFF || h[4] == 0xFF || ((h[6] | h[7] | h[8] | h[9]) & 0x80)) return false;
        size_t body = (size_t(h[6]) << 21) | (size_t(h[7]) << 14) | (size_t(h[8]) << 7) | size_t(h[9]);
        size_t total = 10 + body + ((h[5] & 0x10) ? 10 : 0);
        if (total > size - pos) return false;
        pos += total;
    }
    return true;
}

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

}  // namespace

double mp3Duration(const unsigned char* data, size_t size) {
    if (!data) return -1;
    size_t pos = 0;
    if (!skipId3v2(data, size, pos)) return -1;
    size_t lastStart = pos + kMaxLeadingJunk < size ? pos + kMaxLeadingJunk : size;
    for (size_t start = pos; start < lastStart; ++start) {
        if (data[start] != 0xFF) continue;
        Walk walk = walkFrames(data, size, start);
        if (walk.ok && (start == pos || walk.frames >= 3)) return walk.seconds;
    }
    return -1;
}

double wavDuration(const unsigned char* data, size_t size) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return -1;
    uint32_t byteRate = 0;
    size_t pos = 12;
    while (size - pos >= 8) {
        const unsigned char* chunk = data + pos;
        size_t length = le32(chunk + 4);
        if (length > size - pos - 8) return -1;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) return -1;
            byteRate = le32(chunk + 8 + 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) return -1;
            return double(length) / byteRate;
        }
        pos += 8 + length + (length & 1);
        if (pos > size) return -1;
    }
    return -1;
}

}  // namespace engine
