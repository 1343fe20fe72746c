/*
 * Fits snow-trail parts to a car's wheels and takes them off again, driven by two hooks that the
 * install function puts on the wheel component. Adding resolves the wheel bodies through the car's
 * wheel joints, then builds one item per body, holding the components and the two child points
 * made for it. Each item's fitted flag is the shared state that makes repeated adds harmless.
 * Removing destroys what the items hold and forgets the wheels, so a later add starts from a fresh
 * lookup.
 */
#include "src/cars/race/CarWheelSleighActivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/race/GizmoPoint.h"
#include "src/cars/race/SleighDirection.h"
#include "src/cars/race/SleighFixRotation.h"
#include "src/cars/race/SleighOnGround.h"
#include "src/cars/race/SleighTrack.h"

namespace cars::race {

using engine::GameObject;

namespace {
// Maps 0-255 channels to 0-1 floats, so 210 becomes about 0.82.
constexpr engine::Color Color8(int r, int g, int b, int a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

// The index is not checked here, so callers must first match it against the joint count. A missing
// joint or connected body gives null, which leaves that wheel without a trail.
GameObject* WheelBody(const core::CarWheel& car, size_t index) {
    engine::WheelJoint2D* joint = car.wheels[index].get();
    engine::Rigidbody2D* body = joint ? joint->connectedBody() : nullptr;
    return body ? body->gameObject() : nullptr;
}

// The drop is applied to the world position after centring on the wheel, so it points straight
// down however far the wheel has turned. A drop of 0 keeps the point at the centre.
GameObject* MakePoint(const char* name, GameObject* wheel, float drop, float size) {
    GameObject* point = GameObject::Create(name, wheel->transform());
    point->transform()->SetLocalPosition({0, 0, 0});
    if (drop != 0) point->transform()->SetPosition(point->transform()->position() + engine::Vector3(0, -drop, 0));
    point->AddComponent<SleighFixRotation>();
    auto* gizmo = point->AddComponent<GizmoPoint>();
    gizmo->radius = 0.1f;
    gizmo->boxSize = size;
    return point;
}
} // namespace

// The components sit on the wheel object, which must survive, so they are destroyed one by one,
// while the points are whole objects of their own. The final reset also clears the fitted flag,
// which lets the wheel be fitted again.
void CarWheelSleighActivator::CarWheelSleighItem::Destroy() {
    if (SleighTrack* t = track.get()) engine::Object::Destroy(t);
    if (SleighDirection* d = direction.get()) engine::Object::Destroy(d);
    if (SleighOnGround* g = onGround.get()) engine::Object::Destroy(g);
    if (GameObject* f = front.get()) engine::Object::Destroy(f);
    if (GameObject* b = back.get()) engine::Object::Destroy(b);
    *this = {};
}

void CarWheelSleighActivator::OnEnable() { _carWheel = gameObject()->GetComponent<core::CarWheel>(); }

void CarWheelSleighActivator::AddSleighTracks() {
    // Removal clears this handle, so a second add has to look it up again.
    if (!_carWheel.get()) _carWheel = gameObject()->GetComponent<core::CarWheel>();
    const core::CarWheel* car = _carWheel.get();
    if (!car) return;
    const size_t count = car->wheels.size();
    if (count == 3) {
        _frontWheel = WheelBody(*car, 0);
        _middleWheel = WheelBody(*car, 1);
        _rearWheel = WheelBody(*car, 2);
    } else if (count == 2 || count == 4) {
        // With four joints, only joints 0 and 1 get trails.
        _frontWheel = WheelBody(*car, 0);
        _rearWheel = WheelBody(*car, 1);
    } else {
        return;
    }
    if (GameObject* w = _frontWheel.get(); w && !frontWheelItem.fitted) frontWheelItem = BuildSleighItem(w);
    if (GameObject* w = _middleWheel.get(); w && !middleWheelItem.fitted) middleWheelItem = BuildSleighItem(w);
    if (GameObject* w = _rearWheel.get(); w && !rearWheelItem.fitted) rearWheelItem = BuildSleighItem(w);
}

void CarWheelSleighActivator::RemoveSleighTracks() {
    frontWheelItem.Destroy();
    middleWheelItem.Destroy();
    rearWheelItem.Destroy();
    _carWheel = nullptr;
    _frontWheel = nullptr;
    _middleWheel = nullptr;
    _rearWheel = nullptr;
}

CarWheelSleighActivator::CarWheelSleighItem CarWheelSleighActivator::BuildSleighItem(GameObject* wheel) {
    CarWheelSleighItem item;
    if (!wheel) return item;
    auto* track = wheel->AddComponent<SleighTrack>();
    item.track = track;
    item.direction = wheel->AddComponent<SleighDirection>();
    item.onGround = wheel->AddComponent<SleighOnGround>();

    const auto* circle = wheel->GetComponent<engine::CircleCollider2D>();
    // Scales the collider radius by the wheel's own x scale: radius 0.5 at scale 0.8 gives 0.8.
    // Without a circle collider it is 0, and so is the track width.
    const float diameter = circle ? 2 * circle->radius() * wheel->transform()->localScale().x : 0;

    GameObject* front = MakePoint("front", wheel, 0, diameter);
    GameObject* back = MakePoint("back", wheel, diameter - pointOffset, diameter);

    track->SetTrackWidth(diameter * trackWheelScaler);
    // Both travel directions share the same front and back points.
    track->SetForwardFrontPoint(front->transform());
    track->SetBackwardFrontPoint(front->transform());
    track->SetForwardBackPoint(back->transform());
    track->SetBackwardBackPoint(back->transform());
    auto* material = engine::Object::New<engine::Material>(engine::Shader::Find(shaderName));
    material->SetInt(engine::Shader::PropertyToID("_StencilMask"), 2);
    track->SetTrailMaterial(material);
    track->SetForegroundTrailColor(Color8(255, 253, 255, 255));
    track->SetBackgroundTrailColor(Color8(210, 241, 239, 255));
    // The lower order puts the background trail behind the foreground one at 6.
    track->SetBackgroundSortingOrder(-1);
    track->SetForegroundSortingOrder(6);

    item.front = front;
    item.back = back;
    // The early return for a null wheel leaves this false, so a later add can still fit that slot.
    item.fitted = true;
    return item;
}

void InstallSleighTrails() {
    core::CarWheel::sleighTrails.add = [](core::CarWheel& car) {
        // Reuses an existing activator, whose fitted flags stop a second set of parts.
        car.gameObject()->GetOrAddComponent<CarWheelSleighActivator>()->AddSleighTracks();
    };
    // Nothing was fitted without an activator, so a car without one has nothing to take off; not
    // adding one here also keeps a car being destroyed from gaining a component.
    core::CarWheel::sleighTrails.remove = [](core::CarWheel& car) {
        if (auto* activator = car.gameObject()->GetComponent<CarWheelSleighActivator>()) activator->RemoveSleighTracks();
    };
}

} // namespace cars::race
