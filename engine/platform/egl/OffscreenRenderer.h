// OffscreenRenderer: the renderer of a run without a window (headless runs, pixel tests,
// benchmarks): the GL renderer on an off-screen surface when a GL context can be made.
#pragma once

#include <memory>

#include "engine/gfx/Renderer.h"

namespace engine {

// Frames are drawn into an unseen screen of `width` x `height` pixels. nullptr, with one log line
// saying that the run draws nothing and why, when no GL context can be made.
std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height);

}  // namespace engine
