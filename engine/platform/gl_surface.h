// The drawing surface the game asks for (Application::glContextAttrs),
// handed to SDL before a window is made. When SDL draws through OpenGL (the
// window, usually) or WebGL (the page), it makes its context with these;
// its software renderer ignores them.
//
// Threads: glSurfaceSettings() may be called from any thread;
// requestGlSurface() is main thread only (SDL's video settings and the
// application's pointer).
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/app/application.h"

namespace engine {

struct GlSetting {
    SDL_GLattr attribute;
    int value;
    bool operator==(const GlSetting&) const = default;
};

// What SDL is asked for, in the order given to it.
std::vector<GlSetting> glSurfaceSettings(const GLContextAttrs& attrs);
// Asks SDL for the surface the running application wants (without one,
// SDL keeps its own defaults). Call before the window is made.
void requestGlSurface();

}  // namespace engine
