// QuadVertex: one corner of a quad as the renderers take it, after the node's transform: world
// space in design units, the premultiplied colour and the texture coordinate. Both renderers
// turn a node's quads into corners here, so they place and sample them alike.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {

struct QuadDraw;
struct TransitionPiece;

struct QuadVertex {
    float x, y;          // world space, design units
    uint8_t r, g, b, a;  // premultiplied
    float u, v;
};

QuadVertex quadVertex(Vec2 position, Vec2 texCoord, const Color4B& color);
// Quad `index` of `draw` in world space, bottom-left, bottom-right, top-left, top-right, in
// `color` (premultiplied), sampling the texture's source rectangle (its centre texel without
// a texture).
void cornersOf(const QuadDraw& draw, size_t index, const Color4B& color, QuadVertex (&corners)[4]);
// A transition's piece at its opacity: its scene's picture in white, or plain black where it is
// `black` (a black piece, or a scene with no picture).
void cornersOf(const TransitionPiece& piece, bool black, QuadVertex (&corners)[4]);

}  // namespace engine
