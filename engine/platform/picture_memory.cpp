#include "engine/platform/picture_memory.h"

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
#endif
}

}  // namespace engine
