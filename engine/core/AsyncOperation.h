#pragma once
// A long-running operation (scene load, content load, HTTP request, unload) with progress,
// a done flag and completion callbacks. Routines wait on it with `co_yield op`.

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    float progress() const { return progress_; }

    // Runs `callback` on the main thread once done: from Complete(), or - when already done -
    // in the main-thread queue of the next frame, never inside this call.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    // For the module that runs the operation, on the main thread (normally from the main-thread
    // queue phase): sets progress, then marks done and runs the completion callbacks in order.
    void SetProgress(float p) { progress_ = p; }
    void Complete();

private:
    bool done_ = false;
    float progress_ = 0;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

} // namespace engine
