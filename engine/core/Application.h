// Application: what a platform backend drives. The game derives from it; the backend calls these
// hooks at launch and when the app goes to the background and comes back.
#pragma once

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application being run, or nullptr.
    static Application* current();

    // Posted first when the app goes to the background, so screens can store what they hold.
    static constexpr const char* kBackgroundNotification = "engine_enter_background";

    // What a platform calls when the app goes to the background: the notification, the hook, then
    // the progress store is folded into its main file, since the process may be killed there.
    void enterBackground();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
