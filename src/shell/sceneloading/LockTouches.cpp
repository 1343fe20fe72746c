/*
 * Blocks UI touches by disabling one cached event system, which Lock finds and Unlock and IsLocked
 * reuse.
 */
#include "src/shell/sceneloading/LockTouches.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/ui/EventSystem.h"

engine::EventSystem* LockTouches::GetEventSystem() {
    // The threshold is scaled only when a system is newly cached; scaling on each call would make
    // it grow again and again.
    if (!eventSystem) {
        eventSystem = engine::EventSystem::current();
        if (engine::EventSystem* found = eventSystem.get()) {
            int threshold = found->pixelDragThreshold;
            // A threshold of 10 becomes 20 at 240 dpi; at 96 dpi the result is 8, and the maximum
            // keeps 10.
            int scaled = static_cast<int>(std::floor(engine::Screen::dpi() * static_cast<float>(threshold) / 120.0f));
            found->pixelDragThreshold = std::max(threshold, scaled);
        }
    }
    return eventSystem.get();
}

void LockTouches::Lock() {
    if (engine::EventSystem* es = GetEventSystem()) es->SetEnabled(false);
}

void LockTouches::Unlock() {
    if (engine::EventSystem* es = eventSystem.get()) es->SetEnabled(true);
}

bool LockTouches::IsLocked() {
    engine::EventSystem* es = eventSystem.get();
    return es && !es->enabled();
}
