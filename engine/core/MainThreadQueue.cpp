/*
 * Carries work over to the main thread: posted functions gather in items_ under the mutex, and
 * RunPending takes the whole batch and runs it in order. PostPluginMessage wraps its lookup and
 * SendMessage in such a function, so the target is resolved when the batch runs, not when the
 * message is posted.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(work));
}

int MainThreadQueue::RunPending() {
    {
        // The lock covers just the swap, so work that posts more does not deadlock.
        std::lock_guard lock(mutex_);
        running_.swap(items_);
    }
    int n = 0;
    for (auto& work : running_) {
        // A throwing item is logged, still counted, and does not stop the rest.
        try {
            work();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError("unknown exception in main-thread work");
        }
        ++n;
    }
    running_.clear();
    return n;
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return items_.empty();
}

void PostToMainThread(std::function<void()> work) {
    if (Runtime* r = Runtime::current()) r->mainThreadQueue().Post(std::move(work));
}

void PostPluginMessage(std::string objectName, std::string method, std::string payload) {
    PostToMainThread([objectName = std::move(objectName), method = std::move(method), payload = std::move(payload)] {
        GameObject* target = GameObject::Find(objectName);
        if (!target) {
            Debug::LogWarning(Format("plug-in message '{0}' dropped: no active object named '{1}'", method, objectName));
            return;
        }
        target->SendMessage(method, MethodArg(payload));
    });
}

} // namespace engine
