/*
 * Collects tasks from any thread under a mutex and runs them in batches on the thread that calls
 * runPending.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/EngineContext.h"
namespace engine {

MainThreadQueue& MainThreadQueue::shared() {
    return EngineContext::current().get<MainThreadQueue>();
}

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t MainThreadQueue::runPending() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready.swap(tasks_);
    }
    // Run with the lock released, so a task can post another without deadlocking.
    for (auto& task : ready) task();
    return ready.size();
}

size_t MainThreadQueue::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

}  // namespace engine
