// Geometry: points, sizes, rectangles, colours and 2D affine transforms in design units.
#pragma once

#include <cstdint>

namespace engine {

// A point or an offset, (0, 0) by default. Equality is exact, so results that differ only by
// rounding compare as different.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }
    // Goes through operator+, so the whole right side is computed before either field is written.
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    float length() const;
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
};

// `origin` is the corner with the smallest x and y as long as the size is not negative: Rect(10,
// 20, 30, 40) spans x 10 to 40 and y 20 to 60. Nothing here normalises a negative size, and such a
// rectangle contains no point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    // Edges included: a touch exactly on the border counts as inside.
    constexpr bool containsPoint(Vec2 p) const {
        // Two rectangles that share an edge both contain the points on it, and an empty rectangle
        // still contains its origin.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// White by default, with 0 to 255 per channel.
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(Color3B o) const { return !(*this == o); }
};

// Opaque white by default, so a transparent colour has to set `a` to 0 explicitly.
struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct AffineTransform {
    // These defaults are the identity; identity() and the fallback in inverted() rely on that by
    // returning `{}`.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    // With a = d = 2, tx = 10 and the rest 0, the point (3, 4) becomes (2 * 3 + 10, 2 * 4) = (16,
    // 8).
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This transform applied first, then `outer`.
    AffineTransform then(const AffineTransform& outer) const;
    // Undoes apply() up to rounding. When a * d - b * c is 0 the result is the identity, so a
    // caller that must notice this case has to test for it itself.
    AffineTransform inverted() const;
    // Axis-aligned bounds of `r` after the transform.
    Rect applyToRect(const Rect& r) const;
};

}  // namespace engine
