// GameApplication: what the platform runs. Registers the screens, sounds and puzzle catalogue,
// fixes the design resolution at launch and starts the splash screen; stops and restarts the
// frame loop when the app goes to the background and comes back.
#pragma once

#include "engine/core/Application.h"

class GameApplication : public engine::Application {
public:
    GameApplication();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
