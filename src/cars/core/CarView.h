#pragma once
// The car body at run time: its paintable texture (a readable copy of the body sprite that the
// paint, sponge and sticker tools write into), the record of fitted wheels and upgrades, the wheel
// slots and the switches that the garage, the car list and the tracks flip on the car.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Collider2D;
class GameObject;
class ParticleSystem;
class Rigidbody2D;
class Texture2D;
class Transform;
} // namespace engine

namespace cars::core {

class CarWheel;
class SkiPositionSetter;

enum class WheelPosition { Front = 0, Rear = 1, MiddleFront = 2, MiddleRear = 3 };

struct CustomVector3 {
    float x = 0, y = 0, z = 0;
};

struct UpgradeModel {
    std::string key;
    std::string type;
    CustomVector3 position;
};

class CarView : public engine::Behaviour {
public:
    static inline engine::Ref<CarView> instance;
    // The paintable body texture and an untouched copy; they belong to the live car.
    static inline engine::Ref<engine::Texture2D> mainTexture;
    static inline engine::Ref<engine::Texture2D> firstLoadTexture;

    std::string carKey;
    std::vector<UpgradeModel> upgrades;
    // The attached upgrade objects, index for index with `upgrades`.
    std::vector<engine::Ref<engine::GameObject>> dragableUpgrades;
    engine::Ref<engine::Animator> carAnimator;
    std::vector<engine::Vector2> carColliderPoints;
    float anchorX = 550;
    float anchorY = 0;
    std::string frontWheelKey, rearWheelKey, middleFrontWheelKey, middleRearWheelKey;
    bool isSkiingCar = false;
    bool _isOverrideSkiPosition = false;
    engine::Vector2 _initSkiPosition;

    void Awake() override;
    void OnDestroy() override;

    // Makes `mainTexture` and `firstLoadTexture` from the body sprite and shows the body over
    // `mainTexture`.
    void SetMainTexture();
    void SetMainSprite();

    void SetWheel(WheelPosition position, const engine::GameObject* wheel);
    void CreateWheel(WheelPosition position, const engine::GameObject* wheel);
    void ChangeWheel(const std::string& wheelKey, WheelPosition position);
    static std::string GetWheelName(WheelPosition position);
    std::string GetWheelKey(WheelPosition position) const;

    void AddUpgrade(engine::GameObject* upgrade, const std::string& key, const std::string& type);
    void RemoveUpgrade(const std::string& upgradeKey);
    void SetEnabledUpgradesColliders(bool value);

    void EnablePhysics();
    void DisablePhysics();
    void FreezeWheelsByX();
    void ChangeEnableAnimator(bool enable);
    void ChangeParticleEnable(bool enable, bool disableWheelParticles);
    void WheelParticleEnable(bool enable);
    void DisableCarAnimator();
    void EnableCarAnimator();
    void ResetCollider();
    void SetCollider();
    void DisableMotor();

private:
    void ChangePhysicsWheels(int bodyType);
    // Moves a fitted ski's slot by the ski table of the template, when it lists this car.
    void PlaceSki(engine::Transform* slot, const SkiPositionSetter* setter) const;
    std::vector<engine::Rigidbody2D*> WheelBodies() const;

    engine::Ref<CarWheel> _currentCarWheel;
    engine::Ref<engine::Rigidbody2D> _carRigidbody2D;
    std::vector<engine::Ref<engine::ParticleSystem>> _carsParticle;
};

} // namespace cars::core
