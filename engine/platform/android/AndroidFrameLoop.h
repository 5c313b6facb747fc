// AndroidFrameLoop: the engine's frame loop as the Android host drives it from its GL thread (see
// docs/android.md): the GL context made current by the host, the surface's size, one call per
// display refresh, touches, the back key, pause and resume. It has no JNI in it (the exported
// natives in FrameLoopExports.cpp forward here), so it runs in any process.
//
// A refresh only steps a frame when one is due at the director's animation interval, and a frame
// whose picture did not change draws nothing; drawFrame says whether there is a new picture, and
// the host swaps buffers only then, so the screen keeps showing the last drawn frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Touch.h"

namespace engine {

class Application;
class View;

class AndroidFrameLoop {
public:
    // What drawFrame answers.
    enum Frame {
        kFrameKept = 0,   // nothing new: do not swap
        kFrameDrawn = 1,  // a new picture: swap buffers
        kGameEnded = 2,   // the game ended: finish the activity
    };

    static AndroidFrameLoop& shared();

    // A GL context is current on the calling thread (the first one, or a new one after the old
    // was lost: its renderer starts over, and textures are uploaded again from their pixels).
    // The first call also sets where assets are read and the writable directory ("" keeps the
    // default).
    void start(const std::string& assetDir, const std::string& dataDir);
    // The surface is `width` x `height` pixels. The first size after start launches the game;
    // later ones keep the design height and take the design width from the new aspect.
    void surfaceChanged(int width, int height);
    // One display refresh at `frameTimeNanos` (the host's vsync time, growing).
    Frame drawFrame(long long frameTimeNanos);

    // Touch positions are surface pixels from the top-left; ids are the host's pointer ids.
    void touchesBegin(int id, float x, float y);
    void touchesMove(const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys);
    void touchesEnd(int id, float x, float y);
    void touchesCancel(const std::vector<int>& ids, const std::vector<float>& xs,
                       const std::vector<float>& ys);
    void backKey();

    // The activity left and came back to the foreground. Frames are not stepped in between.
    void pause();
    void resume();

    bool isLaunched() const { return launched_; }

private:
    AndroidFrameLoop();
    ~AndroidFrameLoop();
    void touches(TouchPhase phase, const std::vector<int>& ids, const std::vector<float>& xs,
                 const std::vector<float>& ys);
    void restartClock() { lastFrame_ = -1; }
    Frame ended();

    std::unique_ptr<Application> app_;
    std::unique_ptr<View> view_;
    bool launched_ = false;
    bool paused_ = false;
    long long lastFrame_ = -1;  // nanoseconds of the last stepped frame; -1: none since (re)start
    long long nextDue_ = 0;
};

}  // namespace engine
