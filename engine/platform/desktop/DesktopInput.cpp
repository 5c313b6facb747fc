/*
 * Events come in one at a time through handle(), which passes them on at once to the director, the
 * text input or the application, or leaves a flag for the frame loop to take. The mouse events
 * share pressed_, so a drag is one Began, its moves, and one Ended or Cancelled. Minimising and
 * focus meet in lifeCycle(), which compares the background state before and after a change.
 * syncTextInput() answers to no event: it compares the focus with the state it last gave SDL.
 */
#include "engine/platform/desktop/DesktopInput.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/ui/TextInput.h"

namespace engine {

void DesktopInput::handle(const SDL_Event& event, const Window& window) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // While one touch is open, another left press must not begin a second one under the
            // same id 0.
            if (event.button.button != SDL_BUTTON_LEFT || pressed_) break;
            pressed_ = true;
            mouse(TouchPhase::Began, event.button.x, event.button.y, window);
            break;
        case SDL_MOUSEMOTION:
            if (pressed_) mouse(TouchPhase::Moved, event.motion.x, event.motion.y, window);
            break;
        case SDL_MOUSEBUTTONUP:
            // A release whose touch was already cancelled by a loss of focus finds pressed_ false,
            // so the touch does not end twice.
            if (event.button.button != SDL_BUTTON_LEFT || !pressed_) break;
            pressed_ = false;
            mouse(TouchPhase::Ended, event.button.x, event.button.y, window);
            break;
        case SDL_KEYDOWN:
            key(event.key);
            break;
        case SDL_TEXTINPUT:
            TextInput::shared().insertText(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            windowEvent(event.window, window);
            break;
        default:
            break;
    }
}

void DesktopInput::mouse(TouchPhase phase, int x, int y, const Window& window) {
    // Kept for a loss of focus, whose event carries no position to cancel the touch at.
    lastX_ = x;
    lastY_ = y;
    // SDL reports points; the director converts frame pixels.
    const float scaleX = window.width > 0 ? static_cast<float>(window.pixelWidth) / window.width : 1;
    // A window 600 points high with 1200 pixels scales y by 2, so 100 becomes 200. A height of 0
    // takes the factor 1 instead of dividing by zero.
    const float scaleY = window.height > 0 ? static_cast<float>(window.pixelHeight) / window.height : 1;
    Director& director = Director::shared();
    director.queueTouch(phase, 0, director.convertFrameToDesign(Vec2(x * scaleX, y * scaleY)));
}

void DesktopInput::key(const SDL_KeyboardEvent& event) {
    const SDL_Keycode code = event.keysym.sym;
    // Tested before repeats are dropped, so holding Backspace goes on erasing.
    if (code == SDLK_BACKSPACE && TextInput::shared().isActive()) {
        TextInput::shared().deleteBackward();
        return;
    }
    // Holding Escape queues one back key, and holding F11 asks for one toggle.
    if (event.repeat) return;
    const bool enter = code == SDLK_RETURN || code == SDLK_KP_ENTER;
    if (code == SDLK_F11 || (enter && (event.keysym.mod & KMOD_ALT))) fullScreenToggle_ = true;
    if (code == SDLK_ESCAPE || code == SDLK_BACKSPACE) Director::shared().queueBackKey();
}

void DesktopInput::windowEvent(const SDL_WindowEvent& event, const Window& window) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            lifeCycle(true, focused_);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            Director::shared().setScreenLost();
            // focused_ is passed on as it was: a window restored without the focus stays in the
            // background.
            lifeCycle(false, focused_);
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            // The window system lost what was on screen.
            Director::shared().setScreenLost();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A press the window will not see the end of is cancelled.
            if (pressed_) {
                pressed_ = false;
                mouse(TouchPhase::Cancelled, lastX_, lastY_, window);
            }
            lifeCycle(minimized_, false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            lifeCycle(minimized_, true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            resized_ = true;
            Director& director = Director::shared();
            director.setScreenLost();
            director.keepDesignHeight(
                Size(static_cast<float>(window.pixelWidth), static_cast<float>(window.pixelHeight)));
            break;
        }
        default:
            break;
    }
}

void DesktopInput::lifeCycle(bool minimized, bool focused) {
    const bool wasBackground = inBackground();
    minimized_ = minimized;
    focused_ = focused;
    // A window that loses the focus and is then minimised gets here twice, but only the first call
    // changes inBackground(), so the application is told once.
    if (inBackground() == wasBackground) return;
    if (inBackground()) {
        app_.enterBackground();
    } else {
        app_.applicationWillEnterForeground();
    }
}

void DesktopInput::syncTextInput() {
    const bool wanted = TextInput::shared().isActive();
    if (wanted == textInput_) return;
    textInput_ = wanted;
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace engine
