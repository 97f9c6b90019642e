// Particle effects loaded from particle-designer property lists.
//
// Threads: main thread only: an effect is a node, and making one reads
// through the file system singleton, logs and holds its picture in the
// texture cache.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/particles/emitter.h"

namespace engine {

class ParticleSystem : public Node {
public:
    // Always returns a node; a missing or unreadable file gives an effect
    // that emits nothing (reported once).
    static ParticleSystem* create(const std::string& plistFile);
    NodeKind kind() const override { return NodeKind::Particles; }
    ~ParticleSystem() override;

    void setDuration(float seconds) { emitter_.config.duration = seconds; }
    float getDuration() const { return emitter_.config.duration; }
    void setSpeed(float speed) { emitter_.config.speed = speed; }
    float getSpeed() const { return emitter_.config.speed; }
    void setPosVar(Vec2 variance) { emitter_.config.sourcePositionVariance = variance; }
    void setStartColor(Color4F c) { emitter_.config.startColor = c; }
    void setStartColorVar(Color4F c) { emitter_.config.startColorVariance = c; }
    void setEndColor(Color4F c) { emitter_.config.finishColor = c; }
    void setEndColorVar(Color4F c) { emitter_.config.finishColorVariance = c; }
    void setTotalParticles(int count);
    int getTotalParticles() const { return emitter_.config.maxParticles; }
    void setTexture(const std::string& file);
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }

    void stopSystem();
    void resetSystem();
    bool isActive() const { return emitter_.active(); }
    int getParticleCount() const { return emitter_.liveCount(); }
    bool loaded() const { return loaded_; }
    // The picture particles are drawn with (null: none could be loaded).
    const Texture* texture() const { return texture_; }
    const Emitter& emitter() const { return emitter_; }

    void onEnter() override;
    void draw(Renderer& renderer, const Affine& world) const override;

private:
    ParticleSystem() = default;
    void tick();
    // Holds `texture` (may be null) and lets go of the previous one.
    void holdTexture(const Texture* texture);
    Emitter emitter_;
    const Texture* texture_ = nullptr;
    uint64_t textureSerial_ = 0;  // of the picture held (0: none)
    bool autoRemove_ = false;
    bool loaded_ = false;
};

}  // namespace engine
