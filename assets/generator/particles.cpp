// Particle effects: small textures and the property lists in the
// particle-designer XML format. Each effect is tuned for where the game puts
// it; effects the game mirrors (scale y -1) emit upwards in their own space
// so that they fall on screen.
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "art.h"
#include "outputs.h"
#include "registry.h"

namespace gen {

namespace {

struct Effect {
    const char* file;
    const char* texture;
    bool embedTexture;
    int maxParticles;
    float duration, lifespan, lifespanVar, angle, angleVar, speed, speedVar;
    float gravityX, gravityY, radialAccel, radialAccelVar, tangentialAccel, tangentialAccelVar;
    float posVarX, posVarY, startSize, startSizeVar, finishSize, finishSizeVar;
    Col start, startVar, finish, finishVar;
    float rotStart, rotStartVar, rotEnd, rotEndVar;
    int blendSource, blendDestination;
};

const Col kNoVar{0, 0, 0, 0};

// GL blend factors: 770 source alpha, 771 one minus source alpha, 1 one.
const Effect kEffects[] = {
    // A short golden sparkle burst where a tool or item was used.
    {"ToolCompleteParticle.plist", "Particle_Sparkle.png", false, 80, 0.35f, 0.7f, 0.2f, 90, 180, 230, 60,
     0, -160, 0, 0, 0, 0, 6, 6, 40, 12, 6, 2,
     {1, 0.85f, 0.3f, 1}, {0, 0.15f, 0.3f, 0}, {1, 1, 1, 0}, kNoVar, 0, 90, 180, 90, 770, 1},
    // A trail of stars carried along a path; the game sets the colours,
    // count, scale and duration.
    {"ToolCompletion.plist", "Particle_Star.png", false, 150, 1.0f, 0.6f, 0.15f, 90, 180, 60, 30,
     0, 0, 0, 0, 0, 0, 8, 8, 70, 16, 16, 6,
     {1, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 1, 0}, kNoVar, 0, 180, 180, 180, 770, 1},
    // Confetti from just above the top edge; mirrored by the game, so it
    // flies "up" here and falls down the screen. Its texture travels inside
    // the file only (no file of that name beside it), so the engine takes
    // the embedded picture.
    {"PhaseCompleteParticle.plist", "Particle_Confetti.png", true, 260, 2.5f, 3.5f, 0.5f, 90, 25, 170, 60,
     0, 70, 0, 0, 0, 0, 470, 10, 24, 8, 20, 6,
     {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 0.9f}, {0.5f, 0.5f, 0.5f, 0}, 0, 180, 360, 360, 770, 771},
    // Flowers drifting down from the title; the game makes it endless and
    // slows it (speed 0.5), so gravity does the work.
    {"FlowerFolling5.plist", "Particle_Flower.png", false, 40, -1, 4.5f, 1.0f, 270, 30, 20, 10,
     0, -70, 0, 0, 0, 0, 100, 100, 42, 10, 36, 8,
     {1, 1, 1, 1}, {0, 0.15f, 0.3f, 0}, {1, 1, 1, 0.5f}, kNoVar, 0, 180, 180, 180, 770, 771},
    // Petals over the whole width from the top; mirrored by the game.
    {"flowerFall_Main.plist", "Particle_Petal.png", false, 60, -1, 5.0f, 1.0f, 90, 20, 40, 20,
     0, 60, 0, 0, 0, 0, 420, 10, 34, 10, 30, 8,
     {1, 0.5f, 0.55f, 1}, {0, 0.3f, 0.3f, 0}, {1, 0.6f, 0.6f, 0.7f}, {0, 0.2f, 0.2f, 0}, 0, 180, 270, 180, 770, 771},
    // A thin pink stream into the bowl (the game squashes it to half height).
    {"pinkPouring.plist", "Particle_Blob.png", false, 120, -1, 0.55f, 0.05f, 270, 4, 120, 20,
     0, -400, 0, 0, 0, 0, 3, 0, 18, 4, 10, 2,
     {1, 0.45f, 0.7f, 0.9f}, {0, 0.05f, 0.05f, 0}, {1, 0.55f, 0.78f, 0.7f}, kNoVar, 0, 0, 0, 0, 770, 771},
    // A milk stream from the bottle's mouth.
    {"milkpour.plist", "Particle_Blob.png", false, 120, -1, 0.5f, 0.05f, 270, 4, 100, 15,
     0, -300, 0, 0, 0, 0, 3, 0, 20, 4, 12, 2,
     {1, 1, 0.97f, 0.95f}, kNoVar, {1, 1, 0.97f, 0.75f}, kNoVar, 0, 0, 0, 0, 770, 771},
    // Smoke rising from the dhoop, slowly growing and fading.
    {"GS2Smoke.plist", "Particle_Smoke.png", false, 40, -1, 2.5f, 0.5f, 90, 10, 30, 8,
     6, 10, 0, 0, 0, 0, 4, 2, 26, 6, 72, 12,
     {0.75f, 0.75f, 0.75f, 0.5f}, {0.05f, 0.05f, 0.05f, 0.1f}, {0.9f, 0.9f, 0.9f, 0}, kNoVar, 0, 180, 90, 90, 770, 771},
    // A thin incense plume (five of these stand side by side).
    {"GS2Smoke1.plist", "Particle_Smoke.png", false, 30, -1, 2.2f, 0.4f, 90, 6, 25, 6,
     3, 6, 0, 0, 4, 2, 1, 1, 10, 3, 34, 8,
     {0.85f, 0.85f, 0.85f, 0.4f}, {0.05f, 0.05f, 0.05f, 0.1f}, {0.95f, 0.95f, 0.95f, 0}, kNoVar, 0, 90, 45, 45, 770, 771},
    // Water splashing over the idol's head from the vessel.
    {"GS2WatPar.plist", "Particle_Water.png", false, 150, -1, 0.8f, 0.2f, 270, 25, 80, 30,
     0, -350, 0, 0, 0, 0, 10, 4, 16, 4, 8, 2,
     {0.55f, 0.8f, 1, 0.9f}, {0.05f, 0.05f, 0, 0.1f}, {0.7f, 0.9f, 1, 0.2f}, kNoVar, 0, 20, 0, 20, 770, 771},
    // A golden shower from the top; the game colours it yellow and nearly
    // stops its speed, so it falls by gravity.
    {"wed_finish.plist", "Particle_Glitter.png", false, 200, -1, 4.0f, 0.5f, 270, 15, 20, 10,
     0, -120, 0, 0, 0, 0, 420, 0, 26, 8, 14, 4,
     {1, 0.85f, 0.2f, 1}, {0, 0.15f, 0.2f, 0}, {1, 0.95f, 0.5f, 0.3f}, kNoVar, 0, 180, 360, 180, 770, 1},
};

std::string number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(v));
    return buffer;
}

std::string base64(const std::vector<unsigned char>& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += table[v & 63];
    }
    if (i + 1 == bytes.size()) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// gzip with a fixed header (no name, time 0), so the bytes never change.
bool gzip(const std::vector<unsigned char>& in, std::vector<unsigned char>& out) {
    z_stream zs{};
    if (deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    out.resize(deflateBound(&zs, uLong(in.size())) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return rc == Z_STREAM_END;
}

bool readFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void key(std::ostringstream& s, const char* name, float value) {
    s << "\t<key>" << name << "</key>\n\t<real>" << number(value) << "</real>\n";
}

void keyInt(std::ostringstream& s, const char* name, int value) {
    s << "\t<key>" << name << "</key>\n\t<integer>" << value << "</integer>\n";
}

void colour(std::ostringstream& s, const char* prefix, Col c) {
    std::string p(prefix);
    key(s, (p + "Red").c_str(), c.r);
    key(s, (p + "Green").c_str(), c.g);
    key(s, (p + "Blue").c_str(), c.b);
    key(s, (p + "Alpha").c_str(), c.a);
}

void drawTexture(Canvas& c, const std::string& name) {
    float w = float(c.width()), h = float(c.height()), cx = w / 2, cy = h / 2;
    if (name == "Particle_Sparkle.png") {
        glow(c, cx, cy, w / 2, rgb(0xffffff, 0.7f));
        c.poly(regularStar(cx, cy, w / 2, w / 14, 4, 90), kWhite);
        c.poly(regularStar(cx, cy, w / 3.2f, w / 16, 4, 45), rgb(0xffffff, 0.8f));
    } else if (name == "Particle_Star.png") {
        glow(c, cx, cy, w / 2, rgb(0xffffff, 0.5f));
        c.poly(regularStar(cx, cy, w * 0.42f, w * 0.18f, 5, 90), kWhite);
    } else if (name == "Particle_Confetti.png") {
        c.roundRect(1, 2, w - 1, h - 2, 3, kWhite);
        c.rect(1, cy - 1, w - 1, cy + 1, rgb(0xe0e0e0));
    } else if (name == "Particle_Flower.png") {
        marigold(c, cx, cy, w * 0.46f, rgb(0xff9800));
    } else if (name == "Particle_Petal.png") {
        c.fill(Path().poly(concat(bezier({cx, 2}, {w, h * 0.3f}, {w * 0.8f, h}, {cx, h - 4}, 16), bezier({cx, h - 4}, {w * 0.2f, h}, {0, h * 0.3f}, {cx, 2}, 16))),
               Paint::radial({cx, h * 0.6f}, w * 0.6f, kWhite, rgb(0xd8d8d8)));
        c.polyline({{cx, 6}, {cx, h * 0.6f}}, 1.5f, rgb(0xcccccc));
    } else if (name == "Particle_Blob.png") {
        c.fill(Path().circle(cx, cy, w / 2 - 1), Paint::radial({cx, cy}, w / 2, kWhite, rgb(0xffffff, 0.2f)));
    } else if (name == "Particle_Smoke.png") {
        Rng rng(3);
        for (int i = 0; i < 7; ++i) glow(c, cx + rng.uniform(-w / 6, w / 6), cy + rng.uniform(-h / 6, h / 6), w * 0.3f, rgb(0xffffff, 0.5f));
    } else if (name == "Particle_Water.png") {
        c.fill(Path().poly(concat(arc(cx, h * 0.35f, w * 0.42f, w * 0.42f, 180, 360, 16), std::vector<P>{{cx, h - 1}})),
               Paint::radial({cx - 2, h * 0.4f}, w * 0.6f, kWhite, rgb(0xffffff, 0.6f)));
    } else {  // glitter
        glow(c, cx, cy, w / 2, rgb(0xffffff, 0.6f));
        c.poly(regularStar(cx, cy, w * 0.45f, w * 0.12f, 4, 90), kWhite);
        c.poly(regularStar(cx, cy, w * 0.25f, w * 0.08f, 4, 45), kWhite);
    }
}

}  // namespace

void addParticleTextures() {
    setGroup("particles");
    const struct {
        const char* name;
        int w, h;
    } textures[] = {{"Particle_Sparkle.png", 32, 32}, {"Particle_Star.png", 64, 64},  {"Particle_Confetti.png", 24, 16},
                    {"Particle_Flower.png", 48, 48},  {"Particle_Petal.png", 40, 40}, {"Particle_Blob.png", 32, 32},
                    {"Particle_Smoke.png", 64, 64},   {"Particle_Water.png", 24, 32}, {"Particle_Glitter.png", 32, 32}};
    for (const Effect& e : kEffects) {
        if (!e.embedTexture) continue;
        for (const auto& t : textures) {
            if (std::string(t.name) != e.texture) continue;
            std::string name = t.name;
            embeddedPicture(name, t.w, t.h, [name](Canvas& c) { drawTexture(c, name); });
        }
    }
    for (const auto& t : textures) {
        bool embedded = false;
        for (const Effect& e : kEffects) embedded = embedded || (e.embedTexture && std::string(e.texture) == t.name);
        if (embedded) continue;
        std::string name = t.name;
        picture(name, t.w, t.h, [name](Canvas& c) { drawTexture(c, name); });
    }
}

bool writeParticleFiles(const std::string& dir, const std::string& workDir, std::string& error) {
    for (const Effect& e : kEffects) {
        std::ostringstream s;
        s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        s << "\t<key>configName</key>\n\t<string>" << std::string(e.file).substr(0, std::string(e.file).size() - 6) << "</string>\n";
        keyInt(s, "emitterType", 0);
        keyInt(s, "maxParticles", e.maxParticles);
        key(s, "duration", e.duration);
        key(s, "particleLifespan", e.lifespan);
        key(s, "particleLifespanVariance", e.lifespanVar);
        key(s, "angle", e.angle);
        key(s, "angleVariance", e.angleVar);
        key(s, "speed", e.speed);
        key(s, "speedVariance", e.speedVar);
        key(s, "gravityx", e.gravityX);
        key(s, "gravityy", e.gravityY);
        key(s, "radialAcceleration", e.radialAccel);
        key(s, "radialAccelVariance", e.radialAccelVar);
        key(s, "tangentialAcceleration", e.tangentialAccel);
        key(s, "tangentialAccelVariance", e.tangentialAccelVar);
        key(s, "sourcePositionx", 0);
        key(s, "sourcePositiony", 0);
        key(s, "sourcePositionVariancex", e.posVarX);
        key(s, "sourcePositionVariancey", e.posVarY);
        key(s, "startParticleSize", e.startSize);
        key(s, "startParticleSizeVariance", e.startSizeVar);
        key(s, "finishParticleSize", e.finishSize);
        key(s, "finishParticleSizeVariance", e.finishSizeVar);
        colour(s, "startColor", e.start);
        colour(s, "startColorVariance", e.startVar);
        colour(s, "finishColor", e.finish);
        colour(s, "finishColorVariance", e.finishVar);
        key(s, "rotationStart", e.rotStart);
        key(s, "rotationStartVariance", e.rotStartVar);
        key(s, "rotationEnd", e.rotEnd);
        key(s, "rotationEndVariance", e.rotEndVar);
        key(s, "maxRadius", 0);
        key(s, "maxRadiusVariance", 0);
        key(s, "minRadius", 0);
        key(s, "minRadiusVariance", 0);
        key(s, "rotatePerSecond", 0);
        key(s, "rotatePerSecondVariance", 0);
        keyInt(s, "blendFuncSource", e.blendSource);
        keyInt(s, "blendFuncDestination", e.blendDestination);
        s << "\t<key>textureFileName</key>\n\t<string>" << e.texture << "</string>\n";
        if (e.embedTexture) {
            std::vector<unsigned char> png, packed;
            if (!readFile(workDir + "/" + e.texture, png) || !gzip(png, packed)) {
                error = std::string("cannot embed the texture ") + e.texture;
                return false;
            }
            s << "\t<key>textureImageData</key>\n\t<string>" << base64(packed) << "</string>\n";
        }
        s << "</dict>\n</plist>\n";
        std::ofstream out(dir + "/" + e.file, std::ios::binary);
        out << s.str();
        if (!out) {
            error = std::string("cannot write ") + e.file;
            return false;
        }
    }
    return true;
}

}  // namespace gen
