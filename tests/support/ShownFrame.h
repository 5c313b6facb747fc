// What a node shows, for screen tests that compare pictures by their sprite frame names.
#pragma once

#include <string>

namespace engine {
class Node;
}

namespace testing_support {

// A sprite's frame name; for a sprite menu item, its normal image's; "" for anything else.
std::string frameOf(const engine::Node* node);

}  // namespace testing_support
