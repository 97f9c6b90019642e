// Sound through SDL_mixer: one music stream and up to kChannels effects at
// once. Effects are decoded in full on first use and kept per path. Pitch is
// not applied (SDL_mixer has no resampling per channel); gain, pan and the
// effects volume are. When no audio device opens, every call does nothing.
//
// The mix never clips: SDL_mixer sums the channels into the device's
// samples and cuts whatever passes full scale. So every channel and the
// music play kHeadroom under their volume, where the sum of many stays in
// range, and the post-mix hook (on SDL's audio thread) brings the mix back
// up by 1 / kHeadroom through a peak limiter: a sound alone comes out as
// loud as it is (its peaks lie under the ceiling, untouched), several at
// once are held under the ceiling instead of being cut.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/files.h"

namespace engine {

namespace {

constexpr int kChannels = 32;
// Longest effect decoded (10 minutes of 44.1 kHz stereo: about 100 MiB).
constexpr double kMaxEffectSeconds = 600;

double effectSeconds(const std::vector<unsigned char>& bytes) {
    const bool wave = bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
                      std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
    return wave ? wavDuration(bytes.data(), bytes.size()) : mp3Duration(bytes.data(), bytes.size());
}

// The mix's level under full scale, made up after mixing (12 dB).
constexpr float kHeadroom = 0.25f;
// The limiter's ceiling, -0.5 dBFS: the effects alone peak at -1 dBTP.
constexpr float kCeiling = 0.944f;
// How fast the limiter lets go after a peak.
constexpr float kReleaseSeconds = 0.05f;

// A brick-wall peak limiter for interleaved frames: its gain drops at once
// to what holds a frame's loudest sample at the ceiling and recovers toward
// 1 afterwards. Audio thread only.
class PeakLimiter {
public:
    void setUp(int frequency, int channels, float makeup) {
        channels_ = std::max(channels, 1);
        makeup_ = makeup;
        recovery_ = 1.0f - std::exp(-1.0f / (std::max(frequency, 1) * kReleaseSeconds));
        gain_ = 1;
    }
    int channels() const { return channels_; }
    // Samples in -1..1 (`read`), written back by `write`.
    template <typename Read, typename Write>
    void process(int frames, Read read, Write write) {
        for (int frame = 0; frame < frames; ++frame) {
            float peak = 0;
            for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(read(frame * channels_ + c)) * makeup_);
            const float hold = peak > kCeiling ? kCeiling / peak : 1.0f;
            gain_ = std::min(gain_ + (1.0f - gain_) * recovery_, hold);
            const float scale = makeup_ * gain_;
            for (int c = 0; c < channels_; ++c) write(frame * channels_ + c, read(frame * channels_ + c) * scale);
        }
    }

private:
    int channels_ = 2;
    float makeup_ = 1;
    float recovery_ = 0;
    float gain_ = 1;
};

int mixerVolume(float volume) {
    if (!(volume > 0)) return 0;  // also NaN
    if (volume >= 1) return MIX_MAX_VOLUME;
    return int(std::lround(double(volume) * MIX_MAX_VOLUME));
}

class SdlMixerBackend : public AudioBackend {
public:
    SdlMixerBackend() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            SDL_Log("audio: no audio subsystem: %s", SDL_GetError());
            return;
        }
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
            SDL_Log("audio: no audio device, playing silence: %s", Mix_GetError());
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        open_ = true;
        Mix_AllocateChannels(kChannels);
        channels_.assign(kChannels, Channel{});
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) != 0 &&
            (format == AUDIO_S16SYS || format == AUDIO_F32SYS)) {
            format_ = format;
            headroom_ = kHeadroom;
            limiter_.setUp(frequency, channels, 1.0f / kHeadroom);
            Mix_SetPostMix(&SdlMixerBackend::postMix, this);
        }
    }

    ~SdlMixerBackend() override {
        if (!open_) return;
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& [path, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void playMusic(const std::string& path, bool loop) override {
        if (!open_) return;
        stopMusic();
        // Read through the engine's reader (regular files only, capped);
        // the stream reads from these bytes while the music plays.
        std::string why;
        if (!readFile(path, musicBytes_, FileKind::Sound, &why)) {
            SDL_Log("audio: cannot read music %s: %s", path.c_str(), why.c_str());
            return;
        }
        SDL_RWops* stream = SDL_RWFromConstMem(musicBytes_.data(), int(musicBytes_.size()));
        music_ = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
        if (!music_) {
            SDL_Log("audio: cannot load music %s: %s", path.c_str(), Mix_GetError());
            musicBytes_.clear();
            return;
        }
        Mix_VolumeMusic(mixerVolume(musicVolume_ * headroom_));
        Mix_PlayMusic(music_, loop ? -1 : 1);
    }

    void pauseMusic() override {
        if (open_) Mix_PauseMusic();
    }
    void resumeMusic() override {
        if (open_) Mix_ResumeMusic();
    }

    void stopMusic() override {
        if (!open_) return;
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        musicBytes_.clear();
    }

    void setMusicVolume(float volume) override {
        musicVolume_ = volume;
        if (open_) Mix_VolumeMusic(mixerVolume(volume * headroom_));
    }

    void playEffect(unsigned int id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override {
        if (!open_) return;
        Mix_Chunk* chunk = load(path);
        if (!chunk) return;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) return;  // every channel busy: the effect is dropped
        channels_[channel] = Channel{id, gain};
        Mix_Volume(channel, channelVolume(gain));
        float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
        Uint8 left = Uint8(std::lround(255 * (p > 0 ? 1 - p : 1)));
        Uint8 right = Uint8(std::lround(255 * (p < 0 ? 1 + p : 1)));
        Mix_SetPanning(channel, left, right);
    }

    void stopEffect(unsigned int id) override {
        if (!open_ || id == 0) return;
        for (int channel = 0; channel < kChannels; ++channel) {
            if (channels_[channel].id != id) continue;
            // The channel may since have finished and been reused.
            if (Mix_Playing(channel)) Mix_HaltChannel(channel);
            channels_[channel].id = 0;
        }
    }

    void pauseAllEffects() override {
        if (open_) Mix_Pause(-1);
    }
    void resumeAllEffects() override {
        if (open_) Mix_Resume(-1);
    }

    void setEffectsVolume(float volume) override {
        effectsVolume_ = volume;
        if (!open_) return;
        for (int channel = 0; channel < kChannels; ++channel)
            Mix_Volume(channel, channelVolume(channels_[channel].gain));
    }

private:
    struct Channel {
        unsigned int id = 0;
        float gain = 1.0f;
    };

    int channelVolume(float gain) const {
        return mixerVolume(std::isfinite(gain) ? gain * effectsVolume_ * headroom_ : 0.0f);
    }

    // SDL_mixer's post-mix hook, on the audio thread: the mixed samples
    // brought back to their level through the limiter.
    static void postMix(void* self, Uint8* stream, int bytes) {
        auto* backend = static_cast<SdlMixerBackend*>(self);
        const int channels = backend->limiter_.channels();
        if (backend->format_ == AUDIO_F32SYS) {
            auto* samples = reinterpret_cast<float*>(stream);
            const int frames = bytes / int(sizeof(float)) / channels;
            backend->limiter_.process(
                frames, [samples](int i) { return samples[i]; },
                [samples](int i, float value) { samples[i] = std::clamp(value, -1.0f, 1.0f); });
        } else {
            auto* samples = reinterpret_cast<Sint16*>(stream);
            const int frames = bytes / int(sizeof(Sint16)) / channels;
            backend->limiter_.process(
                frames, [samples](int i) { return samples[i] / 32768.0f; },
                [samples](int i, float value) {
                    samples[i] = Sint16(std::lround(std::clamp(value * 32768.0f, -32768.0f, 32767.0f)));
                });
        }
    }

    Mix_Chunk* load(const std::string& path) {
        auto it = chunks_.find(path);
        if (it != chunks_.end()) return it->second;
        // Decoded in full from the bytes, which can go afterwards.
        std::vector<unsigned char> bytes;
        std::string why;
        Mix_Chunk* chunk = nullptr;
        if (!readFile(path, bytes, FileKind::Sound, &why)) {
            SDL_Log("audio: cannot read sound %s: %s", path.c_str(), why.c_str());
        } else if (effectSeconds(bytes) > kMaxEffectSeconds) {
            // An effect is decoded whole into memory: a long one (a small
            // file can hold hours of sound) would take gigabytes.
            SDL_Log("audio: sound %s is longer than %g s, not played", path.c_str(), kMaxEffectSeconds);
        } else if (SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()))) {
            chunk = Mix_LoadWAV_RW(stream, 1);
            if (!chunk) SDL_Log("audio: cannot load sound %s: %s", path.c_str(), Mix_GetError());
        }
        chunks_[path] = chunk;
        return chunk;
    }

    bool open_ = false;
    // The mix's level under full scale (1: no post-mix hook, where the
    // device's samples are of a kind it does not read).
    float headroom_ = 1.0f;
    Uint16 format_ = 0;
    PeakLimiter limiter_;
    Mix_Music* music_ = nullptr;
    std::vector<unsigned char> musicBytes_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<Channel> channels_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSdlMixerBackend() { return std::make_unique<SdlMixerBackend>(); }

}  // namespace engine
