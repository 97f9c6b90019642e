/*
 * Runs a particle effect step by step. update() drives it: it turns elapsed time into births owed,
 * has spawn() roll a particle from `config`, then ages the whole list and lets advance() move the
 * survivors. spawn() converts start and finish values into changes per second, so advance() needs
 * just the particle and dt. Dead particles are replaced from the back of the list, so a particle's
 * index does not follow its age.
 */
#include "engine/particles/emitter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// Emission compares accumulated fractions of a particle; the slack keeps a
// whole number of particles per second from losing one to rounding.
constexpr double kEmitSlack = 1e-6;

// Uniform in [-1, 1).
inline float minusOneToOne(uint32_t (*random)()) {
    // Scaling by 2/2^32 maps 0 to -1 and 2147483648 to 0. The sum is done in double because a
    // float cannot hold every 32-bit number.
    return static_cast<float>(static_cast<double>(random()) * (2.0 / 4294967296.0) - 1.0);
}

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

float Emitter::emissionRate() const {
    // The negated test also catches a NaN lifespan, and zero would divide by zero. 100 particles
    // living 2 seconds give 50 per second.
    if (config.maxParticles <= 0 || !(config.lifespan > 0)) return 0;
    return static_cast<float>(config.maxParticles) / config.lifespan;
}

void Emitter::reset() {
    active_ = true;
    elapsed_ = 0;
    owed_ = 0;
    particles_.clear();
}

void Emitter::stop() {
    active_ = false;
    // Without this a fraction of a particle would outlast the stop.
    owed_ = 0;
}

int Emitter::setMaxParticles(int count) {
    count = std::clamp(count, 0, kMaxParticlesPerEffect);
    config.maxParticles = count;
    // Cuts from the back of the list, which after removals need not hold the youngest particles.
    if (static_cast<int>(particles_.size()) > count) particles_.resize(static_cast<size_t>(count));
    return count;
}

void Emitter::spawn(Vec2 origin, uint32_t (*random)()) {
    const EmitterConfig& c = config;
    Particle p;
    p.origin = origin;
    // A variance larger than the lifespan can give a life of 0. The inverse is then 0 too, so the
    // rates below stay finite, and update() removes the particle in the same call.
    p.timeToLive = std::max(0.0f, c.lifespan + c.lifespanVariance * minusOneToOne(random));
    const float life = p.timeToLive;
    const float inverseLife = life > 0 ? 1.0f / life : 0.0f;

    p.pos = {c.sourcePositionVariance.x * minusOneToOne(random), c.sourcePositionVariance.y * minusOneToOne(random)};
    p.startPos = p.pos;

    Color4F start{clamp01(c.startColor.r + c.startColorVariance.r * minusOneToOne(random)),
                  clamp01(c.startColor.g + c.startColorVariance.g * minusOneToOne(random)),
                  clamp01(c.startColor.b + c.startColorVariance.b * minusOneToOne(random)),
                  clamp01(c.startColor.a + c.startColorVariance.a * minusOneToOne(random))};
    Color4F end{clamp01(c.finishColor.r + c.finishColorVariance.r * minusOneToOne(random)),
                clamp01(c.finishColor.g + c.finishColorVariance.g * minusOneToOne(random)),
                clamp01(c.finishColor.b + c.finishColorVariance.b * minusOneToOne(random)),
                clamp01(c.finishColor.a + c.finishColorVariance.a * minusOneToOne(random))};
    p.color = start;
    // Both colours are clamped first, so the slope leads to a colour that can be reached: red
    // going from 1 to 0 over 2 seconds changes by -0.5 per second.
    p.deltaColor = {(end.r - start.r) * inverseLife, (end.g - start.g) * inverseLife,
                    (end.b - start.b) * inverseLife, (end.a - start.a) * inverseLife};

    float startSize = std::clamp(c.startSize + c.startSizeVariance * minusOneToOne(random), 0.0f, kMaxParticleSize);
    float endSize = startSize;
    // A negative finish size keeps the start size for life: the difference below is 0.
    if (c.finishSize >= 0)
        endSize = std::clamp(c.finishSize + c.finishSizeVariance * minusOneToOne(random), 0.0f, kMaxParticleSize);
    p.size = startSize;
    p.deltaSize = (endSize - startSize) * inverseLife;

    float startRotation = c.rotationStart + c.rotationStartVariance * minusOneToOne(random);
    float endRotation = c.rotationEnd + c.rotationEndVariance * minusOneToOne(random);
    p.rotation = startRotation;
    p.deltaRotation = (endRotation - startRotation) * inverseLife;

    float angle = c.angle + c.angleVariance * minusOneToOne(random);
    if (c.emitterType == 1) {
        // Radius mode: the particle circles the origin, its radius moving
        // from the maximum to the minimum over its life.
        float startRadius = c.maxRadius + c.maxRadiusVariance * minusOneToOne(random);
        float endRadius = c.minRadius + c.minRadiusVariance * minusOneToOne(random);
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * inverseLife;
        p.angle = angle;
        p.degreesPerSecond = c.rotatePerSecond + c.rotatePerSecondVariance * minusOneToOne(random);
        float a = p.angle * kDegToRad;
        // Placed on its circle at birth, because advance() derives the position from angle and
        // radius and does not read the old one.
        p.pos = p.startPos + Vec2(std::cos(a), std::sin(a)) * p.radius;
    } else {
        float a = angle * kDegToRad;
        float speed = c.speed + c.speedVariance * minusOneToOne(random);
        // `direction` is a velocity, not a unit vector: angle 90 at speed 100 gives about (0,
        // 100).
        p.direction = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = c.radialAcceleration + c.radialAccelVariance * minusOneToOne(random);
        p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelVariance * minusOneToOne(random);
    }
    particles_.push_back(p);
}

void Emitter::advance(Particle& p, float dt) const {
    if (config.emitterType == 1) {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        float a = p.angle * kDegToRad;
        p.pos = p.startPos + Vec2(std::cos(a), std::sin(a)) * p.radius;
    } else {
        // Radial acceleration pushes away from the origin, tangential turns
        // a quarter counter-clockwise from it; gravity is added as given.
        Vec2 radial;
        float lengthSquared = p.pos.x * p.pos.x + p.pos.y * p.pos.y;
        // At the origin there is no outward direction, and dividing by the zero length would put
        // NaN into the position for good.
        if (lengthSquared > 0) {
            float inverse = 1.0f / std::sqrt(lengthSquared);
            radial = {p.pos.x * inverse, p.pos.y * inverse};
        }
        // At (3, 4) the outward direction is (0.6, 0.8), so a tangential acceleration of 10 adds
        // (-8, 6).
        Vec2 tangential{-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel};
        Vec2 acceleration = radial * p.radialAccel + tangential + config.gravity;
        // Velocity changes before position, so a force already shows in this step: gravity -100
        // from rest with dt 0.1 gives velocity -10 and a move of -1.
        p.direction += acceleration * dt;
        p.pos += p.direction * dt;
    }
    p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
    p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
    p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
    p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
    // Clamped at both ends: on its last frame a particle can step a rounding
    // error past its finishing size, which may itself be the largest allowed.
    p.size = std::clamp(p.size + p.deltaSize * dt, 0.0f, kMaxParticleSize);
    p.rotation += p.deltaRotation * dt;
}

void Emitter::update(float dt, Vec2 origin, uint32_t (*random)()) {
    // Zero, negative and NaN steps change nothing, not even the clock.
    if (!(dt > 0)) return;
    if (active_) {
        const float rate = emissionRate();
        // `config` is public, so its count may not have passed through setMaxParticles().
        const int max = std::min(config.maxParticles, kMaxParticlesPerEffect);
        // While the list is full nothing more is owed, so a freed place is not followed by a burst
        // of overdue particles.
        if (!silent_ && rate > 0 && static_cast<int>(particles_.size()) < max) {
            if (particles_.capacity() < static_cast<size_t>(max)) particles_.reserve(static_cast<size_t>(max));
            owed_ += static_cast<double>(rate) * dt;
            while (static_cast<int>(particles_.size()) < max && owed_ + kEmitSlack >= 1.0) {
                spawn(origin, random);
                owed_ -= 1.0;
            }
            // The slack can spawn slightly early: 0.9999999 owed leaves about -0.0000001, which is
            // dropped.
            if (owed_ < 0) owed_ = 0;
        }
        elapsed_ += dt;
        // Checked after spawning, so the closing step still emits; a duration of 0 therefore lasts
        // one step.
        if (config.duration >= 0 && elapsed_ + kEmitSlack >= config.duration) stop();
    }

    // Age and move every particle; the dead ones are replaced by the last.
    size_t i = 0;
    while (i < particles_.size()) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            advance(p, dt);
            ++i;
        } else {
            // `i` stays put so that the particle moved in from the back is aged as well. The test
            // avoids copying the last particle onto itself.
            if (i + 1 != particles_.size()) p = particles_.back();
            particles_.pop_back();
        }
    }
}

}  // namespace engine
