#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/render/decode_limits.h"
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

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

const Texture* TextureCache::decode(const std::string& key, const std::vector<unsigned char>& bytes) {
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return nullptr;
    // Decoders allocate the whole picture as soon as they have read its
    // header, so the size is checked first, and only formats whose size can
    // be read beforehand are decoded, each by its own loader (the image
    // library's guess of the format could pick one that is not checked).
    int headerWidth = 0, headerHeight = 0;
    const PictureFormat format = pictureDimensions(bytes, headerWidth, headerHeight);
    if (format == PictureFormat::Unknown || headerWidth <= 0 || headerHeight <= 0) return nullptr;
    if (tooLarge(headerWidth, headerHeight)) {
        logRefused(key, headerWidth, headerHeight);
        return nullptr;
    }
    // The image library's GIF decoder frees memory it never allocated on
    // some crafted files; no picture of the game is a GIF, so none is decoded.
    if (format == PictureFormat::Gif) {
        eventLog().eventf("log texture %s is a GIF, refused", key.c_str());
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!stream) return nullptr;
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
    if (!loaded) return nullptr;
    // Whatever a header said, the decoded picture is bounded too.
    if (tooLarge(loaded->w, loaded->h)) {
        logRefused(key, loaded->w, loaded->h);
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;

    auto texture = std::make_unique<Texture>();
    texture->key_ = key;
    texture->width_ = rgba->w;
    texture->height_ = rgba->h;
    texture->surface_ = rgba;
    texture->serial_ = nextSerial();
    const Texture* result = texture.get();
    textures_[key] = std::move(texture);
    return result;
}

const Texture* TextureCache::get(const std::string& file) {
    auto found = textures_.find(file);
    if (found != textures_.end()) return found->second.get();
    if (failed_.count(file)) return nullptr;

    std::vector<unsigned char> bytes;
    const Texture* texture = nullptr;
    if (!file.empty() && FileSystem::instance().readAsset(file, bytes)) texture = decode(file, bytes);
    if (!texture) {
        // Remembered so a node drawn every frame does not read the disk every frame.
        failed_[file] = true;
        eventLog().missing(file);
    }
    return texture;
}

const Texture* TextureCache::fromMemory(const std::string& key, const std::vector<unsigned char>& bytes) {
    auto found = textures_.find(key);
    if (found != textures_.end()) return found->second.get();
    if (failed_.count(key)) return nullptr;
    const Texture* texture = decode(key, bytes);
    if (!texture) failed_[key] = true;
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
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    const auto* source = reinterpret_cast<const unsigned char*>(rgba);
    auto* target = static_cast<unsigned char*>(surface->pixels);
    const size_t rowBytes = size_t(width) * 4;
    for (int y = 0; y < height; ++y) std::memcpy(target + size_t(y) * surface->pitch, source + y * rowBytes, rowBytes);

    auto texture = std::make_unique<Texture>();
    texture->key_ = key;
    texture->width_ = width;
    texture->height_ = height;
    texture->surface_ = surface;
    texture->serial_ = nextSerial();
    const Texture* result = texture.get();
    textures_[key] = std::move(texture);
    return result;
}

void TextureCache::clear() {
    textures_.clear();
    failed_.clear();
}

}  // namespace engine
