// FacebookHelper: the host's social-network session helper, "com.corvane.facebook.FacebookHelper".
// The host keeps the session itself; the game only asks it to open one.
#pragma once

namespace engine {
class EngineContext;
}

class FacebookHelper {
public:
    // Created on first use; lives until the process ends.
    static FacebookHelper* sharedHelper();

    // Calls the helper's static "openFBSession" with `flag` as its boolean; nothing happens when
    // the host has no such method.
    void openFBSession(bool flag);

    // The host follows the app's life-cycle and links itself, so these have nothing to do here.
    void resume() {}
    void terminate() {}
    void handleURL(const char*, const char*) {}

private:
    friend class engine::EngineContext;
    FacebookHelper() = default;
};
