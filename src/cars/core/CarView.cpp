/*
 * Holds the visible and physical state of one car: its paintable texture, wheels, upgrades,
 * particles, animator and colliders. Awake caches the components and subscribes to the scene
 * events, which put the car into a resting state when a garage loads and into a driving state when
 * a track loads. The wheel methods reach the wheels through the joints of the wheel component, so
 * they follow whatever bodies are connected at that moment. OnDestroy undoes the subscriptions and
 * frees the textures.
 */
#include "src/cars/core/CarView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/SkiPositionSetter.h"
#include "src/foundation/ExtendedMethods.h"
#include "src/foundation/Extensions.h"

namespace cars::core {

using engine::Rigidbody2D;
using engine::RigidbodyType2D;

void CarView::Awake() {
    instance = this;
    _currentCarWheel = GetComponent<CarWheel>();
    _carRigidbody2D = GetComponent<Rigidbody2D>();
    // The children's active flags may not be settled while this object is being activated: take the
    // systems whose own objects are switched on.
    for (engine::ParticleSystem* p : GetComponentsInChildren<engine::ParticleSystem>(true))
        if (p->gameObject()->activeSelf()) _carsParticle.emplace_back(p);
    carAnimator = GetComponent<engine::Animator>();
    // The call works through carAnimator, so it must follow the lookup. The animator then stays
    // off until a track has loaded.
    DisableCarAnimator();
    CarScenesManager::onGarageLoaded.Add(this, &CarView::DisableCarAnimator);
    CarScenesManager::onGarageLoaded.Add(this, &CarView::ResetCollider);
    CarScenesManager::onGarageLoaded.Add(this, &CarView::DisableMotor);
    CarScenesManager::onTrackLoaded.Add(this, &CarView::EnableCarAnimator);
    CarScenesManager::onTrackLoaded.Add(this, &CarView::SetCollider);
}

void CarView::OnDestroy() {
    // The textures belong to this car; another car may have made newer ones meanwhile.
    if (instance.get() == this || !instance) {
        if (engine::Texture2D* t = mainTexture.get()) engine::Object::Destroy(t);
        if (engine::Texture2D* t = firstLoadTexture.get()) engine::Object::Destroy(t);
        mainTexture = nullptr;
        firstLoadTexture = nullptr;
    }
    CarScenesManager::onGarageLoaded.Remove(this, &CarView::DisableCarAnimator);
    CarScenesManager::onGarageLoaded.Remove(this, &CarView::ResetCollider);
    CarScenesManager::onGarageLoaded.Remove(this, &CarView::DisableMotor);
    CarScenesManager::onTrackLoaded.Remove(this, &CarView::EnableCarAnimator);
    CarScenesManager::onTrackLoaded.Remove(this, &CarView::SetCollider);
}

// Copies the sprite's pixels into two new textures: mainTexture becomes the car's displayed
// sprite, while firstLoadTexture keeps the same pixels without being shown here.
void CarView::SetMainTexture() {
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    engine::Sprite* sprite = renderer ? renderer->sprite() : nullptr;
    // Leaving before anything is destroyed means that a car without a usable sprite keeps the
    // texture it had.
    if (!sprite || !sprite->texture()) return;
    const engine::Rect rect = sprite->textureRect();
    const int x = static_cast<int>(rect.x), y = static_cast<int>(rect.y);
    const int width = static_cast<int>(rect.width), height = static_cast<int>(rect.height);
    if (engine::Texture2D* old = mainTexture.get()) engine::Object::Destroy(old);
    mainTexture = nullptr;
    // The result belongs to this method, which destroys it at the end, once the pixels have been
    // copied and the new sprite is set.
    engine::Texture2D* readable = Extensions::DeCompress(sprite->texture());
    if (!readable) return;
    // Only the sprite's own rectangle is read, since its texture may hold more than this sprite;
    // the new textures are exactly that size.
    const std::vector<engine::Color> pixels = readable->GetPixels(x, y, width, height);
    auto make = [&](const std::string& prefix) {
        auto* texture = engine::Object::New<engine::Texture2D>(width, height, engine::TextureFormat::RGBA32, false);
        texture->name = prefix + gameObject()->name;
        texture->wrapMode = engine::TextureWrapMode::Clamp;
        texture->SetPixels(pixels);
        return texture;
    };
    engine::Texture2D* main = make("Cars_DeCompress_SetMainTexture_");
    engine::Texture2D* first = make("Cars_FirstLoadTexture_");
    // SetPixels changes only the copy in main memory; Apply sends it to the graphics card, so it
    // has to come before the texture is shown.
    first->Apply();
    main->Apply();
    mainTexture = main;
    firstLoadTexture = first;
    // SetMainSprite reads mainTexture, so the field must be assigned first.
    SetMainSprite();
    engine::Object::Destroy(readable);
}

void CarView::SetMainSprite() {
    engine::Texture2D* texture = mainTexture.get();
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    if (!texture || !renderer) return;
    // Reusing the old sprite's scale keeps the car the same size on screen: 400 pixels at 100 per
    // unit stay 4 units wide. Without a sprite, 100 is assumed.
    const float ppu = renderer->sprite() ? renderer->sprite()->pixelsPerUnit() : 100.0f;
    renderer->SetSprite(engine::Sprite::Create(
        texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}, {0.5f, 0.5f}, ppu));
}

// CreateWheel looks up the car's child objects by these names, so renaming a slot in the car's
// hierarchy means changing it here too. A value outside the enum counts as the front wheel.
std::string CarView::GetWheelName(WheelPosition position) {
    switch (position) {
    case WheelPosition::Rear: return "RearWheel";
    case WheelPosition::MiddleFront: return "MiddleFrontWheel";
    case WheelPosition::MiddleRear: return "MiddleRearWheel";
    default: return "FrontWheel";
    }
}

std::string CarView::GetWheelKey(WheelPosition position) const {
    switch (position) {
    case WheelPosition::Rear: return rearWheelKey;
    case WheelPosition::MiddleFront: return middleFrontWheelKey;
    case WheelPosition::MiddleRear: return middleRearWheelKey;
    default: return frontWheelKey;
    }
}

// Only the key is recorded; the look of the wheel changes through SetWheel. A value outside the
// enum changes nothing here, although GetWheelKey would answer it with the front key.
void CarView::ChangeWheel(const std::string& wheelKey, WheelPosition position) {
    switch (position) {
    case WheelPosition::Front: frontWheelKey = wheelKey; break;
    case WheelPosition::Rear: rearWheelKey = wheelKey; break;
    case WheelPosition::MiddleFront: middleFrontWheelKey = wheelKey; break;
    case WheelPosition::MiddleRear: middleRearWheelKey = wheelKey; break;
    }
}

void CarView::SetWheel(WheelPosition position, const engine::GameObject* wheel) { CreateWheel(position, wheel); }

// Dresses the existing slot with the children, sprite and collider shape of the given wheel. The
// slot object itself is not replaced, so joints and other references to it stay valid. A missing
// wheel or slot leaves the car as it was.
void CarView::CreateWheel(WheelPosition position, const engine::GameObject* wheel) {
    if (!wheel) return;
    engine::Transform* slot = transform()->Find(GetWheelName(position));
    if (!slot) return;
    if (isSkiingCar)
        for (int i = slot->childCount() - 1; i >= 0; --i) engine::Object::Destroy(slot->GetChild(i)->gameObject());
    ExtendedMethods::AddChildrenOf(slot, wheel->transform(), false);
    auto* source = wheel->GetComponent<engine::SpriteRenderer>();
    if (source && source->sprite())
        if (auto* target = slot->gameObject()->GetComponent<engine::SpriteRenderer>()) target->SetSprite(source->sprite());
    // Skis take over the outline of a polygon collider, round wheels just a radius. If either side
    // lacks the matching collider, the slot keeps its old shape.
    if (isSkiingCar) {
        auto* from = wheel->GetComponent<engine::PolygonCollider2D>();
        auto* to = slot->gameObject()->GetComponent<engine::PolygonCollider2D>();
        if (from && to) to->SetPoints(from->points());
    } else {
        auto* from = wheel->GetComponent<engine::CircleCollider2D>();
        auto* to = slot->gameObject()->GetComponent<engine::CircleCollider2D>();
        if (from && to) to->SetRadius(from->radius());
    }
    // Wheel smoke and sparks draw over the wheel and stay behind as the car moves on.
    if (slot->gameObject()->GetComponentInChildren<engine::ParticleSystem>()) {
        if (auto* renderer = slot->gameObject()->GetComponent<engine::SpriteRenderer>()) renderer->sortingOrder = 3;
        for (int i = 0; i < slot->childCount(); ++i)
            if (auto* particles = slot->GetChild(i)->gameObject()->GetComponent<engine::ParticleSystem>())
                particles->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    }
    // PlaceSki comes last and moves only the slot, so the children added above move along with it.
    if (_isOverrideSkiPosition) PlaceSki(slot, wheel->GetComponent<SkiPositionSetter>());
}

// Looks up the position data by the name of the car object. An override changes x alone and keeps
// y and z; otherwise the slot goes back to its initial position, which undoes the shift of a ski
// worn before. Without data for this car the slot stays where it is.
void CarView::PlaceSki(engine::Transform* slot, const SkiPositionSetter* setter) const {
    if (!setter) return;
    const SkiData* data = setter->Find(gameObject()->name);
    if (!data) return;
    const engine::Vector3 p = slot->localPosition();
    if (data->isOverride) slot->SetLocalPosition({data->SkiXPosition(), p.y, p.z});
    else slot->SetLocalPosition({_initSkiPosition.x, _initSkiPosition.y, 0});
}

void CarView::AddUpgrade(engine::GameObject* upgrade, const std::string& key, const std::string& type) {
    if (!upgrade) return;
    const engine::Vector3 p = upgrade->transform()->localPosition();
    // Both lists grow together, so an upgrade's record and its object share one index;
    // RemoveUpgrade relies on that. The depth is stored as 0 whatever the object has.
    upgrades.push_back({key, type, {p.x, p.y, 0}});
    dragableUpgrades.emplace_back(upgrade);
}

// Removes the first record with this key and the object reference at the same index. Further
// upgrades with an equal key stay, and the object itself is not destroyed here.
void CarView::RemoveUpgrade(const std::string& upgradeKey) {
    for (std::size_t i = 0; i < upgrades.size(); ++i) {
        if (upgrades[i].key != upgradeKey) continue;
        upgrades.erase(upgrades.begin() + static_cast<std::ptrdiff_t>(i));
        // The size check covers an object list that is shorter than the records.
        if (i < dragableUpgrades.size()) dragableUpgrades.erase(dragableUpgrades.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void CarView::SetEnabledUpgradesColliders(bool value) {
    for (const auto& upgrade : dragableUpgrades)
        if (engine::GameObject* go = upgrade.get())
            if (auto* collider = go->GetComponent<engine::Collider2D>()) collider->SetEnabled(value);
}

// Collects the bodies afresh on each call, so a swapped joint is picked up. Missing joints and
// bodies are left out, which means that an index in the result need not match the index in the
// joint list.
std::vector<Rigidbody2D*> CarView::WheelBodies() const {
    std::vector<Rigidbody2D*> bodies;
    if (CarWheel* wheels = _currentCarWheel.get())
        for (const auto& joint : wheels->wheels)
            if (engine::WheelJoint2D* j = joint.get())
                if (Rigidbody2D* body = j->connectedBody()) bodies.push_back(body);
    return bodies;
}

// The number must be a valid RigidbodyType2D value, as it is cast unchecked. Car and wheels change
// together; with only the body static, dynamic wheels could still move on their joints.
void CarView::ChangePhysicsWheels(int bodyType) {
    const auto type = static_cast<RigidbodyType2D>(bodyType);
    if (Rigidbody2D* body = _carRigidbody2D.get()) body->SetBodyType(type);
    for (Rigidbody2D* wheel : WheelBodies()) wheel->SetBodyType(type);
}

void CarView::EnablePhysics() { ChangePhysicsWheels(static_cast<int>(RigidbodyType2D::Dynamic)); }
void CarView::DisablePhysics() { ChangePhysicsWheels(static_cast<int>(RigidbodyType2D::Static)); }

void CarView::FreezeWheelsByX() {
    // Only movement along x is frozen, so the wheels can still bounce on y and spin.
    for (Rigidbody2D* wheel : WheelBodies()) wheel->SetConstraints(engine::RigidbodyConstraints2D::FreezePositionX);
}

void CarView::ChangeEnableAnimator(bool enable) {
    for (engine::Animator* animator : GetComponentsInChildren<engine::Animator>()) animator->SetEnabled(enable);
}

// Works on the systems collected in Awake, so those switched off at that time stay untouched. A
// system whose parent's name contains "Wheel" is skipped unless disableWheelParticles is set, and
// that holds for switching on as well: (true, false) leaves the wheel effects as they are.
void CarView::ChangeParticleEnable(bool enable, bool disableWheelParticles) {
    for (const auto& ref : _carsParticle) {
        engine::ParticleSystem* particle = ref.get();
        if (!particle) continue;
        engine::Transform* parent = particle->transform()->parent();
        const bool onWheel = parent && parent->gameObject()->name.find("Wheel") != std::string::npos;
        if (onWheel && !disableWheelParticles) continue;
        particle->gameObject()->SetActive(enable);
    }
}

// Swaps two effects on each wheel: true shows the second child and hides the first, false does the
// reverse. Wheels with fewer than two children, or whose first child has no particle system, are
// passed over.
void CarView::WheelParticleEnable(bool enable) {
    for (Rigidbody2D* wheel : WheelBodies()) {
        engine::Transform* t = wheel->transform();
        if (t->childCount() <= 1) continue;
        if (!t->GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>()) continue;
        t->GetChild(0)->gameObject()->SetActive(!enable);
        t->GetChild(1)->gameObject()->SetActive(enable);
    }
}

void CarView::DisableCarAnimator() {
    if (engine::Animator* animator = carAnimator.get()) {
        // Rebind puts the animated parts back into their default pose; switching off alone would
        // freeze the car in the middle of a movement. It must run while the animator is still in
        // use, before the disabling.
        animator->Rebind();
        animator->SetEnabled(false);
    }
}

void CarView::EnableCarAnimator() {
    if (engine::Animator* animator = carAnimator.get()) animator->SetEnabled(true);
}

// Replaces the collider so that the new one takes its outline from the current sprite, dropping
// the points that SetCollider gave it for the track.
void CarView::ResetCollider() {
    if (auto* old = GetComponent<engine::PolygonCollider2D>()) engine::Object::Destroy(old);
    gameObject()->AddComponent<engine::PolygonCollider2D>();
}

void CarView::SetCollider() {
    // A car without its own track points keeps the outline it has.
    if (carColliderPoints.empty()) return;
    // A collider destroyed by ResetCollider can still be listed beside its successor for a while,
    // so the pending one is skipped and the points go to the one that stays.
    for (engine::PolygonCollider2D* collider : GetComponents<engine::PolygonCollider2D>())
        if (!collider->isDestroyPending()) collider->SetPoints(carColliderPoints);
}

// Switches the wheel motors off and clears the wheels' speed, so that a car coming from a track
// does not keep rolling in the garage.
void CarView::DisableMotor() {
    CarWheel* wheels = _currentCarWheel.get();
    if (!wheels) return;
    for (const auto& ref : wheels->wheels) {
        engine::WheelJoint2D* joint = ref.get();
        if (!joint) continue;
        joint->SetUseMotor(false);
        Rigidbody2D* body = joint->connectedBody();
        if (!body) continue;
        // ChangePhysicsWheels gives the wheels one common type, so a static wheel tells that the
        // car is frozen and has no motion to clear. The return ends the whole method, not just
        // this wheel's turn.
        if (body->bodyType() == RigidbodyType2D::Static) return;
        body->SetVelocity({});
        body->SetAngularVelocity(0);
    }
}

} // namespace cars::core
