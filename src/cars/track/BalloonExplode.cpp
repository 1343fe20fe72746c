/*
 * Turns a touch on the balloon into the "Boom" trigger of its animator. A contact and a tap both
 * pass PropsLive() and end in Burst(), which removes nothing itself; the object goes only when
 * DestroyBalloon() is called.
 */
#include "src/cars/track/BalloonExplode.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Animator.h"
#include "src/cars/track/RaceGate.h"

namespace cars::track {

void BalloonExplode::Start() {
    _carsLayerMask = engine::LayerMask::NameToLayer("Cars");
    _animator = GetComponent<engine::Animator>();
}

void BalloonExplode::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (!other) return;
    const engine::GameObject* hit = other->gameObject();
    // The field holds a layer index, compared with the object's layer directly. It is -1 until
    // Start() runs, and the range check keeps a negative index from matching.
    if ((_carsLayerMask >= 0 && hit->layer == _carsLayerMask) || hit->CompareTag("FireCrane")) Burst();
}

void BalloonExplode::OnMouseDown() {
    if (PropsLive()) Burst();
}

void BalloonExplode::Burst() {
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(kBoom);
}

void BalloonExplode::DestroyBalloon() { engine::Object::Destroy(gameObject()); }

const engine::MethodTable* BalloonExplode::methodTable() const {
    // Built once, on the first call: a copy of the base table plus DestroyBalloon under its name.
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("DestroyBalloon", &BalloonExplode::DestroyBalloon);
    return &table;
}

} // namespace cars::track
