// Background music and sound effects. `Audio` is what game code talks to: it
// writes the event log, hands out effect ids and knows when an effect has
// ended (from the decoded length, on the game clock). The sound itself goes
// to a backend: SDL_mixer in the window and the page, nothing when headless.
//
// Threads: main thread only, except mp3Duration() and wavDuration(), which
// read only the bytes they are given and may be called from any thread.
// SDL_mixer mixes on SDL's audio thread, but the engine installs no callback
// there (no channel-finished or music-finished hook): an effect's end is
// known from its decoded length on the game clock, so no engine code runs on
// the audio thread.
#pragma once

#include <map>
#include <memory>
#include <cstddef>
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    // `id` is the front's id for the effect.
    virtual void playEffect(unsigned int id, const std::string& path, bool loop, float pitch, float pan,
                            float gain) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

// Plays nothing (headless runs and tests).
class NullAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string&, bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
    void playEffect(unsigned int, const std::string&, bool, float, float, float) override {}
    void stopEffect(unsigned int) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
};

// SDL_mixer; falls back to silence when no audio device opens. SDL's audio
// thread streams the music from bytes the backend keeps; stopping or
// replacing the music halts the stream before they are freed.
std::unique_ptr<AudioBackend> makeSdlMixerBackend();

class Audio {
public:
    explicit Audio(std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>());
    void setBackend(std::unique_ptr<AudioBackend> backend);

    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // Returns a fresh non-zero id, also for a missing file (which plays nothing).
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    // No-op for 0, an unknown id or an ended effect.
    void stopEffect(unsigned int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // True while the effect has not ended (an effect held by pause all
    // counts as not ended).
    bool isEffectPlaying(unsigned int id) const;
    // Ends effects whose decoded length has run out (game clock).
    void update(double now);
    void setClock(double now) { now_ = now; }
    // A fresh start: stops everything, forgets effects and cached lengths,
    // restores volumes to 1 and numbers effects from 1 again.
    void reset();

    // Decoded length in seconds of a sound asset (MP3, or RIFF WAVE); < 0 if
    // missing or unreadable. Cached per resolved path.
    double soundLength(const std::string& file);

private:
    struct Effect {
        double endsAt;  // < 0: loops
        bool paused;
        double pausedRemaining;
    };
    bool hasEnded(const Effect& effect) const;
    void expire();
    std::unique_ptr<AudioBackend> backend_;
    std::map<unsigned int, Effect> effects_;
    std::map<std::string, double> lengths_;
    unsigned int nextId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    double now_ = 0;
};

// Length in seconds of an MPEG audio (MP3) stream; < 0 when the bytes hold
// no valid frame sequence (truncated or corrupt files count as unreadable).
// Accepted layout: optional ID3v2 tags, then MPEG-1/2/2.5 Layer III frames of
// one version and sample rate that follow one another without a gap to the
// end of the data, where one 128-byte ID3v1 tag may stand. Up to 4 KiB of
// other bytes may precede the first frame; a first frame found that way must
// begin at least three frames. The length counts the samples of every audio
// frame (an encoder's Xing/Info/VBRI header frame is not audio), less the
// encoder delay and padding that a LAME tag records, as decoders drop them.
// Any thread.
double mp3Duration(const unsigned char* data, size_t size);

// Length in seconds of a RIFF WAVE file (PCM data chunk size / byte rate);
// < 0 when the header is malformed or the data chunk runs past the end.
// Any thread.
double wavDuration(const unsigned char* data, size_t size);

}  // namespace engine
