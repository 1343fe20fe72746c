#pragma once
// An upgrade item dragged from its platform onto the car, where its attach point lands on the
// body and it rides under the car's "Upgrades" object (across tracks and garages); dropped beside
// the car it falls away and its key goes back to the platform. A balloon platform keeps at most two
// balloons on the car: a third makes the oldest fly away.

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SortingGroup;
class Transform;
} // namespace engine

namespace cars::core {
class HeroAnimation;
}

namespace cars::garage {

class UpgradePlatform;

enum class UpgradeState { Dragging = 0, OnPlatform = 1, Attached = 2, Falling = 3, FlyingUp = 4 };

class DragableUpgrade : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> attachPoint;
    float garageSize = 150;
    float upgradeSizeOffset = 1;
    std::string key;
    std::string type;
    UpgradeState upgradeState = UpgradeState::Dragging;
    engine::Ref<UpgradePlatform> _upgradePlatform;
    engine::Ref<core::HeroAnimation> _heroInCar;
    bool isBaloon = false;
    float yOffset = 1;
    bool _isScaled = false;
    engine::Vector2 _startScale;
    engine::Ref<engine::SortingGroup> _sortingGroup;
    bool isDestroyCompleted = true;
    // The load of the template this item was made from: released when the item is gone, so a
    // fitted item's template stays loaded while it rides on the car.
    engine::ContentHandle _contentHandle;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    // The start-up, run again by the garage for each item of a kept car.
    void StartUp();
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnApplicationFocus(bool focused) override;
    void FlyUp();

    // The car's collider point under the attach point (or within 0.9 of it), if any.
    static bool AttachHit(engine::Vector2 at, engine::Vector2& hit);

private:
    void OnAnySceneLoaded();
    void Drop(engine::Vector2 finger);
    void Attach(engine::Vector2 hitPoint);
    void DropDown();
    bool listening_ = false;
};

} // namespace cars::garage
