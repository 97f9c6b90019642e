/*
 * Codes RGBA pixels as a stream of ops of one to five bytes and decodes it again. packPixels and
 * unpackRow walk the pixels in row order with the same state, the previous pixel and a table of 64
 * seen ones. The decoder rebuilds that state from its own output, so a change to the start values,
 * the hash or an op has to be made on both sides. The stream holds neither size nor pitch:
 * unpackPixels must be given the packed width and height, while the pitch may differ.
 */
#include "engine/render/picture_pack.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// The ops, by their first byte.
constexpr uint8_t kIndex = 0x00;  // 00iiiiii: pixel i of the seen table
constexpr uint8_t kDiff = 0x40;   // 01rrggbb: r, g, b each −2..1 from the previous pixel
constexpr uint8_t kLuma = 0x80;   // 10gggggg, then (dr − dg + 8) << 4 | (db − dg + 8)
constexpr uint8_t kRun = 0xC0;    // 11llllll: the previous pixel l + 1 times (l < 62)
constexpr uint8_t kRgb = 0xFE;    // then r, g, b; alpha as before
constexpr uint8_t kRgba = 0xFF;   // then r, g, b, a
constexpr uint8_t kMask = 0xC0;
// A run of 63 would be stored as 0xC0 | 62 = 0xFE, which is kRgb.
constexpr int kLongestRun = 62;

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Pixel&) const = default;
};
static_assert(sizeof(Pixel) == 4, "a pixel is copied as four bytes");

// The slot number goes into the stream, so both sides must hash alike. Opaque black gives 255 * 11
// = 2805, and 2805 % 64 = slot 53.
int seenSlot(const Pixel& p) { return (p.r * 3 + p.g * 5 + p.b * 7 + p.a * 11) % 64; }

Pixel read(const uint8_t* at) { return {at[0], at[1], at[2], at[3]}; }

}  // namespace

std::vector<uint8_t> packPixels(const uint8_t* rgba, int width, int height, size_t pitch) {
    std::vector<uint8_t> out;
    if (!rgba || width <= 0 || height <= 0) return out;
    out.reserve(size_t(width) * size_t(height) / 4 + 16);
    // The slots and the previous pixel start as opaque black, as in unpackPixels; a picture that
    // opens with black is coded as a run at once.
    Pixel seen[64];
    Pixel previous;
    int run = 0;
    const auto endRun = [&] {
        if (run == 0) return;
        out.push_back(uint8_t(kRun | (run - 1)));
        run = 0;
    };
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + size_t(y) * pitch;
        for (int x = 0; x < width; ++x) {
            const Pixel p = read(row + size_t(x) * 4);
            if (p == previous) {
                if (++run == kLongestRun) endRun();
                continue;
            }
            // The waiting run stands for earlier pixels, so its op must come before this one's.
            endRun();
            const int slot = seenSlot(p);
            if (seen[slot] == p) {
                out.push_back(uint8_t(kIndex | slot));
            } else {
                seen[slot] = p;
                // Differences wrap at 256: from 255 to 1 counts as +2, and the decoder's uint8_t
                // sums wrap the same way.
                const int dr = int8_t(uint8_t(p.r - previous.r));
                const int dg = int8_t(uint8_t(p.g - previous.g));
                const int db = int8_t(uint8_t(p.b - previous.b));
                const int drg = dr - dg, dbg = db - dg;
                // The shorter ops carry no alpha, so a changed one needs the full pixel.
                if (p.a != previous.a) {
                    out.insert(out.end(), {kRgba, p.r, p.g, p.b, p.a});
                } else if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
                    out.push_back(uint8_t(kDiff | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2)));
                } else if (dg >= -32 && dg <= 31 && drg >= -8 && drg <= 7 && dbg >= -8 && dbg <= 7) {
                    out.push_back(uint8_t(kLuma | (dg + 32)));
                    out.push_back(uint8_t((drg + 8) << 4 | (dbg + 8)));
                } else {
                    out.insert(out.end(), {kRgb, p.r, p.g, p.b});
                }
            }
            previous = p;
        }
    }
    // A picture that ends in repeated pixels still has its last run waiting here.
    endRun();
    out.shrink_to_fit();
    return out;
}

namespace {

// Writes `count` copies of a pixel.
void fill(uint8_t* out, size_t count, uint32_t value) {
    for (size_t k = 0; k < count; ++k) std::memcpy(out + k * 4, &value, 4);
}

// Reads `count` pixels into consecutive memory; false when the data ends
// early. `run` carries a run over from the row before and to the next.
bool unpackRow(const uint8_t*& in, const uint8_t* end, uint8_t* out, size_t count, Pixel& p, Pixel* seen,
               size_t& run) {
    uint32_t value;
    std::memcpy(&value, &p, 4);
    // A run left over from the row before is used up first; it may fill the whole row without an
    // op being read.
    size_t i = std::min(run, count);
    fill(out, i, value);
    run -= i;
    while (i < count) {
        if (in == end) return false;
        const uint8_t op = *in++;
        switch (op >> 6) {
        case kIndex >> 6:
            // The top two bits are zero here, so the op itself is the slot, 0 to 63.
            p = seen[op];
            break;
        case kDiff >> 6:
            p.r = uint8_t(p.r + ((op >> 4) & 3) - 2);
            p.g = uint8_t(p.g + ((op >> 2) & 3) - 2);
            p.b = uint8_t(p.b + (op & 3) - 2);
            seen[seenSlot(p)] = p;
            break;
        case kLuma >> 6: {
            if (in == end) return false;
            const uint8_t second = *in++;
            const int dg = (op & 0x3F) - 32;
            p.r = uint8_t(p.r + dg - 8 + (second >> 4));
            p.g = uint8_t(p.g + dg);
            p.b = uint8_t(p.b + dg - 8 + (second & 0x0F));
            seen[seenSlot(p)] = p;
            break;
        }
        default:
            if (op < kRgb) {
                // The previous pixel again (already in the seen table).
                const size_t length = size_t(op & 0x3F) + 1, now = std::min(length, count - i);
                fill(out + i * 4, now, value);
                i += now;
                run = length - now;
                continue;
            }
            if (op == kRgb) {
                if (end - in < 3) return false;
                p.r = in[0];
                p.g = in[1];
                p.b = in[2];
                in += 3;
            } else {
                if (end - in < 4) return false;
                p = read(in);
                in += 4;
            }
            seen[seenSlot(p)] = p;
            break;
        }
        // Keeps `value` equal to p, because a later run is filled from `value`.
        std::memcpy(&value, &p, 4);
        std::memcpy(out + i * 4, &value, 4);
        ++i;
    }
    return true;
}

}  // namespace

bool unpackPixels(const std::vector<uint8_t>& packed, uint8_t* rgba, int width, int height, size_t pitch) {
    if (!rgba || width <= 0 || height <= 0) return false;
    Pixel seen[64];
    Pixel p;
    size_t run = 0;
    const uint8_t* in = packed.data();
    const uint8_t* const end = in + packed.size();
    const size_t rowBytes = size_t(width) * 4;
    // Rows that follow one another are read as one.
    if (pitch == rowBytes) return unpackRow(in, end, rgba, size_t(width) * size_t(height), p, seen, run);
    // p, seen and run outlive each row, since a run or a difference may reach back across a row's
    // end.
    for (int y = 0; y < height; ++y)
        if (!unpackRow(in, end, rgba + size_t(y) * pitch, size_t(width), p, seen, run)) return false;
    return true;
}

}  // namespace engine
