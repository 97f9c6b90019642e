#include <SDL.h>

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// Every live SdlRenderer, so a freed texture can drop its SDL copies. Never
// destroyed: the texture cache may free textures during static destruction.
std::vector<SdlRenderer*>& liveRenderers() {
    static auto* renderers = new std::vector<SdlRenderer*>();
    return *renderers;
}

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool owns, Copies copies)
    : renderer_(renderer), owns_(owns), copyMode_(copies) {
    liveRenderers().push_back(this);
    vertices_.reserve(4 * 512);
    indices_.reserve(6 * 512);
}

SdlRenderer::~SdlRenderer() {
    auto& live = liveRenderers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    for (auto& entry : textures_) SDL_DestroyTexture(entry.second);
    textures_.clear();
    if (white_) SDL_DestroyTexture(white_);
    if (owns_ && renderer_) SDL_DestroyRenderer(renderer_);
}

void SdlRenderer::forgetTexture(uint64_t serial) {
    for (SdlRenderer* renderer : liveRenderers()) {
        auto found = renderer->textures_.find(serial);
        if (found == renderer->textures_.end()) continue;
        // A queued run may still refer to it; send it first.
        if (renderer->batchTexture_ && renderer->batchTexture_->serial() == serial) renderer->submitBatch();
        SDL_DestroyTexture(found->second);
        renderer->textures_.erase(found);
    }
}

void SdlRenderer::updateOutputScale() {
    // The shown part of the design (all of it unless a front end frames
    // only the content) fills the renderer's viewport (the whole output
    // unless a front end letterboxes it); positions are relative to the
    // viewport, which clips what lies outside.
    int width = 0, height = 0;
    if (renderer_) {
        SDL_Rect viewport{0, 0, 0, 0};
        SDL_RenderGetViewport(renderer_, &viewport);
        width = viewport.w;
        height = viewport.h;
        if (width <= 0 || height <= 0) SDL_GetRendererOutputSize(renderer_, &width, &height);
    }
    const Rect shown = shownArea();
    scaleX_ = shown.size.width > 0 ? float(width) / shown.size.width : 0.0f;
    scaleY_ = shown.size.height > 0 ? float(height) / shown.size.height : 0.0f;
    shownX_ = shown.origin.x;
    shownY_ = shown.origin.y;
    outputHeight_ = float(height);
}

void SdlRenderer::clear(Color4B colour) {
    // Whatever was queued would be painted over.
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderClear(renderer_);
    updateOutputScale();
}

SDL_Texture* SdlRenderer::textureFor(const Texture* texture) {
    auto found = textures_.find(texture->serial());
    if (found != textures_.end()) return found->second;
    SDL_Texture* sdlTexture = nullptr;
    TextureCache& cache = TextureCache::instance();
    if (SDL_Surface* pixels = renderer_ ? cache.pixels(texture) : nullptr) {
        sdlTexture = SDL_CreateTextureFromSurface(renderer_, pixels);
        if (sdlTexture) SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
        ++uploads_;
    }
    // A failure is kept as null so it is not retried for every quad.
    textures_[texture->serial()] = sdlTexture;
    if (sdlTexture && copyMode_ == Copies::KeepCopies) cache.pixelsUploaded(texture);
    return sdlTexture;
}

SDL_Texture* SdlRenderer::whiteTexture() {
    if (white_ || !renderer_) return white_;
    SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!pixel) return nullptr;
    SDL_FillRect(pixel, nullptr, SDL_MapRGBA(pixel->format, 255, 255, 255, 255));
    white_ = SDL_CreateTextureFromSurface(renderer_, pixel);
    SDL_FreeSurface(pixel);
    return white_;
}

void SdlRenderer::drawQuad(const Texture* texture, const Vec2 corners[4], const float uv[4], Color4B colour,
                           BlendMode blend) {
    ++quads_;
    if (!renderer_ || colour.a == 0) return;  // fully transparent: nothing to add
    if (!vertices_.empty() && (texture != batchTexture_ || blend != batchBlend_)) submitBatch();
    if (vertices_.empty()) {
        updateOutputScale();
        batchTexture_ = texture;
        batchBlend_ = blend;
    }

    const SDL_Color vertexColour{colour.r, colour.g, colour.b, colour.a};
    // Corners: bottom-left, bottom-right, top-left, top-right; v0 is the top row.
    const float u[4] = {uv[0], uv[2], uv[0], uv[2]};
    const float v[4] = {uv[3], uv[3], uv[1], uv[1]};
    const int base = int(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        SDL_Vertex vertex;
        vertex.position.x = (corners[i].x - shownX_) * scaleX_;
        vertex.position.y = outputHeight_ - (corners[i].y - shownY_) * scaleY_;
        vertex.color = vertexColour;
        vertex.tex_coord.x = u[i];
        vertex.tex_coord.y = v[i];
        vertices_.push_back(vertex);
    }
    const int quadIndices[6] = {0, 1, 2, 2, 1, 3};
    for (int index : quadIndices) indices_.push_back(base + index);
}

void SdlRenderer::submitBatch() {
    if (vertices_.empty()) return;
    SDL_Texture* sdlTexture = nullptr;
    if (renderer_) sdlTexture = batchTexture_ ? textureFor(batchTexture_) : whiteTexture();
    // An undrawable picture shows nothing.
    if (sdlTexture) {
        SDL_SetTextureBlendMode(sdlTexture, sdlBlend(batchBlend_));
        SDL_RenderGeometry(renderer_, sdlTexture, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()));
        // A canvas lets go of its copy of a picture as soon as the picture is
        // drawn (SDL draws what it queued first), so a frame never holds a
        // second copy of all its pictures at once.
        if (batchTexture_ && copyMode_ == Copies::DropAfterUse) {
            SDL_DestroyTexture(sdlTexture);
            textures_.erase(batchTexture_->serial());
        }
    }
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

int SdlRenderer::uploadPrepared(int count) {
    if (!renderer_ || count <= 0) return 0;
    int made = 0;
    for (const Texture* texture : TextureCache::instance().takeUploads(count)) {
        if (textures_.count(texture->serial())) continue;
        textureFor(texture);
        ++made;
    }
    return made;
}

void SdlRenderer::releaseCopies() {
    submitBatch();
    for (auto& entry : textures_)
        if (entry.second) SDL_DestroyTexture(entry.second);
    textures_.clear();
}

void SdlRenderer::flush() {
    submitBatch();
    if (renderer_) SDL_RenderFlush(renderer_);
}

void SdlRenderer::present() {
    submitBatch();
    if (renderer_) SDL_RenderPresent(renderer_);
}

}  // namespace engine
