// Decoded pictures, shared by every node and renderer that shows them. A
// picture is decoded once (from a file or from embedded bytes) and kept.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class Texture {
public:
    ~Texture();
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& key() const { return key_; }
    // RGBA32 pixels, row 0 at the top.
    SDL_Surface* surface() const { return surface_; }
    uint64_t serial() const { return serial_; }

private:
    friend class TextureCache;
    std::string key_;
    int width_ = 0, height_ = 0;
    SDL_Surface* surface_ = nullptr;
    uint64_t serial_ = 0;
};

class TextureCache {
public:
    static TextureCache& instance();
    // Largest edge accepted; bigger pictures are refused before decoding.
    static constexpr int kMaxEdge = 8192;

    // The texture of an asset file, or null (reported once) when it is
    // missing or cannot be decoded.
    const Texture* get(const std::string& file);
    // A texture from encoded bytes (PNG, JPEG or BMP: the formats whose
    // size is checked before decoding), cached under `key`.
    const Texture* fromMemory(const std::string& key, const std::vector<unsigned char>& bytes);
    // A texture made from RGBA pixels (row 0 at the top; each pixel's bytes
    // in memory order R, G, B, A, as SDL_PIXELFORMAT_RGBA32).
    const Texture* fromPixels(const std::string& key, int width, int height, const uint32_t* rgba);
    void clear();
    size_t size() const { return textures_.size(); }

private:
    const Texture* decode(const std::string& key, const std::vector<unsigned char>& bytes);
    std::map<std::string, std::unique_ptr<Texture>> textures_;
    std::map<std::string, bool> failed_;
};

// Width and height from a PNG header without decoding; false if not a PNG.
bool pngDimensions(const std::vector<unsigned char>& bytes, int& width, int& height);

enum class PictureFormat { Unknown, Png, Jpeg, Gif, Bmp };
// The format and the size a picture's header declares, without decoding;
// Unknown for data of any other kind. Edges beyond INT_MAX read as INT_MAX.
PictureFormat pictureDimensions(const std::vector<unsigned char>& bytes, int& width, int& height);

}  // namespace engine
