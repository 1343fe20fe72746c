#pragma once
// Work posted from any thread, run on the main thread in the queue phase of the frame, in
// posting order. Items posted while the queue runs wait for the next frame.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Main thread: runs everything posted before the call. Returns how many ran.
    int RunPending();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> items_;
    std::vector<std::function<void()>> running_;
};

// Posts into the running runtime's queue; safe from any thread.
void PostToMainThread(std::function<void()> work);

// Plug-in message (object name, method name, string payload) from any thread: delivered in
// the queue phase to the first active object with that exact name; unknown targets are logged.
void PostPluginMessage(std::string objectName, std::string method, std::string payload);

} // namespace engine
