#include "engine/platform/web/WebInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/platform/web/WebFrameLoop.h"
#include "engine/ui/TextInput.h"

namespace engine {
namespace {

const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;
constexpr int kMouseTouch = 0;

uint8_t modifiersOf(const EmscriptenKeyboardEvent& event) {
    return static_cast<uint8_t>((event.shiftKey ? kModifierShift : 0) |
                                (event.ctrlKey ? kModifierControl : 0) | (event.altKey ? kModifierAlt : 0) |
                                (event.metaKey ? kModifierMeta : 0));
}

// clang-format off
EM_JS(void, showKeyboard, (int shown), {
    if (Module.pegloomKeyboard) Module.pegloomKeyboard.show(shown);
});
// Emscripten's events have no page hide or show.
EM_JS(void, listenForPageTransitions, (void* input), {
    addEventListener("pagehide", () => Module._pegloom_page_hidden(input, 1));
    addEventListener("pageshow", (event) => {
        if (event.persisted) Module._pegloom_page_hidden(input, document.hidden ? 1 : 0);
    });
});
// clang-format on

}  // namespace

WebInput::WebInput(Application& app, std::string canvas, std::function<void()> wentToBackground)
    : app_(app), canvas_(std::move(canvas)), wentToBackground_(std::move(wentToBackground)) {
    const char* target = canvas_.c_str();
    emscripten_set_mousedown_callback(target, this, true, &WebInput::onMouse);
    // A press that leaves the canvas is still followed, and ends where the button is let go.
    emscripten_set_mousemove_callback(kWindow, this, true, &WebInput::onMouse);
    emscripten_set_mouseup_callback(kWindow, this, true, &WebInput::onMouse);
    emscripten_set_touchstart_callback(target, this, true, &WebInput::onTouch);
    emscripten_set_touchmove_callback(target, this, true, &WebInput::onTouch);
    emscripten_set_touchend_callback(target, this, true, &WebInput::onTouch);
    emscripten_set_touchcancel_callback(target, this, true, &WebInput::onTouch);
    emscripten_set_keydown_callback(kWindow, this, true, &WebInput::onKey);
    emscripten_set_visibilitychange_callback(this, true, &WebInput::onVisibility);
    emscripten_set_resize_callback(kWindow, this, true, &WebInput::onResize);
    listenForPageTransitions(this);
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        hidden_ = visibility.hidden;
}

bool WebInput::fitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    int width = static_cast<int>(std::lround(cssWidth * ratio));
    int height = static_cast<int>(std::lround(cssHeight * ratio));
    int oldWidth = 0, oldHeight = 0;
    emscripten_get_canvas_element_size(canvas_.c_str(), &oldWidth, &oldHeight);
    const bool resized = width > 0 && height > 0 && (width != oldWidth || height != oldHeight);
    if (resized) {
        emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
    } else {
        width = oldWidth;
        height = oldHeight;
    }
    // Kept for the pointer events, which come in CSS pixels: asking the page for its layout on
    // every move would cost a style and layout pass each time.
    pixels_ = Size(static_cast<float>(width), static_cast<float>(height));
    pixelsPerCss_ = Vec2(cssWidth > 0 ? static_cast<float>(width / cssWidth) : 1.0f,
                         cssHeight > 0 ? static_cast<float>(height / cssHeight) : 1.0f);
    return resized;
}

void WebInput::frameResized(Size pixels) {
    Director& director = Director::shared();
    director.setScreenLost();
    director.keepDesignHeight(pixels);
}

Vec2 WebInput::toDesign(double cssX, double cssY) const {
    return Director::shared().convertFrameToDesign(
        Vec2(static_cast<float>(cssX) * pixelsPerCss_.x, static_cast<float>(cssY) * pixelsPerCss_.y));
}

int WebInput::onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    TouchPhase phase;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (event->button != 0 || input.mousePressed_) return false;
        input.mousePressed_ = true;
        phase = TouchPhase::Began;
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        if (!input.mousePressed_) return false;
        phase = TouchPhase::Moved;
    } else {
        if (event->button != 0 || !input.mousePressed_) return false;
        input.mousePressed_ = false;
        phase = TouchPhase::Ended;
    }
    // The canvas fills the window from its top-left corner, so the window's points are its own.
    Director::shared().queueTouch(phase, kMouseTouch, input.toDesign(event->clientX, event->clientY));
    WebFrameLoop::shared().wake();
    return true;
}

int WebInput::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    TouchPhase phase = TouchPhase::Moved;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) phase = TouchPhase::Began;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = TouchPhase::Ended;
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) phase = TouchPhase::Cancelled;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        // Mouse touch 0 stays apart from the fingers.
        const int id = static_cast<int>(touch.identifier) + 1;
        Director::shared().queueTouch(phase, id, input.toDesign(touch.targetX, touch.targetY));
    }
    WebFrameLoop::shared().wake();
    // No scrolling, zooming or made-up mouse events over the canvas.
    return true;
}

int WebInput::onKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    (void)type;
    auto& input = *static_cast<WebInput*>(self);
    input.key(*event);
    WebFrameLoop::shared().wake();
    const bool backspace = std::strcmp(event->key, "Backspace") == 0;
    // Backspace must neither take the browser back a page nor erase twice (through the text
    // field's own input); the game's keys must not scroll the page or move the focus (Space, Tab,
    // the arrows); other keys keep their default actions, typing into the field included.
    KeyEvent named;
    const bool gameKey = !TextInput::shared().isActive() && KeyEvent::fromBrowserKey(event->key, 0, named) &&
                         (named.key < KeyEvent::letter('a') || named.key > KeyEvent::letter('z'));
    return backspace || gameKey || std::strcmp(event->key, "Escape") == 0;
}

void WebInput::key(const EmscriptenKeyboardEvent& event) {
    const bool backspace = std::strcmp(event.key, "Backspace") == 0;
    if (backspace && TextInput::shared().isActive()) {
        TextInput::shared().deleteBackward();
        return;
    }
    if (event.repeat) return;
    if (backspace || std::strcmp(event.key, "Escape") == 0) {
        Director::shared().queueBackKey();
        return;
    }
    // Keys belong to the edit box while it has the focus.
    if (TextInput::shared().isActive()) return;
    KeyEvent pressed;
    if (KeyEvent::fromBrowserKey(event.key, modifiersOf(event), pressed))
        Director::shared().queueKey(pressed);
}

void WebInput::syncTextInput() {
    const bool wanted = TextInput::shared().isActive();
    if (wanted == keyboardShown_) return;
    keyboardShown_ = wanted;
    showKeyboard(wanted);
}

int WebInput::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    static_cast<WebInput*>(self)->setHidden(event->hidden);
    return false;
}

void WebInput::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden_) {
        app_.enterBackground();
        // No frame runs again before the tab is shown, and a phone's browser may kill the tab
        // before that: what going to the background committed is dealt with now.
        wentToBackground_();
        WebFrameLoop::shared().pause();
    } else {
        Director::shared().setScreenLost();
        app_.applicationWillEnterForeground();
        WebFrameLoop::shared().resume();
    }
}

int WebInput::onResize(int, const EmscriptenUiEvent*, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    if (input.fitCanvas()) {
        frameResized(input.pixels_);
        WebFrameLoop::shared().wake();
    }
    return false;
}

}  // namespace engine

// What the page's text field took (platform.pre.js), typed on a keyboard or on a phone's.
extern "C" EMSCRIPTEN_KEEPALIVE void pegloom_text_insert(const char* utf8) {
    if (engine::TextInput::shared().isActive()) engine::TextInput::shared().insertText(utf8);
    engine::WebFrameLoop::shared().wake();
}

extern "C" EMSCRIPTEN_KEEPALIVE void pegloom_text_delete_backward() {
    if (engine::TextInput::shared().isActive()) engine::TextInput::shared().deleteBackward();
    engine::WebFrameLoop::shared().wake();
}

// The page hidden (a closed tab, a navigation away) or shown again from the back-forward cache.
extern "C" EMSCRIPTEN_KEEPALIVE void pegloom_page_hidden(void* input, int hidden) {
    static_cast<engine::WebInput*>(input)->setHidden(hidden != 0);
}
