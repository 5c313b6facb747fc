// HeadlessRunner: drives an Application with no window and no sound, stepping the frame loop
// with a fixed dt, from an input script or for a span of game time.
//
// How a script runs:
// - Each touch line queues its event(s) and runs exactly one frame per event: `tap` is down
//   then up (two frames), `down`, `move`, `up`, `cancel` one each; `back`, `key` and `wheel`
//   likewise. All touches are touch 0; `cancel` happens where the last touch was. `rtap` and
//   `rdown` are the right mouse button's; the `move` and `up` after them keep that button.
// - `press 100/1000/1014` taps the centre of the node found by those child tags from the running
//   scene down (as a finger would: whatever is on top there gets the touch); a path that names no
//   node stops the run with exit code 1.
// - `wait S` runs round(S / dt) frames, at least one when S > 0.
// - `background` and `foreground` call the application's hooks directly. While the director's
//   animation is stopped no frame runs at all: a `wait` passes its time without stepping, and
//   touches stay queued until the first frame after the animation starts again.
// - `dump`, `shot`, `frameshot` and `log` act between frames on the current state; `shot` draws
//   the current state and asks the renderer for a PNG at the design size, `frameshot` for one at
//   the frame size in pixels (what a window of --size shows). Their paths are used as given
//   (relative to the working directory); a symbolic link is written through to its target. A
//   file that cannot be written, or a path naming something other than a regular file, stops
//   the run with exit code 1 and the reason on the error stream.
// - `quit`, the end of the script, or the game ending the director ends the run (exit code 0).
// Malformed scripts never get here: they are refused whole by ScriptParser (exit code 2).
// The silent audio backend the engine starts with is what a headless run plays into.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/core/Touch.h"
#include "engine/platform/headless/HeadlessView.h"
#include "engine/platform/headless/Script.h"

namespace engine {

class Application;

class HeadlessRunner {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1;
    static constexpr int kExitBadInput = 2;

    // `view` becomes the current view for as long as the runner lives.
    HeadlessRunner(Application& app, HeadlessView& view, float dt, std::ostream& errors);
    // Shuts the director down and lets go of the view.
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Calls the application's launch hook; false (with a message) when it refuses.
    bool launch();
    // Runs the commands in order; the exit code of the run.
    int run(const Script& script);
    // Runs `seconds` of game time.
    int runFor(double seconds);

    // round(seconds / dt) frames, at least one when seconds > 0, saturating on huge spans.
    static uint64_t framesFor(double seconds, float dt);

private:
    enum class Outcome { Continue, Stop, Failed };

    Outcome execute(const ScriptCommand& command);
    // The button counts at a touch's beginning only; its moves and end keep the one it began with.
    void touch(TouchPhase phase, Vec2 point, TouchButton button = TouchButton::Primary);
    void tap(Vec2 point, TouchButton button);
    // Taps the centre of the node the command's tag path names; fails when there is none.
    Outcome press(const ScriptCommand& command);
    // Runs up to `frames` frames, fewer once the animation stops or the game ends.
    void advance(uint64_t frames);
    Outcome write(const ScriptCommand& command, const std::string& text);
    Outcome shot(const ScriptCommand& command);
    Outcome fail(const ScriptCommand& command, const std::string& reason);

    Application& app_;
    HeadlessView& view_;
    float dt_;
    std::ostream& errors_;
    Vec2 lastTouch_;
};

}  // namespace engine
