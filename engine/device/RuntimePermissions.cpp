/*
 * Holds a state per permission and turns it into answers posted to the main-thread queue. The
 * desktop class fills its map once, in the constructor, and requests never change it. The scripted
 * class picks a reply per request, and Answer writes that reply's state into the map before
 * posting the callback. Requests that would show a dialog wait in pending_ until Respond, unless
 * autoRespond is set; the mutex guards only that list.
 */
#include "engine/device/RuntimePermissions.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"

namespace engine {

// Matching is exact, so "Denied" with a capital gives the fallback.
PermissionState ParsePermissionState(const std::string& text, PermissionState fallback) {
    if (text == "granted") return PermissionState::Granted;
    if (text == "denied") return PermissionState::Denied;
    if (text == "blocked") return PermissionState::Blocked;
    return fallback;
}

DesktopRuntimePermissions::DesktopRuntimePermissions(const std::filesystem::path& settingsFile) {
    std::ifstream in(settingsFile);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Debug::LogWarning("permissions: " + settingsFile.string() + " is not a settings object; all granted");
        return;
    }
    auto found = root.find("permissions");
    if (found == root.end() || !found->is_object()) return;
    for (auto it = found->begin(); it != found->end(); ++it) {
        // A value that is not a string is left out of the map, and StateOf then reports it as
        // granted, the same result as for an unknown text.
        if (!it.value().is_string()) continue;
        states_[it.key()] = ParsePermissionState(it.value().get<std::string>(), PermissionState::Granted);
    }
}

PermissionState DesktopRuntimePermissions::StateOf(const std::string& permission) const {
    auto found = states_.find(permission);
    return found == states_.end() ? PermissionState::Granted : found->second;
}

bool DesktopRuntimePermissions::HasUserAuthorizedPermission(const std::string& permission) {
    return StateOf(permission) == PermissionState::Granted;
}

void DesktopRuntimePermissions::RequestUserPermission(const std::string& permission, AnswerCallback onAnswer) {
    const PermissionAnswer answer =
        StateOf(permission) == PermissionState::Granted ? PermissionAnswer::Granted : PermissionAnswer::Denied;
    Debug::Log("permissions: request " + permission + (answer == PermissionAnswer::Granted ? ": granted" : ": refused"));
    // The lambda owns copies, since the caller's string may be gone when the queue runs it. Denied
    // and blocked both arrive as Denied.
    if (onAnswer) PostToMainThread([permission, answer, onAnswer] { onAnswer(permission, answer); });
}

bool DesktopRuntimePermissions::ShouldShowRequestPermissionRationale(const std::string& permission) {
    return StateOf(permission) == PermissionState::Denied;
}

bool ScriptedRuntimePermissions::HasUserAuthorizedPermission(const std::string& permission) {
    auto found = states.find(permission);
    // A permission missing from the map counts as not granted here, the opposite of the desktop
    // class.
    return found != states.end() && found->second == PermissionState::Granted;
}

void ScriptedRuntimePermissions::RequestUserPermission(const std::string& permission, AnswerCallback onAnswer) {
    // Counted before this request is added, so the first one for a permission gets index 0.
    const auto index = static_cast<std::size_t>(std::count(requests.begin(), requests.end(), permission));
    requests.push_back(permission);
    Reply reply;
    auto found = script.find(permission);
    if (found != script.end() && !found->second.empty())
        reply = found->second[std::min(index, found->second.size() - 1)];
    Pending pending{permission, reply, std::move(onAnswer)};
    const bool dialog = reply.showsDialog && reply.state != PermissionState::Blocked;
    if (!dialog) {
        Answer(pending);
        return;
    }
    if (autoRespond) {
        // Posted around the answer so that the callback is queued between losing the focus and
        // regaining it. The new state, however, is set at once, before the queue runs.
        PostToMainThread([] { Runtime::Current().SetApplicationFocused(false); });
        Answer(pending);
        PostToMainThread([] { Runtime::Current().SetApplicationFocused(true); });
        return;
    }
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(pending));
}

void ScriptedRuntimePermissions::Answer(const Pending& pending) {
    states[pending.permission] = pending.reply.state;  // the fake is driven from the main thread
    // A reply with answers set to false still changes the state above; only the callback is
    // dropped.
    if (!pending.reply.answers || !pending.onAnswer) return;
    const PermissionAnswer answer =
        pending.reply.state == PermissionState::Granted ? PermissionAnswer::Granted : PermissionAnswer::Denied;
    PostToMainThread([permission = pending.permission, answer, onAnswer = pending.onAnswer] { onAnswer(permission, answer); });
}

bool ScriptedRuntimePermissions::Respond() {
    std::vector<Pending> waiting;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole list under the lock lets the answers be handled without holding it.
        waiting.swap(pending_);
    }
    if (waiting.empty()) return false;
    PostToMainThread([] { Runtime::Current().SetApplicationFocused(false); });
    // One focus change covers all the waiting dialogs: two of them queue focus lost, answer,
    // answer, focus regained.
    for (const Pending& p : waiting) Answer(p);
    PostToMainThread([] { Runtime::Current().SetApplicationFocused(true); });
    return true;
}

int ScriptedRuntimePermissions::pendingDialogs() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(pending_.size());
}

bool ScriptedRuntimePermissions::ShouldShowRequestPermissionRationale(const std::string& permission) {
    if (rationaleThrows) throw std::runtime_error("rationale check failed for " + permission);
    auto found = rationale.find(permission);
    return found != rationale.end() && found->second;
}

} // namespace engine
