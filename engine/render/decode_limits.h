// A bound on what a picture decoder may allocate at once. The size checks
// before decoding read the headers the engine knows how to read; a decoder
// may still find another frame or field to size its picture by (a GIF frame
// after one it could not decode, say). While a DecodeAllocationCap lives,
// any single allocation the image libraries ask of SDL above the cap fails,
// and the decoder gives up the way it does when memory runs out.
#pragma once

#include <cstddef>

namespace engine {

class DecodeAllocationCap {
public:
    // The largest picture (8192 x 8192 RGBA) with room for row padding.
    static constexpr size_t kDefaultBytes = size_t(8192) * 8192 * 4 + (size_t(1) << 20);

    explicit DecodeAllocationCap(size_t bytes = kDefaultBytes);
    ~DecodeAllocationCap();
    DecodeAllocationCap(const DecodeAllocationCap&) = delete;
    DecodeAllocationCap& operator=(const DecodeAllocationCap&) = delete;

    // Allocations refused on this thread so far.
    static int refusedCount();

private:
    size_t previous_;
};

}  // namespace engine
