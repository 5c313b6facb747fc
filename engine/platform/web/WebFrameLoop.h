// WebFrameLoop: the page's frames. A frame runs in a requestAnimationFrame call-back only while
// the director has something to do (FramePacer): while nothing moves, no frame is requested; the
// next scheduled change (the board's clock) sets a timer; input, a completion posted by a worker,
// the tab shown again and a resize wake the loop for the display's next refresh. A hidden tab runs
// no frames. One loop per page, on the page's own thread.
#pragma once

#include <functional>

#include "engine/core/FramePacer.h"

namespace engine {

class WebFrameLoop {
public:
    static WebFrameLoop& shared();

    // Frames from the display's next refresh on; after each, `afterFrame` (the page's own work).
    void start(std::function<void()> afterFrame);
    // Something to handle arrived (input, a resize): the next frame comes with the next refresh.
    void wake();
    // The tab was hidden: no frames until resume().
    void pause();
    // The tab is shown again: frames from the next refresh on, stepping none of the hidden time.
    void resume();

private:
    static int onAnimationFrame(double, void*);
    static void onTimer(void*);
    void frame();
    void requestFrame();
    void cancelTimer();

    FramePacer pacer_;
    std::function<void()> afterFrame_;
    long frameRequest_ = 0;  // 0: none
    long timer_ = 0;         // 0: none
    bool started_ = false;
    bool running_ = false;
    bool paused_ = false;
};

}  // namespace engine
