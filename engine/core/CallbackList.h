#pragma once
// Scene callback list (button clicks, toggles, scroll value changes, trigger relays): ordered
// persistent entries bound in content (target, method name, constant argument or the event's
// own argument) followed by run-time listeners.

#include <string>
#include <type_traits>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Object.h"

namespace engine {

namespace detail {
// Calls `method` on `target` (a component's named method, or GameObject "SetActive");
// logs when the target has no such method.
void CallPersistent(Object* target, const std::string& method, const MethodArg& arg);
}

template <class... Args>
class CallbackList {
public:
    struct PersistentEntry {
        Ref<Object> target;
        std::string method;
        MethodArg argument;
        bool dynamic = false; // pass the list's own argument instead of `argument`
    };

    void AddPersistent(Object* target, std::string method, MethodArg argument = {}) {
        persistent_.push_back({Ref<Object>(target), std::move(method), std::move(argument), false});
    }
    // Forwards the list's single argument to the method (argument types MethodArg can carry).
    void AddPersistentDynamic(Object* target, std::string method) {
        persistent_.push_back({Ref<Object>(target), std::move(method), {}, true});
    }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    Object* GetPersistentTarget(int index) const { return persistent_.at(index).target.get(); }
    std::string GetPersistentMethodName(int index) const { return persistent_.at(index).method; }
    const std::vector<PersistentEntry>& persistentEntries() const { return persistent_; }

    EventToken AddListener(std::function<void(Args...)> fn) { return listeners_.Add(std::move(fn)); }
    template <class T, class R>
    EventToken AddListener(T* owner, R (T::*member)(Args...)) { return listeners_.Add(owner, member); }
    bool RemoveListener(EventToken token) { return listeners_.Remove(token); }
    template <class T, class R>
    bool RemoveListener(T* owner, R (T::*member)(Args...)) { return listeners_.Remove(owner, member); }
    void RemoveAllListeners() { listeners_.Clear(); }
    int listenerCount() const { return listeners_.count(); }

    void Invoke(Args... args) const {
        // Copy: a persistent call may change the list (scene code rebinding a button).
        const std::vector<PersistentEntry> entries = persistent_;
        for (const PersistentEntry& e : entries) {
            Object* target = e.target.get();
            if (!target) continue;
            // Arguments with no MethodArg form (a 2D vector) reach run-time listeners only.
            if constexpr (sizeof...(Args) == 1 && std::is_constructible_v<MethodArg, Args...>) {
                if (e.dynamic) {
                    detail::CallPersistent(target, e.method, MethodArg(args...));
                    continue;
                }
            }
            detail::CallPersistent(target, e.method, e.argument);
        }
        listeners_.Raise(args...);
    }

private:
    std::vector<PersistentEntry> persistent_;
    Event<Args...> listeners_;
};

} // namespace engine
