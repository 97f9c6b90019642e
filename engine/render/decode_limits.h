// A bound on what a picture decoder may allocate at once. The size checks
// before decoding read the headers the engine knows how to read; a decoder
// may still find another frame or field to size its picture by (a GIF frame
// after one it could not decode, say). While a DecodeAllocationCap lives,
// any single allocation the image libraries ask of SDL above the cap fails,
// and the decoder gives up the way it does when memory runs out.
//
// Threads: any thread. The cap and its count of refusals belong to the
// thread that makes the cap (thread-local): the texture cache's worker and
// the main thread each bound their own decodes, and allocations on other
// threads (SDL's audio thread) are never capped. The first cap made in the
// process installs the wrappers in SDL, once (a function-local static, so two
// first caps at once cannot both install); SDL replaces its allocation
// functions without a lock, which is only sound while no other thread
// allocates through SDL at that moment.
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
