// Reading particle descriptions: the XML property list of the particle
// designer format, and the base64 + gzip wrapping of its embedded picture.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>
#include <string>

#include "engine/core/event_log.h"
#include "engine/particles/emitter.h"

namespace engine {

namespace {

// Any parameter beyond this magnitude is nonsense for a screen effect and
// would overflow the simulation; it is clamped.
constexpr float kMaxMagnitude = 1e6f;

// Values keep their text; numbers are parsed when read.
using PlistDict = std::map<std::string, std::string>;

// A value as quoted in a warning: long texts are cut.
std::string quoted(const std::string& text) {
    return text.size() <= 24 ? text : text.substr(0, 24) + "...";
}

// Typed access to the dictionary during one load. An absent key quietly gives the fallback, while
// a bad value adds to the warning and the load goes on. It keeps references to both arguments, so
// they must outlive it.
class Reader {
public:
    Reader(const PlistDict& dict, std::string& warning) : dict_(dict), warning_(warning) {}

    // The value of `key`: `fallback` when absent; `fallback` with a warning
    // when it is not a finite number; limited to lo..hi with a warning.
    float ranged(const char* key, float fallback, float lo, float hi) {
        auto it = dict_.find(key);
        if (it == dict_.end()) return fallback;
        const std::string& text = it->second;
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        // A leading number is enough: "12px" reads as 12. "abc" has none and "1e999" becomes
        // infinite, so both give the fallback instead of a bound.
        if (end == text.c_str() || !std::isfinite(value)) {
            warn(std::string(key) + " '" + quoted(text) + "' is not a finite number");
            return fallback;
        }
        // Compared as double, before the conversion to float, so a value such as 1e300 is limited
        // while it can still be represented. With a range of 0 to 5000, "7000" returns 5000.
        if (value < lo || value > hi) {
            float bound = value < lo ? lo : hi;
            warn(std::string(key) + " " + quoted(text) + " clamped to " + formatNumber(bound));
            return bound;
        }
        return static_cast<float>(value);
    }

    float number(const char* key, float fallback) { return ranged(key, fallback, -kMaxMagnitude, kMaxMagnitude); }

    std::string string(const char* key) const {
        auto it = dict_.find(key);
        return it == dict_.end() ? std::string() : it->second;
    }

    void warn(const std::string& text) {
        // Messages are joined into one text, which ParticleSystem::create() logs as a single
        // event.
        if (!warning_.empty()) warning_ += "; ";
        warning_ += text;
    }

private:
    const PlistDict& dict_;
    std::string& warning_;
};

bool isGzip(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
}

bool isZlib(const std::vector<unsigned char>& bytes) {
    // A zlib header has 8 (deflate) in the low half of its first byte, a window size of at most 7
    // in the high half, and forms a 16-bit number divisible by 31. 0x78 0x9c passes: 30876 is 31
    // times 996. A PNG starts with 0x89, whose low half is 9, so it is not mistaken for one.
    return bytes.size() >= 2 && (bytes[0] & 0x0f) == 8 && (bytes[0] >> 4) <= 7 &&
           ((bytes[0] << 8) | bytes[1]) % 31 == 0;
}

}  // namespace

// Gathers 6 bits per character and writes a byte whenever 8 are present. "TQ==" gives 19 and 16,
// together 1232 in 12 bits; shifting out the lowest 4 leaves 77, the letter M. Padding is not
// required, and leftover bits are dropped. On false, `out` may hold the bytes decoded so far.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t buffer = 0;
    int bits = 0;
    bool padding = false;
    for (unsigned char ch : text) {
        int value;
        if (ch >= 'A' && ch <= 'Z') value = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') value = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') value = ch - '0' + 52;
        else if (ch == '+') value = 62;
        else if (ch == '/') value = 63;
        else if (ch == '=') { padding = true; continue; }
        else if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
        else return false;
        if (padding) return false;  // data after the padding
        // Old bits need no clearing: they run off the top of the unsigned buffer, and the mask
        // below picks out the current byte.
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xff));
        }
    }
    return true;
}

// Inflates in pieces so that the output grows with the real data and stays within `limit`. The
// caller gets the complete output or, on any failure, an empty vector.
bool inflateBytes(const std::vector<unsigned char>& in, std::vector<unsigned char>& out, size_t limit) {
    out.clear();
    if (in.empty()) return false;
    z_stream stream{};
    // 15 + 32: the largest window, with the gzip or zlib header detected.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());

    constexpr size_t kChunk = 64 * 1024;
    size_t produced = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        // Reached only while the stream has not ended, so a small input that would expand
        // enormously stops here.
        if (produced == limit) {
            status = Z_BUF_ERROR;  // more output than allowed
            break;
        }
        // The last piece shrinks to fit the limit: with a limit of 100000 the pieces are 65536 and
        // then 34464 bytes.
        size_t room = std::min(kChunk, limit - produced);
        out.resize(produced + room);
        // Set again on every turn, because the resize may have moved the storage.
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        // zlib lowers avail_out by what it wrote, so the difference is this turn's output.
        produced += room - stream.avail_out;
        if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_STREAM_ERROR)
            break;
        // Nothing left to read and the stream did not end: truncated.
        if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)) {
            status = Z_DATA_ERROR;
            break;
        }
    }
    // Frees zlib's internal state. The loop leaves by break and not by return so that failures
    // pass through here too.
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        out.clear();
        // clear() alone would keep the memory, which can be close to `limit`.
        out.shrink_to_fit();
        return false;
    }
    // Cuts off the unused end of the last piece.
    out.resize(produced);
    return true;
}

// Flattens the top dictionary into text values, reads them into a local config and hands it over
// at the end, so `out` is untouched on failure. Only unreadable XML or a missing dictionary fails;
// an empty dictionary loads with the defaults, whose particle count of 0 emits nothing.
bool loadEmitterConfig(const std::vector<unsigned char>& plist, EmitterConfig& out, std::string& error,
                       std::string& warning) {
    error.clear();
    warning.clear();
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(plist.data(), plist.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        error = std::string("not a property list: ") + parsed.description();
        return false;
    }
    pugi::xml_node root = doc.child("plist");
    pugi::xml_node dictNode = root ? root.child("dict") : pugi::xml_node();
    if (!dictNode) {
        error = "not a property list: no <plist><dict>";
        return false;
    }

    // Key/value pairs of the top dictionary, in order; a key without a
    // value of a known kind is skipped.
    PlistDict dict;
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node child : dictNode.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string name = child.name();
        if (name == "key") {
            key = child.child_value();
            haveKey = true;
            continue;
        }
        if (!haveKey) continue;
        // The key is used up before the kind of value is looked at. After a key with an array, a
        // stray number that follows is ignored and not stored under that key. Nested contents are
        // not visited, and a repeated key keeps its last value.
        haveKey = false;
        if (name == "real" || name == "integer" || name == "string") dict[key] = child.child_value();
        else if (name == "true") dict[key] = "1";
        else if (name == "false") dict[key] = "0";
    }

    EmitterConfig c;
    Reader r(dict, warning);

    // Limited before the conversion, so the value fits an int; a fraction is cut off, 12.9 giving
    // 12.
    c.maxParticles = static_cast<int>(r.ranged("maxParticles", 0, 0, kMaxParticlesPerEffect));
    c.duration = r.number("duration", -1);
    // Exactly -1 is the normal way to say endless and passes without a warning; -5 is changed to
    // -1 with one.
    if (c.duration < 0 && c.duration != -1) {
        r.warn("duration " + formatNumber(c.duration) + " taken as without end");
        c.duration = -1;
    }
    // Zero is accepted here; emissionRate() then returns 0 and nothing is spawned.
    c.lifespan = r.ranged("particleLifespan", 1, 0, kMaxMagnitude);
    c.lifespanVariance = r.ranged("particleLifespanVariance", 0, 0, kMaxMagnitude);
    c.angle = r.number("angle", 90);
    c.angleVariance = r.number("angleVariance", 0);
    c.speed = r.number("speed", 0);
    c.speedVariance = r.number("speedVariance", 0);
    c.gravity = {r.number("gravityx", 0), r.number("gravityy", 0)};
    c.radialAcceleration = r.number("radialAcceleration", 0);
    c.radialAccelVariance = r.number("radialAccelVariance", 0);
    c.tangentialAcceleration = r.number("tangentialAcceleration", 0);
    c.tangentialAccelVariance = r.number("tangentialAccelVariance", 0);
    c.sourcePositionVariance = {r.number("sourcePositionVariancex", 0), r.number("sourcePositionVariancey", 0)};

    c.startSize = r.ranged("startParticleSize", 0, 0, kMaxParticleSize);
    c.startSizeVariance = r.ranged("startParticleSizeVariance", 0, 0, kMaxParticleSize);
    // -1 means "the start size"; any other negative value is clamped to 0.
    c.finishSize = r.number("finishParticleSize", -1);
    // Read a second time with the size limits, since the first, wide read had to let -1 through.
    // -3 becomes 0 and 5000 becomes 2048, each with a warning, while unreadable text has already
    // fallen back to -1 and stays there.
    if (c.finishSize != -1) c.finishSize = r.ranged("finishParticleSize", 0, 0, kMaxParticleSize);
    c.finishSizeVariance = r.ranged("finishParticleSizeVariance", 0, 0, kMaxParticleSize);

    // Reads four keys made from the prefix, such as startColorRed. Components are not limited to
    // 0..1 here; Emitter::spawn() clamps them after adding the variance.
    auto colour = [&](const char* prefix, Color4F fallback) {
        std::string p = prefix;
        return Color4F{r.number((p + "Red").c_str(), fallback.r), r.number((p + "Green").c_str(), fallback.g),
                       r.number((p + "Blue").c_str(), fallback.b), r.number((p + "Alpha").c_str(), fallback.a)};
    };
    c.startColor = colour("startColor", {1, 1, 1, 1});
    c.startColorVariance = colour("startColorVariance", {0, 0, 0, 0});
    c.finishColor = colour("finishColor", {1, 1, 1, 1});
    c.finishColorVariance = colour("finishColorVariance", {0, 0, 0, 0});

    c.rotationStart = r.number("rotationStart", 0);
    c.rotationStartVariance = r.number("rotationStartVariance", 0);
    c.rotationEnd = r.number("rotationEnd", 0);
    c.rotationEndVariance = r.number("rotationEndVariance", 0);

    c.emitterType = static_cast<int>(r.number("emitterType", 0));
    // The fraction is already cut off, so 1.7 counts as 1. Anything else falls back to gravity,
    // which is also the branch the emitter takes for values other than 1.
    if (c.emitterType != 0 && c.emitterType != 1) {
        r.warn("emitterType " + std::to_string(c.emitterType) + " taken as gravity");
        c.emitterType = 0;
    }
    c.maxRadius = r.number("maxRadius", 0);
    c.maxRadiusVariance = r.number("maxRadiusVariance", 0);
    c.minRadius = r.number("minRadius", 0);
    c.minRadiusVariance = r.number("minRadiusVariance", 0);
    c.rotatePerSecond = r.number("rotatePerSecond", 0);
    c.rotatePerSecondVariance = r.number("rotatePerSecondVariance", 0);

    c.blendSource = static_cast<int>(r.number("blendFuncSource", 770));
    // ParticleSystem::draw() tests this for 1, which selects additive blending; other values draw
    // with alpha blending.
    c.blendDestination = static_cast<int>(r.number("blendFuncDestination", 771));
    c.textureFileName = r.string("textureFileName");

    std::string embedded = r.string("textureImageData");
    // Trouble with the picture gives a warning and not a failure, since the motion data is still
    // usable and the picture may come from the named file. In those cases textureImageData stays
    // empty, which means no embedded picture.
    if (!embedded.empty()) {
        std::vector<unsigned char> packed;
        if (!decodeBase64(embedded, packed)) {
            r.warn("textureImageData is not base64; ignored");
        } else if (isGzip(packed) || isZlib(packed)) {
            if (!inflateBytes(packed, c.textureImageData, kMaxEmbeddedImageBytes))
                r.warn("textureImageData is damaged or inflates beyond " +
                       std::to_string(kMaxEmbeddedImageBytes >> 20) + " MiB; ignored");
        } else if (packed.size() > kMaxEmbeddedImageBytes) {
            r.warn("textureImageData larger than " + std::to_string(kMaxEmbeddedImageBytes >> 20) + " MiB; ignored");
        } else {
            c.textureImageData = std::move(packed);  // stored without compression
        }
    }

    out = std::move(c);
    return true;
}

}  // namespace engine
