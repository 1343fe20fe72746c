/*
 * Scrolls the track's texture from a coroutine that runs one Step per physics step. Start prepares
 * a private material and subscribes to the scene events; the track event starts the coroutine and
 * the garage event stops it. The speed comes from the lead joint's motor while the car is driven,
 * and from the wheel bodies while it coasts.
 */
#include "src/cars/core/MoveTrack.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarWheel.h"

namespace cars::core {

void MoveTrack::Start() {
    _carWheel = GetComponent<CarWheel>();
    if (CarWheel* wheel = _carWheel.get()) _maxSpeed = wheel->maxSpeed;
    if (engine::Material* shared = trackMaterial.get()) {
        shared->SetTextureOffset("_MainTex", {0, 0});
        // A copy of its own, so that two cars with one band material scroll apart.
        engine::Material* copy = engine::Object::New<engine::Material>(*shared);
        trackMaterial = copy;
        if (engine::LineRenderer* line = track.get()) line->SetSharedMaterial(copy);
    }
    // The events belong to CarScenesManager and outlive this object, so OnDestroy must remove both
    // handlers.
    CarScenesManager::onGarageLoaded.Add(this, &MoveTrack::DisableTrack);
    CarScenesManager::onTrackLoaded.Add(this, &MoveTrack::SetOnRoad);
}

void MoveTrack::OnDestroy() {
    CarScenesManager::onGarageLoaded.Remove(this, &MoveTrack::DisableTrack);
    CarScenesManager::onTrackLoaded.Remove(this, &MoveTrack::SetOnRoad);
}

void MoveTrack::SetOnRoad() { _scroll = StartCoroutine(Scroll()); }

void MoveTrack::DisableTrack() {
    if (_scroll) StopCoroutine(_scroll);
    _scroll = {};
}

engine::Routine MoveTrack::Scroll() {
    for (;;) {
        Step();
        co_yield engine::WaitForFixedUpdate{};
    }
}

void MoveTrack::Step() {
    engine::Material* material = trackMaterial.get();
    engine::WheelJoint2D* lead = wheels.empty() ? nullptr : wheels.front().get();
    // The maximum speed divides the scroll below and stays 0 when the object has no CarWheel.
    if (!material || !lead || _maxSpeed == 0) return;
    const engine::Vector2 o = material->GetTextureOffset(engine::Shader::PropertyToID("_MainTex"));
    _motor = lead->motor();
    float v = _motor.motorSpeed;
    const CarWheel* wheel = _carWheel.get();
    if (wheel && !wheel->accelerate && !wheel->breaks) {
        engine::Rigidbody2D* leadBody = lead->connectedBody();
        v = leadBody ? leadBody->angularVelocity() : 0;
        // While coasting, v carries over from wheel to wheel and can only be lowered. With wheels
        // at 100 and 80 and a step of 0.02 s, the first is set to 98; then v drops to 80 and the
        // second gets 78.4.
        for (const auto& ref : wheels) {
            engine::WheelJoint2D* joint = ref.get();
            engine::Rigidbody2D* body = joint ? joint->connectedBody() : nullptr;
            if (!body || body->bodyType() == engine::RigidbodyType2D::Static) continue;
            if (v > std::fabs(body->angularVelocity())) v = body->angularVelocity();
            body->SetAngularVelocity(engine::Mathf::Lerp(v, 0, engine::Time::fixedDeltaTime()));
        }
        v *= 2.5f;
    }
    // At half the maximum speed and a moveOffset of 0.01, the texture moves by 0.005 per step.
    material->SetTextureOffset("_MainTex", {o.x - v / _maxSpeed * moveOffset, o.y});
}

} // namespace cars::core
