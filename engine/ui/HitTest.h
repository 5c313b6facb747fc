// HitTest: the touch tests menus and edit boxes share.
#pragma once

#include "engine/core/Node.h"

namespace engine {

// Whether `worldPoint` lies in the node's rectangle (0, 0)-(content size) in its own space,
// edges included.
inline bool containsWorldPoint(const Node& node, const Vec2& worldPoint) {
    const Size& size = node.getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(node.convertToNodeSpace(worldPoint));
}

// The node and every ancestor visible.
inline bool isShownWithAncestors(const Node& node) {
    for (const Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace engine
