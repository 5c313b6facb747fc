// MessageLine: one line of localized text at the message size, centred on a point of a node and
// taking the place of the line shown there before under the same tag. A toast and the leaderboard
// popups' messages are such lines, each in its own colour.
#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class LabelTTF;
class Node;
}  // namespace engine

class MessageLine {
public:
    static constexpr float kSize = 30;

    // Removes `parent`'s child tagged `tag`, then adds the text of `key` there at `z`; nullptr
    // (nothing added) for an empty key or when the label cannot be made.
    static engine::LabelTTF* show(engine::Node* parent, int tag, int z, const std::string& key,
                                  engine::Vec2 at, const engine::Color3B& colour);
};
