#pragma once
// Multicast event. Handlers run in subscription order; adding or removing handlers during a
// raise is safe (added ones run from the next raise, removed ones are not called again), and
// handlers whose owner object was destroyed are skipped.
//
//   engine::Event<int> scored;
//   auto token = scored.Add([](int n) { ... });
//   scored.Add(this, &Board::OnScored);      // removable by (owner, member)
//   scored.Remove(this, &Board::OnScored);
//   scored.Raise(3);
//
// IfAlive gives any other callback (a tween's completion, a reply, a popup's button) the same
// owner binding: the callable does nothing once its owner is destroyed.
//   tween.OnComplete(engine::IfAlive(this, [](Menu* menu) { menu->Ready(); }));

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Object;

using EventToken = std::uint64_t;

template <class... Args>
class Event {
public:
    Event() = default;
    // Handlers belong to the instance: copies start empty.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    EventToken Add(std::function<void(Args...)> fn) { return Insert(std::move(fn), nullptr, {}, RefBase()); }

    // `owner` is held weakly when it is an engine Object; the handler compares by (owner, member).
    template <class T, class R>
    EventToken Add(T* owner, R (T::*member)(Args...)) {
        return Insert([owner, member](Args... a) { (owner->*member)(a...); }, owner, KeyOf(member), WeakOf(owner));
    }

    // A callable bound to `owner`: skipped once `owner` (an engine Object) is destroyed.
    template <class T, class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
    EventToken Add(T* owner, F fn) {
        return Insert(std::function<void(Args...)>(std::move(fn)), owner, {}, WeakOf(owner));
    }

    bool Remove(EventToken token) {
        return RemoveIf([token](const Handler& h) { return h.token == token; });
    }
    template <class T, class R>
    bool Remove(T* owner, R (T::*member)(Args...)) {
        const MemberKey key = KeyOf(member);
        return RemoveIf([&](const Handler& h) { return h.owner == owner && h.member == key && h.hasMember; });
    }
    template <class T, class R>
    bool Contains(T* owner, R (T::*member)(Args...)) const {
        if (!state_) return false;
        const MemberKey key = KeyOf(member);
        for (const auto* list : {&state_->handlers, &state_->pending})
            for (const Handler& h : *list)
                if (!h.removed && h.owner == owner && h.hasMember && h.member == key) return true;
        return false;
    }
    // Removes every handler added with this owner.
    void RemoveAll(const void* owner) {
        RemoveIf([owner](const Handler& h) { return h.owner == owner; }, true);
    }
    void Clear() {
        RemoveIf([](const Handler&) { return true; }, true);
    }

    int count() const {
        if (!state_) return 0;
        int n = 0;
        for (const auto* list : {&state_->handlers, &state_->pending})
            for (const Handler& h : *list) n += h.removed ? 0 : 1;
        return n;
    }
    bool empty() const { return count() == 0; }

    void Raise(Args... args) const {
        std::shared_ptr<State> state = state_; // keeps the list alive if the event's owner goes away
        if (!state) return;
        ++state->raising;
        const std::size_t n = state->handlers.size();
        for (std::size_t i = 0; i < n; ++i) {
            Handler& h = state->handlers[i];
            if (h.removed) continue;
            if (h.weak && !h.weakOwner) continue; // owner destroyed
            h.fn(args...); // entries stay in place until the outermost raise ends
        }
        if (--state->raising == 0) state->Settle();
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct MemberKey {
        unsigned char bytes[2 * sizeof(void*)] = {};
        bool operator==(const MemberKey& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
    };
    struct Handler {
        EventToken token = 0;
        std::function<void(Args...)> fn;
        const void* owner = nullptr;
        MemberKey member;
        bool hasMember = false;
        bool weak = false;
        RefBase weakOwner;
        bool removed = false;
    };
    struct State {
        std::vector<Handler> handlers;
        std::vector<Handler> pending; // added during a raise
        int raising = 0;
        EventToken next = 1;
        void Settle() {
            std::erase_if(handlers, [](const Handler& h) { return h.removed; });
            for (Handler& h : pending)
                if (!h.removed) handlers.push_back(std::move(h));
            pending.clear();
        }
    };

    template <class M>
    static MemberKey KeyOf(M member) {
        static_assert(sizeof(M) <= sizeof(MemberKey::bytes));
        MemberKey key;
        std::memcpy(key.bytes, &member, sizeof(M));
        return key;
    }
    template <class T>
    static RefBase WeakOf(T* owner) {
        if constexpr (std::is_base_of_v<Object, T>) return RefBase(owner);
        else return RefBase();
    }

    EventToken Insert(std::function<void(Args...)> fn, const void* owner, std::optional<MemberKey> member,
                      RefBase weak);

    template <class P>
    bool RemoveIf(P pred, bool all = false) {
        if (!state_) return false;
        bool any = false;
        for (auto* list : {&state_->handlers, &state_->pending}) {
            for (Handler& h : *list) {
                if (h.removed || !pred(h)) continue;
                h.removed = true;
                any = true;
                if (!all) break;
            }
            if (any && !all) break;
        }
        if (state_->raising == 0) state_->Settle();
        return any;
    }

    std::shared_ptr<State> state_;
};

// `fn(owner, args...)` while `owner` (an engine Object) lives; nothing after it is destroyed.
template <class T, class F>
auto IfAlive(T* owner, F fn) {
    // Constrained, so that an overloaded callback setter picks the overload `fn` fits.
    return [ref = Ref<T>(owner), fn = std::move(fn)]<class... A>(A&&... args) mutable
               requires std::is_invocable_v<F&, T*, A&&...>
    {
        if (T* self = ref.get()) fn(self, std::forward<A>(args)...);
    };
}

template <class... Args>
EventToken Event<Args...>::Insert(std::function<void(Args...)> fn, const void* owner,
                                  std::optional<MemberKey> member, RefBase weak) {
    if (!state_) state_ = std::make_shared<State>();
    Handler h;
    h.token = state_->next++;
    h.fn = std::move(fn);
    h.owner = owner;
    h.hasMember = member.has_value();
    if (member) h.member = *member;
    h.weak = static_cast<bool>(weak);
    h.weakOwner = std::move(weak);
    const EventToken token = h.token;
    (state_->raising ? state_->pending : state_->handlers).push_back(std::move(h));
    return token;
}

} // namespace engine
