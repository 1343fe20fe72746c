/*
 * Filters trigger contacts and passes the matching ones on to two callback lists. Awake resolves
 * the layer name once, Matches applies the test chosen by typeCheck, and the enter and exit
 * handlers both go through it before they invoke their list.
 */
#include "src/cars/track/TriggerEventController.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "src/cars/track/RaceGate.h"

namespace cars::track {

void TriggerEventController::Awake() { _targetLayer = engine::LayerMask::NameToLayer(targetObject); }

bool TriggerEventController::Matches(const engine::Collider2D* other) const {
    if (!other) return false;
    const engine::GameObject* hit = other->gameObject();
    switch (typeCheck) {
    case TypeCheck::Tag: return hit->CompareTag(targetObject);
    // A part of the name is enough: "Car" also matches an object called "CarWheel".
    case TypeCheck::Name: return hit->name.find(targetObject) != std::string::npos;
    // A negative index stands for an unresolved layer and matches nothing.
    case TypeCheck::Layer: return _targetLayer >= 0 && hit->layer == _targetLayer;
    }
    return false;
}

void TriggerEventController::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (Matches(other)) colliderEnter.Invoke();
}

void TriggerEventController::OnTriggerExit2D(engine::Collider2D* other) {
    // Leaving is relayed whatever PropsLive says.
    if (Matches(other)) colliderExit.Invoke();
}

void TriggerEventController::DestroyObject(engine::GameObject* target) {
    if (target) engine::Object::Destroy(target);
}

const engine::MethodTable* TriggerEventController::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("DestroyObject", &TriggerEventController::DestroyObject);
    return &table;
}

} // namespace cars::track
