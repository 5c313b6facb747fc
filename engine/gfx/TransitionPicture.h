// TransitionPicture: what a scene transition shows at a given progress, as pieces of the two
// scenes' pictures (and of plain black) placed on the screen, in drawing order. Only geometry, so
// the look of every kind can be checked without a GPU; the renderers paint the pieces.
#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/TransitionScene.h"

namespace engine {

struct TransitionPiece {
    enum class Source { Outgoing, Incoming, Black };

    Source source = Source::Black;
    // Bottom-left, bottom-right, top-left, top-right, in design units.
    Vec2 corners[4];
    // The matching points of the source's picture, 0..1 from its bottom-left corner.
    Vec2 texCoords[4];
    float opacity = 1;
};

// `progress` 0..1 over a screen of `size` design units.
std::vector<TransitionPiece> transitionPicture(TransitionKind kind, float progress, Size size);

// The scene a piece shows, as renderers index the two pictures: 0 the outgoing, 1 the incoming,
// -1 plain black.
int sceneOf(const TransitionPiece& piece);
// Whether any of `pieces` shows scene `index` (so its picture is worth painting).
bool showsScene(const std::vector<TransitionPiece>& pieces, int index);

}  // namespace engine
