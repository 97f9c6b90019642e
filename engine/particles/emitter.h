// The particle simulation, free of any node or drawing: configuration read
// from a particle-designer property list, and an emitter that spawns and
// moves particles. Positions are in the effect node's own units relative to
// the emitter's origin at birth; `origin` records where (in the parent's
// space) the emitter stood when the particle was born, so a moving emitter
// leaves a trail.
//
// Threads: any thread; values are not shared. Emitter::update() calls the
// `random` it is given on the calling thread, so that function must be safe
// there (the game's random32() is main thread only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

struct EmitterConfig {
    int maxParticles = 0;
    float duration = -1;  // seconds; -1 = without end
    float lifespan = 1, lifespanVariance = 0;
    float angle = 90, angleVariance = 0;  // degrees, counter-clockwise from +x as the format defines
    float speed = 0, speedVariance = 0;
    Vec2 gravity;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;
    Vec2 sourcePositionVariance;
    float startSize = 0, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0;  // -1 = same as start
    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F finishColor, finishColorVariance{0, 0, 0, 0};
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    int emitterType = 0;  // 0 gravity, 1 radius
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    int blendSource = 770, blendDestination = 771;  // GL blend factors
    std::string textureFileName;
    std::vector<unsigned char> textureImageData;  // decoded (un-gzipped) bytes, empty if none
};

// Hard limits applied when loading; a file asking for more is clamped.
constexpr int kMaxParticlesPerEffect = 5000;
constexpr float kMaxParticleSize = 2048;
// Largest decoded embedded picture; bigger data is refused while inflating.
constexpr size_t kMaxEmbeddedImageBytes = 32u << 20;

// Parses a property list (XML). Returns false (with a reason) for anything
// that is not a readable particle description; clamps absurd values (count,
// sizes, lifespans, NaN) and says so in `warning`.
bool loadEmitterConfig(const std::vector<unsigned char>& plist, EmitterConfig& out, std::string& error,
                       std::string& warning);

struct Particle {
    Vec2 origin;  // emitter position in the parent's space at birth
    Vec2 pos;     // relative to origin, in the node's units
    Vec2 startPos;
    Vec2 direction;
    float radialAccel = 0, tangentialAccel = 0;
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

class Emitter {
public:
    EmitterConfig config;
    // Emission begins again from the start; live particles are cleared.
    void reset();
    // No new particles; live ones finish their life.
    void stop();
    // Advances by dt seconds; `origin` is the emitter's position in the
    // parent's space now. `random` gives uniform 32-bit numbers.
    void update(float dt, Vec2 origin, uint32_t (*random)());
    bool active() const { return active_; }
    int liveCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Particles per second: total particles / lifespan (0 for no lifespan).
    float emissionRate() const;
    // Changes the total particle count, clamped to 0..kMaxParticlesPerEffect;
    // live particles beyond the new count are dropped. Returns the count used.
    int setMaxParticles(int count);
    // A silent emitter keeps its clock (duration, stop) but never spawns;
    // used for effects whose file could not be loaded.
    void setSilent(bool silent) { silent_ = silent; }
    bool silent() const { return silent_; }
    // Seconds since the start or the last reset.
    double elapsed() const { return elapsed_; }

private:
    void spawn(Vec2 origin, uint32_t (*random)());
    void advance(Particle& p, float dt) const;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool silent_ = false;
    double elapsed_ = 0;
    double owed_ = 0;  // particles due but not yet spawned (fractional)
};

// base64 text to bytes; false on characters outside the alphabet.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out);
// gzip or zlib stream to bytes, refusing output larger than `limit`.
bool inflateBytes(const std::vector<unsigned char>& in, std::vector<unsigned char>& out, size_t limit);

}  // namespace engine
