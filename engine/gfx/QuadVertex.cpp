/*
 * Converts quads and transition pieces into four coloured, textured corners. For a node's quad,
 * the source rectangle becomes texture coordinates and the destination goes through the node's
 * transform. A transition piece brings its corners and coordinates ready-made and only needs its
 * colour.
 */
#include "engine/gfx/QuadVertex.h"

#include "engine/gfx/Premultiply.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/TexturedQuad.h"
#include "engine/gfx/TransitionPicture.h"

namespace engine {

QuadVertex quadVertex(Vec2 position, Vec2 texCoord, const Color4B& color) {
    return {position.x, position.y, color.r, color.g, color.b, color.a, texCoord.x, texCoord.y};
}

void cornersOf(const QuadDraw& draw, size_t index, const Color4B& color, QuadVertex (&corners)[4]) {
    const Rect& d = draw.quads[index].destination;
    const Rect& s = draw.quads[index].source;
    // Sources count texels down from the top; the top of the destination shows minY.
    float u0 = 0.5f, u1 = 0.5f, vTop = 0.5f, vBottom = 0.5f;
    if (draw.texture) {
        const Size texels = draw.texture->getContentSize();
        // Coordinates are fractions of the content size: a source from 16 to 48 in a width of 64
        // gives u from 0.25 to 0.75.
        u0 = s.minX() / texels.width;
        u1 = s.maxX() / texels.width;
        vTop = s.minY() / texels.height;
        vBottom = s.maxY() / texels.height;
    }
    const AffineTransform& toWorld = draw.nodeToWorld;
    corners[0] = quadVertex(toWorld.apply({d.minX(), d.minY()}), {u0, vBottom}, color);
    corners[1] = quadVertex(toWorld.apply({d.maxX(), d.minY()}), {u1, vBottom}, color);
    corners[2] = quadVertex(toWorld.apply({d.minX(), d.maxY()}), {u0, vTop}, color);
    corners[3] = quadVertex(toWorld.apply({d.maxX(), d.maxY()}), {u1, vTop}, color);
}

void cornersOf(const TransitionPiece& piece, bool black, QuadVertex (&corners)[4]) {
    const uint8_t level = black ? 0 : 255;
    // Adding 0.5 rounds to nearest. The opacity must lie in 0..1 to fit a byte: 0.5 gives 128, and
    // white premultiplied by it becomes 128 in all four channels.
    const auto alpha = static_cast<uint8_t>(piece.opacity * 255 + 0.5f);
    const Color4B color = premultiplied({level, level, level, alpha});
    for (int c = 0; c < 4; ++c) corners[c] = quadVertex(piece.corners[c], piece.texCoords[c], color);
}

}  // namespace engine
