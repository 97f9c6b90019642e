// Sound through SDL_mixer: one music stream and up to kChannels effects at
// once. Effects are decoded in full on first use and kept per path. Pitch is
// not applied (SDL_mixer has no resampling per channel); gain, pan and the
// effects volume are. When no audio device opens, every call does nothing.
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
    }

    ~SdlMixerBackend() override {
        if (!open_) return;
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
        Mix_VolumeMusic(mixerVolume(musicVolume_));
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
        if (open_) Mix_VolumeMusic(mixerVolume(volume));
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
        return mixerVolume(std::isfinite(gain) ? gain * effectsVolume_ : 0.0f);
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
