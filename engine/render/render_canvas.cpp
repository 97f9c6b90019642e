#include "engine/render/render_canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>

#include "engine/app/director.h"
#include "engine/render/renderer.h"

namespace engine {

RenderCanvas::RenderCanvas(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* software = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    // A null SDL renderer draws nothing; every call stays valid.
    renderer_ = std::make_unique<SdlRenderer>(software, true);
}

RenderCanvas::~RenderCanvas() {
    renderer_.reset();  // the software renderer draws into the surface: free it first
    if (surface_) SDL_FreeSurface(surface_);
}

void RenderCanvas::begin() {
    renderer_->setDesign(director().getDesignSize());
    renderer_->clear({0, 0, 0, 0});
}

void RenderCanvas::visit(Node* root) {
    renderer_->setDesign(director().getDesignSize());
    if (root) Director::drawTree(root, *renderer_);
}

void RenderCanvas::end() {
    renderer_->flush();
    renderer_->releaseCopies();
}

void RenderCanvas::drawFrame() {
    renderer_->setDesign(director().getDesignSize());
    renderer_->clear({0, 0, 0, 255});
    director().drawFrame(*renderer_);
    renderer_->flush();
    // The picture is in the canvas now; copies of the pictures are not kept.
    renderer_->releaseCopies();
}

bool RenderCanvas::saveToFile(const std::string& path) const {
    if (!surface_ || path.empty()) return false;
    // The surface is RGBA32, so the PNG keeps the alpha channel. Written
    // beside the target and renamed over it, so an earlier picture is only
    // replaced by a complete one.
    const std::string partial = path + ".partial";
    if (IMG_SavePNG(surface_, partial.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
