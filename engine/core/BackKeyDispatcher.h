// BackKeyDispatcher: the back key (Android back, desktop Escape/Backspace), the other keys of a
// keyboard and the mouse wheel go to every running layer that enabled the keypad, in the order in
// which they enabled it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/KeyEvent.h"

namespace engine {

class BackKeyDelegate {
public:
    virtual ~BackKeyDelegate();
    virtual void onBackKey() = 0;
    // Keys other than the back key; touch-only devices never send them.
    virtual void onKeyPressed(const KeyEvent&) {}
    // Wheel notches: positive away from the player (scrolling up), negative towards.
    virtual void onWheel(float) {}
};

class BackKeyDispatcher {
public:
    void addDelegate(BackKeyDelegate* delegate);
    void removeDelegate(BackKeyDelegate* delegate);
    bool isRegistered(const BackKeyDelegate* delegate) const;
    void dispatch();
    void dispatchKey(const KeyEvent& event);
    void dispatchWheel(float notches);

private:
    template <typename Deliver>
    void each(Deliver deliver);

    struct Entry {
        BackKeyDelegate* delegate;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    int dispatching_ = 0;
};

}  // namespace engine
