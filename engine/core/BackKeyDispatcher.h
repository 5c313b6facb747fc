// BackKeyDispatcher: the back key (Android back, desktop Escape/Backspace) goes to every running
// layer that enabled it, in the order in which they enabled it.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class BackKeyDelegate {
public:
    virtual ~BackKeyDelegate();
    virtual void onBackKey() = 0;
};

class BackKeyDispatcher {
public:
    void addDelegate(BackKeyDelegate* delegate);
    void removeDelegate(BackKeyDelegate* delegate);
    bool isRegistered(const BackKeyDelegate* delegate) const;
    void dispatch();

private:
    struct Entry {
        BackKeyDelegate* delegate;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    int dispatching_ = 0;
};

}  // namespace engine
