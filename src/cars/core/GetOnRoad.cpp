/*
 * Turns collision events into a flag that CarWheel reads: entering a collider on the "Road" layer
 * sets it, leaving one clears it, other layers change nothing.
 */
#include "src/cars/core/GetOnRoad.h"

#include "engine/physics/Collision2D.h"
#include "engine/physics/LayerMask.h"

namespace cars::core {

namespace {
bool IsRoad(const engine::Collision2D& collision) { return collision.layer() == engine::LayerMask::NameToLayer("Road"); }
} // namespace

void GetOnRoad::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (IsRoad(collision)) onRoad = true;
}

void GetOnRoad::OnCollisionExit2D(engine::Collision2D& collision) {
    if (IsRoad(collision)) onRoad = false;
}

} // namespace cars::core
