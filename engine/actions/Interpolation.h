// Interpolation: the blends the interval actions share. Both ends are exact, so an action that
// finishes leaves its node precisely on the requested value.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {

inline float lerp(float from, float to, float t) {
    return from * (1 - t) + to * t;
}

inline Vec2 lerp(Vec2 from, Vec2 to, float t) {
    return {lerp(from.x, to.x, t), lerp(from.y, to.y, t)};
}

// Opacity and colour channels: rounded, and clamped because an overshooting ease may leave 0..255.
inline uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(std::clamp(lerp(from, to, t), 0.0f, 255.0f) + 0.5f);
}

}  // namespace engine
