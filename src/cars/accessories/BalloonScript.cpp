/*
 * Steers a balloon toward the car's end of its cable and restores balloon and cable when the
 * garage loads. Update does the steering each frame, while the garage event runs ResetRotation and
 * InitCableComponent, the latter hiding the cable, rebuilding it and showing it again after a
 * delay. That delayed call goes by method name, so it depends on the entry in methodTable.
 */
#include "src/cars/accessories/BalloonScript.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/kits/rope/Rope.h"
#include "engine/render/LineRenderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/cars/core/CarScenesManager.h"

namespace cars::accessories {

using core::CarScenesManager;

namespace {

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// cast matters because tolower is undefined for negative char values.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

void BalloonScript::Awake() { _cableComponent = GetComponentInChildren<engine::Rope>(true); }

void BalloonScript::Start() {
    // A kinematic body ignores forces, so the pull of the cable cannot drag the car's end away.
    if (engine::Transform* end = _carConnect.get())
        if (auto* body = end->GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    // The "B5" balloons are filled with a lighter gas: their end pulls upward.
    if (gameObject()->name.find("B5") != std::string::npos)
        if (engine::Transform* end = _balloonConnect.get())
            if (auto* body = end->GetComponent<engine::Rigidbody2D>()) body->SetGravityScale(kRisingGravityScale);
}

void BalloonScript::OnEnable() {
    CarScenesManager::onGarageLoaded.Add(this, &BalloonScript::ResetRotation);
    CarScenesManager::onGarageLoaded.Add(this, &BalloonScript::InitCableComponent);
}

void BalloonScript::OnDisable() { Unsubscribe(); }
void BalloonScript::OnDestroy() { Unsubscribe(); }

// Runs from both OnDisable and OnDestroy, so the second call may find the handlers already gone.
void BalloonScript::Unsubscribe() {
    CarScenesManager::onGarageLoaded.Remove(this, &BalloonScript::ResetRotation);
    CarScenesManager::onGarageLoaded.Remove(this, &BalloonScript::InitCableComponent);
}

void BalloonScript::ResetRotation() {
    if (engine::Transform* end = _balloonConnect.get()) end->SetRotation(engine::Quaternion::identity());
}

bool BalloonScript::IsOnCar() const {
    const engine::Transform* parent = transform()->parent();
    const engine::Transform* holder = parent ? parent->parent() : nullptr;
    return holder && EqualsIgnoringCase(holder->gameObject()->tag, "Car");
}

void BalloonScript::InitCableComponent() {
    engine::Rope* cable = _cableComponent.get();
    if (!cable || !IsOnCar()) return;
    // The line stays hidden for kShowCableDelay, 0.1 s, so the rope's jump to its new layout is
    // not drawn.
    cable->SetLineVisible(false);
    cable->Rebuild();
    Invoke("EnableLineRenderer", kShowCableDelay);
}

void BalloonScript::EnableLineRenderer() {
    if (engine::Rope* cable = _cableComponent.get()) cable->SetLineVisible(true);
}

void BalloonScript::Update() {
    engine::Transform* balloon = _balloonConnect.get();
    const engine::Transform* car = _carConnect.get();
    if (!balloon || !car) return;
    _direction = (car->position() - balloon->position()).normalized();
    engine::Quaternion look = engine::Quaternion::LookRotation(_direction, {0, 0, 1});
    // Only the turn about the screen's axis is kept.
    look.x = 0;
    look.y = 0;
    // Clearing two components shortens the quaternion, so it is scaled back to length 1: (0.5,
    // 0.5, 0.5, 0.5) becomes (0, 0, 0.5, 0.5) and then about (0, 0, 0.71, 0.71), a quarter turn
    // about z.
    _lookRotation = look.normalized();
    // The step is a share of the remaining turn, so the balloon eases in: at speed 1 and a frame
    // of 0.02 s it covers 2% of what is left.
    balloon->SetRotation(engine::Quaternion::Slerp(balloon->rotation(), _lookRotation,
                                                   engine::Time::deltaTime() * RotationSpeed));
}

const engine::MethodTable* BalloonScript::methodTable() const {
    // The table starts from the base class's entries, so inherited names still resolve. The string
    // here must match the one InitCableComponent passes to Invoke.
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("EnableLineRenderer", &BalloonScript::EnableLineRenderer);
    return &table;
}

} // namespace cars::accessories
