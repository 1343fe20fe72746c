#pragma once
// Keeps the car built in the garage through the scene loads between garage and track: snapshots
// its pose when it leaves for a track, freezes and restores it when a garage loads, switches its
// components between garage and track mode, and destroys it when the car list loads again.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "src/cars/core/CloneTransform.h"

namespace engine {
class ConstantForce2D;
class GameObject;
} // namespace engine

namespace cars::core {

class CarSounds;
class CarView;
class HeroAnimation;

class CarManager : public engine::Behaviour {
public:
    static inline engine::Ref<CarManager> instance;

    std::string currentCarKey;
    engine::Ref<CarSounds> carSound;
    engine::Ref<engine::ConstantForce2D> carConstantForce2D;
    engine::Ref<CarView> currentCarView;
    std::optional<CloneTransform> _carTransform;
    std::optional<CloneTransform> _heroTransform;
    std::vector<std::optional<CloneTransform>> _wheelsTransform;
    engine::Ref<HeroAnimation> _heroAnimation;
    int _initialHeroSortingOrder = 0;
    engine::Ref<engine::GameObject> _carInMemory;

    void Awake() override;
    void OnDestroy() override;

    void SetCarInMemory(engine::GameObject* car);
    void SaveCar();
    void SetupCarComponents(engine::GameObject* car, bool enabled, bool isGarage);
    void ResetCar();
    void ResetHero();
    void DestroyCarInMemory();
};

} // namespace cars::core
