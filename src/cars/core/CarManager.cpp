/*
 * Keeps one car across scenes and puts it back in its saved pose after a race. SaveCar runs when a
 * track load begins and records the car, the hero's holder and the wheels. ResetCar runs when a
 * garage load begins, makes the bodies static and applies the records of the car and the holder.
 * SetupCarComponents makes the bodies dynamic again and switches between driving and resting, so
 * it relies on the wheel list and component references that SaveCar filled.
 */
#include "src/cars/core/CarManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ConstantForce2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/Tweens.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarSounds.h"
#include "src/cars/core/CarView.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/core/ResourcesManager.h"

namespace cars::core {

using engine::Rigidbody2D;
using engine::RigidbodyType2D;

void CarManager::Awake() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    CarScenesManager::onTrackLoad.Add(this, &CarManager::SaveCar);
    CarScenesManager::onGarageLoad.Add(this, &CarManager::ResetCar);
}

void CarManager::OnDestroy() {
    CarScenesManager::onTrackLoad.Remove(this, &CarManager::SaveCar);
    CarScenesManager::onGarageLoad.Remove(this, &CarManager::ResetCar);
}

void CarManager::SetCarInMemory(engine::GameObject* car) {
    // Handing in the car already held leaves it alive; a different one destroys the old car, so
    // this class owns what it is given.
    if (engine::GameObject* old = _carInMemory.get(); old && old != car) engine::Object::Destroy(old);
    _carInMemory = car;
}

void CarManager::SaveCar() {
    CarWheel* wheel = CarWheel::instance.get();
    CarView* view = currentCarView.get();
    HeroAnimation* hero = HeroAnimation::instance.get();
    if (!wheel || !view) return;
    wheel->heroAnimation = hero;
    _heroAnimation = hero;
    if (hero && hero->sortingGroup) _initialHeroSortingOrder = hero->sortingGroup->sortingOrder;
    _carTransform.emplace(view->transform());
    // The record is of the hero's parent, not of the hero; ResetHero puts that same holder back.
    if (hero && hero->transform()->parent()) _heroTransform.emplace(hero->transform()->parent());
    _wheelsTransform.clear();
    for (const auto& joint : wheel->wheels) {
        // A missing joint still takes a slot, so saved index i keeps matching wheels[i].
        if (joint) _wheelsTransform.emplace_back(CloneTransform(joint->transform()));
        else _wheelsTransform.emplace_back();
    }
    carSound = view->GetComponent<CarSounds>();
    carConstantForce2D = view->GetComponent<engine::ConstantForce2D>();
}

void CarManager::SetupCarComponents(engine::GameObject* car, bool enabled, bool isGarage) {
    CarWheel* wheel = CarWheel::instance.get();
    if (!car || !wheel) return;
    if (Rigidbody2D* body = wheel->rb2d.get()) body->SetBodyType(RigidbodyType2D::Dynamic);
    if (!car->activeInHierarchy()) car->SetActive(true);
    // The saved list may differ in length from this car's wheels, and it is empty until SaveCar
    // has run; in that case the wheel bodies are left as they are.
    const std::size_t n = std::min(_wheelsTransform.size(), wheel->wheels.size());
    for (std::size_t i = 0; i < n; ++i) {
        engine::WheelJoint2D* joint = wheel->wheels[i].get();
        if (Rigidbody2D* body = joint ? joint->connectedBody() : nullptr) {
            body->SetBodyType(RigidbodyType2D::Dynamic);
            body->SetConstraints(engine::RigidbodyConstraints2D::None);
        }
    }
    // The garage's paint surface travels with the car; its department removes it (next to come).
    wheel->SetEnabled(enabled);
    // The constant force and the upgrade colliders work opposite to driving: on while `enabled` is
    // false, off while it is true.
    if (engine::ConstantForce2D* force = carConstantForce2D.get()) force->SetEnabled(!enabled);
    if (CarView* view = CarView::instance.get()) {
        view->WheelParticleEnable(enabled);
        view->SetEnabledUpgradesColliders(!enabled);
    }
    if (isGarage) {
        if (CarSounds* sounds = carSound.get()) sounds->SetStartedEngine(false);
        wheel->WheelParticleControl(0, 0, DriveUnit::AllWheelDrive);
    }
}

void CarManager::ResetCar() {
    CarWheel* wheel = CarWheel::instance.get();
    CarView* view = CarView::instance.get();
    if (!wheel || !view) return;
    Rigidbody2D* body = wheel->rb2d.get();
    // The body goes static before its transform is rewritten, so the simulation can't move the car
    // away from the restored pose.
    if (body) body->SetBodyType(RigidbodyType2D::Static);
    if (CarSounds* sounds = carSound.get()) sounds->DisableAudio();
    if (engine::Animator* animator = view->carAnimator.get()) animator->Rebind();
    if (_carTransform)
        if (engine::GameObject* car = _carInMemory.get()) _carTransform->Reset(car->transform());
    const std::size_t n = std::min(_wheelsTransform.size(), wheel->wheels.size());
    for (std::size_t i = 0; i < n; ++i) {
        engine::WheelJoint2D* joint = wheel->wheels[i].get();
        Rigidbody2D* wheelBody = joint ? joint->connectedBody() : nullptr;
        if (!wheelBody) continue;
        if (wheelBody->bodyType() == RigidbodyType2D::Static) return;
        // Clearing the motion here keeps the wheel from carrying its race speed into the next time
        // it is made dynamic.
        wheelBody->SetVelocity({});
        wheelBody->SetAngularVelocity(0);
        wheelBody->SetBodyType(RigidbodyType2D::Static);
    }
    if (wheel->heroAnimation) ResetHero();
    if (body) body->SetDrag(0);
}

void CarManager::ResetHero() {
    CarWheel* wheel = CarWheel::instance.get();
    HeroAnimation* hero = wheel ? wheel->heroAnimation.get() : nullptr;
    if (!hero) return;
    engine::Transform* holder = hero->transform()->parent();
    // A tween still moving the holder would overwrite the pose restored below.
    if (holder) engine::tween::KillTweensOf(holder);
    if (hero->sortingGroup) hero->sortingGroup->sortingOrder = _initialHeroSortingOrder;
    if (holder) {
        // Reparenting keeps the holder's world pose, so it is the Reset after it that brings back
        // the saved one.
        if (engine::GameObject* car = _carInMemory.get()) holder->SetParent(car->transform(), true);
        if (_heroTransform) _heroTransform->Reset(holder);
    }
    if (engine::Animator* animator = hero->heroAnimator.get()) animator->Rebind();
}

void CarManager::DestroyCarInMemory() {
    engine::GameObject* car = _carInMemory.get();
    if (!car) return;
    // The part references and saved transforms go together with the car, so a later ResetCar can't
    // apply the old pose to another one. The wheel list is emptied entry by entry and keeps its
    // length.
    currentCarKey.clear();
    carSound = nullptr;
    carConstantForce2D = nullptr;
    currentCarView = nullptr;
    _carTransform.reset();
    _heroTransform.reset();
    for (auto& entry : _wheelsTransform) entry.reset();
    engine::Object::Destroy(car);
    _carInMemory = nullptr;
    ResourcesManager::ReleaseInOutDoor();
}

} // namespace cars::core
