// WebInput: the page's events as the engine's input. Mouse and touch events on the canvas are
// the engine's touches (the left button is touch 0; each finger keeps the browser's identifier),
// their default actions (scrolling, zooming, selecting, the mouse events a browser makes up from
// touches) prevented. Escape and Backspace are the back key, Backspace erasing instead while an
// edit box has the focus. A hidden tab is the application in the background, its frames paused.
// A resized window or a turned phone sizes the canvas to its CSS box times devicePixelRatio and
// keeps the design height, as a resized desktop window does. While an edit box has the focus, the
// page's hidden text field has it too, so a phone shows its keyboard; what is typed there (on any
// keyboard) goes to the edit box. Every event that brings something to handle wakes the frame
// loop (WebFrameLoop). A page hide (a closed tab or a navigation away; Safari sends no
// visibilitychange for one) is the background too, a page shown again from the back-forward cache
// the foreground.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Touch.h"

struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenVisibilityChangeEvent;
struct EmscriptenUiEvent;

namespace engine {

class Application;

class WebInput {
public:
    // Listens on the canvas (a CSS selector) and the window until the page goes away.
    // `wentToBackground` runs once the application has gone to the background, before the frames
    // stop.
    WebInput(Application& app, std::string canvas, std::function<void()> wentToBackground);
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Sizes the canvas's drawing buffer to its box on the page; true when that changed it. The
    // pointer events use the sizes it found, so it runs at the launch and at every resize.
    bool fitCanvas();
    // The page's text field has the focus exactly while an edit box does; call once per frame.
    void syncTextInput();
    // Tells the director the frame's new size (after fitCanvas said it changed).
    static void frameResized(Size pixels);
    bool inBackground() const { return hidden_; }
    // The tab hidden or the page hidden (true), shown again (false).
    void setHidden(bool hidden);

private:
    static int onMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static int onTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static int onKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static int onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static int onResize(int type, const EmscriptenUiEvent* event, void* self);

    // A point in the canvas's CSS pixels in design units.
    Vec2 toDesign(double cssX, double cssY) const;
    void key(const EmscriptenKeyboardEvent& event);

    Application& app_;
    std::string canvas_;
    std::function<void()> wentToBackground_;
    Size pixels_;              // the canvas's drawing buffer
    Vec2 pixelsPerCss_{1, 1};  // of the drawing buffer, as fitCanvas last found them
    bool mousePressed_ = false;
    bool hidden_ = false;
    bool keyboardShown_ = false;
};

}  // namespace engine
