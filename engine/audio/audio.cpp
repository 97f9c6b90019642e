/*
 * Plays music and effects through a replaceable backend while keeping its own record of which
 * effects still sound. That record rests on file lengths and the time passed to update, not on the
 * backend, so isEffectPlaying answers the same with the silent backend. Requests are logged before
 * the file is checked, so a missing sound still leaves its trace.
 */
#include "engine/audio/audio.h"

#include <cstring>
#include <vector>

#include "engine/core/event_log.h"
#include "engine/core/files.h"

namespace engine {

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    // backend_ is never left null, so the other methods call it unchecked.
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) {
        backend_->stopMusic();
        // The old backend is silenced before it is dropped. effects_ is kept, so its effects still
        // run out by the clock, though the new backend is not asked to play them.
        for (auto& [id, effect] : effects_) backend_->stopEffect(id);
    }
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

// --- background music -------------------------------------------------------

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    eventLog().event((loop ? "music-loop " : "music ") + file);
    if (soundLength(file) < 0) {
        // Nothing to play; the music asked for before it stops all the same.
        eventLog().missing(file);
        backend_->stopMusic();
        return;
    }
    backend_->playMusic(FileSystem::instance().assetPath(file), loop);
}

void Audio::pauseBackgroundMusic() {
    eventLog().event("music-pause");
    backend_->pauseMusic();
}

void Audio::resumeBackgroundMusic() {
    eventLog().event("music-resume");
    backend_->resumeMusic();
}

void Audio::stopBackgroundMusic() { backend_->stopMusic(); }

void Audio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = volume;
    eventLog().eventf("volume music %g", double(volume));
    backend_->setMusicVolume(volume);
}

// --- effects ------------------------------------------------------------------

bool Audio::hasEnded(const Effect& effect) const {
    // A negative endsAt marks a loop, which has no end, and a paused effect cannot end. The end
    // itself counts as over: started at 2 with length 1.5, an effect has ended at 3.5.
    return !effect.paused && effect.endsAt >= 0 && effect.endsAt <= now_;
}

void Audio::expire() {
    for (auto it = effects_.begin(); it != effects_.end();) {
        if (hasEnded(it->second))
            it = effects_.erase(it);
        else
            ++it;
    }
}

unsigned int Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    unsigned int id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // ids stay non-zero even after wrapping
    // After the counter wraps, an id may still belong to an old entry, such as a long-running
    // loop; the new effect must not inherit it.
    effects_.erase(id);
    eventLog().eventf("%s %s %u", loop ? "sound-loop" : "sound", file.c_str(), id);
    double length = soundLength(file);
    if (length < 0) {
        // The id stands for an effect that has already ended.
        eventLog().missing(file);
        return id;
    }
    effects_[id] = Effect{loop ? -1.0 : now_ + length, false, 0};
    backend_->playEffect(id, FileSystem::instance().assetPath(file), loop, pitch, pan, gain);
    return id;
}

void Audio::stopEffect(unsigned int id) {
    eventLog().eventf("sound-stop %u", id);
    auto it = effects_.find(id);
    if (it == effects_.end()) return;
    // Asked before the erase, which destroys the entry. The backend is not told to stop an effect
    // that has run out.
    bool ended = hasEnded(it->second);
    effects_.erase(it);
    if (!ended) backend_->stopEffect(id);
}

void Audio::pauseAllEffects() {
    eventLog().event("effects-pause");
    // Effects already over must go first; once marked paused they would no longer count as ended.
    expire();
    for (auto& [id, effect] : effects_) {
        if (effect.paused) continue;
        effect.paused = true;
        // Keeps the time left, so the pause does not use it up: ending at 12 and paused at 10
        // leaves 2, and resuming at 15 moves the end to 17.
        effect.pausedRemaining = effect.endsAt < 0 ? 0 : effect.endsAt - now_;
    }
    backend_->pauseAllEffects();
}

void Audio::resumeAllEffects() {
    eventLog().event("effects-resume");
    for (auto& [id, effect] : effects_) {
        if (!effect.paused) continue;
        effect.paused = false;
        if (effect.endsAt >= 0) effect.endsAt = now_ + effect.pausedRemaining;
    }
    backend_->resumeAllEffects();
}

void Audio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    eventLog().eventf("volume effects %g", double(volume));
    backend_->setEffectsVolume(volume);
}

bool Audio::isEffectPlaying(unsigned int id) const {
    auto it = effects_.find(id);
    return it != effects_.end() && !hasEnded(it->second);
}

void Audio::update(double now) {
    now_ = now;
    expire();
}

void Audio::reset() {
    backend_->stopMusic();
    // Stops go out before the entries are cleared and ids restart at 1, while the old ids still
    // name the sounds playing.
    for (auto& [id, effect] : effects_)
        if (!hasEnded(effect)) backend_->stopEffect(id);
    effects_.clear();
    lengths_.clear();
    nextId_ = 1;
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
    now_ = 0;
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

// --- lengths --------------------------------------------------------------------

double Audio::soundLength(const std::string& file) {
    // The cache is keyed by resolved path. Failures are stored as -1 too, so a missing file is not
    // read again until reset clears the cache.
    std::string path = FileSystem::instance().assetPath(file);
    auto cached = lengths_.find(path);
    if (cached != lengths_.end()) return cached->second;
    std::vector<unsigned char> bytes;
    double length = -1;
    if (!file.empty() && readFile(path, bytes, FileKind::Sound)) {
        // A WAVE file has "RIFF" at byte 0, a four-byte size, then "WAVE" at byte 8, so 12 bytes
        // must exist before comparing. Other content is measured as MP3.
        bool wave = bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
                    std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
        length = wave ? wavDuration(bytes.data(), bytes.size()) : mp3Duration(bytes.data(), bytes.size());
    }
    lengths_[path] = length;
    return length;
}

}  // namespace engine
