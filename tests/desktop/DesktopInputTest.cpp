/*
 * Feeds hand-built SDL events to a DesktopInput and checks where each one comes out: as touches,
 * back keys, key events and wheel notches at a layer of the running scene, as text at the attached
 * TextInput receiver, as background and foreground calls at the application, or as flags read from
 * the DesktopInput itself. Most events go through send(), which handles one event and then runs a
 * step, so a test can look at the recorders straight after it. Window events here carry only their
 * id; the window's geometry is passed beside them, from window_.
 */
#include "engine/platform/desktop/DesktopInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Layer.h"
#include "engine/ui/TextInput.h"
#include "tests/support/DirectorFixture.h"

namespace {

using engine::DesktopInput;
using engine::Vec2;

// Keeps the background and foreground calls in order, so a repeated call fails a comparison just
// as a missing one does.
class RecordingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

// Touches, as phase letter and design position, and back keys.
class RecordingLayer : public engine::Layer {
public:
    static RecordingLayer* create() { return engine::createAutoreleased<RecordingLayer>(); }
    bool onTouchBegan(engine::Touch* touch) override { return note('b', touch); }
    void onTouchMoved(engine::Touch* touch) override { note('m', touch); }
    void onTouchEnded(engine::Touch* touch) override { note('e', touch); }
    void onTouchCancelled(engine::Touch* touch) override { note('c', touch); }
    void onBackKey() override { events.push_back({'k', Vec2()}); }
    void onKeyPressed(const engine::KeyEvent& event) override { keys.push_back(event); }
    void onWheel(float notches) override { wheel.push_back(notches); }

    struct Event {
        char what;
        Vec2 at;
    };
    std::vector<Event> events;
    // One entry per touch event. A back key adds to events but not here, so the two share indices
    // only while no back key has come.
    std::vector<engine::TouchButton> buttons;
    std::vector<engine::KeyEvent> keys;
    std::vector<float> wheel;

private:
    // The true is what onTouchBegan answers with; the other handlers drop it. Position and button
    // are read out during the call, so no Touch pointer is kept.
    bool note(char what, engine::Touch* touch) {
        events.push_back({what, touch->getLocation()});
        buttons.push_back(touch->getButton());
        return true;
    }
};

// Takes the place of an edit box. An erase appends "<" instead of removing a character, so the
// string shows the order and number of both kinds of call.
class Typing : public engine::TextInputReceiver {
public:
    void insertText(const std::string& utf8) override { text += utf8; }
    void deleteBackward() override { text += "<"; }
    std::string text;
};

class DesktopInputTest : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        // The layer comes autoreleased, so it is put into the scene here, before the first step;
        // layer_ is a bare pointer for looking at what it recorded.
        layer_ = RecordingLayer::create();
        layer_->setTouchEnabled(true);
        layer_->setKeypadEnabled(true);
        scene()->addChild(layer_);
    }

    // A HiDPI window: 640 x 400 points over the fixture's 1280 x 800 pixel frame.
    void send(const SDL_Event& event) {
        input_.handle(event, window_);
        step();
    }
    // Positions are window points with y downward, as SDL reports them. SDL keeps motion and
    // button events in different members of its event union, so the type decides which is filled;
    // for a motion the button argument has no effect.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        return event;
    }
    static SDL_Event key(SDL_Keycode code, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        event.key.keysym.mod = mod;
        event.key.repeat = repeat;
        return event;
    }
    static SDL_Event window(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        return event;
    }
    // The phase letters in order of arrival, back keys included, so comparing the whole string
    // also shows that nothing extra came.
    std::string touches() const {
        std::string out;
        for (const auto& e : layer_->events) out += e.what;
        return out;
    }

    // Declared before input_, which is constructed from it; members are built in the order of
    // their declaration.
    RecordingApp app_;
    DesktopInput input_{app_};
    DesktopInput::Window window_{640, 400, 1280, 800};
    RecordingLayer* layer_ = nullptr;
};

// Of the seven events three count: the left press, the motion while it is held and the left
// release. The right button's press and release in between neither start a touch nor end the one
// under way.
TEST_F(DesktopInputTest, TheLeftButtonIsTheTouchInDesignUnits) {
    send(mouse(SDL_MOUSEMOTION, 10, 10));  // no button held: no touch
    send(mouse(SDL_MOUSEBUTTONDOWN, 320, 100));
    // Another button while one is held is no second touch.
    send(mouse(SDL_MOUSEBUTTONDOWN, 320, 100, SDL_BUTTON_RIGHT));
    send(mouse(SDL_MOUSEMOTION, 330, 200));
    send(mouse(SDL_MOUSEBUTTONUP, 330, 200, SDL_BUTTON_RIGHT));
    send(mouse(SDL_MOUSEBUTTONUP, 0, 400));
    send(mouse(SDL_MOUSEMOTION, 10, 10));
    ASSERT_EQ(touches(), "bme");
    // Points to pixels (x2), pixels to design units (1024 / 800), y turned upward.
    EXPECT_FLOAT_EQ(layer_->events[0].at.x, 819.2f);
    // The press at point (320, 100) is pixel (640, 200). With 1.28 design units to a pixel, x is
    // 640 * 1.28 = 819.2 and y is 1024 - 200 * 1.28 = 768.
    EXPECT_FLOAT_EQ(layer_->events[0].at.y, 768);
    EXPECT_FLOAT_EQ(layer_->events[1].at.y, 512);
    // Point (0, 400) is the window's bottom left corner, the origin once y points upward.
    EXPECT_EQ(layer_->events[2].at, Vec2(0, 0));
}

// Repeats are treated differently by use: a held Escape goes back once, while a held Backspace
// goes on erasing in an attached receiver.
TEST_F(DesktopInputTest, EscapeAndBackspaceAreTheBackKeyUnlessTypingErases) {
    send(key(SDLK_ESCAPE));
    send(key(SDLK_ESCAPE, true));
    send(key(SDLK_BACKSPACE));
    send(key(SDLK_a));
    EXPECT_EQ(touches(), "kk");

    Typing typing;
    engine::TextInput::shared().attach(&typing);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // Five bytes with the terminator, well within SDL's fixed text array; the first character
    // takes three bytes in UTF-8, so a multi-byte one is covered too.
    std::strcpy(text.text.text, "ก1");
    send(text);
    send(key(SDLK_BACKSPACE));
    send(key(SDLK_BACKSPACE, true));
    send(key(SDLK_ESCAPE));
    EXPECT_EQ(typing.text, "ก1<<");
    EXPECT_EQ(touches(), "kkk") << "Escape still goes back while typing";
    // TextInput is shared by the whole process and typing lives on this stack frame, so it must be
    // detached before the test returns.
    engine::TextInput::shared().detach(&typing);
}

// The button that began the touch owns it until its own release: the left press and release in the
// middle change nothing, and the motion still belongs to the right button. The middle button
// starts no touch.
TEST_F(DesktopInputTest, TheRightButtonIsASecondaryTouchToItsOwnRelease) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 320, 100, SDL_BUTTON_RIGHT));
    send(mouse(SDL_MOUSEBUTTONDOWN, 320, 100));  // the left one while the right is held: nothing
    send(mouse(SDL_MOUSEMOTION, 330, 200));
    send(mouse(SDL_MOUSEBUTTONUP, 330, 200));
    send(mouse(SDL_MOUSEBUTTONUP, 330, 200, SDL_BUTTON_RIGHT));
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_MIDDLE));
    ASSERT_EQ(touches(), "bme");
    for (engine::TouchButton button : layer_->buttons) EXPECT_EQ(button, engine::TouchButton::Secondary);
}

TEST_F(DesktopInputTest, KeysBecomeNamedKeyEventsAndTheWheelNotches) {
    send(key(SDLK_LEFT));
    send(key(SDLK_z, false, KMOD_LCTRL | KMOD_LSHIFT));
    send(key(SDLK_PAGEDOWN));
    send(key(SDLK_KP_ENTER));
    send(key(SDLK_F5));       // no name: nothing
    send(key(SDLK_x, true));  // a held key's repeats are not presses
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    send(wheel);
    // Flipped means SDL reports the opposite sign, so the same -2 has to arrive as 2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    send(wheel);

    const std::vector<std::pair<engine::Key, uint8_t>> expected{
        {engine::Key::Left, engine::kModifierNone},
        {engine::KeyEvent::letter('z'), engine::kModifierControl | engine::kModifierShift},
        {engine::Key::PageDown, engine::kModifierNone},
        {engine::Key::Enter, engine::kModifierNone}};
    ASSERT_EQ(layer_->keys.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(layer_->keys[i].key, expected[i].first) << i;
        EXPECT_EQ(layer_->keys[i].modifiers, expected[i].second) << i;
    }
    EXPECT_EQ(layer_->wheel, (std::vector<float>{-2, 2}));

    // While an edit box has the focus its keys are its own.
    Typing typing;
    engine::TextInput::shared().attach(&typing);
    send(key(SDLK_LEFT));
    EXPECT_EQ(layer_->keys.size(), expected.size());
    engine::TextInput::shared().detach(&typing);
}

TEST_F(DesktopInputTest, F11AndAltEnterAskForFullScreenOncePerPress) {
    struct Case {
        SDL_Event event;
        bool toggles;
    };
    const Case cases[] = {
        {key(SDLK_F11), true},
        {key(SDLK_F11, true), false},
        {key(SDLK_RETURN, false, KMOD_LALT), true},
        {key(SDLK_KP_ENTER, false, KMOD_RALT), true},
        {key(SDLK_RETURN, true, KMOD_LALT), false},
        {key(SDLK_RETURN), false},
        {key(SDLK_RETURN, false, KMOD_LCTRL), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.event.key.keysym.sym << " mod " << c.event.key.keysym.mod);
        send(c.event);
        // Reading the flag also clears it, so the second read must be false even when the press
        // did toggle. That also keeps one case from leaking into the next.
        EXPECT_EQ(input_.takeFullScreenToggle(), c.toggles);
        EXPECT_FALSE(input_.takeFullScreenToggle()) << "taken once";
    }
    EXPECT_EQ(touches(), "") << "no back key";
}

// Losing focus calls background; minimising on top of that adds no second call, and restoring
// without focus is not yet a return. Focus then brings the foreground. In the second round focus
// is never lost, so minimising and restoring alone make the pair.
TEST_F(DesktopInputTest, MinimisingOrLosingFocusIsTheBackgroundOnceUntilBothAreBack) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(touches(), "bc") << "the press the window will not see end is cancelled";
    send(window(SDL_WINDOWEVENT_MINIMIZED));
    send(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(app_.calls, (std::vector<std::string>{"background"}));
    EXPECT_TRUE(input_.inBackground());
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    send(window(SDL_WINDOWEVENT_MINIMIZED));
    send(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(app_.calls, (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
    EXPECT_FALSE(input_.inBackground());
}

TEST_F(DesktopInputTest, AResizedWindowKeepsTheDesignHeightAndFollowsItsAspect) {
    // Changing the geometry alone reports nothing; the resize is noticed when the size event is
    // handled.
    window_ = {500, 250, 1000, 500};
    EXPECT_FALSE(input_.takeResized());
    send(window(SDL_WINDOWEVENT_SIZE_CHANGED));
    // The height stays 1024, and 1000 x 500 pixels are 2:1, so the width becomes 2048.
    EXPECT_EQ(director().getWinSize(), engine::Size(2048, 1024));
    EXPECT_TRUE(input_.takeResized()) << "for the window to keep its shape";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(input_.quitRequested());
    // Handled without a step, since the quit flag is readable as soon as handle() returns.
    input_.handle(quit, window_);
    EXPECT_TRUE(input_.quitRequested());
}

}  // namespace
