/*
 * Runs the garage stage: it puts a car with its driver on stage, steps through a row of
 * departments and hands the car over when a city scene is loaded. An arrow press reaches UIGarage,
 * which shows the incoming department's objects, starts GarageAnimations and tells
 * DepartmentsController to switch; a completion callback later hides the outgoing objects and
 * unlocks touches. UIGarage and DepartmentsController each hold a current index, and the two must
 * move together. GarageController::Start needs the car template in ResourcesManager by then,
 * unless a car kept from before is alive.
 */
#include "src/cars/garage/Garage.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "src/cars/core/CarManager.h"
#include "src/cars/core/CarMovementSimulator.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarView.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/ResourcesManager.h"
#include "src/shell/sceneloading/LockTouches.h"

namespace cars::garage {

using engine::GameObject;

// ---- Departments ----

void DepartmentBase::ActivateObjects() {
    // Entries whose object is gone are skipped, so the list may have holes.
    for (const auto& o : departMentObjects)
        if (GameObject* go = o.get()) go->SetActive(true);
}

void DepartmentBase::DeactivateObjects() {
    for (const auto& o : departMentObjects)
        if (GameObject* go = o.get()) go->SetActive(false);
}

// Returns the first live object whose name matches exactly, so of two objects with the same name
// the later one is not found. An unknown name gives null without a message; only an empty list is
// logged.
GameObject* DepartmentBase::GetObjectFromPool(const std::string& objectName) const {
    if (departMentObjects.empty()) {
        engine::Debug::Log("There are no game objects in departmentObjects!");
        return nullptr;
    }
    for (const auto& o : departMentObjects)
        if (GameObject* go = o.get(); go && go->name == objectName) return go;
    return nullptr;
}

// Hands over in a fixed order: PopIn on the current department, PopUp and PrepareCar on the new
// one, the index last. An index out of range changes nothing. Asking for the index that is already
// current runs PopIn and then PopUp on the same department.
void DepartmentsController::GoToDepartment(int index) {
    if (index < 0 || index >= GetDepartmentsCount()) return;
    if (currentDepartmentIndex >= 0 && currentDepartmentIndex < GetDepartmentsCount())
        if (DepartmentBase* current = departments[static_cast<std::size_t>(currentDepartmentIndex)].get()) current->PopIn();
    if (DepartmentBase* next = departments[static_cast<std::size_t>(index)].get()) {
        next->PopUp();
        next->PrepareCar();
    }
    // The index moves even when the slot is empty, which keeps it equal to the one in UIGarage.
    currentDepartmentIndex = index;
}

// ---- Animations ----

void GearRotation::Update() {
    if (!isAnimate) return;
    for (const Gear& g : gears)
        if (GameObject* go = g.gear.get()) {
            // Only z is read back; x and y are set to 0 on each step. At speed 90 and a frame of
            // 0.02 s a gear turns 1.8 degrees.
            const float z = go->transform()->localEulerAngles().z;
            go->transform()->SetLocalEulerAngles({0, 0, z + engine::Time::deltaTime() * g.speed});
        }
}

void GarageAnimations::AnimateNext(std::function<void()> onComplete) { Animate(true, std::move(onComplete)); }
void GarageAnimations::AnimatePrevious(std::function<void()> onComplete) { Animate(false, std::move(onComplete)); }

// Gears, car and layers start together. The layers get the same time that Wait counts down before
// it stops the gears and the torque.
void GarageAnimations::Animate(bool forward, std::function<void()> onComplete) {
    if (GearRotation* g = gears.get()) g->isAnimate = true;
    if (core::CarMovementSimulator* simulator = core::CarMovementSimulator::instance.get())
        simulator->TorqueConstant(forward ? core::CarSimulationDirection::Front : core::CarSimulationDirection::Back);
    for (const ParalaxLayer& layer : paralaxLayers) layer.Scroll(forward, time);
    StartCoroutine(Wait(time, std::move(onComplete)));
}

// The callback is taken by value because the coroutine outlives the call to Animate. It runs last,
// and it still runs when the gears or the simulator are gone.
engine::Routine GarageAnimations::Wait(float seconds, std::function<void()> onComplete) {
    co_yield engine::WaitForSeconds{seconds};
    if (GearRotation* g = gears.get()) g->isAnimate = false;
    if (core::CarMovementSimulator* simulator = core::CarMovementSimulator::instance.get()) simulator->StopConstantTorque();
    if (onComplete) onComplete();
}

// ---- GarageController ----

void GarageController::Start() {
    carPrefab = core::ResourcesManager::carPrefab;
    heroPrefab = core::ResourcesManager::heroPrefab;
    SetupCar();
}

void GarageController::SetupCar() {
    // A kept car is reused: nothing is instantiated and no driver is added, only its components
    // are set up again and the paint surface is attached.
    if (core::CarView* kept = core::CarView::instance.get()) {
        if (core::CarManager* manager = core::CarManager::instance.get())
            manager->SetupCarComponents(kept->gameObject(), false, true);
        engine::Ref<core::CarView> ref(kept);
        // The freeze comes one second later, and the car may be gone by then, so the lambda holds
        // a Ref and checks it.
        engine::tween::DelayedCall(this, 1.0f, [ref] {
            if (core::CarView* car = ref.get()) car->FreezeWheelsByX();
        });
        if (GameObject* surface = paintCarMesh.get()) surface->transform()->SetParent(kept->transform(), true);
        _currentCarView = kept;
        return;
    }
    GameObject* carTemplate = carPrefab.get();
    if (!carTemplate) {
        engine::Debug::LogError("Garage: no car template was loaded");
        return;
    }
    carTemplate->SetActive(true);
    // Both are switched off on the template, before the copy is made, so that the new car starts
    // with them off.
    if (auto* wheel = carTemplate->GetComponent<core::CarWheel>()) wheel->SetEnabled(false);
    if (auto* simulator = carTemplate->GetComponent<core::CarMovementSimulator>()) simulator->SetEnabled(false);
    engine::Vector3 at = carSpawnPoint ? carSpawnPoint->position() : engine::Vector3{};
    GameObject* car = engine::Instantiate(carTemplate, at, engine::Quaternion::identity());
    if (GameObject* heroTemplate = heroPrefab.get()) {
        // The driver sits at the origin of the child named Hero, or at the car's own origin if
        // there is no such child.
        engine::Transform* seat = car->transform()->Find("Hero");
        GameObject* hero = engine::Instantiate(heroTemplate, seat ? seat : car->transform(), false);
        hero->transform()->SetLocalPosition({0, 0, 0});
    }
    auto* view = car->GetComponent<core::CarView>();
    _currentCarView = view;
    if (GameObject* surface = paintCarMesh.get()) surface->transform()->SetParent(car->transform(), true);
    if (view) {
        view->SetMainTexture();
        // Kept so that ShapeBodyFromSprite can give the collider this same outline again when it
        // has no points.
        if (auto* collider = car->GetComponent<engine::PolygonCollider2D>()) view->carColliderPoints = collider->points();
        view->EnablePhysics();
        engine::Ref<core::CarView> ref(view);
        engine::tween::DelayedCall(this, 1.0f, [ref] {
            if (core::CarView* c = ref.get()) c->FreezeWheelsByX();
        });
    }
    // Initialized but left switched off (as on the template): on a track it must not hold the car's x.
    if (auto* simulator = car->GetComponent<core::CarMovementSimulator>()) simulator->Initialize();
    // Detached before it is marked to outlive the scene, so that no parent belonging to the scene
    // can take the car along.
    car->transform()->SetParent(nullptr, true);
    if (core::CarManager* manager = core::CarManager::instance.get()) {
        manager->SetCarInMemory(car);
        manager->currentCarView = view;
    }
    engine::DontDestroyOnLoad(car);
}

// Saves first and hides afterwards, so the save sees a car that is still active. The car is
// switched off here, not destroyed.
void GarageController::SaveCurrentCar() {
    if (core::CarManager* manager = core::CarManager::instance.get()) manager->SaveCar();
    if (core::CarView* car = core::CarView::instance.get()) car->gameObject()->SetActive(false);
}

// ---- UIGarage ----

void UIGarage::Awake() {
    instance = this;
    currentDepartmentIndex = 0;
}

void UIGarage::Start() {
    if (GameObject* arrow = rightArrow.get()) _rightArrowAnimator = arrow->GetComponent<engine::Animator>();
    if (GameObject* race = raceButton.get()) {
        _raceButtonAnimator = race->GetComponent<engine::Animator>();
        // The resting height of the race button, to which GoPreviousDepartment returns it.
        _startPos = race->transform()->position().y;
    }
    if (DepartmentsController* departments = departmentsController.get()) {
        // Counted once. Both arrow methods take their bounds from this number, so the department
        // list must not shrink afterwards.
        _departmentsCount = departments->GetDepartmentsCount();
        departments->GoToDepartment(0);
    }
    // Until these two seconds have passed, GoCity ignores the press.
    engine::tween::DelayedCall(this, 2.0f, [this] { _canGoToCity = true; });
}

void UIGarage::SetArrowsInteractable(bool value) {
    for (GameObject* arrow : {leftArrow.get(), rightArrow.get()})
        if (arrow)
            if (auto* button = arrow->GetComponent<engine::Button>()) button->SetInteractable(value);
}

void UIGarage::ActivateButtons() {
    SetArrowsInteractable(true);
    if (engine::Animator* a = _rightArrowAnimator.get()) a->SetEnabled(true);
}

// Blocks both arrows for the length of a transition; the completion callback undoes it through
// ActivateButtons.
void UIGarage::DeactivateButtons() {
    SetArrowsInteractable(false);
    if (engine::Animator* a = _rightArrowAnimator.get()) a->SetEnabled(false);
}

// With three departments, the step from 1 to 2 reaches the last one: the right arrow disappears
// and the race button slides to its height. The step from 0 to 1 brings the left arrow back. With
// two departments both happen in one step.
void UIGarage::GoNextDepartment() {
    DepartmentsController* departments = departmentsController.get();
    // Returns before Lock, so a refused step does not leave touches locked.
    if (!departments || currentDepartmentIndex >= _departmentsCount - 1) return;
    LockTouches::Lock();
    const int last = currentDepartmentIndex;
    ++currentDepartmentIndex;
    const bool atLast = currentDepartmentIndex == _departmentsCount - 1;
    if (atLast)
        if (GameObject* arrow = rightArrow.get()) arrow->SetActive(false);
    if (currentDepartmentIndex == 1)
        if (GameObject* arrow = leftArrow.get()) arrow->SetActive(true);
    if (atLast)
        if (GameObject* race = raceButton.get()) {
            // Enabled before Play below; the step back switches it off again.
            if (engine::Animator* a = _raceButtonAnimator.get()) a->SetEnabled(true);
            const float y = rightArrow ? rightArrow->transform()->position().y : race->transform()->position().y;
            engine::tween::MoveY(race->transform(), y, 1.0f);
            if (engine::Animator* a = _raceButtonAnimator.get(); a && a->runtimeAnimatorController()) a->Play("RaceButton");
        }
    DeactivateButtons();
    DepartmentBase* next = departments->departments[static_cast<std::size_t>(currentDepartmentIndex)].get();
    DepartmentBase* previous = departments->departments[static_cast<std::size_t>(last)].get();
    // Incoming objects appear before the slide and outgoing ones are hidden only in the callback,
    // so both are present while the layers move.
    if (next) next->ActivateObjects();
    engine::Ref<DepartmentBase> previousRef(previous);
    auto done = [this, previousRef] {
        if (DepartmentBase* p = previousRef.get()) p->DeactivateObjects();
        ActivateButtons();
        LockTouches::Unlock();
    };
    // The callback waits for the animation, or runs at once when there is none, so buttons and
    // touches are released either way.
    if (GarageAnimations* animations = GarageAnimations::instance.get()) animations->AnimateNext(done);
    else done();
    // Called as soon as the animation has started, not when it ends, so the new department
    // prepares the car during the slide.
    departments->GoToDepartment(currentDepartmentIndex);
}

void UIGarage::GoPreviousDepartment() {
    DepartmentsController* departments = departmentsController.get();
    if (!departments || currentDepartmentIndex <= 0) return;
    LockTouches::Lock();
    const int last = currentDepartmentIndex;
    --currentDepartmentIndex;
    if (currentDepartmentIndex == 0)
        if (GameObject* arrow = leftArrow.get()) arrow->SetActive(false);
    // Only leaving the last department moves the race button: with three departments, that is the
    // step from 2 to 1.
    if (last == _departmentsCount - 1) {
        if (GameObject* race = raceButton.get()) {
            engine::tween::MoveY(race->transform(), _startPos, 1.0f);
            if (engine::Animator* a = _raceButtonAnimator.get(); a && a->runtimeAnimatorController()) a->Play("RaceButtonOnpos");
        }
        if (GameObject* arrow = rightArrow.get()) arrow->SetActive(true);
    }
    DeactivateButtons();
    DepartmentBase* next = departments->departments[static_cast<std::size_t>(currentDepartmentIndex)].get();
    DepartmentBase* previous = departments->departments[static_cast<std::size_t>(last)].get();
    if (next) next->ActivateObjects();
    engine::Ref<DepartmentBase> previousRef(previous);
    auto done = [this, previousRef] {
        if (DepartmentBase* p = previousRef.get()) p->DeactivateObjects();
        ActivateButtons();
        // Switched off only after the slide, which leaves RaceButtonOnpos that long to play.
        if (engine::Animator* a = _raceButtonAnimator.get()) a->SetEnabled(false);
        LockTouches::Unlock();
    };
    if (GarageAnimations* animations = GarageAnimations::instance.get()) animations->AnimatePrevious(done);
    else done();
    departments->GoToDepartment(currentDepartmentIndex);
}

// The track event is raised first, while the car is still active; then the car is saved and
// hidden, and the scene is requested last. A currentGame of abc gives the scene City_abc.
void UIGarage::GoCity() {
    if (!_canGoToCity) return;
    core::CarScenesManager::onTrackLoad.Raise();
    if (GarageController* garage = GarageController::instance.get()) garage->SaveCurrentCar();
    if (core::CarScenesManager* scenes = core::CarScenesManager::instance.get())
        scenes->LoadScene("City_" + scenes->currentGame, 1.8f);
}

} // namespace cars::garage
