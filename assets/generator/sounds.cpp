// Sounds: synthesised from sines, plucked strings and filtered noise with a
// fixed-seed generator, brought to their loudness (EBU R128, below), written
// as 16-bit mono WAV and encoded to MP3 by lame with fixed options (no
// tags), so every build gives the same bytes.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "art.h"
#include "loudness_meter.h"
#include "outputs.h"

extern char** environ;

namespace gen {

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

using Buffer = std::vector<float>;

double midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

Buffer make(double seconds) { return Buffer(size_t(seconds * kRate), 0.0f); }

// A tone with partials (frequency ratio, amplitude, decay time), an attack
// and an exponential decay.
void tone(Buffer& b, double start, double length, double freq, double amp, double attack,
          const std::vector<std::array<double, 3>>& partials, double vibrato = 0) {
    size_t s0 = size_t(start * kRate), n = size_t(length * kRate);
    double phase[8] = {0};
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        double t = double(i) / kRate;
        double env = t < attack ? t / attack : 1.0;
        double release = length - t < 0.03 ? (length - t) / 0.03 : 1.0;
        double vib = vibrato > 0 && t > 0.15 ? 1 + vibrato * std::sin(kTau * 5.2 * t) : 1;
        double v = 0;
        for (size_t k = 0; k < partials.size() && k < 8; ++k) {
            phase[k] += kTau * freq * partials[k][0] * vib / kRate;
            v += partials[k][1] * std::exp(-t / partials[k][2]) * std::sin(phase[k]);
        }
        b[s0 + i] += float(amp * env * release * v);
    }
}

void bellNote(Buffer& b, double start, double freq, double amp, double decay = 0.45) {
    tone(b, start, decay * 4, freq, amp, 0.002, {{1, 1, decay}, {2.76, 0.35, decay * 0.4}, {5.4, 0.15, decay * 0.2}, {2.0, 0.2, decay * 0.6}});
}

// Karplus-Strong plucked string: a noise burst in a delay line with a gentle
// low-pass; `buzz` brightens it like a sitar's bridge.
void pluck(Buffer& b, double start, double freq, double amp, double length, Rng& rng, double damping = 0.996) {
    size_t period = size_t(kRate / freq);
    if (period < 2) return;
    std::vector<double> line(period);
    for (double& v : line) v = rng.uniform(-1, 1);
    size_t s0 = size_t(start * kRate), n = size_t(length * kRate);
    double last = 0;
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        size_t k = i % period;
        double v = line[k];
        double next = damping * 0.5 * (v + line[(k + 1) % period]);
        line[k] = next;
        double out = v * 0.8 + last * 0.2;
        last = v;
        double fade = double(n - i) / n;
        b[s0 + i] += float(amp * out * std::min(1.0, fade * 4));
    }
}

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void bandPass(double freq, double q) {
        double w = kTau * freq / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0;
        b1 = 0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    void lowPass(double freq, double q) {
        double w = kTau * freq / kRate, alpha = std::sin(w) / (2 * q), cs = std::cos(w), a0 = 1 + alpha;
        b0 = (1 - cs) / 2 / a0;
        b1 = (1 - cs) / a0;
        b2 = (1 - cs) / 2 / a0;
        a1 = -2 * cs / a0;
        a2 = (1 - alpha) / a0;
    }
    double run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Filtered noise with an envelope; the filter may move over time.
void noise(Buffer& b, double start, double length, double amp, Rng& rng, const std::function<double(double)>& envelope,
           const std::function<double(double)>& centre, double q, bool lowPass = false) {
    Biquad f;
    size_t s0 = size_t(start * kRate), n = size_t(length * kRate);
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        double t = double(i) / kRate;
        if (i % 32 == 0) {
            if (lowPass) f.lowPass(centre(t), q);
            else f.bandPass(centre(t), q);
        }
        b[s0 + i] += float(amp * envelope(t) * f.run(rng.uniform(-1, 1)));
    }
}

// --- loudness ------------------------------------------------------------------------------
// Every effect is set to one loudness measured over its loudest 400 ms (the
// momentary loudness of EBU R128: most effects are shorter than the
// integration window, which then holds the whole effect and silence), the
// music to its integrated loudness 9 LU under that, so the music sits under
// every effect and no effect stands out. The figures hold for the sound
// the game plays: the encoded file is decoded and measured again, and the
// source is set anew until the decoded sound meets them (the encoder at
// these rates lowers the level by about 0.4 dB and lets peaks overshoot).
// A true-peak meter that oversamples four times may read a peak up to
// 0.7 dB low, so the played true peak is held at -1 dBTP.
constexpr double kEffectsLoudness = -16.0;               // LUFS, loudest 400 ms
constexpr double kMusicLoudness = kEffectsLoudness - 9;  // LUFS, integrated
constexpr double kPlayedPeakCeiling = -1.0;              // dBTP, decoded
constexpr double kLoudnessTolerance = 0.05;              // LU, decoded against the target

Loudness measure(const Buffer& b) { return MeasureLoudness(b, kRate); }

void gain(Buffer& b, double db) {
    const float factor = float(std::pow(10.0, db / 20));
    for (float& v : b) v *= factor;
}

// A look-ahead peak limiter: wherever a sample would pass `ceiling` the
// gain is lowered to keep it there, falling smoothly over about 2 ms before
// the peak and recovering over about 40 ms after it.
void limit(Buffer& b, double ceiling) {
    std::vector<double> g(b.size(), 1.0);
    for (size_t i = 0; i < b.size(); ++i)
        if (std::fabs(b[i]) > ceiling) g[i] = ceiling / std::fabs(b[i]);
    const double release = 1 - std::exp(-1.0 / (0.04 * kRate)), attack = 1 - std::exp(-1.0 / (0.002 * kRate));
    for (size_t i = 1; i < g.size(); ++i) g[i] = std::min(g[i], g[i - 1] + (1 - g[i - 1]) * release);
    for (size_t i = g.size(); i-- > 1;) g[i - 1] = std::min(g[i - 1], g[i] + (1 - g[i]) * attack);
    for (size_t i = 0; i < b.size(); ++i) b[i] = float(b[i] * g[i]);
}

double loudnessOf(const Loudness& l, bool integrated) { return integrated ? l.integrated : l.loudest400ms; }

// Brings a sound to `target` (its loudest 400 ms, or its integrated
// loudness for the music) with its true peak at most `ceiling`: where the
// gain would lift a peak over it, the limiter holds that peak down and the
// next pass makes up the loudness it took.
bool setLoudness(Buffer& b, double target, bool integrated, double ceiling) {
    for (int pass = 0; pass < 40; ++pass) {
        const Loudness level = measure(b);
        const double now = loudnessOf(level, integrated);
        if (!std::isfinite(now)) return false;
        gain(b, target - now);
        if (level.truePeak + target - now <= ceiling && measure(b).truePeak <= ceiling) return true;
        // Samples a little under the ceiling, since true peaks fall between them.
        limit(b, std::pow(10.0, (ceiling - 0.5) / 20));
    }
    return false;
}

// Folds the part past `loopLength` back onto the start, so the loop joins
// without a seam.
void foldLoop(Buffer& b, double loopLength) {
    size_t n = size_t(loopLength * kRate);
    for (size_t i = n; i < b.size(); ++i) b[i - n] += b[i];
    b.resize(n);
}

void fadeEdges(Buffer& b, double in, double out) {
    size_t ni = size_t(in * kRate), no = size_t(out * kRate);
    for (size_t i = 0; i < ni && i < b.size(); ++i) b[i] *= float(double(i) / ni);
    for (size_t i = 0; i < no && i < b.size(); ++i) b[b.size() - 1 - i] *= float(double(i) / no);
}

bool writeWav(const Buffer& b, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) { unsigned char c[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; std::fwrite(c, 1, 4, f); };
    auto u16 = [&](uint16_t v) { unsigned char c[2] = {uint8_t(v), uint8_t(v >> 8)}; std::fwrite(c, 1, 2, f); };
    uint32_t data = uint32_t(b.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data);
    for (float v : b) {
        double c = std::max(-1.0, std::min(1.0, double(v)));
        u16(uint16_t(int16_t(std::lround(c * 32767))));
    }
    bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

bool run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool encode(const std::string& lame, const std::string& wav, const std::string& mp3, int kbps) {
    return run({lame, "--quiet", "--noreplaygain", "-m", "m", "-q", "2", "-b", std::to_string(kbps), "--cbr", wav, mp3});
}

// The encoded sound as a player hears it, decoded by lame's own decoder.
bool decode(const std::string& lame, const std::string& mp3, const std::string& wav) {
    return run({lame, "--quiet", "--decode", mp3, wav});
}

// The samples of a 16-bit mono PCM WAV file.
bool readWav(const std::string& path, Buffer& b) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(f);
    auto u32 = [&](size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24; };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) return false;
    bool mono16 = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = u32(at + 4);
        const size_t body = at + 8, end = std::min(bytes.size(), body + size);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16)
            mono16 = bytes[body] == 1 && bytes[body + 2] == 1 && bytes[body + 14] == 16;
        if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            if (!mono16) return false;
            b.clear();
            for (size_t i = body; i + 1 < end; i += 2) b.push_back(float(int16_t(uint16_t(bytes[i] | bytes[i + 1] << 8))) / 32768.0f);
            return true;
        }
        at = body + size + (size & 1);
    }
    return false;
}

// --- the sounds ----------------------------------------------------------------------------

Buffer music() {
    // A bansuri-like tune over a plucked drone and soft tabla, 80 beats per
    // minute, four bars of eighth notes: a 12-second loop.
    const double eighth = 0.375, loop = 32 * eighth;
    Buffer b = make(loop + 3);
    Rng rng(42);
    const int tune[32] = {76, 79, 81, 79, 76, 74, 72, -1, 74, 76, 79, 76, 74, 72, 69, -1,
                          76, 79, 81, 84, 81, 79, 76, 79, 81, 79, 76, 74, 76, 74, 72, -1};
    for (int i = 0; i < 32; ++i) {
        if (tune[i] < 0) continue;
        int len = 1;
        while (i + len < 32 && tune[i + len] < 0) ++len;
        tone(b, i * eighth, len * eighth * 0.95, midi(tune[i]), 0.22, 0.04, {{1, 1, 4}, {2, 0.18, 2}, {3, 0.05, 1}}, 0.004);
    }
    // Drone: Pa, Sa, Sa, low Sa on every beat, plucked.
    const double drone[4] = {55, 60, 60, 48};
    for (int beat = 0; beat < 16; ++beat) pluck(b, beat * 2 * eighth, midi(drone[beat % 4]), 0.22, 2.4, rng, 0.998);
    // Tabla: a deep stroke on beats 1 and 3, light strokes between.
    for (int beat = 0; beat < 16; ++beat) {
        double t = beat * 2 * eighth;
        if (beat % 2 == 0) {
            size_t s0 = size_t(t * kRate);
            double phase = 0;
            for (size_t i = 0; i < size_t(0.35 * kRate); ++i) {
                double tt = double(i) / kRate;
                phase += kTau * (95 + 60 * std::exp(-tt / 0.03)) / kRate;
                b[s0 + i] += float(0.35 * std::exp(-tt / 0.12) * std::sin(phase));
            }
        }
        tone(b, t + eighth, 0.3, 360, 0.12, 0.001, {{1, 1, 0.08}, {2.1, 0.3, 0.04}});
        noise(b, t + eighth, 0.03, 0.05, rng, [](double tt) { return std::exp(-tt / 0.008); }, [](double) { return 3000.0; }, 1.5);
    }
    foldLoop(b, loop);
    return b;
}

Buffer sparkle(const std::vector<int>& notes, double step) {
    Buffer b = make(step * notes.size() + 1.0);
    for (size_t i = 0; i < notes.size(); ++i) bellNote(b, i * step, midi(notes[i]), 0.5, 0.35);
    fadeEdges(b, 0.001, 0.05);
    return b;
}

struct Sound {
    const char* file;
    int kbps;
    std::function<Buffer()> make;
};

std::vector<Sound> sounds() {
    return {
        {"music.mp3", 128, music},
        {"TapItem.mp3", 96,
         [] {
             Buffer b = make(0.16);
             double phase = 0;
             for (size_t i = 0; i < b.size(); ++i) {
                 double t = double(i) / kRate;
                 phase += kTau * (600 + 2600 * t) / kRate;
                 b[i] = float(std::exp(-t / 0.04) * std::sin(phase));
             }
             fadeEdges(b, 0.001, 0.02);
             return b;
         }},
        {"TapButton.mp3", 96,
         [] {
             Buffer b = make(0.12);
             Rng rng(2);
             tone(b, 0, 0.12, 1500, 0.6, 0.0005, {{1, 1, 0.015}, {0.5, 0.8, 0.03}});
             noise(b, 0, 0.01, 0.4, rng, [](double t) { return std::exp(-t / 0.002); }, [](double) { return 4000.0; }, 1);
             fadeEdges(b, 0.0005, 0.02);
             return b;
         }},
        {"Sparkle_2.mp3", 96, [] { return sparkle({84, 88, 91, 96, 100}, 0.06); }},
        {"Sparkle_3.mp3", 96, [] { return sparkle({86, 91, 93, 98, 103}, 0.055); }},
        {"Sparkle_4.mp3", 96, [] { return sparkle({96, 91, 88, 93, 100}, 0.07); }},
        {"Sparkle73.mp3", 96,
         [] {
             Buffer b = make(1.8);
             Rng rng(73);
             const int scale[5] = {0, 2, 4, 7, 9};
             for (int i = 0; i < 26; ++i) {
                 int note = 84 + 12 * int(rng.next() % 2) + scale[rng.next() % 5];
                 bellNote(b, rng.uniform(0, 1.2f), midi(note), rng.uniform(0.2f, 0.45f), 0.3);
             }
             noise(b, 0, 1.6, 0.15, rng, [](double t) { return std::sin(3.14159 * t / 1.6); }, [](double t) { return 4000 + 3000 * t; }, 2);
             fadeEdges(b, 0.005, 0.2);
             return b;
         }},
        {"ViewDone.mp3", 96,
         [] {
             Buffer b = make(1.8);
             const int notes[4] = {72, 76, 79, 84};
             for (int i = 0; i < 4; ++i) {
                 double start = i * 0.12, len = i == 3 ? 1.2 : 0.5;
                 tone(b, start, len, midi(notes[i]), 0.4, 0.01, {{1, 1, 0.8}, {2, 0.5, 0.5}, {3, 0.3, 0.3}, {4, 0.15, 0.2}});
             }
             for (int i = 0; i < 6; ++i) bellNote(b, 0.45 + i * 0.07, midi(91 + (i % 3) * 5), 0.25, 0.3);
             fadeEdges(b, 0.002, 0.2);
             return b;
         }},
        {"TitleTap.mp3", 96,
         [] {
             Buffer b = make(0.7);
             Rng rng(5);
             noise(b, 0, 0.4, 0.6, rng, [](double t) { return std::sin(3.14159 * t / 0.4); }, [](double t) { return 400 + 6000 * t; }, 1.2);
             bellNote(b, 0.22, midi(84), 0.5, 0.3);
             bellNote(b, 0.3, midi(91), 0.35, 0.3);
             fadeEdges(b, 0.002, 0.1);
             return b;
         }},
        {"camera.mp3", 96,
         [] {
             Buffer b = make(0.35);
             Rng rng(6);
             for (double t0 : {0.0, 0.085}) {
                 noise(b, t0, 0.06, 0.9, rng, [](double t) { return std::exp(-t / 0.012); }, [](double) { return 3200.0; }, 1.2);
                 tone(b, t0, 0.08, 180, 0.4, 0.0005, {{1, 1, 0.02}});
             }
             fadeEdges(b, 0.0005, 0.05);
             return b;
         }},
        {"GS_Water.mp3", 96,
         [] {
             Buffer b = make(2.6);
             Rng rng(7);
             noise(b, 0, 2.6, 0.5, rng, [](double) { return 1.0; }, [](double) { return 1400.0; }, 0.8, true);
             for (int i = 0; i < 30; ++i) {
                 double start = rng.uniform(0, 2.0f), f0 = rng.uniform(400, 1100);
                 size_t s0 = size_t(start * kRate);
                 double phase = 0;
                 for (size_t k = 0; k < size_t(0.05 * kRate) && s0 + k < b.size(); ++k) {
                     double t = double(k) / kRate;
                     phase += kTau * f0 * (1 + 6 * t) / kRate;
                     b[s0 + k] += float(0.25 * std::exp(-t / 0.015) * std::sin(phase));
                 }
             }
             foldLoop(b, 2.0);
             return b;
         }},
        {"color paint.mp3", 96,
         [] {
             Buffer b = make(2.5);
             Rng rng(8);
             noise(b, 0, 2.5, 0.8, rng, [](double t) { return 0.35 + 0.65 * std::pow(std::sin(3.14159 * t), 2.0); }, [](double) { return 500.0; }, 0.7, true);
             for (int i = 0; i < 8; ++i)
                 noise(b, i * 0.25 + rng.uniform(0, 0.05f), 0.1, 0.5, rng, [](double t) { return std::sin(3.14159 * t / 0.1); }, [](double) { return 320.0; }, 3);
             foldLoop(b, 2.0);
             return b;
         }},
        {"flour pour.mp3", 96,
         [] {
             Buffer b = make(1.5);
             Rng rng(9);
             noise(b, 0, 1.5, 0.5, rng, [](double t) { return std::min(1.0, t / 0.2) * std::min(1.0, (1.5 - t) / 0.4); }, [](double) { return 5000.0; }, 0.6);
             for (int i = 0; i < 260; ++i) {
                 size_t at = size_t(rng.uniform(0.05f, 1.3f) * kRate);
                 float v = rng.uniform(-0.6f, 0.6f);
                 for (int k = 0; k < 30 && at + k < b.size(); ++k) b[at + k] += float(v * std::exp(-k / 6.0));
             }
             fadeEdges(b, 0.01, 0.1);
             return b;
         }},
        {"wax liquid rub.mp3", 96,
         [] {
             Buffer b = make(0.7);
             Rng rng(10);
             noise(b, 0, 0.7, 1, rng, [](double t) { return std::sin(3.14159 * t / 0.7) * (0.5 + 0.5 * std::sin(kTau * 9 * t)); }, [](double) { return 900.0; }, 1.5);
             fadeEdges(b, 0.005, 0.05);
             return b;
         }},
        {"applying_mask.mp3", 96,
         [] {
             Buffer b = make(0.8);
             Rng rng(11);
             noise(b, 0, 0.8, 1, rng, [](double t) { return std::sin(3.14159 * t / 0.8); }, [](double t) { return 3000 - 3000 * t; }, 0.9, true);
             fadeEdges(b, 0.005, 0.05);
             return b;
         }},
        {"towel RUB.mp3", 96,
         [] {
             Buffer b = make(0.75);
             Rng rng(12);
             for (double t0 : {0.0, 0.25, 0.5})
                 noise(b, t0, 0.22, 1, rng, [](double t) { return std::sin(3.14159 * t / 0.22); }, [](double) { return 600.0; }, 1.0);
             fadeEdges(b, 0.005, 0.03);
             return b;
         }},
    };
}

}  // namespace

bool writeSounds(const std::string& dir, const std::string& workDir, const std::string& lame, std::string& error) {
    // The levels of the decoded files, for reviewers.
    std::string report = "sound\tloudest 400 ms (LUFS)\tintegrated (LUFS)\ttrue peak (dBTP)\n";
    for (const Sound& s : sounds()) {
        const std::string base(s.file), stem = workDir + "/" + base.substr(0, base.size() - 4);
        const std::string wav = stem + ".wav", decoded = stem + ".decoded.wav", mp3 = dir + "/" + base;
        const bool isMusic = base == "music.mp3";
        const double target = isMusic ? kMusicLoudness : kEffectsLoudness;
        const Buffer made = s.make();
        // The source's target and peak ceiling move by what the encoding
        // changed, until the decoded sound meets the figures.
        double aim = target, ceiling = kPlayedPeakCeiling - 0.5;
        Loudness played;
        bool met = false;
        for (int round = 0; round < 8 && !met; ++round) {
            Buffer b = made;
            if (!setLoudness(b, aim, isMusic, ceiling)) {
                error = "cannot bring " + base + " to its loudness under the peak ceiling";
                return false;
            }
            if (!writeWav(b, wav)) {
                error = "cannot write " + wav;
                return false;
            }
            Buffer heard;
            if (!encode(lame, wav, mp3, s.kbps) || !decode(lame, mp3, decoded) || !readWav(decoded, heard)) {
                error = "lame could not encode and decode " + wav + " (is the package 'lame' installed?)";
                return false;
            }
            played = measure(heard);
            const double off = target - loudnessOf(played, isMusic);
            met = std::fabs(off) <= kLoudnessTolerance && played.truePeak <= kPlayedPeakCeiling;
            aim += off;
            if (played.truePeak > kPlayedPeakCeiling) ceiling -= played.truePeak - kPlayedPeakCeiling + 0.1;
        }
        if (!met) {
            error = "the encoded " + base + " misses its loudness or peak ceiling";
            return false;
        }
        char line[160];
        std::snprintf(line, sizeof line, "%s\t%.2f\t%.2f\t%.2f\n", s.file, played.loudest400ms, played.integrated, played.truePeak);
        report += line;
    }
    std::FILE* f = std::fopen((workDir + "/loudness.txt").c_str(), "wb");
    if (f) {
        std::fputs(report.c_str(), f);
        std::fclose(f);
    }
    return true;
}

}  // namespace gen
