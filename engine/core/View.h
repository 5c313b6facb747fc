// View: the platform's drawing surface as the director sees it: a frame size in pixels and the
// renderer that draws into it. Each platform backend implements one.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class Renderer;

class View {
public:
    virtual ~View() = default;
    virtual Size getFrameSize() const = 0;
    virtual Renderer& getRenderer() = 0;

    // The view the running platform created; nullptr before start-up.
    static View* current();
    static void setCurrent(View* view);
};

}  // namespace engine
