#pragma once
// The wheel department: a drop cell on each wheel place of the car (fades its wheel while a new
// one hovers, and on a drop has the new wheel loaded and fitted), platforms that replace a taken
// wheel by an identical one, and the department that switches the paint surface off once no
// sticker is still being stamped.

#include <functional>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "src/cars/core/CarView.h"
#include "src/cars/garage/Garage.h"

namespace engine {
class PolygonCollider2D;
class Rigidbody2D;
class SpriteRenderer;
} // namespace engine

namespace cars::garage {

class WheelDropCell : public engine::Behaviour {
public:
    bool _isSki = false;
    core::WheelPosition wheelPosition = core::WheelPosition::Front;
    engine::Ref<engine::SpriteRenderer> _wheelSprite;
    engine::Tween delay;

    engine::Rigidbody2D* _rigidbody2D() const;
    engine::PolygonCollider2D* _polygonCollider2D() const;

    void Start() override;
    void OnDestroy() override;
    void OnDrop(engine::Transform* wheelTransform, const std::string& mainPath, const std::string& wheelKey);
    void OnWheelEnter();
    void OnWheelExit();
    void WheelOpacityInstantly();
    void ResetRotationOfWheel();
    void FreezeByX();
    void SkiInGarage();
    void SkiOutOfGarage();

    // Puts a cell on every wheel place of the car that has none yet.
    static void AddToCar(core::CarView* car);

private:
    void Fade(float alpha);
    // Loads the wheel template; only the wheel last dropped on this place is fitted.
    void LoadWheel(const std::string& mainPath, const std::string& wheelKey);
    bool subscribed_ = false;
    engine::ContentHandle _wheelHandle;
};

class WheelPlatform : public engine::Behaviour {
public:
    float _platformStartYPosition = 0;
    engine::Vector3 _wheelStartPosition;

    void CreateNewWheel(engine::GameObject* wheel);
    engine::GameObject* InstantiateNewWheel(engine::GameObject* wheel);
    void PopIn(std::function<void()> onComplete);
    void PopUp(std::function<void()> onComplete);
};

class WheelDepartment : public DepartmentBase {
public:
    void PrepareCar() override;
    void DisableGlimbrush();

private:
    engine::Routine WaitingForStikers();
};

} // namespace cars::garage
