// Small value types shared by every engine module: points, sizes, rectangles,
// colours and the 2D affine transform used for the node tree.
//
// Threads: any thread; values are not shared.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// A float pair used for both positions and offsets. Equality is exact, without tolerance, so
// results of different calculations may differ in the last bit.
struct Vec2 {
    float x = 0;
    float y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    float distance(Vec2 o) const { return std::hypot(x - o.x, y - o.y); }
};

struct Size {
    float width = 0;
    float height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// The origin is the corner with the smallest x and y only while width and height are not negative.
// Nothing enforces that, and with a negative width containsPoint is false for every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    // Edges count as inside.
    bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    bool intersectsRect(const Rect& o) const {
        // Negates "entirely to one side" with strict comparisons, so touching counts: a 10 x 10
        // rectangle at 0,0 meets one that starts at x = 10.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    // True when the circle touches or overlaps this rectangle.
    bool intersectsCircle(Vec2 centre, float radius) const {
        // Clamping the centre gives the nearest point of the rectangle. For 0,0,10,10 and a centre
        // of 13,14 that is 10,10; the offsets 3 and 4 give 25, so radius 5 just touches. A centre
        // inside gives 0.
        float cx = std::fmax(minX(), std::fmin(centre.x, maxX()));
        float cy = std::fmax(minY(), std::fmin(centre.y, maxY()));
        float dx = centre.x - cx, dy = centre.y - cy;
        return dx * dx + dy * dy <= radius * radius;
    }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

// x' = a·x + c·y + tx ; y' = b·x + d·y + ty
struct Affine {
    // The defaults form the identity, which is why identity() can return an empty initialiser.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine identity() { return {}; }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ o : apply o first, then this.
    Affine operator*(const Affine& o) const {
        // The translation of o passes through this transform's linear part: scaling by 2 after
        // moving by 3 moves by 6, while the opposite order moves by 3.
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        float det = a * d - b * c;
        // A flattened transform, such as a scale of 0, has no inverse and yields the identity. A
        // caller that must tell the difference has to check the determinant itself.
        if (det == 0) return identity();
        float inv = 1.0f / det;
        Affine r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
        // Uses the linear part already inverted in r. Scale 2 with tx 10 gives scale 0.5 with tx
        // -5, so 3 maps to 16 and back to 3.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    // Axis-aligned box of the rectangle under this transform.
    Rect applyToRect(const Rect& r) const;
};

// Under rotation any corner can become the extreme one, so all four are mapped. A quarter turn (a
// 0, b 1, c -1, d 0) takes 0,0,4,2 to -2,0,2,4.
inline Rect Affine::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                 apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    // Starts from a real corner, not from 0, which would stretch the box to the origin.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::fmin(x0, q.x); x1 = std::fmax(x1, q.x);
        y0 = std::fmin(y0, q.y); y1 = std::fmax(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
