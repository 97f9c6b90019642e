#include "engine/render/decode_limits.h"

#include <SDL.h>

namespace engine {

namespace {

SDL_malloc_func gMalloc = nullptr;
SDL_calloc_func gCalloc = nullptr;
SDL_realloc_func gRealloc = nullptr;
SDL_free_func gFree = nullptr;

thread_local size_t tCap = 0;  // 0: no cap
thread_local int tRefused = 0;

bool over(size_t bytes) {
    if (tCap == 0 || bytes <= tCap) return false;
    ++tRefused;
    return true;
}

void* SDLCALL cappedMalloc(size_t size) { return over(size) ? nullptr : gMalloc(size); }

void* SDLCALL cappedCalloc(size_t count, size_t size) {
    if (tCap != 0 && size != 0 && count > tCap / size) {
        ++tRefused;
        return nullptr;
    }
    return gCalloc(count, size);
}

void* SDLCALL cappedRealloc(void* memory, size_t size) { return over(size) ? nullptr : gRealloc(memory, size); }

void SDLCALL passFree(void* memory) { gFree(memory); }

// The wrappers only pass on to the functions SDL had, so memory allocated
// before they were installed is freed by the same allocator.
void install() {
    static const bool installed = [] {
        SDL_GetMemoryFunctions(&gMalloc, &gCalloc, &gRealloc, &gFree);
        return SDL_SetMemoryFunctions(cappedMalloc, cappedCalloc, cappedRealloc, passFree) == 0;
    }();
    (void)installed;
}

}  // namespace

DecodeAllocationCap::DecodeAllocationCap(size_t bytes) : previous_(tCap) {
    install();
    tCap = bytes;
}

DecodeAllocationCap::~DecodeAllocationCap() { tCap = previous_; }

int DecodeAllocationCap::refusedCount() { return tRefused; }

}  // namespace engine
