#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <climits>
#include <cstring>

#include "engine/core/event_log.h"
#include "engine/core/files.h"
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

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

const Texture* TextureCache::decode(const std::string& key, const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return nullptr;
    int headerWidth = 0, headerHeight = 0;
    if (pngDimensions(bytes, headerWidth, headerHeight) && tooLarge(headerWidth, headerHeight)) {
        logRefused(key, headerWidth, headerHeight);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!stream) return nullptr;
    SDL_Surface* loaded = IMG_Load_RW(stream, 1);
    if (!loaded) return nullptr;
    // Formats without a header check are still bounded after decoding.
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
