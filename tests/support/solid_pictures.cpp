/*
 * Fills the shared texture cache with one-colour textures keyed by file name; each fill starts by
 * dropping whatever the cache held.
 */
#include "support/solid_pictures.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/texture.h"

namespace testsupport {

std::string NumberedFile(const char* pattern, int a, int b) {
    char file[64];
    std::snprintf(file, sizeof file, pattern, a, b);
    return file;
}

void PutSolidPictures(const std::vector<SolidPicture>& pictures) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    cache.clear();
    for (const SolidPicture& picture : pictures) {
        std::vector<uint32_t> pixels(size_t(picture.width) * picture.height, picture.rgba);
        // A failed ASSERT_NE leaves only this function: the remaining pictures are not put in.
        ASSERT_NE(cache.fromPixels(picture.file, picture.width, picture.height, pixels.data()), nullptr);
    }
}

void ClearPictures() { engine::TextureCache::instance().clear(); }

}  // namespace testsupport
