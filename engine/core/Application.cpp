/*
 * Remembers the most recently constructed application in one file-local pointer and runs the steps
 * of going to the background in order.
 */
#include "engine/core/Application.h"

#include "engine/core/NotificationCenter.h"
#include "engine/io/KeyValueStore.h"

namespace engine {
namespace {
Application* currentApplication = nullptr;
}

Application::Application() {
    currentApplication = this;
}

Application::~Application() {
    // Destroying an older application leaves a newer one registered.
    if (currentApplication == this) currentApplication = nullptr;
}

Application* Application::current() {
    return currentApplication;
}

void Application::enterBackground() {
    NotificationCenter::shared().postNotification(kBackgroundNotification, nullptr);
    applicationDidEnterBackground();
    KeyValueStore::checkpointShared();
}

}  // namespace engine
