/*
 * Combines and inverts the 2D affine transforms that carry node coordinates to the world and back,
 * and measures rectangles under them.
 */
#include "engine/core/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Vec2::length() const {
    return std::sqrt(x * x + y * y);
}

// This transform acts first and o second, so a node's own matrix goes left and its parent's right.
AffineTransform AffineTransform::then(const AffineTransform& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A zero scale leaves no inverse, so a default transform is returned instead of dividing by
    // zero.
    if (det == 0) return {};
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // Rotation can make any corner the extreme one, so all four are compared.
    Vec2 corners[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                       apply({r.maxX(), r.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
