/*
 * Declares the garage's behaviours and the state they share. DepartmentsController,
 * GarageAnimations, GarageController and UIGarage publish themselves through a static instance set
 * in Awake, so a lookup is best made in Start or later and still needs a null check. UIGarage
 * reaches the departments through its own departmentsController reference, and the animations and
 * the car through their instances.
 */
#pragma once
// The garage: `GarageController` puts the kept car, or a new one built from the templates the car
// list loaded, on stage with its driver; `DepartmentsController` switches the departments that
// later issues fill (paint, stickers, upgrades, wheels); `GarageAnimations` slides the parallax
// layers, turns the gears and rocks the car between departments; `UIGarage` runs the arrows and
// the race button.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "src/cars/garage/ParalaxLayer.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Transform;
} // namespace engine

namespace cars::core {
class CarView;
}

namespace cars::garage {

// The hooks have empty bodies, so a department overrides only what it needs. An override of the
// object methods should call the base version, as PaintDepartment does, or the listed objects are
// not switched.
class DepartmentBase : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> departMentObjects;

    virtual void ActivateObjects();
    virtual void DeactivateObjects();
    virtual void PrepareCar() {}
    virtual void PopUp() {}
    virtual void PopIn() {}
    engine::GameObject* GetObjectFromPool(const std::string& objectName) const;
};

class DepartmentsController : public engine::Behaviour {
public:
    static inline engine::Ref<DepartmentsController> instance;
    // The order is the order in which the arrows step. Slot 0 has to be the paint department,
    // because the driver's head and the sponge test for index 0.
    std::vector<engine::Ref<DepartmentBase>> departments;
    int currentDepartmentIndex = 0;

    void Awake() override { instance = this; }
    void GoToDepartment(int index);
    int GetDepartmentsCount() const { return static_cast<int>(departments.size()); }
};

class GearRotation : public engine::Behaviour {
public:
    struct Gear {
        engine::Ref<engine::GameObject> gear;
        // Degrees per second around z; a negative value turns the gear the other way.
        float speed = 90;
    };
    std::vector<Gear> gears;
    bool isAnimate = false;
    void Update() override;
};

class GarageAnimations : public engine::Behaviour {
public:
    static inline engine::Ref<GarageAnimations> instance;
    engine::Ref<GearRotation> gears;
    // Length of one transition in seconds, used for the scroll of the layers and for the wait
    // before onComplete.
    float time = 1;
    std::vector<ParalaxLayer> paralaxLayers;

    void Awake() override { instance = this; }
    void AnimateNext(std::function<void()> onComplete);
    void AnimatePrevious(std::function<void()> onComplete);

private:
    void Animate(bool forward, std::function<void()> onComplete);
    engine::Routine Wait(float seconds, std::function<void()> onComplete);
};

class GarageController : public engine::Behaviour {
public:
    static inline engine::Ref<GarageController> instance;
    engine::Ref<engine::Transform> carSpawnPoint;
    engine::Ref<engine::GameObject> paintCarMesh;
    engine::Ref<core::CarView> _currentCarView;
    // Templates to copy from, filled in Start; the car on stage is reached through
    // _currentCarView.
    engine::Ref<engine::GameObject> carPrefab;
    engine::Ref<engine::GameObject> heroPrefab;

    void Awake() override { instance = this; }
    void Start() override;
    void SetupCar();
    void SaveCurrentCar();
};

class UIGarage : public engine::Behaviour {
public:
    static inline engine::Ref<UIGarage> instance;
    engine::Ref<DepartmentsController> departmentsController;
    engine::Ref<engine::GameObject> leftArrow, rightArrow, raceButton, homeButton;
    engine::Ref<engine::Animator> _rightArrowAnimator, _raceButtonAnimator;
    float _startPos = 0;
    // Changed before the slide starts, so during a transition it already names the incoming
    // department.
    int currentDepartmentIndex = 0;
    int _departmentsCount = 0;
    bool _canGoToCity = false;

    void Awake() override;
    void Start() override;
    void GoNextDepartment();
    void GoPreviousDepartment();
    void GoCity();
    int GetCurrentDepartmentIndex() const { return currentDepartmentIndex; }
    void ActivateButtons();
    void DeactivateButtons();

private:
    void SetArrowsInteractable(bool value);
};

} // namespace cars::garage
