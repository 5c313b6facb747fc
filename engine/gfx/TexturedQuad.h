// TexturedQuad: one rectangle of a texture placed in a node's space, how nodes made of several
// pieces (nine-slice sprites, atlas labels) tell the renderer what to draw.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

struct TexturedQuad {
    // In the node's space: origin at its bottom-left corner, y up, design units.
    Rect destination;
    // In content units of the node's texture (its texels over its density): origin at its
    // top-left corner, y down.
    Rect source;
};

}  // namespace engine
