#pragma once
// Drives the tween manager from the frame loop's tween phase (after invokes). Registered on
// the current runtime by tween::Init() or by the first tween created.

#include "engine/core/System.h"

namespace engine::tween {

class TweenSystem final : public System {
public:
    void OnTweens() override;
    // Tweens belong to one runtime's objects: none survives it.
    void OnShutdown() override;

    // Adds the system to the current runtime unless it has one; nothing without a runtime.
    static void EnsureRegistered();
};

} // namespace engine::tween
