// AndroidApplication: how the Android frame loop gets the application it runs. The engine declares
// it; the game defines it, next to its desktop main().
#pragma once

#include <memory>

#include "engine/core/Application.h"

namespace engine {

// Called once, on the GL thread, when the host's first surface is ready.
std::unique_ptr<Application> createAndroidApplication();

}  // namespace engine
