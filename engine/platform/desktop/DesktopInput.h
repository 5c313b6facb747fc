// DesktopInput: turns SDL events into what the engine understands. The left mouse button is the
// one touch, the right button a secondary one (whichever is pressed first, until it is let go);
// the wheel turns in notches; the other keys become named key events (none while an edit box
// has the focus); Escape and Backspace are the back key (Backspace erases instead while an edit box
// has the text-input focus); typed text goes to the focus holder. Minimising the window or
// moving the focus away sends the application to the background, and restoring it brings it
// back. A resized window keeps the design height and takes a design width from its new aspect.
// F11 and Alt+Enter ask for full screen to be toggled; the window itself is the runner's.
// A window shown, exposed, restored or resized is drawn again at the next frame.
#pragma once

#include <SDL.h>

#include "engine/core/KeyEvent.h"
#include "engine/core/Touch.h"

namespace engine {

class Application;

class DesktopInput {
public:
    // The window in SDL's points and its drawable in pixels (larger on HiDPI screens).
    struct Window {
        int width = 0, height = 0;
        int pixelWidth = 0, pixelHeight = 0;
    };

    explicit DesktopInput(Application& app) : app_(app) {}

    void handle(const SDL_Event& event, const Window& window);
    // The engine's name of an SDL key with its modifiers; false for a key the game has no name for.
    static bool keyEventOf(const SDL_KeyboardEvent& event, KeyEvent& out);
    // SDL's text input runs exactly while an edit box holds the focus; call once per frame.
    void syncTextInput();
    bool quitRequested() const { return quit_; }
    bool inBackground() const { return minimized_ || !focused_; }
    // Whether F11 or Alt+Enter was pressed, or the window's size changed, since the last take.
    bool takeFullScreenToggle() { return take(fullScreenToggle_); }
    bool takeResized() { return take(resized_); }
    // Whether either is waiting to be taken.
    bool hasWindowWork() const { return fullScreenToggle_ || resized_; }

private:
    void mouse(TouchPhase phase, int x, int y, const Window& window);
    void key(const SDL_KeyboardEvent& event);
    void windowEvent(const SDL_WindowEvent& event, const Window& window);
    // Tells the application when minimised-or-unfocused changes.
    void lifeCycle(bool minimized, bool focused);
    static bool take(bool& flag) {
        const bool was = flag;
        flag = false;
        return was;
    }

    Application& app_;
    bool quit_ = false;
    bool pressed_ = false;
    Uint8 pressedButton_ = 0;
    TouchButton button_ = TouchButton::Primary;
    int lastX_ = 0, lastY_ = 0;
    bool minimized_ = false;
    bool focused_ = true;
    bool textInput_ = false;
    bool fullScreenToggle_ = false;
    bool resized_ = false;
};

}  // namespace engine
