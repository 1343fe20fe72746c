#pragma once
// An event kept by the current runtime instead of the process: a static of this type (a game's
// "scene loaded" notices) has no subscribers in a new runtime, so no test empties it by hand.
// Reads like an `Event<Args...>`.
//
//   static inline engine::PerRuntimeEvent<struct TrackLoadedTag> onTrackLoaded;
//   onTrackLoaded.Add(this, &CarSounds::EnableAudio);  onTrackLoaded.Raise();
//
// `Tag` tells apart two statics of the same signature. Main thread only.

#include <utility>

#include "engine/core/Event.h"
#include "engine/core/ModuleState.h"

namespace engine {

template <class Tag, class... Args>
class PerRuntimeEvent {
public:
    template <class... A>
    EventToken Add(A&&... a) const {
        return Slot().Add(std::forward<A>(a)...);
    }
    template <class... A>
    bool Remove(A&&... a) const {
        return Slot().Remove(std::forward<A>(a)...);
    }
    template <class T, class R>
    bool Contains(T* owner, R (T::*member)(Args...)) const {
        return Slot().Contains(owner, member);
    }
    void RemoveAll(const void* owner) const { Slot().RemoveAll(owner); }
    void Clear() const { Slot().Clear(); }
    int count() const { return Slot().count(); }
    bool empty() const { return Slot().empty(); }
    void Raise(Args... args) const { Slot().Raise(args...); }
    void operator()(Args... args) const { Raise(args...); }

    // The current runtime's event.
    Event<Args...>& event() const { return Slot(); }

private:
    struct Held {
        Event<Args...> event;
    };
    static Event<Args...>& Slot() { return ModuleState<Held>::Get().event; }
};

} // namespace engine
