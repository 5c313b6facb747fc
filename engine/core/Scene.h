// Scene: the root of a screen's tree; as large as the window, placed by its bottom-left corner.
#pragma once

#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* className() const override { return "Scene"; }
};

}  // namespace engine
