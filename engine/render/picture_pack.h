// A compact, lossless copy of decoded RGBA pixels that is quick to make and
// to read back: the texture cache keeps one of a picture that nothing shows
// any more once the decoded recent pictures are full, so that a screen
// visited again is rebuilt from memory in a fraction of a PNG decode.
//
// The coding is the op set of the QOI image format over the pixels in row
// order: a run of the previous pixel, an index into the 64 pixels seen most
// recently by hash, a small difference from the previous pixel (one or two
// bytes), or the pixel itself (four or five bytes). Flat areas and smooth
// gradients, which the game's art is made of, take a byte a pixel or less.
//
// Threads: any thread; the functions touch only the memory they are given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Packs `height` rows of `width` RGBA32 pixels (R, G, B, A bytes in memory
// order), each row `pitch` bytes after the one before.
std::vector<uint8_t> packPixels(const uint8_t* rgba, int width, int height, size_t pitch);

// Reads packed pixels back into rows of the same shape; false (the rest of
// the rows left as they were) when `packed` does not hold that many pixels.
bool unpackPixels(const std::vector<uint8_t>& packed, uint8_t* rgba, int width, int height, size_t pitch);

}  // namespace engine
