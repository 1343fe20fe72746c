/*
 * Keeps the queue, the state and the loading flag that decide when a platform may bring its next
 * item: a key must be waiting, the platform must be empty and no load may be running. Taking an
 * item off only changes the state, so a further call is needed to bring the next one.
 */
#pragma once
// The upgrade department: platforms that each offer the items of one upgrade type, one at a time,
// in a shuffled order, skipping what is already on the car; the department switches painting off.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "src/cars/garage/Garage.h"

namespace cars::garage {

class DragableUpgrade;

enum class UpgradePlatformState { NotEmpty = 0, Empty = 1 };
// Disposable offers nothing at the start if any of its keys is on the car, Balloon also collects
// the fitted items, and Default just skips them.
enum class UpgradesAttachingBehavior { Disposable = 0, Balloon = 1, Default = 2 };

class UpgradePlatform : public engine::Behaviour {
public:
    std::string mainPath = "UpgradesCity";
    std::string upgradeType;
    UpgradesAttachingBehavior upgradesAttachingBehavior = UpgradesAttachingBehavior::Default;
    std::vector<std::string> upgradesKeys;
    UpgradePlatformState platformState = UpgradePlatformState::Empty;
    std::vector<engine::Ref<DragableUpgrade>> balloonsList;
    // Resting height, written by PopIn and read by PopUp, so it means nothing before the first
    // PopIn.
    float _platformStartYPosition = 0;
    // Keys still to come, front first; the one loading or on show has already left.
    std::deque<std::string> _upgradesKeysQueue;
    engine::Ref<engine::GameObject> _currentUpgarde;
    // False from the moment a key is taken until its item is made or its load fails.
    bool _isNext = true;

    void Start() override;
    void AddUpgradesToQueue();
    bool CheckIsAnyDisposableUpgradeOnCar() const;
    void CreateNextUpgrade();
    void GetUpgradePrefab(const std::string& type, const std::string& key);
    void LoadUpgradePrefabFromOrlumen(const std::string& objectPath, const std::string& type, const std::string& key);
    void InstantiateNewUpgrade(engine::GameObject* upgrade, engine::ContentHandle handle = nullptr);
    void PopIn(std::function<void()> onComplete);
    void PopUp(std::function<void()> onComplete);
    // Starts no load itself; follow it with OnQueueAdd or AddUpgradeToQueue to bring the next
    // item.
    void PullUpgradeOutOfPlatform() { platformState = UpgradePlatformState::Empty; }
    void AddUpgradeToQueue(const std::string& upgradeKey);
    void OnQueueAdd();
    void ActivateCurrentUpgrade();
};

class UpgradeDepartment : public DepartmentBase {
public:
    static inline engine::Ref<UpgradeDepartment> instance;
    std::vector<engine::Ref<UpgradePlatform>> _upgradePlatforms;

    void Awake() override;
    void PrepareCar() override;
    UpgradePlatform* GetUpgradesPlatform(const std::string& upgradeType) const;
    void FindUpgradesPlatforms();
};

} // namespace cars::garage
