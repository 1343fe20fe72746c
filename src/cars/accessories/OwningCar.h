#pragma once
// The car an accessory sits on: the drive controller above it, or the current car when the
// accessory is not (yet) under one. In the car list several cars are alive at once, and each
// part must follow its own car rather than the last one that woke.

#include "engine/core/Component.h"
#include "src/cars/core/CarWheel.h"

namespace cars::accessories {

inline core::CarWheel* OwningCar(const engine::Component& part) {
    if (core::CarWheel* car = part.GetComponentInParent<core::CarWheel>(true)) return car;
    return core::CarWheel::instance.get();
}

} // namespace cars::accessories
