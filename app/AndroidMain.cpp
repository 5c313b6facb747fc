// The program's entry point on Android: the engine's frame loop runs the game's application
// (the desktop's is main.cpp).

#include "app/GameApplication.h"
#include "engine/platform/android/AndroidApplication.h"

std::unique_ptr<engine::Application> engine::createAndroidApplication() {
    return std::make_unique<GameApplication>();
}
