// Off-screen drawing: draw a node tree into an RGBA picture and save it as a
// PNG with its alpha channel.
//
// Threads: main thread only: a canvas draws node trees with the texture
// cache's pictures, and saving (writePngFile() too) writes through
// writeFileAtomically() and logs.
#pragma once

#include <memory>
#include <string>

#include "engine/core/geometry.h"

struct SDL_Surface;

namespace engine {

class FrameSource;
class Node;
class SdlRenderer;

class RenderCanvas {
public:
    // The largest canvas, in pixels (256 MiB of RGBA); a larger one is made
    // without a picture: it draws nothing and refuses to save.
    static constexpr long long kMaxPixels = 8192LL * 8192LL;

    RenderCanvas(int width, int height);
    ~RenderCanvas();
    int width() const { return width_; }
    int height() const { return height_; }
    // Clears to transparent.
    void begin();
    // Draws the tree with its current state; the canvas maps the design
    // rectangle of the tree's context onto itself.
    void visit(Node* root);
    void end();
    // A whole frame (the director's: running scene, or both sides of a fade)
    // over opaque black, as the window would show it; flushed.
    void drawFrame(FrameSource& frame);
    // The same frame fitted into `area` (canvas pixels from the top-left),
    // black around it, as a letterboxed window shows it; `shown` is the part
    // of the design the area shows (empty: the whole design). With `bleed`
    // the scene's backdrop reaches past the area to the canvas's edges, as
    // a window shows it (SdlRenderer::setBleed), instead of black.
    void drawFrame(FrameSource& frame, const Rect& area, const Rect& shown = Rect(), bool bleed = false);
    // RGBA32, row 0 at the top.
    SDL_Surface* image() const { return surface_; }
    // Encodes the picture and replaces `path` with it atomically (the old
    // file stays whole when anything fails). A failure is logged with its
    // reason ("log picture PATH could not be written: ...") and returns false.
    bool saveToFile(const std::string& path, std::string* why = nullptr) const;

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

// Encodes `surface` as PNG in memory and replaces `path` with it atomically
// (writeFileAtomically); false, with the failed step in `why`, otherwise.
bool writePngFile(SDL_Surface* surface, const std::string& path, std::string* why = nullptr);

}  // namespace engine
