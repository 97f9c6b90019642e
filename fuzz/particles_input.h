// Particle property lists from anywhere: the loader refuses or clamps
// whatever it reads, an accepted effect runs with finite particles inside
// the limits, and an embedded picture goes through the image decoder.
// Shared by the fuzz target and the tests that replay its inputs.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/particles/emitter.h"
#include "engine/render/texture.h"
#include "fuzz/fuzz_check.h"

namespace fuzzing::particles {

using namespace engine;

// Both components must pass, so one NaN or infinite coordinate fails the whole vector.
inline bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// NaN fails both comparisons, so colour channels need no separate finiteness check.
inline bool unit(float v) { return v >= 0 && v <= 1; }

inline void checkConfig(const EmitterConfig& c) {
    FUZZ_REQUIRE(c.maxParticles >= 0 && c.maxParticles <= kMaxParticlesPerEffect);
    // Exactly -1 is exempt from the range, while -0.5 fails. Infinity would pass the lower bound,
    // hence the extra finiteness test.
    FUZZ_REQUIRE(c.duration == -1 || (c.duration >= 0 && std::isfinite(c.duration)));
    FUZZ_REQUIRE(c.lifespan >= 0 && std::isfinite(c.lifespan));
    FUZZ_REQUIRE(c.lifespanVariance >= 0 && std::isfinite(c.lifespanVariance));
    // The upper bound already rules out infinity and the comparisons rule out NaN, so sizes need
    // no finiteness test.
    FUZZ_REQUIRE(c.startSize >= 0 && c.startSize <= kMaxParticleSize);
    FUZZ_REQUIRE(c.finishSize == -1 || (c.finishSize >= 0 && c.finishSize <= kMaxParticleSize));
    FUZZ_REQUIRE(c.emitterType == 0 || c.emitterType == 1);
    FUZZ_REQUIRE(finite(c.gravity) && finite(c.sourcePositionVariance));
    FUZZ_REQUIRE(std::isfinite(c.speed) && std::isfinite(c.angle) && std::isfinite(c.maxRadius));
    FUZZ_REQUIRE(c.textureImageData.size() <= kMaxEmbeddedImageBytes);
}

// A null texture counts as a refusal and passes; only a decoded one has its size and surface
// checked.
inline void decodePicture(const std::vector<unsigned char>& bytes) {
    TextureCache& cache = TextureCache::instance();
    const Texture* texture = cache.fromMemory("fuzz.plist#embedded", bytes);
    if (texture) {
        FUZZ_REQUIRE(texture->width() > 0 && texture->width() <= TextureCache::kMaxEdge);
        FUZZ_REQUIRE(texture->height() > 0 && texture->height() <= TextureCache::kMaxEdge);
        FUZZ_REQUIRE(texture->surface() != nullptr);
    }
    // Each input uses the same name in the shared cache, so its entry must not outlive this call.
    // The texture pointer is not used after this.
    cache.clear();
}

inline void run(EmitterConfig config) {
    Emitter emitter;
    emitter.config = std::move(config);
    // Restarting the random sequence makes a replayed input spawn the same particles.
    fuzzing::randomState() = 1;
    for (int frame = 0; frame < 8; ++frame) {
        // The emitter moves 3 units a frame, from x = 0 to x = 21 over the eight frames.
        emitter.update(1.0f / 60.0f, {frame * 3.0f, 0}, fuzzing::nextRandom);
        FUZZ_REQUIRE(emitter.liveCount() <= kMaxParticlesPerEffect);
    }
    for (const Particle& p : emitter.particles()) {
        FUZZ_REQUIRE(finite(p.pos) && finite(p.direction));
        FUZZ_REQUIRE(p.size >= 0 && p.size <= kMaxParticleSize);
        FUZZ_REQUIRE(unit(p.color.r) && unit(p.color.g) && unit(p.color.b) && unit(p.color.a));
        FUZZ_REQUIRE(std::isfinite(p.rotation) && std::isfinite(p.timeToLive));
    }
    // One more update runs after the stop, so the reset is tried on an emitter that has already
    // been stopped.
    emitter.stop();
    emitter.update(1.0f / 60.0f, {}, fuzzing::nextRandom);
    emitter.reset();
    FUZZ_REQUIRE(emitter.liveCount() == 0);
}

inline void checkInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> plist(data, data + size);
    EmitterConfig config;
    std::string error, warning;
    if (!loadEmitterConfig(plist, config, error, warning)) {
        FUZZ_REQUIRE(!error.empty());
        return;
    }
    checkConfig(config);
    // The picture is read before the next line moves the config away.
    if (!config.textureImageData.empty()) decodePicture(config.textureImageData);
    run(std::move(config));
}

}  // namespace fuzzing::particles
