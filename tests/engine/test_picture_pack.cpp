// The packed copies of pictures: every kind of pixel comes back exactly,
// rows apart or together, flat areas take a few bytes, and data that ends
// early is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/picture_pack.h"

using namespace engine;

namespace {

// Pixel (x, y) starts at byte y * pitch + x * 4, so code that steps from row to row must use
// `pitch`, which exceeds width * 4 as soon as there is padding.
struct Picture {
    int width = 0, height = 0;
    size_t pitch = 0;  // bytes from a row to the next (padding after each row)
    std::vector<uint8_t> bytes;
};

// A picture whose pixel (x, y) is `colour(x, y)` as R, G, B, A; the padding
// of each row is filled with 0xEE.
Picture make(int width, int height, size_t padding, const std::function<uint32_t(int, int)>& colour) {
    Picture p;
    p.width = width;
    p.height = height;
    // A width of 20 with 12 bytes of padding gives a pitch of 92; six such rows take 552 bytes.
    p.pitch = size_t(width) * 4 + padding;
    // Filled before the pixels are written, so that afterwards 0xEE remains only in the padding.
    p.bytes.assign(p.pitch * size_t(height), 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            uint8_t* at = &p.bytes[size_t(y) * p.pitch + size_t(x) * 4];
            at[0] = uint8_t(c >> 24);
            at[1] = uint8_t(c >> 16);
            at[2] = uint8_t(c >> 8);
            at[3] = uint8_t(c);
        }
    return p;
}

// Depends on x and y alone, so a picture can be rebuilt exactly. The products are unsigned and
// wrap without undefined behaviour.
uint32_t noise(int x, int y) {
    uint32_t h = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
}

TEST(PicturePack, EveryKindOfPixelComesBackExactly) {
    struct Case {
        const char* what;
        int width, height;
        size_t padding;
        std::function<uint32_t(int, int)> colour;
    };
    // The colours steer the packer into different kinds of data. The flat 100×7 picture has 700
    // equal pixels, so with runs of at most 62 it needs at least 12 of them, some passing a row's
    // end. In the wrapping case red goes from 255 to 0 between neighbours, a step of one modulo
    // 256. The palette case repeats at most 80 colours.
    const std::vector<Case> cases = {
        {"one pixel", 1, 1, 0, [](int, int) { return 0x12345678u; }},
        {"the starting pixel, opaque black", 3, 2, 0, [](int, int) { return 0x000000FFu; }},
        {"flat, runs longer than an op and across rows", 100, 7, 0, [](int, int) { return 0xFFFFFFFFu; }},
        {"flat, transparent", 70, 3, 0, [](int, int) { return 0u; }},
        {"a gradient: small steps", 256, 4, 0,
         [](int x, int y) { return uint32_t(x) << 24 | uint32_t(x / 2 + y) << 16 | uint32_t(255 - x) << 8 | 0xFF; }},
        {"steps of the luma op and beyond", 64, 4, 0,
         [](int x, int y) { return uint32_t(x * (y + 3) * 5) << 24 | uint32_t(x * 7) << 16 | uint32_t(x * 9 * y) << 8 | 0xFF; }},
        {"wrapping round 255 and 0", 40, 2, 0,
         [](int x, int) { return (x % 2 ? 0xFF00FF80u : 0x00FF0080u); }},
        {"alpha changing", 33, 5, 0, [](int x, int y) { return 0x40608000u | uint32_t((x * 31 + y) & 0xFF); }},
        {"a palette that comes back (seen table, colliding slots)", 97, 9, 0,
         [](int x, int y) { return noise((x * 3 + y) % 80, 0) | 0xFF; }},
        {"noise", 61, 37, 0, [](int x, int y) { return noise(x, y); }},
        {"rows apart, flat", 20, 6, 12, [](int, int) { return 0x11223344u; }},
        {"rows apart, noise", 23, 11, 4, [](int x, int y) { return noise(x, y) | 0xFF; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture original = make(c.width, c.height, c.padding, c.colour);
        const std::vector<uint8_t> packed = packPixels(original.bytes.data(), c.width, c.height, original.pitch);
        // Stops the test here on an empty result, because packed.size() - 1 below would wrap round
        // to a huge number.
        ASSERT_FALSE(packed.empty());
        // The target starts with other pixels but the same padding. A pixel left unwritten
        // therefore shows up in the comparison, and so does padding that was written over.
        Picture back = make(c.width, c.height, c.padding, [](int, int) { return 0x5A5A5A5Au; });
        ASSERT_TRUE(unpackPixels(packed, back.bytes.data(), c.width, c.height, back.pitch));
        EXPECT_EQ(back.bytes, original.bytes) << "pixels and the padding between rows";
        // Data cut short is refused, wherever it ends.
        for (size_t keep : {size_t(0), packed.size() / 2, packed.size() - 1}) {
            std::vector<uint8_t> cut(packed.begin(), packed.begin() + long(keep));
            EXPECT_FALSE(unpackPixels(cut, back.bytes.data(), c.width, c.height, back.pitch)) << keep;
        }
    }
}

TEST(PicturePack, FlatAreasAndGradientsTakeAByteAPixelOrLess) {
    const int edge = 1024;
    const Picture flat = make(edge, edge, 0, [](int, int) { return 0x8040C0FFu; });
    const size_t flatBytes = packPixels(flat.bytes.data(), edge, edge, flat.pitch).size();
    // 1024 * 1024 / 62 is 16912 in whole numbers, so the limit is 16920 bytes for 4 MiB of pixels;
    // the 8 leaves room for what is not a run.
    EXPECT_LE(flatBytes, size_t(edge) * edge / 62 + 8) << "one byte per run of 62";
    // Red changes every 4 pixels, green every 8 and blue every 5, each by one, so neighbours in a
    // row are equal or nearly so. Green peaks at 15 * 8 + 127 = 247 and does not spill into red.
    const Picture gradient = make(edge, 16, 0, [](int x, int y) {
        return uint32_t(x / 4) << 24 | uint32_t(y * 8 + x / 8) << 16 | uint32_t(x / 5) << 8 | 0xFF;
    });
    EXPECT_LE(packPixels(gradient.bytes.data(), edge, 16, gradient.pitch).size(), size_t(edge) * 16);
    // A null source or a zero width gives an empty result, which the round trip above never
    // accepts for a real picture.
    EXPECT_TRUE(packPixels(nullptr, 4, 4, 16).empty());
    EXPECT_TRUE(packPixels(flat.bytes.data(), 0, 4, 16).empty());
}

}  // namespace
