// Drawing backend. Nodes hand it textured or plain quads in design
// coordinates; it batches them and draws through SDL's renderer (a window's,
// the page's, or the software one for headless frames and captures).
//
// Threads: main thread only. An SdlRenderer draws through an SDL renderer,
// which belongs to the thread that made it, reads the texture cache's
// pictures and uploads, and is on one process-wide list of live renderers
// (forgetTexture) that has no lock.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Texture;

enum class BlendMode { Alpha, Additive };

class Renderer {
public:
    virtual ~Renderer() = default;
    // Design rectangle mapped onto the output (exact fit); an SDL renderer
    // maps it onto its SDL viewport.
    void setDesign(Size design) { design_ = design; }
    Size design() const { return design_; }
    // The part of the design the output shows, in design points (a window
    // that frames only the game's content); an empty rectangle, the
    // default, shows the whole design. What lies outside is not drawn.
    void setShownArea(const Rect& area) { shown_ = area; }
    Rect shownArea() const {
        return shown_.size.width > 0 && shown_.size.height > 0 ? shown_ : Rect(0, 0, design_.width, design_.height);
    }
    virtual void clear(Color4B colour) = 0;
    // Corners in design coordinates: bottom-left, bottom-right, top-left,
    // top-right. uv = (u0, v0, u1, v1) with v0 the top row; a null texture
    // fills with the colour.
    virtual void drawQuad(const Texture* texture, const Vec2 corners[4], const float uv[4], Color4B colour,
                          BlendMode blend) = 0;
    // Sends everything queued to the output.
    virtual void flush() = 0;
    virtual void present() {}
    int quadsDrawn() const { return quads_; }
    void resetStats() { quads_ = 0; }

protected:
    Size design_{1024, 768};
    Rect shown_;
    int quads_ = 0;
};

// Draws one whole frame into a renderer: the director does (the running
// scene, or both sides of a fade, over black).
class FrameSource {
public:
    virtual void drawFrame(Renderer& renderer) = 0;

protected:
    ~FrameSource() = default;
};

// A renderer over an SDL_Renderer (window, page or software surface). Quads are
// batched into one SDL_RenderGeometry call per run of the same texture and
// blend; each Texture gets its SDL copy on first use. An SDL_Renderer that it
// does not own must outlive it.
class SdlRenderer : public Renderer {
public:
    // What the renderer does with its copies of pictures: a window or the
    // page keeps them across frames and lets the texture cache free the
    // decoded pixels (KeepCopies); an off-screen canvas drops each copy once
    // the picture is drawn, so it never holds a second copy of the pictures
    // of a frame (DropAfterUse).
    enum class Copies { KeepCopies, DropAfterUse };
    explicit SdlRenderer(SDL_Renderer* renderer, bool owns = false, Copies copies = Copies::DropAfterUse);
    ~SdlRenderer() override;
    void clear(Color4B colour) override;
    void drawQuad(const Texture* texture, const Vec2 corners[4], const float uv[4], Color4B colour,
                  BlendMode blend) override;
    void flush() override;
    void present() override;
    SDL_Renderer* sdl() const { return renderer_; }
    // Backdrop bleed: where the SDL viewport leaves part of the output
    // (a window or a page of another shape than the shown part of the
    // design), every quad that covers the whole shown part (a scene's
    // backdrop, a fade, a dimming layer) is continued past the viewport to
    // the output's edges: a picture mirrored at its edges, again and again
    // as far as needed, a plain colour as it is. Everything else stays
    // inside the viewport. Off by default: headless pictures and exact fits
    // show nothing past the viewport.
    void setBleed(bool on) { bleed_ = on; }
    bool bleed() const { return bleed_; }
    // Makes copies of up to `count` prepared pictures ahead of their first
    // drawing; returns how many were made.
    int uploadPrepared(int count);
    // Frees every copy made so far (a canvas does so after each frame).
    void releaseCopies();
    size_t copies() const { return textures_.size(); }
    // Copies made since the last call (frame statistics and tests).
    int takeUploads() {
        const int n = uploads_;
        uploads_ = 0;
        return n;
    }
    // Drops the SDL textures every live renderer made for a texture serial
    // (called when the texture is freed).
    static void forgetTexture(uint64_t serial);

private:
    SDL_Texture* textureFor(const Texture* texture);
    // Solid quads are drawn with a 1×1 white picture: SDL's software path
    // ignores the blend mode of untextured rectangles.
    SDL_Texture* whiteTexture();
    // Sends the queued run of quads (one texture, one blend) as one call.
    void submitBatch();
    void updateOutputScale();
    // The bleed of one quad that covers the shown part (drawn at once,
    // outside the viewport only).
    void drawBleed(const Texture* texture, const Vec2 corners[4], const float uv[4], Color4B colour,
                   BlendMode blend);
    bool coversShownArea(const Vec2 corners[4]) const;
    bool bleed_ = false;
    SDL_Renderer* renderer_;
    bool owns_;
    Copies copyMode_;
    int uploads_ = 0;
    std::unordered_map<uint64_t, SDL_Texture*> textures_;
    SDL_Texture* white_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    const Texture* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Alpha;
    // Design points to output pixels: px = (x − shownX_)·scaleX_,
    // py = outputHeight_ − (y − shownY_)·scaleY_.
    float scaleX_ = 1, scaleY_ = 1, outputHeight_ = 0;
    float shownX_ = 0, shownY_ = 0;
};

// Counts quads and draws nothing (benchmarks, tests that need no pixels).
class NullRenderer : public Renderer {
public:
    void clear(Color4B) override {}
    void drawQuad(const Texture*, const Vec2[4], const float[4], Color4B, BlendMode) override { ++quads_; }
    void flush() override {}
};

}  // namespace engine
