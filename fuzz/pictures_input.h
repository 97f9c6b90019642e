// Pictures from anywhere, through the engine's picture loader: every format's
// header is checked before decoding, a picture is either refused or decoded
// within the size limits, and nothing it claims makes the decoder allocate
// beyond them.
// Shared by the fuzz target and the tests that replay its inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/texture.h"
#include "fuzz/fuzz_check.h"

namespace fuzzing::pictures {

inline void checkInput(const uint8_t* data, size_t size) {
    using namespace engine;
    const std::vector<unsigned char> bytes(data, data + size);
    int headerWidth = 0, headerHeight = 0;
    const PictureFormat format = pictureDimensions(bytes, headerWidth, headerHeight);
    TextureCache& cache = TextureCache::instance();
    const Texture* texture = cache.fromMemory("fuzz.png", bytes);
    if (texture) {
        // Only formats whose size is read beforehand are decoded, within the
        // size limits.
        FUZZ_REQUIRE(format != PictureFormat::Unknown);
        FUZZ_REQUIRE(texture->width() > 0 && texture->width() <= TextureCache::kMaxEdge);
        FUZZ_REQUIRE(texture->height() > 0 && texture->height() <= TextureCache::kMaxEdge);
        FUZZ_REQUIRE(texture->surface() != nullptr);
        // Asked again, the same picture comes back, not a second decode.
        FUZZ_REQUIRE(cache.fromMemory("fuzz.png", bytes) == texture);
    }
    cache.clear();
}

}  // namespace fuzzing::pictures
