#include "engine/platform/picture_memory.h"

// Any C library header defines __GLIBC__ on glibc; the test below needs one.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void tuneAllocatorForPictures() {
#if defined(__GLIBC__)
    // glibc raises its mapping threshold up to 32 MiB after the first large
    // block is freed, after which pictures come from the heap and their
    // freed pages stay resident; a fixed threshold keeps them mapped.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // The same raising also sets the trimming threshold to twice the
    // mapping one, and a fixed mapping threshold leaves it wherever it had
    // got to: fix it at that relation, so that freed pages at the top of
    // the heap go back too.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024);
    // The decoding worker and the drawing system's threads would each get
    // a heap of their own, every one keeping its freed pages; two heaps
    // measured 2-7 MiB less at the peak in a window than one a thread.
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace engine
