#pragma once
// A balloon on a cable fitted to the car: the balloon turns toward the car's end of the cable, and
// in the garage it stands straight again and its cable is laid out anew (the car was moved there
// without the cable noticing).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Rope;
class Transform;
} // namespace engine

namespace cars::accessories {

class BalloonScript : public engine::Behaviour {
public:
    static constexpr float kShowCableDelay = 0.1f;
    static constexpr float kRisingGravityScale = -0.5f;

    float RotationSpeed = 1;
    engine::Ref<engine::Transform> _carConnect;
    engine::Ref<engine::Transform> _balloonConnect;
    engine::Quaternion _lookRotation;
    engine::Vector3 _direction;
    engine::Ref<engine::Rope> _cableComponent;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void ResetRotation();
    void InitCableComponent();
    void EnableLineRenderer();
    // Whether the balloon's holder sits on a car (its parent's parent is tagged "Car", any case).
    bool IsOnCar() const;

    const engine::MethodTable* methodTable() const override;

private:
    void Unsubscribe();
};

} // namespace cars::accessories
