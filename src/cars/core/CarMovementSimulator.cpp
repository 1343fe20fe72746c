/*
 * Turns outside calls into forces, torques, wheel rotation and band scrolling on a standing car,
 * and each frame pulls the car back to its starting x and limits its tilt. Initialize has to run
 * first: it caches the parts, records the rest position and sets the flag without which Update
 * does nothing. The other methods work on those cached references and do nothing when the part
 * they need is absent.
 */
#include "src/cars/core/CarMovementSimulator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConstantForce2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/MoveTrack.h"
#include "engine/render/Material.h"

namespace cars::core {

void CarMovementSimulator::Initialize() {
    currentCarWheel = GetComponent<CarWheel>();
    _track = GetComponent<MoveTrack>();
    // Starting from the material's present offset keeps the band from jumping at the first
    // DriveTrack step.
    if (const MoveTrack* band = _track.get())
        if (const engine::Material* material = band->trackMaterial.get()) curTextureOffset = material->GetTextureOffset("_MainTex");
    _constantForce2D = gameObject()->GetOrAddComponent<engine::ConstantForce2D>();
    _carRigidbody2D = GetComponent<engine::Rigidbody2D>();
    CarWheel* wheel = currentCarWheel.get();
    if (wheel && wheel->centerOfMass && _carRigidbody2D) {
        const engine::Vector3 com = wheel->centerOfMass->localPosition();
        _carRigidbody2D->SetCenterOfMass({com.x, com.y});
    }
    // Outside the "OutDoor" scenes the garage pair replaces the plain one, 40 and -40 becoming 60
    // and -60, so TorqueConstant needs no scene check of its own.
    if (engine::SceneManager::GetActiveScene().name().find("OutDoor") == std::string::npos) {
        forwardTorque = garageForwardTorque;
        backTorque = garageBackTorque;
    }
    // The list is appended to and not cleared, so a second Initialize would make RotateWheels turn
    // each wheel twice per call.
    if (wheel)
        for (const auto& joint : wheel->wheels)
            if (joint && joint->connectedBody()) _wheels.emplace_back(joint->connectedBody()->transform());
    const engine::Vector3 local = transform()->localPosition();
    _startLocalPosition = {local.x, local.y};
    instance = this;
    _initialized = true;
}

void CarMovementSimulator::Update() {
    if (!_initialized) return;
    engine::Quaternion rotation = transform()->localRotation();
    // This z is a quaternion component, not an angle: 0.15 is the sine of half the tilt, so the
    // limit is about 17 degrees either way.
    const float z = std::clamp(rotation.z, -0.15f, 0.15f);
    engine::Vector3 local = transform()->localPosition();
    if (z != rotation.z) {
        rotation.z = z;
        transform()->SetLocalRotation(rotation);
    }
    if (local.x != _startLocalPosition.x) {
        local.x = _startLocalPosition.x;
        transform()->SetLocalPosition(local);
    }
}

void CarMovementSimulator::TorqueConstant(CarSimulationDirection direction) {
    if (engine::ConstantForce2D* force = _constantForce2D.get())
        force->torque = static_cast<float>(direction == CarSimulationDirection::Front ? forwardTorque : backTorque);
}

void CarMovementSimulator::StopConstantTorque() {
    if (!_carRigidbody2D) return;
    if (engine::ConstantForce2D* force = _constantForce2D.get()) force->torque = 0;
}

// The direction argument is ignored; the sign of velocity decides which way the car tips. With
// mass 10 and velocity 6000, the clamp gives 4000 and the torque is 4000 / 12, about 333.
void CarMovementSimulator::Torque(CarSimulationDirection, float velocity) {
    engine::Rigidbody2D* body = _carRigidbody2D.get();
    if (!body) return;
    body->AddTorque(std::clamp(velocity, -4000.0f, 4000.0f) / (body->mass() * 1.2f), engine::ForceMode2D::Force);
}

void CarMovementSimulator::DriveTrack(CarSimulationDirection direction, float velocity) {
    // The offset is kept for every car; only a car with a band shows it.
    const float step = std::fabs(velocity * 100);
    // The sign of velocity was dropped above, so direction alone picks the way: 0.002 moves the
    // offset by -0.2 for Front and by +0.2 for Back.
    curTextureOffset.x += direction == CarSimulationDirection::Front ? -step : step;
    if (MoveTrack* band = _track.get())
        if (engine::Material* material = band->trackMaterial.get()) material->SetTextureOffset("_MainTex", curTextureOffset);
}

void CarMovementSimulator::RotateWheels(float angularSpeed) {
    if (!_carRigidbody2D) return;
    // The angle is not scaled by frame time: a speed of 0.01 turns each wheel 50 degrees per call.
    for (const auto& wheel : _wheels)
        if (engine::Transform* t = wheel.get()) t->Rotate({0, 0, angularSpeed * 5000});
}

void CarMovementSimulator::AddUpForce(float value) {
    engine::Rigidbody2D* body = _carRigidbody2D.get();
    if (!body) return;
    // The height limit stops repeated hops from adding up. A car that rests at y 10 gets no more
    // push from y 60 on, with upLimit at 50.
    if (transform()->localPosition().y < _startLocalPosition.y + upLimit) body->AddForce({0, value});
}

void CarMovementSimulator::SimulateSelection() { AddUpForce(4000); }

} // namespace cars::core
