#pragma once
// Switches the UI event system off and on (loading screen, sliding garage departments).

#include "engine/core/Ref.h"

namespace engine {
class EventSystem;
}

class LockTouches {
public:
    // Caches the current event system on first success and raises its drag threshold for
    // screens above 120 dpi: max(threshold, floor(dpi * threshold / 120)).
    static engine::EventSystem* GetEventSystem();
    static void Lock();
    // Enables the cached event system; does not look one up.
    static void Unlock();
    // Whether touches are locked: a cached event system that is switched off.
    static bool IsLocked();

    // Reads empty once the event system is destroyed (a scene load, the runtime's end), and is
    // looked up again then.
    static inline engine::Ref<engine::EventSystem> eventSystem;
};
