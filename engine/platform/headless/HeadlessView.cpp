/*
 * Keeps the given renderer or makes a null one, so getRenderer() has one to dereference.
 */
#include "engine/platform/headless/HeadlessView.h"

namespace engine {

HeadlessView::HeadlessView(Size frameSize, std::unique_ptr<Renderer> renderer)
    : frameSize_(frameSize), renderer_(renderer ? std::move(renderer) : std::make_unique<NullRenderer>()) {}

}  // namespace engine
