#include "engine/particles/particle_system.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node_context.h"

namespace engine {

namespace {

// "effects/fire.plist" → "effects/"; a bare name has no directory.
std::string directoryOf(const std::string& file) {
    size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

bool assetExists(const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(FileSystem::instance().assetPath(name), ec);
}

uint8_t channel(float value, float factor) {
    float v = value * factor * 255.0f + 0.5f;
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    system->autorelease();
    system->emitter_.setSilent(true);

    std::vector<unsigned char> bytes;
    std::string why;
    if (!readFile(FileSystem::instance().assetPath(plistFile), bytes, FileKind::Particles, &why)) {
        // A file that is there but not readable (a pipe, a folder, too
        // large) says why with its first report.
        const bool present = why != std::string("open: ") + std::strerror(ENOENT);
        if (eventLog().missing(plistFile) && present) eventLog().event("log particles " + plistFile + ": " + why);
        return system;
    }
    EmitterConfig config;
    std::string error, warning;
    if (!loadEmitterConfig(bytes, config, error, warning)) {
        // An unreadable file counts as missing; the reason goes with the
        // first report only.
        if (eventLog().missing(plistFile)) eventLog().event("log particles " + plistFile + ": " + error);
        return system;
    }
    if (!warning.empty()) eventLog().event("log particles " + plistFile + ": " + warning);

    std::vector<unsigned char> embedded = std::move(config.textureImageData);
    config.textureImageData.clear();
    system->emitter_.config = std::move(config);
    system->emitter_.setSilent(false);
    system->loaded_ = true;

    // The picture: the named file beside the property list, else the
    // picture embedded in it, else the named file reported as missing.
    // A name the file gives stays inside the assets folder: an absolute
    // path or a ".." step is refused (the embedded picture, if any, is used).
    const std::string& name = system->emitter_.config.textureFileName;
    std::string path;
    if (!name.empty() && !isContainedName(name)) {
        eventLog().event("log particles " + plistFile + ": picture name outside the assets folder refused");
    } else if (!name.empty()) {
        path = directoryOf(plistFile) + name;
    }
    if (!path.empty() && assetExists(path)) {
        system->holdTexture(TextureCache::instance().get(path));
    } else if (!embedded.empty()) {
        int width = 0, height = 0;
        if (pngDimensions(embedded, width, height) &&
            (width > TextureCache::kMaxEdge || height > TextureCache::kMaxEdge || width <= 0 || height <= 0)) {
            eventLog().eventf("log particles %s: embedded picture %dx%d refused", plistFile.c_str(), width, height);
        } else {
            system->holdTexture(TextureCache::instance().fromMemory(plistFile + "#embedded", embedded));
            if (!system->texture_)
                eventLog().event("log particles " + plistFile + ": embedded picture cannot be decoded");
        }
    } else if (!path.empty()) {
        system->holdTexture(TextureCache::instance().get(path));
    }
    return system;
}

ParticleSystem::~ParticleSystem() { holdTexture(nullptr); }

void ParticleSystem::holdTexture(const Texture* texture) {
    TextureCache::hold(texture);
    TextureCache::drop(textureSerial_);  // by serial: the cache may have been cleared
    const uint64_t serial = texture ? texture->serial() : 0;
    if (serial != textureSerial_) markChanged();
    texture_ = texture;
    textureSerial_ = serial;
}

void ParticleSystem::setTotalParticles(int count) {
    int used = emitter_.setMaxParticles(count);
    if (used != count)
        eventLog().eventf("log particles: total particle count %d clamped to %d", count, used);
}

void ParticleSystem::setTexture(const std::string& file) { holdTexture(TextureCache::instance().get(file)); }

void ParticleSystem::stopSystem() { emitter_.stop(); }

void ParticleSystem::resetSystem() {
    if (emitter_.liveCount() > 0) markChanged();  // the live particles are cleared
    emitter_.reset();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    schedule([this] { tick(); }, "particles.tick", 0);
}

void ParticleSystem::tick() {
    // A change of the picture while particles live: they move, and the
    // last one going is a change too.
    const bool lived = emitter_.liveCount() > 0;
    emitter_.update(static_cast<float>(context().frameSeconds()), getPosition(), random32);
    if (lived || emitter_.liveCount() > 0) markChanged();
    // Last statement: removal may release this node.
    if (autoRemove_ && !emitter_.active() && emitter_.liveCount() == 0 && getParent()) removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const Affine& world) const {
    const std::vector<Particle>& particles = emitter_.particles();
    if (particles.empty() || !texture_) return;

    // Particles live in the parent's space: centre = parent · (origin + L·pos)
    // where L is this node's own scale and rotation. The parent's transform
    // is recovered from ours; a node scaled to nothing shows nothing.
    Affine local = nodeToParentTransform();
    float det = local.a * local.d - local.b * local.c;
    if (det == 0 || !std::isfinite(det)) return;
    Affine parent = world * local.inverse();
    Affine linear = local;
    linear.tx = linear.ty = 0;
    // Maps a corner offset in the node's units to the screen.
    Affine corner = parent * linear;
    corner.tx = corner.ty = 0;

    const Color3B tint = getColor();
    const float opacity = getOpacity() / 255.0f;
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f;
    const BlendMode blend = emitter_.config.blendDestination == 1 ? BlendMode::Additive : BlendMode::Alpha;
    static const float uv[4] = {0, 0, 1, 1};
    constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

    for (const Particle& p : particles) {
        if (p.size <= 0) continue;
        Vec2 centre = parent.apply(p.origin + linear.apply(p.pos));
        float half = p.size * 0.5f;
        // Rotation turns clockwise, as every angle on screen does.
        float s = std::sin(p.rotation * kDegToRad), c = std::cos(p.rotation * kDegToRad);
        auto offset = [&](float x, float y) { return corner.apply({x * c + y * s, -x * s + y * c}); };
        Vec2 corners[4] = {centre + offset(-half, -half), centre + offset(half, -half), centre + offset(-half, half),
                           centre + offset(half, half)};
        Color4B colour{channel(p.color.r, tr), channel(p.color.g, tg), channel(p.color.b, tb),
                       channel(p.color.a, opacity)};
        if (colour.a == 0) continue;
        renderer.drawQuad(texture_, corners, uv, colour, blend);
    }
}

}  // namespace engine
