/*
 * Software drawing surface: shapes are built as closed polygons in local coordinates with y up,
 * mapped through the current transform into pixel space with y down, turned into a coverage mask
 * and blended into a float buffer of premultiplied RGBA. Text takes the same last step, with
 * SDL_ttf glyph alpha as the coverage. A canvas holds its transform, a stack of saved transforms
 * and its pixels, while the opened fonts are shared by every canvas, so initFonts has to run
 * before text is drawn or measured. Colours passed in have straight alpha, and toSurface converts
 * the result back to straight 8-bit alpha.
 */
#include "canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace gen {

const Col kWhite{1, 1, 1, 1};
const Col kBlack{0, 0, 0, 1};
const Col kClear{0, 0, 0, 0};

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSubRows = 4;  // vertical samples per pixel row

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Shoelace sum over the polygon, closed by the modulo from the last point back to the first. The
// sign tells which way it winds: (0,0), (1,0), (1,1), (0,1) gives +1 and the reverse order -1. The
// sum runs in double because large products nearly cancel.
float signedArea(const std::vector<P>& pts) {
    double area = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i) {
        const P& a = pts[i];
        const P& b = pts[(i + 1) % n];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    return float(area / 2);
}

// Cache of opened fonts, so that each size is loaded once. A null entry records a failed open. The
// cache owns the fonts, and closeFonts releases them.
struct FontSet {
    std::string regular, bold;
    std::map<std::pair<int, bool>, TTF_Font*> open;
    // The scripts' fonts of shaped text, by file and script, and size.
    std::map<std::pair<std::string, int>, TTF_Font*> shaped;
};

FontSet& fonts() {
    // Built on the first call, which avoids depending on the initialisation order of globals.
    static FontSet set;
    return set;
}

TTF_Font* font(int size, bool bold) {
    FontSet& set = fonts();
    auto key = std::make_pair(size, bold);
    auto it = set.open.find(key);
    if (it != set.open.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? set.bold : set.regular).c_str(), size);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // A failed open is stored too, so a missing font is not looked for on disk again with each
    // text drawn.
    set.open[key] = f;
    return f;
}

}  // namespace

// --- colours ---------------------------------------------------------------------

Col rgb(uint32_t hex, float alpha) {
    // The value is read as 0xRRGGBB, and bits above the lowest 24 are masked off. 0xf2c14e gives
    // red 0xf2 = 242, so 242 / 255 = 0.949.
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}

Col hsv(float h, float s, float v, float alpha) {
    // fmod keeps the sign of its first argument, so -390 becomes -30 here and the next line lifts
    // it to 330.
    h = std::fmod(h, 360.0f);
    if (h < 0) h += 360;
    float c = v * s;
    // The second strongest channel, which rises and falls within each 120 degrees. For hue 90 with
    // s = v = 1: 90 / 60 = 1.5, x = 1 - |1.5 - 1| = 0.5, and the second case gives (0.5, 1, 0).
    float x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1));
    float m = v - c;
    float r = 0, g = 0, b = 0;
    if (h < 60) { r = c; g = x; }
    else if (h < 120) { r = x; g = c; }
    else if (h < 180) { g = c; b = x; }
    else if (h < 240) { g = x; b = c; }
    else if (h < 300) { r = x; b = c; }
    else { r = c; b = x; }
    return {r + m, g + m, b + m, alpha};
}

// Interpolates alpha along with the colour and does not clamp t, so a caller that needs the range
// between a and b clamps first, as evaluate does.
Col mix(Col a, Col b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Col withAlpha(Col c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// Up to 1, k scales the colour towards black; above 1, the excess moves it towards white, which is
// reached at k = 2. With k = 1.25 a channel of 0.4 becomes 0.4 + 0.6 * 0.25 = 0.55. Alpha is kept.
Col shade(Col c, float k) {
    if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
    float t = clamp01(k - 1);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// Goes to HSV, adds the angle and comes back through hsv, which wraps the hue. A grey has no
// spread between its channels, so hue and saturation stay 0 and it returns unchanged.
Col turnHue(Col c, float degrees) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    float d = mx - mn;
    float h = 0;
    if (d > 1e-6f) {
        // This can be negative, for instance (1, 0, 0.5) gives -30; hsv turns that into 330.
        if (mx == c.r) h = 60 * std::fmod((c.g - c.b) / d, 6.0f);
        else if (mx == c.g) h = 60 * ((c.b - c.r) / d + 2);
        else h = 60 * ((c.r - c.g) / d + 4);
    }
    float s = mx > 0 ? d / mx : 0;
    return hsv(h + degrees, s, mx, c.a);
}

P lerp(P a, P b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// --- transforms --------------------------------------------------------------------

Xf Xf::operator*(const Xf& o) const {
    // The product applies `o` to a point first and this transform second, which is why the offset
    // of `o` is itself turned and scaled before this offset is added.
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

// The square root of the area scale, one number for lengths such as outline widths and text sizes.
// An uneven scale of 2 by 8 counts as 4.
float Xf::scaleFactor() const { return std::sqrt(std::fabs(a * d - b * c)); }

Xf Xf::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; a default Xf is returned rather than
    // dividing by almost zero.
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Xf Xf::translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
Xf Xf::scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
// Positive angles turn counterclockwise on the finished picture, since local y points up.
Xf Xf::rotate(float degrees) {
    float r = degrees * kPi / 180, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

// --- paints ------------------------------------------------------------------------

Paint Paint::solid(Col c) {
    Paint p;
    p.c0 = p.c1 = c;
    return p;
}

Paint Paint::linear(P from, Col c0, P to, Col c1) {
    Paint p;
    p.kind = Linear;
    p.p0 = from;
    p.p1 = to;
    p.c0 = c0;
    p.c1 = c1;
    return p;
}

Paint Paint::radial(P centre, float radius, Col inner, Col outer) {
    Paint p;
    p.kind = Radial;
    p.p0 = centre;
    p.radius = radius;
    p.c0 = inner;
    p.c1 = outer;
    return p;
}

// --- paths -------------------------------------------------------------------------

Path& Path::poly(const std::vector<P>& points, bool hole) {
    // Fewer than three points enclose no area, so such a contour is dropped silently and the path
    // stays as it was.
    if (points.size() >= 3) contours.push_back({points, hole});
    return *this;
}

Path& Path::rect(float x0, float y0, float x1, float y1, bool hole) {
    return poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, hole);
}

Path& Path::roundRect(float x0, float y0, float x1, float y1, float r, bool hole) {
    // The radius is limited to half the shorter side, so opposite corners cannot overlap. A 40 x
    // 10 rectangle with r = 8 gets r = 5 and ends in half circles.
    r = std::min({r, std::fabs(x1 - x0) / 2, std::fabs(y1 - y0) / 2});
    if (r <= 0) return rect(x0, y0, x1, y1, hole);
    std::vector<P> pts;
    // Adds one quarter circle as 11 points starting at angle a0. The straight sides come from
    // joining the end of one corner to the start of the next, so the four calls must go round in
    // order.
    auto corner = [&](float cx, float cy, float a0) {
        for (int i = 0; i <= 10; ++i) {
            float a = (a0 + 90.0f * i / 10) * kPi / 180;
            pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
    };
    corner(x1 - r, y0 + r, 270);
    corner(x1 - r, y1 - r, 0);
    corner(x0 + r, y1 - r, 90);
    corner(x0 + r, y0 + r, 180);
    return poly(pts, hole);
}

Path& Path::circle(float cx, float cy, float r, bool hole) { return ellipse(cx, cy, r, r, 0, hole); }

Path& Path::ellipse(float cx, float cy, float rx, float ry, float rot, bool hole) {
    // The number of sides follows the larger radius: 100 gives 90, while 10 gives 9 and is raised
    // to 24. It is measured in local units, so a small ellipse under a large scale keeps its few
    // sides.
    int steps = std::clamp(int(std::max(rx, ry) * 0.9f), 24, 160);
    std::vector<P> pts;
    float cr = std::cos(rot * kPi / 180), sr = std::sin(rot * kPi / 180);
    // Stops before the full turn because contours are closed when rasterised; a repeated first
    // point would add nothing.
    for (int i = 0; i < steps; ++i) {
        float a = 2 * kPi * i / steps;
        float x = rx * std::cos(a), y = ry * std::sin(a);
        pts.push_back({cx + x * cr - y * sr, cy + x * sr + y * cr});
    }
    return poly(pts, hole);
}

// `r` is the middle of the band, which reaches w / 2 to each side. When w is 2r or more the hole
// shrinks to a point and the ring becomes a disc.
Path& Path::ring(float cx, float cy, float r, float w) {
    circle(cx, cy, r + w / 2);
    return circle(cx, cy, std::max(0.0f, r - w / 2), true);
}

// Builds a line as one rectangle per segment plus one disc per point. These overlap, but rasterise
// winds them the same way and fills their union, so the joins leave neither gaps nor holes.
Path& Path::stroke(const std::vector<P>& pts, float width, bool closed) {
    float h = width / 2;
    size_t n = pts.size();
    // Needed before the next line, where n - 1 would wrap round for an unsigned zero.
    if (n == 0) return *this;
    size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        P a = pts[i], b = pts[(i + 1) % n];
        float dx = b.x - a.x, dy = b.y - a.y;
        float len = std::sqrt(dx * dx + dy * dy);
        // A repeated point has no direction and would divide by zero below. Its disc is still
        // added, so a line of one point draws a dot.
        if (len < 1e-4f) continue;
        float nx = -dy / len * h, ny = dx / len * h;
        poly({{a.x + nx, a.y + ny}, {a.x - nx, a.y - ny}, {b.x - nx, b.y - ny}, {b.x + nx, b.y + ny}});
    }
    // Round joins and caps; small circles keep the edge count low.
    for (size_t i = 0; i < n; ++i) {
        int steps = std::clamp(int(h * 1.5f), 8, 40);
        std::vector<P> c;
        for (int k = 0; k < steps; ++k) {
            float a = 2 * kPi * k / steps;
            c.push_back({pts[i].x + h * std::cos(a), pts[i].y + h * std::sin(a)});
        }
        poly(c);
    }
    return *this;
}

Path& Path::append(const Path& other) {
    contours.insert(contours.end(), other.contours.begin(), other.contours.end());
    return *this;
}

// Returns steps + 1 points including both ends, with angles in degrees; `to` smaller than `from`
// runs the other way. `steps` must be at least 1 as it is a divisor.
std::vector<P> arc(float cx, float cy, float rx, float ry, float from, float to, int steps) {
    std::vector<P> pts;
    for (int i = 0; i <= steps; ++i) {
        float a = (from + (to - from) * i / steps) * kPi / 180;
        pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return pts;
}

// Samples the cubic at even steps of t, not even distances. The weights leave just p0 at t = 0 and
// p3 at t = 1, so pieces that share an end point join exactly.
std::vector<P> bezier(P p0, P p1, P p2, P p3, int steps) {
    std::vector<P> pts;
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / steps, u = 1 - t;
        float b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        pts.push_back({b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y});
    }
    return pts;
}

std::vector<P> quadBezier(P p0, P p1, P p2, int steps) {
    std::vector<P> pts;
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / steps, u = 1 - t;
        pts.push_back({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
    return pts;
}

// Alternates outer and inner radius over twice as many vertices as points, starting with an outer
// one at `rot`. Five points give ten vertices, 36 degrees apart.
std::vector<P> regularStar(float cx, float cy, float outer, float inner, int points, float rot) {
    std::vector<P> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        float a = (rot + 180.0f * i / points) * kPi / 180;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

// `a` is taken by value, so the caller's list is untouched. If the lists share an end point it
// appears twice, which both filling and stroking tolerate as a zero-length edge.
std::vector<P> concat(std::vector<P> a, const std::vector<P>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// --- canvas ------------------------------------------------------------------------

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * height * 4, 0.0f) {}

// Saves the transform alone; pixels already drawn are not affected by a later pop.
void Canvas::push() { stack_.push_back(xf_); }
// Without a matching push this does nothing and the current transform stays.
void Canvas::pop() {
    if (!stack_.empty()) {
        xf_ = stack_.back();
        stack_.pop_back();
    }
}
// The new step is multiplied on the right, so it acts on points before the earlier ones. After
// translate(10, 0) and scale(2, 2), local x = 3 lands at 2 * 3 + 10 = 16.
void Canvas::translate(float x, float y) { xf_ = xf_ * Xf::translate(x, y); }
void Canvas::scale(float sx, float sy) { xf_ = xf_ * Xf::scale(sx, sy); }
void Canvas::rotate(float degrees) { xf_ = xf_ * Xf::rotate(degrees); }

// Replaces the pixels instead of blending over them, and stores colour already multiplied by
// alpha, the form composite and toSurface rely on.
void Canvas::clear(Col c) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r * c.a;
        pixels_[i + 1] = c.g * c.a;
        pixels_[i + 2] = c.b * c.a;
        pixels_[i + 3] = c.a;
    }
}

void Canvas::fadeAll(float alpha) {
    // Scaling the four values alike fades the picture without shifting its colours, because the
    // colour is premultiplied.
    for (float& v : pixels_) v *= alpha;
}

// Gives the paint's colour at a point, which must be in the same space as the paint's own points;
// paintMask brings both to pixels.
Col Canvas::evaluate(const Paint& paint, float px, float py) const {
    if (paint.kind == Paint::Solid) return paint.c0;
    float t = 0;
    if (paint.kind == Paint::Linear) {
        float dx = paint.p1.x - paint.p0.x, dy = paint.p1.y - paint.p0.y;
        float len2 = dx * dx + dy * dy;
        // Projects the point on the line from p0 to p1. From (0,0) to (10,0), x = 2.5 gives 25 /
        // 100 = 0.25. When both ends coincide the start colour is used.
        t = len2 > 0 ? ((px - paint.p0.x) * dx + (py - paint.p0.y) * dy) / len2 : 0;
    } else {
        float dx = px - paint.p0.x, dy = py - paint.p0.y;
        t = paint.radius > 0 ? std::sqrt(dx * dx + dy * dy) / paint.radius : 0;
    }
    // Clamping continues the end colours beyond the gradient's ends.
    return mix(paint.c0, paint.c1, clamp01(t));
}

// Blends a straight-alpha colour over one premultiplied pixel. White at coverage 0.5 over an empty
// pixel leaves 0.5 in all four values. The position is not checked, so callers must keep x and y
// inside the canvas.
void Canvas::composite(int x, int y, float coverage, const Col& c) {
    float a = clamp01(c.a * coverage);
    if (a <= 0) return;
    float* p = &pixels_[(size_t(y) * width_ + x) * 4];
    float k = 1 - a;
    p[0] = c.r * a + p[0] * k;
    p[1] = c.g * a + p[1] * k;
    p[2] = c.b * a + p[2] * k;
    p[3] = a + p[3] * k;
}

// Scan-converts the path into a coverage mask clipped to the canvas. `grow` adds that many empty
// pixels around the shape's bounds, room for fillOutlined to spread into. A mask with empty `cov`
// means there is nothing to paint.
Canvas::Mask Canvas::rasterise(const Path& path, int grow) const {
    // Contours into pixel space (x right, y down), orientation normalised so
    // outlines wind one way and holes the other.
    struct Edge {
        float x0, y0, x1, y1;
        int dir;
    };
    Mask mask;
    std::vector<Edge> edges;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (const Path::Contour& contour : path.contours) {
        std::vector<P> pts;
        pts.reserve(contour.points.size());
        for (const P& p : contour.points) {
            P q = xf_.apply(p);
            pts.push_back({q.x, float(height_) - q.y});
        }
        float area = signedArea(pts);
        // After this step an outline's left side runs down the picture and counts +1, and a hole's
        // left side counts -1. Two overlapping outlines with one hole across both therefore give 2
        // - 1 = 1 and stay filled there: a hole cuts through one layer.
        bool reverse = contour.hole ? area < 0 : area > 0;
        if (reverse) std::reverse(pts.begin(), pts.end());
        for (size_t i = 0, n = pts.size(); i < n; ++i) {
            P a = pts[i], b = pts[(i + 1) % n];
            minX = std::min(minX, a.x);
            maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y);
            maxY = std::max(maxY, a.y);
            // Level edges cross no sample row and would divide by zero in the interpolation below.
            // Their points have already widened the bounds.
            if (a.y == b.y) continue;
            // Edges are stored from top to bottom, with `dir` remembering the original direction
            // for the winding count.
            if (a.y < b.y) edges.push_back({a.x, a.y, b.x, b.y, 1});
            else edges.push_back({b.x, b.y, a.x, a.y, -1});
        }
    }
    if (edges.empty()) return mask;
    int y0 = std::max(0, int(std::floor(minY)) - grow);
    int y1 = std::min(height_ - 1, int(std::ceil(maxY)) + grow);
    int x0 = std::max(0, int(std::floor(minX)) - grow);
    int x1 = std::min(width_ - 1, int(std::ceil(maxX)) + grow);
    if (y0 > y1 || x0 > x1) return mask;
    mask.x0 = x0;
    mask.y0 = y0;
    mask.w = x1 - x0 + 1;
    mask.h = y1 - y0 + 1;
    mask.cov.assign(size_t(mask.w) * mask.h, 0.0f);

    // Sorting by the top end lets the loop below stop at the first edge that starts under the
    // sample row.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    std::vector<std::pair<float, int>> hits;
    std::vector<float> row(mask.w + 2, 0.0f);
    for (int r = y0; r <= y1; ++r) {
        std::fill(row.begin(), row.end(), 0.0f);
        bool any = false;
        for (int sub = 0; sub < kSubRows; ++sub) {
            // The samples lie at 0.125, 0.375, 0.625 and 0.875 of the pixel row, so vertical
            // coverage comes in quarters while horizontal coverage is measured exactly.
            float sy = r + (sub + 0.5f) / kSubRows;
            hits.clear();
            for (const Edge& e : edges) {
                if (e.y0 > sy) break;
                // An edge includes its top end but not its bottom end, so a vertex shared by two
                // edges going down is counted once. Counting it twice would upset the winding for
                // the rest of the row.
                if (sy >= e.y1) continue;
                float t = (sy - e.y0) / (e.y1 - e.y0);
                hits.emplace_back(e.x0 + (e.x1 - e.x0) * t, e.dir);
            }
            if (hits.size() < 2) continue;
            std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
                return a.first < b.first || (a.first == b.first && a.second < b.second);
            });
            int winding = 0;
            for (size_t i = 0; i + 1 < hits.size(); ++i) {
                winding += hits[i].second;
                // The span between this crossing and the next is outside the shape or in a hole.
                if (winding <= 0) continue;
                // Spans are cut to the mask only here. Edges left of the canvas must still be
                // counted, or the winding would be wrong where the shape enters the picture.
                float xa = std::max(hits[i].first, float(x0));
                float xb = std::min(hits[i + 1].first, float(x1 + 1));
                if (xb <= xa) continue;
                any = true;
                int ia = int(std::floor(xa)) - x0, ib = int(std::floor(xb)) - x0;
                float fa = xa - x0, fb = xb - x0;
                const float w = 1.0f / kSubRows;
                // Each sample row adds up to a quarter per pixel. With x0 = 0, a span from 2.25 to
                // 5.5 adds 0.75 * 0.25 to pixel 2, 0.25 to pixels 3 and 4, and 0.5 * 0.25 to pixel
                // 5.
                if (ia == ib) {
                    row[ia] += (fb - fa) * w;
                } else {
                    row[ia] += (ia + 1 - fa) * w;
                    for (int x = ia + 1; x < ib; ++x) row[x] += w;
                    // A span ending exactly at the right border has ib == mask.w, one past the
                    // last pixel, and nothing left to add.
                    if (ib < mask.w) row[ib] += (fb - ib) * w;
                }
            }
        }
        if (!any) continue;
        float* out = &mask.cov[size_t(r - y0) * mask.w];
        for (int x = 0; x < mask.w; ++x) out[x] = std::min(row[x], 1.0f);
    }
    return mask;
}

void Canvas::paintMask(const Mask& mask, const Paint& localPaint) {
    if (mask.cov.empty()) return;
    // The paint's geometry in pixel space too.
    Paint paint = localPaint;
    if (paint.kind != Paint::Solid) {
        P a = xf_.apply(paint.p0), b = xf_.apply(paint.p1);
        paint.p0 = {a.x, float(height_) - a.y};
        paint.p1 = {b.x, float(height_) - b.y};
        // One factor scales the radius, so a radial gradient stays circular even under an uneven
        // scale.
        paint.radius *= xf_.scaleFactor();
    }
    for (int y = 0; y < mask.h; ++y) {
        const float* row = &mask.cov[size_t(y) * mask.w];
        for (int x = 0; x < mask.w; ++x) {
            float cov = row[x];
            if (cov <= 0.0005f) continue;
            int px = mask.x0 + x, py = mask.y0 + y;
            // The paint is sampled at the pixel's centre, hence the half.
            composite(px, py, cov, evaluate(paint, px + 0.5f, py + 0.5f));
        }
    }
}

void Canvas::fill(const Path& path, const Paint& paint) { paintMask(rasterise(path, 0), paint); }

void Canvas::fillOutlined(const Path& path, const Paint& paint, Col line, float width) {
    // The outline is the shape grown by `width` (a separable max filter over
    // the coverage), so it follows the union's edge and the holes' edges and
    // never crosses the shape's inside.
    float px = width * xf_.scaleFactor();
    // The outline is a whole number of pixels, and a width under half a pixel rounds to none. The
    // mask gets one pixel more than that as margin.
    int r = std::max(0, int(std::lround(px)));
    Mask mask = rasterise(path, r + 1);
    if (mask.cov.empty()) return;
    if (r > 0) {
        // The maximum is taken along rows into `tmp`, then along columns of `tmp`, which equals a
        // square window of 2r + 1 pixels at far less cost. The original mask has to stay
        // unchanged, as the fill is painted from it afterwards.
        Mask grown = mask;
        std::vector<float> tmp(grown.cov.size());
        for (int y = 0; y < mask.h; ++y)
            for (int x = 0; x < mask.w; ++x) {
                float m = 0;
                for (int k = std::max(0, x - r); k <= std::min(mask.w - 1, x + r); ++k) m = std::max(m, mask.cov[size_t(y) * mask.w + k]);
                tmp[size_t(y) * mask.w + x] = m;
            }
        for (int y = 0; y < mask.h; ++y)
            for (int x = 0; x < mask.w; ++x) {
                float m = 0;
                for (int k = std::max(0, y - r); k <= std::min(mask.h - 1, y + r); ++k) m = std::max(m, tmp[size_t(k) * mask.w + x]);
                grown.cov[size_t(y) * mask.w + x] = m;
            }
        // The line colour goes under the whole grown shape and the fill covers its middle, so a
        // translucent fill lets the line colour show through.
        paintMask(grown, Paint::solid(line));
    }
    paintMask(mask, paint);
}

// The bottom colour comes first and belongs to y0, since local y points up.
void Canvas::gradientRect(float x0, float y0, float x1, float y1, Col bottom, Col top) {
    fill(Path().rect(x0, y0, x1, y1), Paint::linear({x0, y0}, bottom, {x0, y1}, top));
}

// Ignores the current transform: `size` is taken as pixels and the width is returned in pixels.
// Zero is returned when the font is missing or measuring fails.
float Canvas::textWidth(const std::string& s, float size, bool bold) {
    TTF_Font* f = font(std::max(4, int(std::lround(size))), bold);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

namespace {

constexpr int kInkThreshold = 8;  // alpha (of 255) that counts as ink

// A text's glyphs in white with straight alpha, as ARGB8888 (null on failure).
SDL_Surface* renderGlyphs(TTF_Font* f, const std::string& s, int outlinePx) {
    // The outline is a setting of the cached font, which other calls share. It must go back to 0
    // after rendering, or later measurements and fills would include it.
    TTF_SetFontOutline(f, outlinePx);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_SetFontOutline(f, 0);
    if (!glyphs) return nullptr;
    // ARGB8888 keeps alpha in the top byte of each 32-bit value, where alphaAt looks for it. The
    // caller has to free the returned surface.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    return argb;
}

uint32_t alphaAt(const SDL_Surface* argb, int col, int row) {
    const uint32_t* line = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + row * argb->pitch);
    return (line[col] >> 24) & 255;
}

// Where text() puts the top-left corner of a run of glyphs of that size.
void textCorner(const SDL_Surface* argb, float ax, float ay, Align align, int outlinePx, int& ox, int& oy) {
    const int w = argb->w, h = argb->h;
    // The outline hangs outside the anchor, so the letters line up the same with or without it.
    // Right-aligned, 40 pixels wide with an outline of 2, the surface starts at ax - 38 and
    // reaches 2 beyond the anchor.
    float left = ax - (align == Align::Left ? outlinePx : align == Align::Centre ? w / 2.0f : w - outlinePx);
    float top = ay - h / 2.0f;
    ox = int(std::lround(left));
    oy = int(std::lround(top));
}

// The box is half open: a first pixel (3, 5) gives 3, 5, 4, 6, so x1 - x0 is the width. `any`
// marks whether the box has been started.
void growInk(Canvas::Ink& ink, bool& any, int x, int y) {
    if (!any) {
        ink = {x, y, x + 1, y + 1};
        any = true;
        return;
    }
    ink.x0 = std::min(ink.x0, x);
    ink.y0 = std::min(ink.y0, y);
    ink.x1 = std::max(ink.x1, x + 1);
    ink.y1 = std::max(ink.y1, y + 1);
}

}  // namespace

void Canvas::text(const std::string& s, float x, float y, float size, Col c, Align align, bool bold, float outline,
                  Col outlineColour) {
    if (s.empty()) return;
    float k = xf_.scaleFactor();
    // Glyphs are rendered at their final pixel size instead of being stretched. The transform
    // moves the anchor and sets the size, but a rotation leaves the letters upright.
    int px = std::max(4, int(std::lround(size * k)));
    TTF_Font* f = font(px, bold);
    if (!f) return;
    P anchor = xf_.apply({x, y});
    float ax = anchor.x, ay = float(height_) - anchor.y;

    auto draw = [&](int outlinePx, Col colour) {
        SDL_Surface* argb = renderGlyphs(f, s, outlinePx);
        if (!argb) return;
        int w = argb->w, h = argb->h;
        int ox = 0, oy = 0;
        textCorner(argb, ax, ay, align, outlinePx, ox, oy);
        SDL_LockSurface(argb);
        for (int row = 0; row < h; ++row) {
            int ty = oy + row;
            if (ty < 0 || ty >= height_) continue;
            for (int col = 0; col < w; ++col) {
                int tx = ox + col;
                if (tx < 0 || tx >= width_) continue;
                float alpha = alphaAt(argb, col, row) / 255.0f;
                if (alpha > 0) composite(tx, ty, alpha, colour);
            }
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
    };
    // The outline pass comes first because its surface also covers the letters' inside, which the
    // second pass then paints over. Any positive outline is at least one pixel wide.
    if (outline > 0) draw(std::max(1, int(std::lround(outline * k))), outlineColour);
    draw(0, c);
}

// Measures where text() would put its ink by sharing its font size and placement, without drawing.
// One pass is enough, as the outlined glyphs also cover the plain ones. The box is in canvas
// pixels with y down and is not cut at the canvas edges.
Canvas::Ink Canvas::textInk(const std::string& s, float x, float y, float size, Align align, bool bold, float outline) {
    Ink ink;
    bool any = false;
    if (s.empty()) return ink;
    float k = xf_.scaleFactor();
    TTF_Font* f = font(std::max(4, int(std::lround(size * k))), bold);
    if (!f) return ink;
    P anchor = xf_.apply({x, y});
    const int outlinePx = outline > 0 ? std::max(1, int(std::lround(outline * k))) : 0;
    SDL_Surface* argb = renderGlyphs(f, s, outlinePx);
    if (!argb) return ink;
    int ox = 0, oy = 0;
    textCorner(argb, anchor.x, float(height_) - anchor.y, align, outlinePx, ox, oy);
    SDL_LockSurface(argb);
    for (int row = 0; row < argb->h; ++row)
        for (int col = 0; col < argb->w; ++col)
            if (alphaAt(argb, col, row) > kInkThreshold) growInk(ink, any, ox + col, oy + row);
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return ink;
}

// --- shaped text ------------------------------------------------------------------

namespace {

TTF_Font* scriptFont(const ShapedFont& shaped, int size, bool bold) {
    std::map<std::pair<std::string, int>, TTF_Font*>& open = fonts().shaped;
    const std::string& path = bold ? shaped.bold : shaped.regular;
    // The script belongs to the key because it is set on the opened font; one file used for two
    // scripts needs two fonts.
    auto key = std::make_pair(path + "|" + shaped.script, size);
    auto it = open.find(key);
    if (it != open.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        TTF_SetFontScriptName(f, shaped.script.c_str());
        TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
    }
    open[key] = f;
    return f;
}

// The next code point of UTF-8 text at `at` (moved past it); U+FFFD for a
// broken sequence.
uint32_t nextCodePoint(const std::string& s, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(at);
    // The lead byte's top bits give the number of bytes that follow: 110 one, 1110 two, 11110
    // three. A byte such as 10xxxxxx cannot start a character and yields -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the text counts as broken too. Moving on by one byte
    // guarantees progress, which the loop in itemise depends on. `at` must be inside the text on
    // entry.
    if (extra < 0 || at + extra >= s.size() + (extra == 0 ? 1 : 0)) {
        ++at;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for one, two or three following
    // bytes. For C3 A9 that is 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) cp = (cp << 6) | (byte(at + i) & 0x3F);
    at += extra + 1;
    return cp;
}

// The font is borrowed from the shared cache and must not be closed through a run.
struct Run {
    TTF_Font* font;
    std::string text;
};

// The text cut into runs of one font each: the script's font where it has
// the character, the Latin font elsewhere; spaces and signs both have stay
// with the run they are in.
std::vector<Run> itemise(const std::string& s, TTF_Font* script, TTF_Font* latin) {
    std::vector<Run> runs;
    for (size_t at = 0; at < s.size();) {
        const size_t start = at;
        const uint32_t cp = nextCodePoint(s, at);
        const bool inScript = TTF_GlyphIsProvided32(script, cp) != 0;
        const bool inLatin = latin && TTF_GlyphIsProvided32(latin, cp) != 0;
        // A character that neither font has goes to the script's font, as does one found in both
        // unless it is neutral.
        TTF_Font* f = inScript ? script : (inLatin ? latin : script);
        // Keeps spaces and ASCII punctuation from splitting a Latin run when the script's font has
        // them too. The test for cp < 0x80 must precede isalnum, which is defined just for small
        // values.
        const bool neutral = inScript && inLatin && cp < 0x80 && !std::isalnum(static_cast<int>(cp));
        if (!runs.empty() && (runs.back().font == f || neutral)) runs.back().text.append(s, start, at - start);
        else runs.push_back({f, s.substr(start, at - start)});
    }
    return runs;
}

// A shaped text's coverage: w × h alpha values and the ink box in them.
struct Lettering {
    int w = 0, h = 0;
    std::vector<uint8_t> alpha;
    Canvas::Ink ink;
};

// The runs side by side on one baseline; every run placed as the runs
// without outline lie (so an outline pass lines up with its fill).
Lettering letter(const std::string& s, const ShapedFont& shaped, int px, bool bold, int outlinePx) {
    Lettering out;
    TTF_Font* script = scriptFont(shaped, px, bold);
    TTF_Font* latin = font(px, bold);
    // Nothing is lettered without the script's font, whereas a missing Latin font is tolerated by
    // itemise.
    if (!script) return out;
    struct Placed {
        SDL_Surface* argb;
        int x, baseline;  // the run's left edge and its baseline row in its surface
    };
    std::vector<Placed> placed;
    int advance = 0, above = 0, below = 0;
    for (const Run& run : itemise(s, script, latin)) {
        SDL_Surface* argb = renderGlyphs(run.font, run.text, outlinePx);
        if (!argb) continue;
        int w = 0, h = 0;
        // Measured with the outline back at 0, so the runs advance equally in the fill and outline
        // passes.
        TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h);
        // Rows a glyph needs beyond the font's height are taken as above it
        // (the marks over the letters, as the Indic scripts have).
        const int extra = std::max(0, argb->h - TTF_FontHeight(run.font) - 2 * outlinePx);
        // With a font height of 30, an ascent of 24, an outline of 2 and a surface 39 rows high,
        // extra is 39 - 30 - 4 = 5 and the baseline lies at row 5 + 24 + 2 = 31.
        const int baseline = extra + TTF_FontAscent(run.font) + outlinePx;
        placed.push_back({argb, advance - outlinePx, baseline});
        above = std::max(above, baseline);
        below = std::max(below, argb->h - baseline);
        advance += w;
    }
    if (placed.empty()) return out;
    // The first run starts at minus the outline width, so columns are shifted by `left` to begin
    // at 0.
    const int left = std::min(0, placed.front().x);
    int right = advance;
    for (const Placed& p : placed) right = std::max(right, p.x + p.argb->w);
    out.w = right - left;
    out.h = above + below;
    out.alpha.assign(size_t(out.w) * out.h, 0);
    bool any = false;
    for (const Placed& p : placed) {
        SDL_LockSurface(p.argb);
        const int ox = p.x - left, oy = above - p.baseline;
        for (int row = 0; row < p.argb->h; ++row)
            for (int col = 0; col < p.argb->w; ++col) {
                const uint32_t a = alphaAt(p.argb, col, row);
                if (a == 0) continue;
                uint8_t& cell = out.alpha[size_t(oy + row) * out.w + ox + col];
                // Taking the larger alpha lets neighbouring runs overlap without one erasing the
                // other or the shared pixels being blended twice.
                cell = uint8_t(std::max<uint32_t>(cell, a));
                if (a > kInkThreshold) growInk(out.ink, any, ox + col, oy + row);
            }
        SDL_UnlockSurface(p.argb);
        SDL_FreeSurface(p.argb);
    }
    return out;
}

}  // namespace

// The box is relative to the lettering's own top-left corner, not to the canvas; the transform
// matters just for its scale.
Canvas::Ink Canvas::shapedInk(const std::string& s, const ShapedFont& shaped, float size, bool bold, float outline) {
    const float k = xf_.scaleFactor();
    const int px = std::max(4, int(std::lround(size * k)));
    const int outlinePx = outline > 0 ? std::max(1, int(std::lround(outline * k))) : 0;
    Lettering l = letter(s, shaped, px, bold, outlinePx);
    return l.ink;
}

// Centres the visible ink on (x, y), unlike text(), which centres the font's full height. Returns
// the box of the ink that landed on the canvas, or an empty one when there was nothing to draw.
Canvas::Ink Canvas::shapedText(const std::string& s, const ShapedFont& shaped, float x, float y, float size, Col c,
                               bool bold, float outline, Col outlineColour) {
    Ink drawn;
    if (s.empty()) return drawn;
    const float k = xf_.scaleFactor();
    const int px = std::max(4, int(std::lround(size * k)));
    const int outlinePx = outline > 0 ? std::max(1, int(std::lround(outline * k))) : 0;
    // Both passes are placed by the ink of the fill, so the outline grows
    // evenly around it.
    Lettering fill = letter(s, shaped, px, bold, 0);
    if (fill.ink.empty()) return drawn;
    P anchor = xf_.apply({x, y});
    const float cx = anchor.x, cy = float(height_) - anchor.y;
    // With ink from 3 to 23 and cx = 100, ox is 100 - 13 = 87, which puts the ink at 90 to 110.
    const int ox = int(std::lround(cx - (fill.ink.x0 + fill.ink.x1) / 2.0f));
    const int oy = int(std::lround(cy - (fill.ink.y0 + fill.ink.y1) / 2.0f));
    bool any = false;
    const auto paint = [&](const Lettering& l, int dx, int dy, Col colour) {
        for (int row = 0; row < l.h; ++row) {
            const int ty = dy + row;
            if (ty < 0 || ty >= height_) continue;
            for (int col = 0; col < l.w; ++col) {
                const int tx = dx + col;
                const uint8_t a = l.alpha[size_t(row) * l.w + col];
                // Pixels off the canvas are neither painted nor counted in the returned box.
                if (tx < 0 || tx >= width_ || a == 0) continue;
                composite(tx, ty, a / 255.0f, colour);
                if (a > kInkThreshold) growInk(drawn, any, tx, ty);
            }
        }
    };
    if (outlinePx > 0) {
        // The outlined lettering can have a different margin around its ink, so it is aligned by
        // ink and not by corner. If the fill's ink starts at canvas column 90 and the outline is
        // 2, the ring's ink is made to start at 88.
        Lettering ring = letter(s, shaped, px, bold, outlinePx);
        // The outline's ink is the fill's grown by the outline on every side.
        const int dx = ox + fill.ink.x0 - outlinePx - ring.ink.x0;
        const int dy = oy + fill.ink.y0 - outlinePx - ring.ink.y0;
        paint(ring, dx, dy, outlineColour);
    }
    paint(fill, ox, oy, c);
    return drawn;
}

// Converts to 8-bit RGBA in a new surface that the caller owns, or returns null if it cannot be
// created.
SDL_Surface* Canvas::toSurface() const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < height_; ++y) {
        uint8_t* out = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < width_; ++x) {
            const float* p = &pixels_[(size_t(y) * width_ + x) * 4];
            float a = clamp01(p[3]);
            uint8_t a8 = uint8_t(std::lround(a * 255));
            // Nearly clear pixels are written as zeros, which also keeps the division by alpha
            // below away from 0.
            if (a8 == 0) {
                out[x * 4 + 0] = out[x * 4 + 1] = out[x * 4 + 2] = out[x * 4 + 3] = 0;
                continue;
            }
            // Divides the alpha back out: a stored 0.25 at alpha 0.5 is a channel of 0.5, written
            // as 128.
            for (int k = 0; k < 3; ++k) out[x * 4 + k] = uint8_t(std::lround(clamp01(p[k] / a) * 255));
            out[x * 4 + 3] = a8;
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

void Canvas::blitScaled(SDL_Surface* picture, float bx0, float by0, float bx1, float by1) {
    // Box filter from the picture into the destination rectangle, which is
    // given in local coordinates and mapped by translation and scale only.
    P a = xf_.apply({bx0, by0}), b = xf_.apply({bx1, by1});
    float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    // Local y points up, so the larger y becomes the top row.
    float top = height_ - std::max(a.y, b.y), bottom = height_ - std::min(a.y, b.y);
    int dw = int(std::lround(right - left)), dh = int(std::lround(bottom - top));
    if (dw <= 0 || dh <= 0 || !picture) return;
    SDL_Surface* src = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    if (!src) return;
    SDL_LockSurface(src);
    int ox = int(std::lround(left)), oy = int(std::lround(top));
    for (int dy = 0; dy < dh; ++dy) {
        int ty = oy + dy;
        if (ty < 0 || ty >= height_) continue;
        // The source rows that fall on this row. Shrinking 100 rows to 40, row 1 averages rows 2
        // to 4. When enlarging, the range could be empty, so it is widened to one row, which
        // repeats source pixels.
        int sy0 = dy * src->h / dh, sy1 = std::max(sy0 + 1, (dy + 1) * src->h / dh);
        for (int dx = 0; dx < dw; ++dx) {
            int tx = ox + dx;
            if (tx < 0 || tx >= width_) continue;
            int sx0 = dx * src->w / dw, sx1 = std::max(sx0 + 1, (dx + 1) * src->w / dw);
            float r = 0, g = 0, bl = 0, al = 0;
            int n = 0;
            for (int sy = sy0; sy < sy1; ++sy) {
                const uint8_t* line = static_cast<const uint8_t*>(src->pixels) + sy * src->pitch;
                for (int sx = sx0; sx < sx1; ++sx) {
                    const uint8_t* q = line + sx * 4;
                    float qa = q[3] / 255.0f;
                    // Colours are weighted by alpha, so the hidden colour of clear pixels does not
                    // bleed into the edges. One opaque red and one clear pixel average to pure red
                    // at alpha 0.5.
                    r += q[0] / 255.0f * qa;
                    g += q[1] / 255.0f * qa;
                    bl += q[2] / 255.0f * qa;
                    al += qa;
                    ++n;
                }
            }
            if (al <= 0) continue;
            Col c{r / al, g / al, bl / al, al / n};
            composite(tx, ty, 1, c);
        }
    }
    SDL_UnlockSurface(src);
    SDL_FreeSurface(src);
}

void Canvas::drawImage(SDL_Surface* picture, const Xf& placement, float opacity) {
    if (!picture || picture->w == 0 || picture->h == 0) return;
    SDL_Surface* src = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    if (!src) return;
    // Picture pixel (u, v), v up -> canvas pixel (x right, y down).
    Xf toCanvas = Xf{1, 0, 0, -1, 0, float(height_)} * xf_ * placement;
    // Works backwards from each canvas pixel to the picture, so a turned or enlarged picture
    // leaves no gaps.
    Xf back = toCanvas.inverse();
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    // The box around the four mapped corners limits the scan; pixels in it that miss the picture
    // come out clear.
    for (P corner : {P{0, 0}, P{float(src->w), 0}, P{0, float(src->h)}, P{float(src->w), float(src->h)}}) {
        P q = toCanvas.apply(corner);
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(width_ - 1, int(std::ceil(maxX)));
    int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(height_ - 1, int(std::ceil(maxY)));
    SDL_LockSurface(src);
    // Reads a premultiplied pixel with v counted from the bottom row. Outside the picture it is
    // clear, which makes the borders fade softly when blended with their neighbours.
    auto texel = [&](int u, int v, float out[4]) {
        if (u < 0 || v < 0 || u >= src->w || v >= src->h) {
            out[0] = out[1] = out[2] = out[3] = 0;
            return;
        }
        const uint8_t* q = static_cast<const uint8_t*>(src->pixels) + (src->h - 1 - v) * src->pitch + u * 4;
        float al = q[3] / 255.0f;
        out[0] = q[0] / 255.0f * al;
        out[1] = q[1] / 255.0f * al;
        out[2] = q[2] / 255.0f * al;
        out[3] = al;
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            P uv = back.apply({x + 0.5f, y + 0.5f});
            // Pixel centres lie at halves. For uv.x = 3.25, fu is 2.75, so pixel 2 gets weight
            // 0.25 and pixel 3 gets 0.75.
            float fu = uv.x - 0.5f, fv = uv.y - 0.5f;
            int u = int(std::floor(fu)), v = int(std::floor(fv));
            float tu = fu - u, tv = fv - v;
            float a[4], b[4], c2[4], d[4], m[4];
            texel(u, v, a);
            texel(u + 1, v, b);
            texel(u, v + 1, c2);
            texel(u + 1, v + 1, d);
            for (int k = 0; k < 4; ++k)
                m[k] = (a[k] * (1 - tu) + b[k] * tu) * (1 - tv) + (c2[k] * (1 - tu) + d[k] * tu) * tv;
            if (m[3] <= 0.002f) continue;
            // The colour is divided back to straight alpha for composite, and the opacity is
            // passed as the coverage.
            composite(x, y, opacity, Col{m[0] / m[3], m[1] / m[3], m[2] / m[3], m[3]});
        }
    SDL_UnlockSurface(src);
    SDL_FreeSurface(src);
}

bool initFonts(const std::string& regularPath, const std::string& boldPath) {
    // TTF_Init counts its calls, so it is skipped when already running; closeFonts makes one
    // matching TTF_Quit.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return false;
    fonts().regular = regularPath;
    fonts().bold = boldPath;
    // Opening both fonts at a small size makes a wrong path fail here rather than as silently
    // missing text later.
    TTF_Font* probe = font(12, false);
    return probe != nullptr && font(12, true) != nullptr;
}

// Closes the fonts before shutting the library down, as they must not be closed after it. Clearing
// the maps keeps stale pointers from being handed out, and initFonts has to run again before more
// text.
void closeFonts() {
    for (auto& entry : fonts().open)
        if (entry.second) TTF_CloseFont(entry.second);
    fonts().open.clear();
    for (auto& entry : fonts().shaped)
        if (entry.second) TTF_CloseFont(entry.second);
    fonts().shaped.clear();
    if (TTF_WasInit()) TTF_Quit();
}

}  // namespace gen
