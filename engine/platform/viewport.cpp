/*
 * Turns a window size into the rectangle the game is drawn in, and turns pixels in that rectangle
 * back into design points. Going out, designRatio picks a shape, largestFit scales it to whole
 * pixels, viewportFor centres it and outputRect rescales it for displays with denser pixels.
 * Coming back, viewportToDesign inverts the placement in window pixels, so it needs the rectangle
 * from before outputRect. Nothing is stored between calls.
 */
#include "engine/platform/viewport.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr Size kPortrait{768, 1024};
constexpr Size kLandscape{1024, 768};
}  // namespace

// On an unknown word `out` keeps its old value, so a caller can preset a default. Matching is
// exact, including case.
bool parseOrientation(const std::string& text, Orientation& out) {
    if (text == "portrait") out = Orientation::Portrait;
    else if (text == "landscape") out = Orientation::Landscape;
    else if (text == "auto") out = Orientation::Auto;
    else return false;
    return true;
}

const char* orientationName(Orientation orientation) {
    switch (orientation) {
    case Orientation::Portrait: return "portrait";
    case Orientation::Landscape: return "landscape";
    case Orientation::Auto: break;
    }
    return "auto";
}

Size designRatio(Orientation orientation, Size area) {
    switch (orientation) {
    case Orientation::Portrait: return kPortrait;
    case Orientation::Landscape: return kLandscape;
    case Orientation::Auto: break;
    }
    // A square area counts as portrait.
    return area.width > area.height ? kLandscape : kPortrait;
}

Size largestFit(Size ratio, Size area) {
    const float areaW = std::max(std::floor(area.width), 1.0f);
    const float areaH = std::max(std::floor(area.height), 1.0f);
    if (ratio.width <= 0 || ratio.height <= 0) return {areaW, areaH};
    // Compared in exact products so a window of exactly the ratio fits
    // without a rounding bar.
    float width = areaW, height = areaH;
    // For 1920 × 1080 and ratio 1024 × 768, 1920·768 exceeds 1080·1024, so the height stays 1080
    // and the width becomes 1080·1024/768 = 1440.
    if (areaW * ratio.height > areaH * ratio.width) {
        width = std::floor(areaH * ratio.width / ratio.height + 0.5f);
    } else {
        height = std::floor(areaW * ratio.height / ratio.width + 0.5f);
    }
    // A very thin ratio can round to 0; the lower bound keeps one pixel.
    return {std::clamp(width, 1.0f, areaW), std::clamp(height, 1.0f, areaH)};
}

PixelRect viewportFor(Orientation orientation, Size window) {
    return viewportFor(orientation, window, designRatio(orientation, window));
}

PixelRect viewportFor(Orientation orientation, Size window, Size shownRatio) {
    const int windowW = std::max(int(window.width), 0);
    const int windowH = std::max(int(window.height), 0);
    // An empty window must return here, since largestFit never gives less than 1 × 1.
    if (orientation == Orientation::Auto || windowW == 0 || windowH == 0) return {0, 0, windowW, windowH};
    const Size fit = largestFit(shownRatio, window);
    const int width = int(fit.width), height = int(fit.height);
    // An odd leftover pixel goes to the right or bottom bar: 481 spare splits into 240 and 241.
    return {(windowW - width) / 2, (windowH - height) / 2, width, height};
}

PixelRect outputRect(const PixelRect& rect, Size window, Size output) {
    const float sx = window.width > 0 ? output.width / window.width : 1.0f;
    const float sy = window.height > 0 ? output.height / window.height : 1.0f;
    // Edges are rounded rather than sizes, so rectangles that touch still touch after scaling: at
    // 1.5, x 1 to 2 becomes 2 to 3, and a neighbour starting at 2 starts at 3.
    const int left = int(std::floor(float(rect.x) * sx + 0.5f)), top = int(std::floor(float(rect.y) * sy + 0.5f));
    const int right = int(std::floor(float(rect.x + rect.width) * sx + 0.5f));
    const int bottom = int(std::floor(float(rect.y + rect.height) * sy + 0.5f));
    return {left, top, right - left, bottom - top};
}

Vec2 viewportToDesign(Vec2 pixel, const PixelRect& viewport, Size design) {
    return viewportToDesign(pixel, viewport, Rect(0, 0, design.width, design.height));
}

Vec2 viewportToDesign(Vec2 pixel, const PixelRect& viewport, const Rect& shown) {
    // Window rows grow downwards, design y grows upwards.
    const float x = viewport.width > 0
                        ? shown.origin.x + (pixel.x - float(viewport.x)) * shown.size.width / float(viewport.width)
                        : 0.0f;
    const float y = viewport.height > 0 ? shown.origin.y + shown.size.height -
                                              (pixel.y - float(viewport.y)) * shown.size.height / float(viewport.height)
                                        : 0.0f;
    return {x, y};
}

Vec2 clampedViewportToDesign(Vec2 pixel, const PixelRect& viewport, Size design) {
    return clampedViewportToDesign(pixel, viewport, Rect(0, 0, design.width, design.height));
}

Vec2 clampedViewportToDesign(Vec2 pixel, const PixelRect& viewport, const Rect& shown) {
    // A negative size counts as 0 because std::clamp needs its bounds in order. The far edge is
    // included, so it maps exactly onto the border of `shown`.
    const float maxX = float(viewport.x + std::max(viewport.width, 0));
    const float maxY = float(viewport.y + std::max(viewport.height, 0));
    const Vec2 inside{std::clamp(pixel.x, float(viewport.x), maxX), std::clamp(pixel.y, float(viewport.y), maxY)};
    return viewportToDesign(inside, viewport, shown);
}

}  // namespace engine
