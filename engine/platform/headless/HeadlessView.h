// HeadlessView: the surface of a run without a window: a fixed frame size in pixels and the
// renderer that draws it (the null renderer unless one is given).
#pragma once

#include <memory>

#include "engine/core/View.h"
#include "engine/gfx/Renderer.h"

namespace engine {

class HeadlessView : public View {
public:
    // A null `renderer` means nothing is drawn (and screenshots fail with a reason).
    explicit HeadlessView(Size frameSize, std::unique_ptr<Renderer> renderer = nullptr);

    Size getFrameSize() const override { return frameSize_; }
    Renderer& getRenderer() override { return *renderer_; }

private:
    Size frameSize_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
