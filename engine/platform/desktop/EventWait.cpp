#include "engine/platform/desktop/EventWait.h"

#include <SDL_syswm.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace engine {
namespace {

// Neither end blocks the loop or a waking thread, nor is handed to a program the game starts.
void makeNonBlockingAndPrivate(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

EventWait::EventWait() {
    int ends[2];
    if (pipe(ends) != 0) return;  // SDL's wait, woken by SDL's events, does without
    makeNonBlockingAndPrivate(ends[0]);
    makeNonBlockingAndPrivate(ends[1]);
    wakeRead_ = ends[0];
    wakeWrite_ = ends[1];
}

EventWait::~EventWait() {
    if (wakeRead_ >= 0) close(wakeRead_);
    if (wakeWrite_ >= 0) close(wakeWrite_);
}

void EventWait::watch(SDL_Window* window) {
    display_ = nullptr;
    connection_ = -1;
#if defined(PEGLOOM_HAVE_XLIB) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (wakeRead_ < 0 || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    display_ = info.info.x11.display;
    connection_ = ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
}

void EventWait::takeEvents(const std::function<void(const SDL_Event&)>& handle) {
    // SDL_PollEvent would read the window system again for every event it returns.
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) handle(event);
}

bool EventWait::wait(int milliseconds, bool forWindow) {
    if (!display_) {
        if (!forWindow) {
            SDL_Delay(static_cast<Uint32>(milliseconds));
            return false;
        }
        // The event stays queued for takeEvents.
        return SDL_WaitEventTimeout(nullptr, milliseconds) == 1;
    }
#if defined(PEGLOOM_HAVE_XLIB) && defined(SDL_VIDEO_DRIVER_X11)
    auto* display = static_cast<Display*>(display_);
    // What the game asked of the server goes out before the sleep, and what Xlib already read
    // (a reply's wait reads the events before it) is there to take now.
    XFlush(display);
    if (XEventsQueued(display, QueuedAlready) > 0) return true;
#endif
    pollfd watched[2] = {{wakeRead_, POLLIN, 0}, {connection_, POLLIN, 0}};
    const int ready = poll(watched, forWindow ? 2 : 1, milliseconds);
    if (ready <= 0) return ready < 0 && errno == EINTR;
    if (watched[0].revents & POLLIN) {
        char drained[64];
        while (read(wakeRead_, drained, sizeof drained) > 0) {
        }
    }
    return true;
}

void EventWait::wake() {
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        // A full pipe already wakes the wait.
        [[maybe_unused]] const ssize_t written = write(wakeWrite_, &byte, 1);
    }
    // SDL's own wait, where it sleeps, wakes for an event.
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

}  // namespace engine
