/*
 * Compares the body's horizontal speed with the turn threshold once a frame and flips the stored
 * heading while the shared brake flag is down; the drive and the trail read that heading.
 */
#include "src/cars/race/SleighDirection.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace cars::race {

void SleighDirection::SwitchDirrection() {
    _currentDirrection =
        _currentDirrection == MovementDirrection::forward ? MovementDirrection::backward : MovementDirrection::forward;
}

void SleighDirection::Awake() { _rigidbody2D = gameObject()->GetComponent<engine::Rigidbody2D>(); }

void SleighDirection::Update() {
    engine::Rigidbody2D* body = _rigidbody2D.get();
    if (!body) return;
    if (std::fabs(body->velocity().x) <= kTurnSpeed && !canUpdateDirection) SwitchDirrection();
}

} // namespace cars::race
