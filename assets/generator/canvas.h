// A small software canvas for the placeholder pictures: anti-aliased filled
// paths (polygons, circles, ellipses, rounded rectangles, strokes) with solid
// or gradient paints, and text through SDL_ttf. Coordinates are y-up with the
// origin at the picture's lower-left corner, like the game's design space; a
// transform stack lets one drawing routine serve a full-size layer and a
// thumbnail alike. Everything is deterministic: no clocks, no global state
// besides the font cache.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace gen {

struct Col {
    float r = 0, g = 0, b = 0, a = 1;
};

Col rgb(uint32_t hex, float alpha = 1);
Col hsv(float hueDegrees, float saturation, float value, float alpha = 1);
Col mix(Col a, Col b, float t);
Col withAlpha(Col c, float alpha);
// k < 1 darkens towards black, k > 1 lightens towards white.
Col shade(Col c, float k);
// Hue of a colour turned by `degrees`.
Col turnHue(Col c, float degrees);

extern const Col kWhite, kBlack, kClear;

struct P {
    float x = 0, y = 0;
};
inline P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
inline P operator*(P a, float s) { return {a.x * s, a.y * s}; }
P lerp(P a, P b, float t);

// x' = a·x + c·y + tx ; y' = b·x + d·y + ty
struct Xf {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    P apply(P p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this, applied after `inner`.
    Xf operator*(const Xf& inner) const;
    float scaleFactor() const;
    static Xf translate(float x, float y);
    static Xf scale(float sx, float sy);
    // Counter-clockwise in y-up coordinates.
    static Xf rotate(float degrees);
    Xf inverse() const;
};

struct Paint {
    enum Kind { Solid, Linear, Radial } kind = Solid;
    Col c0, c1;
    P p0, p1;
    float radius = 0;
    static Paint solid(Col c);
    static Paint linear(P from, Col c0, P to, Col c1);
    static Paint radial(P centre, float radius, Col inner, Col outer);
};

// Closed contours. Holes are cut from the outlines they overlap; outlines
// that overlap merge; a hole alone paints nothing (positive winding fill).
class Path {
public:
    Path& poly(const std::vector<P>& points, bool hole = false);
    Path& rect(float x0, float y0, float x1, float y1, bool hole = false);
    Path& roundRect(float x0, float y0, float x1, float y1, float radius, bool hole = false);
    Path& circle(float cx, float cy, float r, bool hole = false);
    Path& ellipse(float cx, float cy, float rx, float ry, float rotationDegrees = 0, bool hole = false);
    Path& ring(float cx, float cy, float r, float width);
    // A thick polyline with round joins and caps.
    Path& stroke(const std::vector<P>& points, float width, bool closed = false);
    Path& line(P a, P b, float width) { return stroke({a, b}, width); }
    Path& append(const Path& other);

    struct Contour {
        std::vector<P> points;
        bool hole = false;
    };
    std::vector<Contour> contours;
};

// Point lists for curves.
std::vector<P> arc(float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees, int steps = 48);
std::vector<P> bezier(P p0, P p1, P p2, P p3, int steps = 32);
std::vector<P> quadBezier(P p0, P p1, P p2, int steps = 24);
std::vector<P> regularStar(float cx, float cy, float outer, float inner, int points, float rotationDegrees = 90);
std::vector<P> concat(std::vector<P> a, const std::vector<P>& b);

enum class Align { Left, Centre, Right };

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // --- transform stack --------------------------------------------------
    void push();
    void pop();
    void translate(float x, float y);
    void scale(float s) { scale(s, s); }
    void scale(float sx, float sy);
    void rotate(float degrees);  // counter-clockwise
    void setTransform(const Xf& xf) { xf_ = xf; }
    const Xf& transform() const { return xf_; }

    // --- drawing -------------------------------------------------------------
    void fill(const Path& path, const Paint& paint);
    void fill(const Path& path, Col c) { fill(path, Paint::solid(c)); }
    // Fills with an outline of `width` along the shape's outer and hole edges.
    void fillOutlined(const Path& path, const Paint& paint, Col line, float width);
    void rect(float x0, float y0, float x1, float y1, Col c) { fill(Path().rect(x0, y0, x1, y1), c); }
    void roundRect(float x0, float y0, float x1, float y1, float r, Col c) {
        fill(Path().roundRect(x0, y0, x1, y1, r), c);
    }
    void circle(float cx, float cy, float r, Col c) { fill(Path().circle(cx, cy, r), c); }
    void ellipse(float cx, float cy, float rx, float ry, Col c, float rot = 0) {
        fill(Path().ellipse(cx, cy, rx, ry, rot), c);
    }
    void ring(float cx, float cy, float r, float w, Col c) { fill(Path().ring(cx, cy, r, w), c); }
    void poly(const std::vector<P>& points, Col c) { fill(Path().poly(points), c); }
    void triangle(P a, P b, P c, Col col) { fill(Path().poly({a, b, c}), col); }
    void line(P a, P b, float w, Col c) { fill(Path().line(a, b, w), c); }
    void polyline(const std::vector<P>& points, float w, Col c, bool closed = false) {
        fill(Path().stroke(points, w, closed), c);
    }
    // Vertical gradient over a rectangle, c0 at the bottom.
    void gradientRect(float x0, float y0, float x1, float y1, Col bottom, Col top);

    // Text centred vertically on y; `size` in pixels (before the transform's
    // scale); an outline of `outline` pixels in `outlineColour` if > 0.
    void text(const std::string& s, float x, float y, float size, Col c, Align align = Align::Centre,
              bool bold = false, float outline = 0, Col outlineColour = {0, 0, 0, 1});
    // Width of a text at a size, in local units.
    float textWidth(const std::string& s, float size, bool bold = false);

    // Shaped text in a script's font (ShapedFont), centred on (x, y) by its
    // ink; `size` and `outline` as for text(). Returns where its ink went,
    // in canvas pixels (x right, y down), outline included.
    struct Ink {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 one past the last
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    Ink shapedText(const std::string& s, const struct ShapedFont& font, float x, float y, float size, Col c,
                   bool bold = true, float outline = 0, Col outlineColour = {0, 0, 0, 1});
    // The size of that ink in canvas pixels, nothing drawn.
    Ink shapedInk(const std::string& s, const struct ShapedFont& font, float size, bool bold = true,
                  float outline = 0);
    // The canvas pixels that text() would cover, nothing drawn (the glyphs'
    // alpha above the same threshold as shapedInk's).
    Ink textInk(const std::string& s, float x, float y, float size, Align align = Align::Centre, bool bold = false,
                float outline = 0);

    // Overwrites every pixel.
    void clear(Col c);
    // Multiplies every pixel's alpha (for translucent layers).
    void fadeAll(float alpha);

    // Straight-alpha RGBA32 surface (row 0 at the top); the caller frees it.
    SDL_Surface* toSurface() const;
    // Draws a picture with `placement` mapping its pixel coordinates (y up,
    // origin at its lower-left corner) into local coordinates; bilinear.
    void drawImage(SDL_Surface* picture, const Xf& placement, float opacity = 1);
    // Draws a picture (RGBA surface) scaled into a box, box-filtered.
    void blitScaled(SDL_Surface* picture, float x0, float y0, float x1, float y1);

private:
    struct Mask {
        int x0 = 0, y0 = 0, w = 0, h = 0;
        std::vector<float> cov;
    };
    Mask rasterise(const Path& path, int grow) const;
    void paintMask(const Mask& mask, const Paint& paint);
    void composite(int x, int y, float coverage, const Col& c);
    Col evaluate(const Paint& paint, float px, float py) const;

    int width_, height_;
    std::vector<float> pixels_;  // premultiplied RGBA, row 0 at the top
    Xf xf_;
    std::vector<Xf> stack_;
};

// A script's font for shaped text: its Noto files and its ISO 15924 tag
// ("Deva"); HarfBuzz (through SDL_ttf) shapes the runs the font has, and
// the pictures' Latin font draws the rest (a folder's Latin name in a
// sentence, a sign the script's font lacks).
struct ShapedFont {
    std::string regular, bold, script;
};

// The one font the pictures use; must be set before the first text.
bool initFonts(const std::string& regularPath, const std::string& boldPath);
void closeFonts();

}  // namespace gen
