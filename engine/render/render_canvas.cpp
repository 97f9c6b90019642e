#include "engine/render/render_canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/render/renderer.h"
#include "engine/scene/draw_order.h"
#include "engine/scene/node.h"
#include "engine/scene/node_context.h"

namespace engine {

RenderCanvas::RenderCanvas(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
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
    const SDL_Rect viewport{int(area.origin.x), int(area.origin.y), int(area.size.width), int(area.size.height)};
    if (software) SDL_RenderSetViewport(software, &viewport);
    renderer_->setShownArea(shown);
    renderer_->setBleed(bleed);
    frame.drawFrame(*renderer_);
    renderer_->flush();
    renderer_->setBleed(false);
    renderer_->setShownArea(Rect());
    if (software) SDL_RenderSetViewport(software, nullptr);
}

namespace {

// An SDL stream that writes into a growing byte buffer.
struct MemoryStream {
    std::vector<unsigned char>* bytes;
    size_t position = 0;
};

Sint64 streamSize(SDL_RWops* rw) { return Sint64(static_cast<MemoryStream*>(rw->hidden.unknown.data1)->bytes->size()); }

Sint64 streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* m = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(m->position) : Sint64(m->bytes->size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    m->position = size_t(base + offset);
    return Sint64(m->position);
}

size_t streamRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t streamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* m = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    const size_t n = size * count;
    if (n == 0) return count;
    if (m->position + n > m->bytes->size()) m->bytes->resize(m->position + n);
    std::memcpy(m->bytes->data() + m->position, data, n);
    m->position += n;
    return count;
}

int streamClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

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

bool RenderCanvas::saveToFile(const std::string& path, std::string* why) const {
    std::string reason;
    if (path.empty()) {
        reason = "no file name";
    } else if (!surface_) {
        reason = static_cast<long long>(width_) * height_ > kMaxPixels
                     ? "a " + std::to_string(width_) + "x" + std::to_string(height_) +
                           " picture is over the limit of " + std::to_string(kMaxPixels) + " pixels"
                     : std::string("no picture");
    } else {
        // The surface is RGBA32, so the PNG keeps the alpha channel.
        writePngFile(surface_, path, &reason);
    }
    if (reason.empty()) return true;
    eventLog().event("log picture " + path + " could not be written: " + reason);
    if (why) *why = reason;
    return false;
}

}  // namespace engine
