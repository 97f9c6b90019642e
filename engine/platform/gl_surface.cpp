/*
 * Turns the application's context attributes into SDL attribute pairs, then sets them one by one;
 * building the list leaves SDL's state untouched.
 */
#include "engine/platform/gl_surface.h"

namespace engine {

std::vector<GlSetting> glSurfaceSettings(const GLContextAttrs& attrs) {
    // A negative count becomes 0, and the buffer flag follows: 4 gives 1 buffer and 4 samples, -1
    // gives none.
    const int samples = attrs.multisamplingCount > 0 ? attrs.multisamplingCount : 0;
    return {
        {SDL_GL_RED_SIZE, attrs.red},
        {SDL_GL_GREEN_SIZE, attrs.green},
        {SDL_GL_BLUE_SIZE, attrs.blue},
        {SDL_GL_ALPHA_SIZE, attrs.alpha},
        {SDL_GL_DEPTH_SIZE, attrs.depth},
        {SDL_GL_STENCIL_SIZE, attrs.stencil},
        {SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0},
        {SDL_GL_MULTISAMPLESAMPLES, samples},
    };
}

void requestGlSurface() {
    Application* app = Application::getInstance();
    if (!app) return;
    for (const GlSetting& setting : glSurfaceSettings(app->glContextAttrs()))
        SDL_GL_SetAttribute(setting.attribute, setting.value);
}

}  // namespace engine
