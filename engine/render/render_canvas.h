// Off-screen drawing: draw a node tree into an RGBA picture and save it as a
// PNG with its alpha channel.
//
// Threads: main thread only: a canvas draws node trees with the texture
// cache's pictures, and saving (writePngFile() too) writes through
// writeFileAtomically() and logs.
#pragma once

#include <memory>
#include <string>
#include <vector>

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

// Copies of pictures to keep (a photo and its thumbnail): the part `area` of
// the canvas's picture (canvas pixels from the top-left, clipped to the
// canvas), shrunk to fit within maxWidth × maxHeight pixels (each pixel the
// average of the block it covers; never enlarged), encoded as PNG into
// `png`. False, with the reason in `why`, without a picture, for an area
// outside it, or when encoding fails.
bool encodeCanvasPart(const RenderCanvas& canvas, const Rect& area, int maxWidth, int maxHeight,
                      std::vector<unsigned char>& png, std::string* why = nullptr);
// The same for an encoded picture (PNG, JPEG or BMP, checked before decoding
// as the texture cache checks pictures): decoded when neither side declares
// more than `maxEdge` pixels, shrunk to fit, encoded as PNG.
bool shrinkPicture(const std::vector<unsigned char>& encoded, int maxEdge, int maxWidth, int maxHeight,
                   std::vector<unsigned char>& png, std::string* why = nullptr);

}  // namespace engine
