/*
 * Draws node trees or whole frames through a software SDL renderer into an RGBA surface in memory,
 * and turns such surfaces into PNG data. A single tree goes through begin(), visit() and end() in
 * that order, while both forms of drawFrame() clear, draw and flush by themselves. PNGs are made
 * by encodePng(), where SDL_image writes through a custom stream into a byte vector; the bytes
 * then go to the caller or, complete, to writeFileAtomically(). Smaller copies pass through
 * shrunkCopy() first. A canvas that got no surface still accepts drawing calls and fails only when
 * its picture is asked for.
 */
#include "engine/render/render_canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/draw_order.h"
#include "engine/scene/node.h"
#include "engine/scene/node_context.h"

namespace engine {

RenderCanvas::RenderCanvas(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    // The product is taken as long long: 100000 x 100000 would overflow an int before the
    // comparison could reject it.
    if (static_cast<long long>(width_) * height_ <= kMaxPixels)
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* software = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    // A null SDL renderer draws nothing; every call stays valid.
    renderer_ = std::make_unique<SdlRenderer>(software, true);
}

RenderCanvas::~RenderCanvas() {
    renderer_.reset();  // the software renderer draws into the surface: free it first
    if (surface_) SDL_FreeSurface(surface_);
}

void RenderCanvas::begin() { renderer_->clear({0, 0, 0, 0}); }

void RenderCanvas::visit(Node* root) {
    if (!root) return;
    // Set on every visit, because the design size belongs to the tree's context and not to the
    // canvas.
    renderer_->setDesign(root->context().designSize());
    drawTree(root, *renderer_);
}

void RenderCanvas::end() {
    renderer_->flush();
    renderer_->releaseCopies();
}

void RenderCanvas::drawFrame(FrameSource& frame) {
    renderer_->clear({0, 0, 0, 255});
    frame.drawFrame(*renderer_);
    renderer_->flush();
    // The picture is in the canvas now; copies of the pictures are not kept.
    renderer_->releaseCopies();
}

void RenderCanvas::drawFrame(FrameSource& frame, const Rect& area, const Rect& shown, bool bleed) {
    SDL_Renderer* software = renderer_->sdl();
    renderer_->clear({0, 0, 0, 255});  // the whole surface, bars included
    // The casts drop fractions, so an area starting at 10.7 gets a viewport starting at 10.
    const SDL_Rect viewport{int(area.origin.x), int(area.origin.y), int(area.size.width), int(area.size.height)};
    if (software) SDL_RenderSetViewport(software, &viewport);
    renderer_->setShownArea(shown);
    renderer_->setBleed(bleed);
    frame.drawFrame(*renderer_);
    // Flushed while the viewport, shown area and bleed still hold; they are put back afterwards so
    // that the next drawing on this canvas starts from the defaults.
    renderer_->flush();
    renderer_->setBleed(false);
    renderer_->setShownArea(Rect());
    if (software) SDL_RenderSetViewport(software, nullptr);
}

namespace {

// An SDL stream that writes into a growing byte buffer.
struct MemoryStream {
    // Borrowed: the vector belongs to the caller of encodePng() and outlives the stream.
    std::vector<unsigned char>* bytes;
    size_t position = 0;
};

Sint64 streamSize(SDL_RWops* rw) { return Sint64(static_cast<MemoryStream*>(rw->hidden.unknown.data1)->bytes->size()); }

// Any whence other than RW_SEEK_SET and RW_SEEK_CUR counts from the end. A position past the end
// is accepted without growing the buffer; the next write grows it and the gap is filled with
// zeros. With 10 bytes held, a seek to 14 and a write of 4 give 18 bytes, of which 10 to 13 are
// zero.
Sint64 streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* m = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(m->position) : Sint64(m->bytes->size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    m->position = size_t(base + offset);
    return Sint64(m->position);
}

// The stream is for writing only; zero objects read tells a reader that there is nothing.
size_t streamRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

// Overwrites what lies at the position and grows the buffer only for the part beyond its end: at
// position 96 of 100 bytes, writing 8 resizes it to 104. The result counts objects, not bytes, as
// SDL expects.
size_t streamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* m = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    const size_t n = size * count;
    if (n == 0) return count;
    if (m->position + n > m->bytes->size()) m->bytes->resize(m->position + n);
    std::memcpy(m->bytes->data() + m->position, data, n);
    m->position += n;
    return count;
}

// Frees only the SDL_RWops. The MemoryStream is a local of encodePng() and the bytes are the
// caller's.
int streamClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// `png` must come in empty: writing starts at position 0 and never shortens the vector, so older,
// longer contents would leave a tail, and the check for an empty result would mean nothing.
bool encodePng(SDL_Surface* surface, std::vector<unsigned char>& png) {
    MemoryStream memory{&png};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = streamSize;
    rw->seek = streamSeek;
    rw->read = streamRead;
    rw->write = streamWrite;
    rw->close = streamClose;
    rw->hidden.unknown.data1 = &memory;
    // The stream is closed by the call either way.
    return IMG_SavePNG_RW(surface, rw, 1) == 0 && !png.empty();
}

}  // namespace

bool writePngFile(SDL_Surface* surface, const std::string& path, std::string* why) {
    std::vector<unsigned char> png;
    if (!encodePng(surface, png)) {
        if (why) *why = std::string("encode: ") + IMG_GetError();
        return false;
    }
    return writeFileAtomically(path, png.data(), png.size(), why);
}

namespace {

// A copy of `area` of `source` (RGBA32), shrunk to fit within maxWidth ×
// maxHeight: each pixel the average of the block of source pixels it covers.
SDL_Surface* shrunkCopy(SDL_Surface* source, SDL_Rect area, int maxWidth, int maxHeight) {
    // The smaller ratio wins, so both sides fit and the shape is kept: 400 x 300 into 100 x 100
    // gives 0.25, hence 100 x 75. `area` must not be empty, since its sides are divisors here.
    const double scale = std::min({1.0, double(maxWidth) / area.w, double(maxHeight) / area.h});
    // At least one pixel a side, for very thin areas: 8000 x 1 into 100 x 100 would otherwise
    // round to a height of 0.
    const int width = std::max(1, int(area.w * scale + 0.5));
    const int height = std::max(1, int(area.h * scale + 0.5));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    const auto* in = static_cast<const uint8_t*>(source->pixels);
    auto* to = static_cast<uint8_t*>(out->pixels);
    for (int y = 0; y < height; ++y) {
        // Each block ends where the next begins, so every source row is used once: 5 rows into 2
        // make the blocks 0-1 and 2-4. Columns are split the same way, and the products are 64-bit
        // so that large sides cannot overflow.
        const int y0 = area.y + int(int64_t(y) * area.h / height);
        const int y1 = std::max(y0 + 1, area.y + int(int64_t(y + 1) * area.h / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = area.x + int(int64_t(x) * area.w / width);
            const int x1 = std::max(x0 + 1, area.x + int(int64_t(x + 1) * area.w / width));
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* row = in + size_t(sy) * source->pitch;
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += row[size_t(sx) * 4 + c];
            }
            const uint64_t count = uint64_t(y1 - y0) * uint64_t(x1 - x0);
            uint8_t* pixel = to + size_t(y) * out->pitch + size_t(x) * 4;
            // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives (7 + 2) / 4
            // = 2, where plain division gives 1.
            for (int c = 0; c < 4; ++c) pixel[c] = uint8_t((sum[c] + count / 2) / count);
        }
    }
    return out;
}

bool encodeShrunk(SDL_Surface* source, SDL_Rect area, int maxWidth, int maxHeight, std::vector<unsigned char>& png,
                  std::string* why) {
    png.clear();
    if (maxWidth < 1 || maxHeight < 1) {
        if (why) *why = "no room for a picture";
        return false;
    }
    SDL_Surface* copy = shrunkCopy(source, area, maxWidth, maxHeight);
    const bool ok = copy && encodePng(copy, png);
    if (copy) SDL_FreeSurface(copy);
    if (!ok && why) *why = std::string("encode: ") + IMG_GetError();
    return ok;
}

}  // namespace

bool encodeCanvasPart(const RenderCanvas& canvas, const Rect& area, int maxWidth, int maxHeight,
                      std::vector<unsigned char>& png, std::string* why) {
    SDL_Surface* surface = canvas.image();
    if (!surface) {
        png.clear();
        if (why) *why = "no picture";
        return false;
    }
    // The two edges are rounded, not the origin and the size, so parts that share an edge meet
    // without a gap or overlap. An area from 10.4 with width 20.3 ends at 30.7 and covers pixels
    // 10 to 30.
    const int x0 = std::clamp(int(std::floor(area.origin.x + 0.5f)), 0, surface->w);
    const int y0 = std::clamp(int(std::floor(area.origin.y + 0.5f)), 0, surface->h);
    const int x1 = std::clamp(int(std::floor(area.origin.x + area.size.width + 0.5f)), 0, surface->w);
    const int y1 = std::clamp(int(std::floor(area.origin.y + area.size.height + 0.5f)), 0, surface->h);
    // Clamping squeezes an outside area to nothing: on a canvas 100 wide, 120 to 150 becomes 100
    // to 100. An area of no size ends here too, which keeps zero sides away from shrunkCopy().
    if (x1 <= x0 || y1 <= y0) {
        png.clear();
        if (why) *why = "the part lies outside the picture";
        return false;
    }
    return encodeShrunk(surface, SDL_Rect{x0, y0, x1 - x0, y1 - y0}, maxWidth, maxHeight, png, why);
}

bool shrinkPicture(const std::vector<unsigned char>& encoded, int maxEdge, int maxWidth, int maxHeight,
                   std::vector<unsigned char>& png, std::string* why) {
    // Cleared before `encoded` is read, so the two must be different vectors.
    png.clear();
    int width = 0, height = 0;
    if (pictureDimensions(encoded, width, height) == PictureFormat::Unknown || width <= 0 || height <= 0) {
        if (why) *why = "not a picture";
        return false;
    }
    if (width > maxEdge || height > maxEdge) {
        if (why) *why = std::to_string(width) + "x" + std::to_string(height) + " is over the limit of " +
                        std::to_string(maxEdge) + " pixels a side";
        return false;
    }
    SDL_Surface* picture = decodePicture(encoded);
    if (!picture) {
        if (why) *why = "cannot be decoded";
        return false;
    }
    const bool ok = encodeShrunk(picture, SDL_Rect{0, 0, picture->w, picture->h}, maxWidth, maxHeight, png, why);
    SDL_FreeSurface(picture);
    return ok;
}

bool RenderCanvas::saveToFile(const std::string& path, std::string* why) const {
    std::string reason;
    if (path.empty()) {
        reason = "no file name";
    } else if (!surface_) {
        // Tells a canvas that was too large from one whose surface SDL could not create: 10000 x
        // 10000 is 100000000 pixels, over the limit of 67108864.
        reason = static_cast<long long>(width_) * height_ > kMaxPixels
                     ? "a " + std::to_string(width_) + "x" + std::to_string(height_) +
                           " picture is over the limit of " + std::to_string(kMaxPixels) + " pixels"
                     : std::string("no picture");
    } else {
        // The surface is RGBA32, so the PNG keeps the alpha channel.
        writePngFile(surface_, path, &reason);
    }
    // An empty reason is what marks success here, as the result of writePngFile() is not looked
    // at; every failing step has to leave a text in `reason`.
    if (reason.empty()) return true;
    eventLog().event("log picture " + path + " could not be written: " + reason);
    if (why) *why = reason;
    return false;
}

}  // namespace engine
