// MainThreadQueue: how background workers (HTTP, texture decoding) hand results to the main
// thread. Workers post from any thread; the director runs everything posted once per frame. A
// platform whose main thread sleeps between frames gives a wake-up, called after each post.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    static MainThreadQueue& shared();

    // Thread-safe. The task runs on the main thread during the next frame's completion step.
    void post(std::function<void()> task);
    // Main thread: runs every task posted so far, in posting order. Tasks posted while running
    // wait for the next call. Returns how many ran.
    size_t runPending();
    size_t pendingCount() const;
    // Runs on the posting thread after every post; must be safe from any thread (nullptr: none).
    void setWakeUp(std::function<void()> wakeUp);

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
    std::function<void()> wakeUp_;
};

}  // namespace engine
