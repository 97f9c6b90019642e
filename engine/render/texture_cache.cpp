#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <unordered_map>

#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/render/decode_limits.h"
#include "engine/render/picture_pack.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// Serials are never reused, so a renderer's cache keyed by serial can never
// hand out the picture of a texture that has since been freed.
uint64_t nextSerial() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

bool tooLarge(int width, int height) {
    return width > TextureCache::kMaxEdge || height > TextureCache::kMaxEdge;
}

void logRefused(const std::string& key, int width, int height) {
    eventLog().eventf("log texture %s too large %dx%d, refused", key.c_str(), width, height);
}

uint32_t readBigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint32_t readLittleEndian16(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }

uint32_t readLittleEndian32(const unsigned char* p) { return readLittleEndian16(p) | (readLittleEndian16(p + 2) << 16); }

int clampedEdge(uint64_t edge) { return edge > uint64_t(INT_MAX) ? INT_MAX : int(edge); }

// Frame size of a JPEG: the first start-of-frame segment, walking the
// segments strictly from the start (anything else refuses the data).
bool jpegDimensions(const std::vector<unsigned char>& b, int& width, int& height) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    size_t i = 2;
    while (i + 2 <= b.size()) {
        if (b[i] != 0xFF) return false;
        const unsigned char marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return false;  // image data before any frame header
        if (i + 2 > b.size()) return false;
        const size_t length = (size_t(b[i]) << 8) | b[i + 1];
        if (length < 2) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || i + 7 > b.size()) return false;
            height = int((uint32_t(b[i + 3]) << 8) | b[i + 4]);
            width = int((uint32_t(b[i + 5]) << 8) | b[i + 6]);
            return true;
        }
        i += length;
    }
    return false;
}

// A GIF: the larger of the logical screen and the first image.
bool gifDimensions(const std::vector<unsigned char>& b, int& width, int& height) {
    if (b.size() < 13 || std::memcmp(b.data(), "GIF8", 4) != 0 || (b[4] != '7' && b[4] != '9') || b[5] != 'a')
        return false;
    uint32_t w = readLittleEndian16(&b[6]), h = readLittleEndian16(&b[8]);
    size_t i = 13;
    if (b[10] & 0x80) i += size_t(3) << ((b[10] & 7) + 1);  // global colour table
    while (i < b.size()) {
        if (b[i] == 0x21) {  // extension: label, then sub-blocks up to an empty one
            i += 2;
            while (i < b.size() && b[i] != 0) i += size_t(b[i]) + 1;
            ++i;
        } else if (b[i] == 0x2C) {  // image descriptor
            if (i + 9 > b.size()) return false;
            w = std::max(w, readLittleEndian16(&b[i + 5]));
            h = std::max(h, readLittleEndian16(&b[i + 7]));
            width = int(w);
            height = int(h);
            return true;
        } else {
            return false;
        }
    }
    return false;
}

// A Windows or OS/2 bitmap; a negative height means rows run top down.
bool bmpDimensions(const std::vector<unsigned char>& b, int& width, int& height) {
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return false;
    if (readLittleEndian32(&b[14]) == 12) {
        width = int(readLittleEndian16(&b[18]));
        height = int(readLittleEndian16(&b[20]));
        return true;
    }
    const int64_t w = int32_t(readLittleEndian32(&b[18])), h = int32_t(readLittleEndian32(&b[22]));
    width = clampedEdge(uint64_t(w < 0 ? -w : w));
    height = clampedEdge(uint64_t(h < 0 ? -h : h));
    return true;
}

}  // namespace

Texture::~Texture() {
    SdlRenderer::forgetTexture(serial_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool pngDimensions(const std::vector<unsigned char>& bytes, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4).
    if (bytes.size() < 24) return false;
    if (std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
    uint32_t w = readBigEndian32(bytes.data() + 16);
    uint32_t h = readBigEndian32(bytes.data() + 20);
    width = w > uint32_t(INT_MAX) ? INT_MAX : int(w);
    height = h > uint32_t(INT_MAX) ? INT_MAX : int(h);
    return true;
}

PictureFormat pictureDimensions(const std::vector<unsigned char>& bytes, int& width, int& height) {
    if (pngDimensions(bytes, width, height)) return PictureFormat::Png;
    if (jpegDimensions(bytes, width, height)) return PictureFormat::Jpeg;
    if (gifDimensions(bytes, width, height)) return PictureFormat::Gif;
    if (bmpDimensions(bytes, width, height)) return PictureFormat::Bmp;
    return PictureFormat::Unknown;
}

namespace {

// Why a decode gave nothing; only a refusal for size is reported.
struct DecodeResult {
    SDL_Surface* rgba = nullptr;
    bool refused = false;
    bool gif = false;  // refused for its format
    int width = 0, height = 0;
};

// Decodes encoded bytes into an RGBA32 surface. Touches no shared state, so
// the worker thread runs it too.
DecodeResult decodeRgba(const std::vector<unsigned char>& bytes) {
    DecodeResult result;
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return result;
    // Decoders allocate the whole picture as soon as they have read its
    // header, so the size is checked first, and only formats whose size can
    // be read beforehand are decoded, each by its own loader (the image
    // library's guess of the format could pick one that is not checked).
    int headerWidth = 0, headerHeight = 0;
    const PictureFormat format = pictureDimensions(bytes, headerWidth, headerHeight);
    if (format == PictureFormat::Unknown || headerWidth <= 0 || headerHeight <= 0) return result;
    if (tooLarge(headerWidth, headerHeight)) {
        result.refused = true;
        result.width = headerWidth;
        result.height = headerHeight;
        return result;
    }
    // The image library's GIF decoder frees memory it never allocated on
    // some crafted files; no picture of the game is a GIF, so none is decoded.
    if (format == PictureFormat::Gif) {
        result.gif = true;
        return result;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!stream) return result;
    SDL_Surface* loaded = nullptr;
    const DecodeAllocationCap cap;
    switch (format) {
    case PictureFormat::Png: loaded = IMG_LoadPNG_RW(stream); break;
    case PictureFormat::Jpeg: loaded = IMG_LoadJPG_RW(stream); break;
    case PictureFormat::Bmp: loaded = IMG_LoadBMP_RW(stream); break;
    case PictureFormat::Gif:
    case PictureFormat::Unknown: break;
    }
    SDL_RWclose(stream);
    if (!loaded) return result;
    // Whatever a header said, the decoded picture is bounded too.
    if (tooLarge(loaded->w, loaded->h)) {
        result.refused = true;
        result.width = loaded->w;
        result.height = loaded->h;
        SDL_FreeSurface(loaded);
        return result;
    }
    // Most pictures decode straight into RGBA32; only the others are converted.
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32) {
        result.rgba = loaded;
        return result;
    }
    result.rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return result;
}

size_t rgbaBytes(int width, int height) { return size_t(width) * size_t(height) * 4; }

// Bytes of the RGBA picture a header declares, or 0 when decodeRgba would
// not decode it for its size or format (an unknown one, an empty or too
// large size).
size_t declaredBytes(const std::vector<unsigned char>& bytes) {
    int width = 0, height = 0;
    if (pictureDimensions(bytes, width, height) == PictureFormat::Unknown || width <= 0 || height <= 0 ||
        tooLarge(width, height))
        return 0;
    return rgbaBytes(width, height);
}

}  // namespace

SDL_Surface* decodePicture(const std::vector<unsigned char>& bytes) { return decodeRgba(bytes).rgba; }

namespace {

SDL_Surface* decodeFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!readWholeFile(path, bytes)) return nullptr;
    return decodeRgba(bytes).rgba;
}

// Every live texture by serial, so a holder can let go of a picture that
// clear() has already freed without touching it.
std::unordered_map<uint64_t, Texture*>& liveTextures() {
    static auto* textures = new std::unordered_map<uint64_t, Texture*>();
    return *textures;
}

}  // namespace

TextureCache& TextureCache::instance() {
    // Never destroyed: nodes released during static destruction still let
    // go of their pictures here.
    static auto* cache = new TextureCache();
    return *cache;
}

TextureCache::~TextureCache() {
    stopWorker();
    clear();
}

void TextureCache::hold(const Texture* texture) {
    if (texture) ++const_cast<Texture*>(texture)->holders_;
}

bool TextureCache::unheld_ = false;
uint64_t TextureCache::useClock_ = 0;

void TextureCache::drop(uint64_t serial) {
    auto found = liveTextures().find(serial);
    if (found == liveTextures().end() || found->second->holders_ == 0) return;
    if (--found->second->holders_ == 0) {
        // Let go now: the most recently used of the pictures nothing holds.
        found->second->lastUse_ = ++useClock_;
        unheld_ = true;
    }
}

void TextureCache::touch(Texture& texture) {
    texture.lastUse_ = ++useClock_;
    if (!texture.recent_) return;
    ++cacheHits_;
    leaveRecent(texture);
    // Back among the recent ones at the end of the frame if nothing holds it.
    unheld_ = true;
}

void TextureCache::leaveRecent(Texture& texture) {
    if (!texture.recent_) return;
    texture.recent_ = false;
    recentBytes_ -= std::min(recentBytes_, texture.bytes());
}

void TextureCache::setRecentShare(double share) {
    recentShare_ = share > 0 ? std::min(share, 1.0) : 0.0;
    trimRecent(recentLimit());
}

bool TextureCache::isRecent(const std::string& key) const {
    auto found = textures_.find(key);
    return found != textures_.end() && found->second->recent_;
}

SDL_Surface* TextureCache::makeRoom(size_t bytes, int width, int height) {
    const size_t limit = recentLimit();
    SDL_Surface* taken = nullptr;
    trimRecent(limit > bytes ? limit - bytes : 0, true, width > 0 ? &taken : nullptr, width, height);
    return taken;
}

size_t TextureCache::trimRecent(size_t limit, bool packing, SDL_Surface** taken, int width, int height) {
    if (decodedBytes_ <= limit || recentBytes_ == 0) return 0;
    std::vector<std::pair<uint64_t, std::string>> recent;
    for (const auto& [key, texture] : textures_)
        if (texture->recent_) recent.emplace_back(texture->lastUse_, key);
    std::sort(recent.begin(), recent.end());
    size_t freed = 0;
    for (const auto& entry : recent) {
        if (decodedBytes_ <= limit) break;
        auto it = textures_.find(entry.second);
        Texture& texture = *it->second;
        if (packing) pack(texture);
        // Pixels of the size wanted are handed on instead of being freed and
        // allocated again (fresh memory costs the system a page fault a page).
        if (taken && !*taken && texture.surface_ && texture.width_ == width && texture.height_ == height) {
            *taken = texture.surface_;
            texture.surface_ = nullptr;
        }
        freed += texture.bytes();
        freeTexture(it);
    }
    return freed;
}

// --- packed copies --------------------------------------------------------------

void TextureCache::setPackedShare(double share) {
    packedShare_ = share > 0 ? std::min(share, 1.0) : 0.0;
    trimPacked(packedLimit());
}

void TextureCache::pack(const Texture& texture) {
    if (texture.source_ == Texture::Source::Pixels || !texture.surface_) return;
    auto known = packed_.find(texture.key_);
    if (known != packed_.end()) {
        known->second.lastUse = texture.lastUse_;
        return;
    }
    if (packedLimit() == 0) return;
    const SDL_Surface* surface = texture.surface_;
    Packed packed;
    packed.bytes = packPixels(static_cast<const uint8_t*>(surface->pixels), surface->w, surface->h,
                              size_t(surface->pitch));
    // A picture that does not pack smaller than its pixels (noise) is left
    // to its file.
    if (packed.bytes.empty() || packed.bytes.size() >= texture.bytes() || packed.bytes.size() > packedLimit()) return;
    packed.width = surface->w;
    packed.height = surface->h;
    packed.source = texture.source_;
    packed.lastUse = texture.lastUse_;
    trimPacked(packedLimit() - packed.bytes.size());
    packedBytes_ += packed.bytes.size();
    packed_[texture.key_] = std::move(packed);
}

size_t TextureCache::trimPacked(size_t limit) {
    if (packedBytes_ <= limit) return 0;
    std::vector<std::pair<uint64_t, std::string>> order;
    for (const auto& [key, packed] : packed_) order.emplace_back(packed.lastUse, key);
    std::sort(order.begin(), order.end());
    size_t freed = 0;
    for (const auto& entry : order) {
        if (packedBytes_ <= limit) break;
        auto it = packed_.find(entry.second);
        freed += it->second.bytes.size();
        packedBytes_ -= it->second.bytes.size();
        packed_.erase(it);
    }
    return freed;
}

const Texture* TextureCache::unpack(const std::string& key) {
    auto found = packed_.find(key);
    if (found == packed_.end()) return nullptr;
    // Out of the packed copies while it is read back, so making room for
    // the picture cannot take it away; it goes back afterwards, the most
    // recently used, so the picture can go again without being packed anew.
    Packed packed = std::move(found->second);
    packedBytes_ -= packed.bytes.size();
    packed_.erase(found);
    const auto keepCopy = [&](uint64_t lastUse) {
        if (packed.bytes.size() > packedLimit()) return;
        trimPacked(packedLimit() - packed.bytes.size());
        packed.lastUse = lastUse;
        packedBytes_ += packed.bytes.size();
        packed_[key] = std::move(packed);
    };
    const size_t bytes = rgbaBytes(packed.width, packed.height);
    if (!roomInBudget(bytes)) {
        release(true, false);
        if (!roomInBudget(bytes)) {
            keepCopy(packed.lastUse);  // the request decodes the file and reports the refusal
            return nullptr;
        }
    }
    SDL_Surface* surface = makeRoom(bytes, packed.width, packed.height);
    if (!surface) surface = SDL_CreateRGBSurfaceWithFormat(0, packed.width, packed.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    if (!unpackPixels(packed.bytes, static_cast<uint8_t*>(surface->pixels), packed.width, packed.height,
                      size_t(surface->pitch))) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    ++frameDecodes_;
    ++cacheHits_;
    ++unpacks_;
    const Texture* texture = adopt(key, surface, packed.source);
    keepCopy(texture->lastUse_);
    return texture;
}

size_t TextureCache::releaseIfUnheld() {
    if (!unheld_) return 0;
    return releaseUnused();
}

void TextureCache::setSurface(Texture& texture, SDL_Surface* surface) {
    if (texture.surface_) SDL_FreeSurface(texture.surface_);
    texture.surface_ = surface;
}

bool TextureCache::roomInBudget(size_t bytes) {
    const auto fits = [&] { return decodedBytes_ + packedBytes_ + bytes <= budget_; };
    if (fits()) return true;
    // The recent pictures go first, then the packed copies, least recently
    // used first, none of them packed again.
    const size_t others = packedBytes_ + bytes;
    trimRecent(budget_ > others ? budget_ - others : 0, false);
    if (fits()) return true;
    const size_t decoded = decodedBytes_ + bytes;
    trimPacked(budget_ > decoded ? budget_ - decoded : 0);
    return fits();
}

bool TextureCache::withinBudget(const std::string& key, size_t bytes) {
    if (roomInBudget(bytes)) return true;
    // Then whatever nothing holds.
    release(true, false);
    if (roomInBudget(bytes)) return true;
    if (refusedLogged_.insert(key).second)
        eventLog().eventf("log pictures over budget (%zu MiB): %s refused", budget_ >> 20, key.c_str());
    return false;
}

const Texture* TextureCache::adopt(const std::string& key, SDL_Surface* rgba, Texture::Source source) {
    auto texture = std::make_unique<Texture>();
    texture->key_ = key;
    texture->width_ = rgba->w;
    texture->height_ = rgba->h;
    texture->surface_ = rgba;
    texture->serial_ = nextSerial();
    texture->source_ = source;
    texture->lastUse_ = ++useClock_;
    Texture* result = texture.get();
    makeRoom(result->bytes());
    liveTextures()[result->serial_] = result;
    decodedBytes_ += result->bytes();
    peakDecodedBytes_ = std::max(peakDecodedBytes_, decodedBytes_);
    textures_[key] = std::move(texture);
    if (prepared_.count(key)) uploads_.push_back(result);
    return result;
}

const Texture* TextureCache::decode(const std::string& key, const std::vector<unsigned char>& bytes,
                                    Texture::Source source) {
    const size_t declared = declaredBytes(bytes);
    if (declared > 0 && !withinBudget(key, declared)) return nullptr;
    // Room among the recent pictures before the decoding, so the new
    // picture and the share are never in memory at once.
    if (declared > 0) makeRoom(declared);
    ++frameDecodes_;
    ++decodes_;
    DecodeResult decoded = decodeRgba(bytes);
    if (decoded.refused) logRefused(key, decoded.width, decoded.height);
    if (decoded.gif) eventLog().eventf("log texture %s is a GIF, refused", key.c_str());
    if (!decoded.rgba) return nullptr;
    return adopt(key, decoded.rgba, source);
}

void TextureCache::freeTexture(std::map<std::string, std::unique_ptr<Texture>>::iterator it) {
    Texture* texture = it->second.get();
    leaveRecent(*texture);
    decodedBytes_ -= std::min(decodedBytes_, texture->bytes());
    liveTextures().erase(texture->serial_);
    uploads_.erase(std::remove(uploads_.begin(), uploads_.end(), texture), uploads_.end());
    textures_.erase(it);
}

const Texture* TextureCache::finishJob(const std::string& file) {
    if (!workerOn_) {
        queue_.erase(std::remove(queue_.begin(), queue_.end(), file), queue_.end());
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    bool have = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        work_.erase(std::remove_if(work_.begin(), work_.end(), [&](const auto& job) { return job.second == file; }),
                    work_.end());
        done_.wait(lock, [&] { return busy_ != file; });
        auto found = finished_.find(file);
        if (found != finished_.end()) {
            surface = found->second;
            have = surface != nullptr;
            finished_.erase(found);
        }
    }
    if (!have) return nullptr;
    if (!withinBudget(file, rgbaBytes(surface->w, surface->h))) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return adopt(file, surface, Texture::Source::File);
}

const Texture* TextureCache::get(const std::string& name) {
    // A picture with versions is cached under the name of the version in use.
    const std::string file = FileSystem::instance().variantName(name);
    auto found = textures_.find(file);
    if (found != textures_.end()) {
        touch(*found->second);
        return found->second.get();
    }
    if (failed_.count(file)) return nullptr;
    // A prepared picture the worker has (or is decoding) is taken from it.
    if (prepared_.count(file))
        if (const Texture* prepared = finishJob(file)) return prepared;
    if (const Texture* unpacked = unpack(file)) return unpacked;

    std::vector<unsigned char> bytes;
    const Texture* texture = nullptr;
    if (!file.empty() && FileSystem::instance().readAsset(file, bytes))
        texture = decode(file, bytes, Texture::Source::File);
    if (!texture) {
        // Remembered so a node drawn every frame does not read the disk
        // every frame; a picture refused for the budget may come later.
        if (!refusedLogged_.count(file)) failed_[file] = true;
        eventLog().missing(file);
    }
    return texture;
}

const Texture* TextureCache::fromMemory(const std::string& key, const std::vector<unsigned char>& bytes) {
    auto found = textures_.find(key);
    if (found != textures_.end()) {
        touch(*found->second);
        return found->second.get();
    }
    if (failed_.count(key)) return nullptr;
    if (const Texture* unpacked = unpack(key)) return unpacked;
    const Texture* texture = decode(key, bytes, Texture::Source::Memory);
    if (!texture && !refusedLogged_.count(key)) failed_[key] = true;
    return texture;
}

const Texture* TextureCache::fromPixels(const std::string& key, int width, int height, const uint32_t* rgba) {
    auto found = textures_.find(key);
    if (found != textures_.end()) return found->second.get();
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    if (tooLarge(width, height)) {
        logRefused(key, width, height);
        return nullptr;
    }
    if (!withinBudget(key, rgbaBytes(width, height))) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    const auto* source = reinterpret_cast<const unsigned char*>(rgba);
    auto* target = static_cast<unsigned char*>(surface->pixels);
    const size_t rowBytes = size_t(width) * 4;
    for (int y = 0; y < height; ++y) std::memcpy(target + size_t(y) * surface->pitch, source + y * rowBytes, rowBytes);
    return adopt(key, surface, Texture::Source::Pixels);
}

void TextureCache::clear() {
    prepare({});
    takeFinished();
    for (auto it = textures_.begin(); it != textures_.end();) freeTexture(it++);
    failed_.clear();
    pinned_.clear();
    refusedLogged_.clear();
    uploads_.clear();
    decodedBytes_ = 0;
    peakDecodedBytes_ = 0;
    frameDecodes_ = 0;
    decodes_ = cacheHits_ = unpacks_ = 0;
    recentBytes_ = 0;
    packed_.clear();
    packedBytes_ = 0;
    std::lock_guard<std::mutex> lock(mutex_);
    workerDecodes_ = 0;
}

void TextureCache::setPinned(const std::vector<std::string>& files) {
    pinned_.clear();
    for (const std::string& file : files) pinned_.insert(FileSystem::instance().variantName(file));
}

bool TextureCache::isPinned(const std::string& file) const {
    return pinned_.count(FileSystem::instance().variantName(file)) != 0;
}

size_t TextureCache::releaseUnused() { return release(true, true); }

size_t TextureCache::releaseForLowMemory() {
    // The next screen decodes what it asks for when it is built, and a
    // pinned picture comes back (and stays) the next time it is shown.
    prepare({});
    const size_t freed = release(false, false) + trimPacked(0);
    eventLog().eventf("log low memory: %zu KiB of pictures released", freed / 1024);
    return freed;
}

size_t TextureCache::release(bool keepPinned, bool keepRecent) {
    unheld_ = false;
    size_t freed = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        Texture& texture = *it->second;
        const bool kept = texture.holders_ > 0 || texture.source_ == Texture::Source::Pixels ||
                          (keepPinned && pinned_.count(it->first)) || prepared_.count(it->first);
        if (kept) {
            leaveRecent(texture);
            ++it;
            continue;
        }
        if (keepRecent) {
            if (!texture.recent_) {
                texture.recent_ = true;
                recentBytes_ += texture.bytes();
            }
            ++it;
            continue;
        }
        freed += texture.bytes();
        freeTexture(it++);
    }
    if (keepRecent) freed += trimRecent(recentLimit());
    return freed;
}

// --- preparation ----------------------------------------------------------------

void TextureCache::prepare(const std::vector<std::string>& names) {
    std::vector<std::string> files;
    files.reserve(names.size());
    for (const std::string& name : names) files.push_back(FileSystem::instance().variantName(name));
    if (source_) source_->request(files);
    prepared_ = {files.begin(), files.end()};
    queue_.clear();
    // Recent pictures the next scene will show are kept for it from now on.
    for (const std::string& file : prepared_) {
        auto found = textures_.find(file);
        if (found != textures_.end()) touch(*found->second);
    }
    std::vector<std::string> wanted;
    for (const std::string& file : files)
        if (!file.empty() && !textures_.count(file) && !failed_.count(file)) wanted.push_back(file);
    // A preparation also brings the pinned pictures no screen asked for yet
    // (a loading screen's frame, the activity frame), so their first use
    // does not decode them either. Names of embedded pictures ("…#…") are
    // only decoded by their particle file.
    if (!files.empty())
        for (const std::string& file : pinned_)
            if (!prepared_.count(file) && !textures_.count(file) && !failed_.count(file) &&
                file.find('#') == std::string::npos) {
                prepared_.insert(file);
                wanted.push_back(file);
            }
    // Decoded but no longer wanted: unused pictures go at the next release.
    uploads_.erase(std::remove_if(uploads_.begin(), uploads_.end(),
                                  [this](const Texture* t) { return !prepared_.count(t->key()); }),
                   uploads_.end());
    if (!workerOn_) {
        queue_.assign(wanted.begin(), wanted.end());
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    work_.clear();
    for (const std::string& file : wanted)
        if (!finished_.count(file) && busy_ != file) work_.emplace_back(FileSystem::instance().assetPath(file), file);
    wake_.notify_one();
}

bool TextureCache::awaitPreparation() const {
    if (preparationArrived()) return true;
    source_->awaited();
    return false;
}

size_t TextureCache::pendingPreparation() const {
    if (!workerOn_) return queue_.size();
    std::lock_guard<std::mutex> lock(mutex_);
    return work_.size() + (busy_.empty() ? 0 : 1) + finished_.size();
}

void TextureCache::pump() {
    if (!preparationArrived()) return;
    if (workerOn_) {
        takeFinished();
        return;
    }
    for (int decoded = 0; decoded < decodesPerFrame_ && !queue_.empty();) {
        const std::string file = queue_.front();
        queue_.pop_front();
        if (textures_.count(file) || failed_.count(file)) continue;
        // Preparing never refuses anything: beyond the budget (the recent
        // and packed pictures make room) it just stops.
        const auto beyondBudget = [&](size_t bytes) { return decodedBytes_ - recentBytes_ + bytes > budget_; };
        auto packed = packed_.find(file);
        if (packed != packed_.end()) {
            if (beyondBudget(rgbaBytes(packed->second.width, packed->second.height))) {
                queue_.clear();
                break;
            }
            ++decoded;
            unpack(file);
            continue;
        }
        std::vector<unsigned char> bytes;
        if (!FileSystem::instance().readAsset(file, bytes)) continue;  // the scene's own request reports it
        const size_t declared = declaredBytes(bytes);
        if (declared == 0) continue;
        if (beyondBudget(declared)) {
            queue_.clear();
            break;
        }
        ++decoded;
        ++frameDecodes_;
        ++decodes_;
        roomInBudget(declared);
        makeRoom(declared);
        DecodeResult result = decodeRgba(bytes);
        if (result.rgba) adopt(file, result.rgba, Texture::Source::File);
    }
}

void TextureCache::takeFinished() {
    std::map<std::string, SDL_Surface*> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished.swap(finished_);
    }
    for (auto& [file, surface] : finished) {
        if (!surface) continue;  // the scene's own request decodes it again and reports why
        const size_t bytes = rgbaBytes(surface->w, surface->h);
        if (textures_.count(file) || !prepared_.count(file) || decodedBytes_ - recentBytes_ + bytes > budget_) {
            SDL_FreeSurface(surface);
            continue;
        }
        roomInBudget(bytes);
        adopt(file, surface, Texture::Source::File);
    }
}

void TextureCache::setWorker(bool on) {
    if (on == workerOn_) return;
    if (!on) {
        stopWorker();
        return;
    }
    workerOn_ = true;
    quit_ = false;
    // SDL_image sets up its PNG and JPEG loaders on their first use, in
    // flags no lock guards: done here once, before a second thread decodes.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // What was queued for the calling thread goes to the worker.
    queue_.clear();
    thread_ = std::thread([this] { workerLoop(); });
    prepare(std::vector<std::string>(prepared_.begin(), prepared_.end()));
}

void TextureCache::stopWorker() {
    if (!workerOn_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        work_.clear();
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    workerOn_ = false;
    takeFinished();
    // Back to decoding in pump(): whatever is still wanted is queued again.
    prepare(std::vector<std::string>(prepared_.begin(), prepared_.end()));
}

void TextureCache::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || !work_.empty(); });
        if (quit_) return;
        const auto [path, file] = work_.front();
        work_.pop_front();
        busy_ = file;
        lock.unlock();
        SDL_Surface* surface = decodeFile(path);
        lock.lock();
        ++workerDecodes_;
        busy_.clear();
        auto previous = finished_.find(file);
        if (previous != finished_.end() && previous->second) SDL_FreeSurface(previous->second);
        finished_[file] = surface;
        done_.notify_all();
    }
}

std::vector<const Texture*> TextureCache::takeUploads(int count) {
    std::vector<const Texture*> taken;
    while (count-- > 0 && !uploads_.empty()) {
        taken.push_back(uploads_.front());
        uploads_.pop_front();
    }
    return taken;
}

// --- pixels for renderers --------------------------------------------------------

SDL_Surface* TextureCache::pixels(const Texture* texture) {
    if (!texture) return nullptr;
    if (texture->surface_ || texture->source_ != Texture::Source::File) return texture->surface_;
    // Freed after an upload: read back for a renderer without that copy.
    SDL_Surface* surface = decodeFile(FileSystem::instance().assetPath(texture->key_));
    if (surface && (surface->w != texture->width_ || surface->h != texture->height_)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    if (surface) {
        ++frameDecodes_;
        ++decodes_;
        setSurface(*const_cast<Texture*>(texture), surface);
    }
    return texture->surface_;
}

void TextureCache::pixelsUploaded(const Texture* texture) {
    if (!texture) return;
    auto* owned = const_cast<Texture*>(texture);
    uploads_.erase(std::remove(uploads_.begin(), uploads_.end(), texture), uploads_.end());
    if (owned->source_ == Texture::Source::File) setSurface(*owned, nullptr);
}

uint64_t TextureCache::decodes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return decodes_ + workerDecodes_;
}

int TextureCache::takeFrameDecodes() {
    const int count = frameDecodes_;
    frameDecodes_ = 0;
    return count;
}

}  // namespace engine
