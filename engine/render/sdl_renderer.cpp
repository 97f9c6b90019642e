#include <SDL.h>

#include <algorithm>
#include <cmath>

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
    // Before the quad itself: a canvas drops its copy of a picture once the
    // quad's run is drawn, and the bleed draws the same picture.
    if (bleed_ && coversShownArea(corners)) drawBleed(texture, corners, uv, colour, blend);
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

namespace {

// How far into the picture its edges are continued: the outer tenth of
// its width beside it (walls, curtains), the outer fifth of its height
// above and below (sky, floor), never the middle, where a screen's own
// words and figures stand.
constexpr float kBleedDepthAcross = 0.1f, kBleedDepthDown = 0.2f;
// Strips each way at most (a window of any sane shape needs a few).
constexpr int kMaxBleedStrips = 24;

// One stretch of an axis in output pixels and the texture coordinates at
// its two ends.
struct BleedSpan {
    float from, to, uFrom, uTo;
};

// Along one axis: the picture from `low` to `high` pixels (texture
// coordinates `uLow` to `uHigh`), then past each edge its outer strip (a
// `share` of it) again
// and again, mirrored at every seam so each meets the next, as far as the
// output's `size` pixels reach.
std::vector<BleedSpan> bleedSpans(float low, float high, float uLow, float uHigh, float size, float share) {
    std::vector<BleedSpan> spans{{low, high, uLow, uHigh}};
    const float depth = std::max(1.0f, (high - low) * share);
    const float du = (uHigh - uLow) * share;
    for (int k = 0; k < kMaxBleedStrips && low - float(k) * depth > 0; ++k) {
        // Next to the edge the strip is mirrored; the one after it is not.
        const float inner = low - float(k) * depth, outer = inner - depth;
        const bool mirrored = k % 2 == 0;
        spans.push_back({outer, inner, mirrored ? uLow + du : uLow, mirrored ? uLow : uLow + du});
    }
    for (int k = 0; k < kMaxBleedStrips && high + float(k) * depth < size; ++k) {
        const float inner = high + float(k) * depth, outer = inner + depth;
        const bool mirrored = k % 2 == 0;
        spans.push_back({inner, outer, mirrored ? uHigh : uHigh - du, mirrored ? uHigh - du : uHigh});
    }
    return spans;
}

// The spans cut to the pixels from `from` to `to`, their texture
// coordinates following.
std::vector<BleedSpan> cutSpans(const std::vector<BleedSpan>& spans, float from, float to) {
    std::vector<BleedSpan> inside;
    for (const BleedSpan& span : spans) {
        const float length = span.to - span.from;
        const float a = std::max(span.from, from), b = std::min(span.to, to);
        if (b <= a || length <= 0) continue;
        const float perPixel = (span.uTo - span.uFrom) / length;
        // Texture coordinates stay within the picture (SDL refuses a whole
        // call for one a rounding put a hair outside).
        const auto at = [&](float pixel) { return std::clamp(span.uFrom + (pixel - span.from) * perPixel, 0.0f, 1.0f); };
        inside.push_back({a, b, at(a), at(b)});
    }
    return inside;
}

}  // namespace

bool SdlRenderer::coversShownArea(const Vec2 corners[4]) const {
    // Axis-aligned (bottom-left, bottom-right, top-left, top-right), and
    // holding the whole shown part, within a hundredth of a point.
    constexpr float e = 0.01f;
    const auto same = [](float a, float b) { return std::abs(a - b) <= e; };
    if (!same(corners[0].y, corners[1].y) || !same(corners[2].y, corners[3].y) || !same(corners[0].x, corners[2].x) ||
        !same(corners[1].x, corners[3].x))
        return false;
    const Rect shown = shownArea();
    const float left = std::min(corners[0].x, corners[1].x), right = std::max(corners[0].x, corners[1].x);
    const float bottom = std::min(corners[0].y, corners[2].y), top = std::max(corners[0].y, corners[2].y);
    return left <= shown.origin.x + e && right >= shown.origin.x + shown.size.width - e &&
           bottom <= shown.origin.y + e && top >= shown.origin.y + shown.size.height - e;
}

void SdlRenderer::drawBleed(const Texture* texture, const Vec2 corners[4], const float uv[4], Color4B colour,
                            BlendMode blend) {
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer_, &viewport);
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    if (viewport.w <= 0 || viewport.h <= 0) return;
    if (viewport.x <= 0 && viewport.y <= 0 && viewport.x + viewport.w >= outputW && viewport.y + viewport.h >= outputH)
        return;  // nothing past the viewport
    // The bands of the output outside the viewport.
    std::vector<SDL_Rect> bands;
    const auto band = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0) bands.push_back({x, y, w, h});
    };
    band(0, 0, outputW, viewport.y);
    band(0, viewport.y + viewport.h, outputW, outputH - viewport.y - viewport.h);
    band(0, viewport.y, viewport.x, viewport.h);
    band(viewport.x + viewport.w, viewport.y, outputW - viewport.x - viewport.w, viewport.h);
    submitBatch();
    updateOutputScale();
    SDL_Texture* sdlTexture = texture ? textureFor(texture) : whiteTexture();
    if (!sdlTexture) return;

    // Design points to output pixels (the whole output, not the viewport).
    const float offsetX = float(viewport.x), offsetY = float(viewport.y);
    const auto pixelX = [&](float x) { return offsetX + (x - shownX_) * scaleX_; };
    const auto pixelY = [&](float y) { return offsetY + outputHeight_ - (y - shownY_) * scaleY_; };
    const SDL_Color tint{colour.r, colour.g, colour.b, colour.a};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        // (x0, y0) the top-left in pixels, with (u0, v0) there.
        const int base = int(vertices.size());
        vertices.push_back({{x0, y0}, tint, {u0, v0}});
        vertices.push_back({{x1, y0}, tint, {u1, v0}});
        vertices.push_back({{x0, y1}, tint, {u0, v1}});
        vertices.push_back({{x1, y1}, tint, {u1, v1}});
        for (int index : {0, 1, 2, 2, 1, 3}) indices.push_back(base + index);
    };
    // Along each axis the stretches to draw: a colour as it is over the
    // whole output, a picture and its continued edges.
    std::vector<BleedSpan> across{{0, float(outputW), 0, 1}}, down{{0, float(outputH), 0, 1}};
    if (texture) {
        // The picture's rectangle in pixels and the texture coordinates at
        // its left, right, top and bottom edges (a mirrored node swaps them).
        const bool flippedX = corners[0].x > corners[1].x, flippedY = corners[0].y > corners[2].y;
        const float left = pixelX(std::min(corners[0].x, corners[1].x));
        const float right = pixelX(std::max(corners[0].x, corners[1].x));
        const float top = pixelY(std::max(corners[0].y, corners[2].y));
        const float bottom = pixelY(std::min(corners[0].y, corners[2].y));
        if (right - left < 1 || bottom - top < 1) return;
        across = bleedSpans(left, right, flippedX ? uv[2] : uv[0], flippedX ? uv[0] : uv[2], float(outputW),
                            kBleedDepthAcross);
        down = bleedSpans(top, bottom, flippedY ? uv[3] : uv[1], flippedY ? uv[1] : uv[3], float(outputH),
                          kBleedDepthDown);
    }
    // Cut to each band outside the viewport, so nothing is drawn twice and
    // no vertex lies outside the output.
    for (const SDL_Rect& band : bands)
        for (const BleedSpan& y : cutSpans(down, float(band.y), float(band.y + band.h)))
            for (const BleedSpan& x : cutSpans(across, float(band.x), float(band.x + band.w)))
                quad(x.from, y.from, x.to, y.to, x.uFrom, y.uFrom, x.uTo, y.uTo);
    if (vertices.empty()) return;
    SDL_SetTextureBlendMode(sdlTexture, sdlBlend(blend));
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderGeometry(renderer_, sdlTexture, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
    SDL_RenderSetViewport(renderer_, &viewport);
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
