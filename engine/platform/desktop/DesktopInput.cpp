/*
 * Sorts SDL events by type and passes on what they mean. Touches, wheel turns and keys are queued
 * on the shared Director, while typed text goes to the shared TextInput. Window events update the
 * minimised and focused flags, and the application is told when the two together change its
 * background state. Full-screen and resize requests only set flags here, which the frame loop
 * takes before it runs a frame.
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
        case SDL_MOUSEBUTTONDOWN: {
            // One button at a time is the touch: the one pressed first, until it is let go.
            const bool left = event.button.button == SDL_BUTTON_LEFT;
            // With the left button held, a right press stops here, so pressedButton_ and button_
            // keep describing the touch under way.
            if ((!left && event.button.button != SDL_BUTTON_RIGHT) || pressed_) break;
            pressed_ = true;
            pressedButton_ = event.button.button;
            button_ = left ? TouchButton::Primary : TouchButton::Secondary;
            mouse(TouchPhase::Began, event.button.x, event.button.y, window);
            break;
        }
        case SDL_MOUSEMOTION:
            if (pressed_) mouse(TouchPhase::Moved, event.motion.x, event.motion.y, window);
            break;
        case SDL_MOUSEBUTTONUP:
            // pressedButton_ keeps its value after the touch ends, so pressed_ is tested too: a
            // release that follows a focus loss must not end a touch already cancelled.
            if (event.button.button != pressedButton_ || !pressed_) break;
            pressed_ = false;
            mouse(TouchPhase::Ended, event.button.x, event.button.y, window);
            break;
        case SDL_KEYDOWN:
            key(event.key);
            break;
        case SDL_MOUSEWHEEL: {
            const float notches = static_cast<float>(event.wheel.y);
            // SDL reverses the sign when the direction is flipped, and negating undoes that. A
            // purely sideways scroll has y = 0 and queues nothing.
            if (notches != 0)
                Director::shared().queueWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches
                                                                                              : notches);
            break;
        }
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
    // Kept because a focus-loss event carries no pointer position; the cancelled touch is reported
    // at this one.
    lastX_ = x;
    lastY_ = y;
    // SDL reports points; the director converts frame pixels.
    const float scaleX = window.width > 0 ? static_cast<float>(window.pixelWidth) / window.width : 1;
    const float scaleY = window.height > 0 ? static_cast<float>(window.pixelHeight) / window.height : 1;
    Director& director = Director::shared();
    // With a window 800 points wide and 1600 pixels across, scaleX is 2 and x = 100 becomes frame
    // pixel 200. Moves and the end carry the button stored at the press.
    director.queueTouch(phase, 0, director.convertFrameToDesign(Vec2(x * scaleX, y * scaleY)), button_);
}

void DesktopInput::key(const SDL_KeyboardEvent& event) {
    const SDL_Keycode code = event.keysym.sym;
    // Tested before repeats are dropped, so holding Backspace keeps erasing.
    if (code == SDLK_BACKSPACE && TextInput::shared().isActive()) {
        TextInput::shared().deleteBackward();
        return;
    }
    if (event.repeat) return;
    const bool enter = code == SDLK_RETURN || code == SDLK_KP_ENTER;
    // Comes before the edit box's focus test, so both shortcuts work while text is being typed.
    if (code == SDLK_F11 || (enter && (event.keysym.mod & KMOD_ALT))) fullScreenToggle_ = true;
    if (code == SDLK_ESCAPE || code == SDLK_BACKSPACE) {
        Director::shared().queueBackKey();
        return;
    }
    // Keys belong to the edit box while it has the focus.
    if (TextInput::shared().isActive()) return;
    KeyEvent key;
    if (keyEventOf(event, key)) Director::shared().queueKey(key);
}

bool DesktopInput::keyEventOf(const SDL_KeyboardEvent& event, KeyEvent& out) {
    const SDL_Keycode code = event.keysym.sym;
    struct Named {
        SDL_Keycode code;
        Key key;
    };
    static constexpr Named kKeys[] = {
        {SDLK_LEFT, Key::Left},         {SDLK_RIGHT, Key::Right},  {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},         {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
        {SDLK_SPACE, Key::Space},       {SDLK_TAB, Key::Tab},      {SDLK_PAGEUP, Key::PageUp},
        {SDLK_PAGEDOWN, Key::PageDown}, {SDLK_HOME, Key::Home},    {SDLK_END, Key::End},
        {SDLK_DELETE, Key::Delete},
    };
    out.key = Key::None;
    // SDL's letter keycodes are the lowercase ASCII values, so the cast loses nothing; Shift+A
    // arrives as SDLK_a with the shift modifier.
    if (code >= SDLK_a && code <= SDLK_z) out.key = KeyEvent::letter(static_cast<char>(code));
    for (const Named& named : kKeys)
        if (code == named.code) out.key = named.key;
    if (out.key == Key::None) return false;
    const Uint16 mod = event.keysym.mod;
    // Each KMOD mask covers the left and right key, so either one sets the modifier.
    out.modifiers = static_cast<uint8_t>(
        ((mod & KMOD_SHIFT) ? kModifierShift : 0) | ((mod & KMOD_CTRL) ? kModifierControl : 0) |
        ((mod & KMOD_ALT) ? kModifierAlt : 0) | ((mod & KMOD_GUI) ? kModifierMeta : 0));
    return true;
}

void DesktopInput::windowEvent(const SDL_WindowEvent& event, const Window& window) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            lifeCycle(true, focused_);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            Director::shared().setScreenLost();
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
                // Cleared so that the button's later release is ignored.
                pressed_ = false;
                mouse(TouchPhase::Cancelled, lastX_, lastY_, window);
            }
            lifeCycle(minimized_, false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            lifeCycle(minimized_, true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The frame loop's answer to this flag may set the window's size again, which comes
            // back as another event here.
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

// Reports transitions only: minimising a focused window enters the background, and the focus loss
// that follows changes nothing. A window restored without focus stays in the background.
void DesktopInput::lifeCycle(bool minimized, bool focused) {
    const bool wasBackground = inBackground();
    minimized_ = minimized;
    focused_ = focused;
    if (inBackground() == wasBackground) return;
    if (inBackground()) {
        app_.enterBackground();
    } else {
        app_.applicationWillEnterForeground();
    }
}

void DesktopInput::syncTextInput() {
    const bool wanted = TextInput::shared().isActive();
    // textInput_ mirrors SDL's state and starts false, which holds because the runner stops text
    // input before its loop.
    if (wanted == textInput_) return;
    textInput_ = wanted;
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace engine
