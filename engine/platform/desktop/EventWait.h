// EventWait: how the desktop frame loop sleeps between frames, until the window system sends
// something, another thread calls wake(), or the time is up. On X11 it sleeps on the display's
// connection itself, so a frame reads the window system once, in takeEvents (SDL's own wait
// reads it several times around each sleep, and a frame then read it again for what came); with
// other window systems SDL's wait does it.
#pragma once

#include <SDL.h>

#include <functional>

namespace engine {

class EventWait {
public:
    EventWait();
    ~EventWait();
    EventWait(const EventWait&) = delete;
    EventWait& operator=(const EventWait&) = delete;

    // Sleeps on `window`'s connection from now on where the window system has one to sleep on.
    void watch(SDL_Window* window);
    // Reads the window system once and hands every event SDL has to `handle`.
    void takeEvents(const std::function<void(const SDL_Event&)>& handle);
    // Sleeps for at most `milliseconds`; true when something arrived (take the events), false
    // when the time ran out. Without `forWindow` only wake() and the time end it: a frame paced
    // at the animation interval runs when it is due whatever arrives, and then the server's
    // notes on the frames shown need not wake the game in between.
    bool wait(int milliseconds, bool forWindow);
    // Ends a wait soon, from any thread.
    void wake();

private:
    int wakeRead_ = -1;  // a pipe: wake() writes a byte, wait() sleeps on it too
    int wakeWrite_ = -1;
    void* display_ = nullptr;  // the X11 display, when sleeping on its connection
    int connection_ = -1;
};

}  // namespace engine
