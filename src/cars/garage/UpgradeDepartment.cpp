/*
 * Offers upgrade items one at a time, loading each prefab only when its turn comes. A platform
 * queues the keys that are not on the car, takes the front one, loads it asynchronously,
 * instantiates it hidden, then drops, shows the item and rises with it. Two guards keep a platform
 * to one item: `_isNext` is false while a load runs, and `platformState` is NotEmpty once the item
 * exists. The content handle travels with the item, so the loaded prefab is held for as long as
 * the item needs it.
 */
#include "src/cars/garage/UpgradeDepartment.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "src/cars/core/CarView.h"
#include "src/cars/core/ResourcesManager.h"
#include "src/cars/garage/DragableUpgrade.h"
#include "src/cars/garage/PaintDepartment.h"
#include "src/foundation/RandomizeExtensions.h"

namespace cars::garage {

using engine::GameObject;

// ---- UpgradeDepartment ----

void UpgradeDepartment::Awake() {
    instance = this;
    FindUpgradesPlatforms();
}

void UpgradeDepartment::FindUpgradesPlatforms() {
    // The platforms wait hidden until the department is shown, so hidden ones count too.
    _upgradePlatforms.clear();
    for (UpgradePlatform* p : engine::FindObjectsOfType<UpgradePlatform>(true)) _upgradePlatforms.emplace_back(p);
}

void UpgradeDepartment::PrepareCar() {
    // Painting goes off and the car's polygon collider comes on; each half is skipped on its own
    // when its object is missing.
    if (PaintDepartment* paint = PaintDepartment::instance.get())
        if (paint::Glimbrush* canvas = paint->glimbrush.get()) canvas->SetEnabled(false);
    if (core::CarView* car = core::CarView::instance.get())
        if (auto* collider = car->GetComponent<engine::PolygonCollider2D>()) collider->SetEnabled(true);
}

UpgradePlatform* UpgradeDepartment::GetUpgradesPlatform(const std::string& upgradeType) const {
    // Platforms that are gone are skipped and the first match wins; callers must expect null for
    // an unknown type.
    for (const auto& p : _upgradePlatforms)
        if (UpgradePlatform* platform = p.get(); platform && platform->upgradeType == upgradeType) return platform;
    return nullptr;
}

// ---- UpgradePlatform ----

namespace {

// With no car on stage no key counts as fitted, so every key is then offered.
bool OnCar(const std::string& key) {
    core::CarView* car = core::CarView::instance.get();
    if (!car) return false;
    return std::any_of(car->upgrades.begin(), car->upgrades.end(), [&](const core::UpgradeModel& m) { return m.key == key; });
}

DragableUpgrade* FittedWithKey(const std::string& key) {
    core::CarView* car = core::CarView::instance.get();
    if (!car) return nullptr;
    // The two lists are matched by index, and the loop stops at the end of the shorter one. With
    // three upgrades and two draggable objects, the third upgrade is never looked at. An entry
    // whose object is gone is passed over and the search goes on.
    for (std::size_t i = 0; i < car->upgrades.size() && i < car->dragableUpgrades.size(); ++i)
        if (car->upgrades[i].key == key)
            if (GameObject* go = car->dragableUpgrades[i].get()) return go->GetComponent<DragableUpgrade>();
    return nullptr;
}

} // namespace

void UpgradePlatform::Start() {
    platformState = UpgradePlatformState::Empty;
    RandomizeExtensions::Shuffle(upgradesKeys);
    AddUpgradesToQueue();
    // One fitted key is enough to keep a Disposable platform from offering anything at the start,
    // even though its other keys are already queued.
    if (!(upgradesAttachingBehavior == UpgradesAttachingBehavior::Disposable && CheckIsAnyDisposableUpgradeOnCar()))
        CreateNextUpgrade();
}

// Starts both lists afresh from `upgradesKeys`, in their shuffled order. A fitted key is left out
// of the queue, and only a Balloon platform keeps hold of the fitted item itself.
void UpgradePlatform::AddUpgradesToQueue() {
    _upgradesKeysQueue.clear();
    balloonsList.clear();
    for (const std::string& key : upgradesKeys) {
        if (!OnCar(key)) {
            _upgradesKeysQueue.push_back(key);
        } else if (upgradesAttachingBehavior == UpgradesAttachingBehavior::Balloon) {
            if (DragableUpgrade* fitted = FittedWithKey(key)) balloonsList.emplace_back(fitted);
        }
    }
}

bool UpgradePlatform::CheckIsAnyDisposableUpgradeOnCar() const {
    return std::any_of(upgradesKeys.begin(), upgradesKeys.end(), OnCar);
}

void UpgradePlatform::CreateNextUpgrade() {
    // This covers an item already on the platform; `_isNext` below covers one still loading, when
    // the state is still Empty. Without the second check, a call during a load would start
    // another.
    if (platformState == UpgradePlatformState::NotEmpty) return;
    if (_upgradesKeysQueue.empty() || !_isNext) return;
    const std::string key = _upgradesKeysQueue.front();
    _upgradesKeysQueue.pop_front();
    _isNext = false;
    GetUpgradePrefab(upgradeType, key);
}

void UpgradePlatform::GetUpgradePrefab(const std::string& type, const std::string& key) {
    // For the default path, type "A" and key "b", the path is "UpgradesCity/A/b" followed by the
    // suffix.
    LoadUpgradePrefabFromOrlumen(mainPath + "/" + type + "/" + key + core::ResourcesManager::kSuffix, type, key);
}

void UpgradePlatform::LoadUpgradePrefabFromOrlumen(const std::string& objectPath, const std::string& type,
                                                    const std::string& key) {
    engine::ContentHandle handle = engine::Content::LoadAssetAsync<GameObject>(objectPath);
    engine::Ref<UpgradePlatform> self(this);
    handle->OnCompleted([self, type, key](engine::AsyncOperation& op) {
        // The handle is taken from the finished operation. Capturing `handle` in the callback
        // would make the operation's own callback keep the operation alive.
        auto loaded = std::static_pointer_cast<engine::ContentOperation>(op.shared_from_this());
        UpgradePlatform* platform = self.get();
        auto* made = static_cast<engine::ContentOperation&>(op).Result<GameObject>();
        // The platform may have been destroyed during the load, so the handle is released here, as
        // no item will take it over.
        if (!platform || !made) {
            engine::Content::Release(loaded);
            if (platform) platform->_isNext = true; // a failed load lets the next key come
            return;
        }
        // Key and type are written to the loaded prefab before it is instantiated, and the new
        // item is expected to carry them over.
        if (auto* drag = made->GetComponent<DragableUpgrade>()) {
            drag->key = key;
            drag->type = type;
        }
        platform->InstantiateNewUpgrade(made, loaded);
    });
}

void UpgradePlatform::InstantiateNewUpgrade(GameObject* upgrade, engine::ContentHandle handle) {
    GameObject* item = engine::Instantiate(upgrade, transform(), false);
    auto* drag = item->GetComponent<DragableUpgrade>();
    // The item takes over the handle. Without a DragableUpgrade there is nothing to keep it, so it
    // is released at once; a null handle needs no release.
    if (drag) drag->_contentHandle = std::move(handle);
    else if (handle) engine::Content::Release(handle);
    const float size = drag ? drag->garageSize : 1;
    item->transform()->SetLocalScale({size, size, 0});
    item->SetActive(false);
    _currentUpgarde = item;
    if (drag) drag->upgradeState = UpgradeState::OnPlatform;
    platformState = UpgradePlatformState::NotEmpty;
    if (auto* collider = item->GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
    // The load is over, and from here the NotEmpty state set above is what holds back the next
    // item.
    _isNext = true;
    engine::Ref<GameObject> ref(item);
    engine::Ref<UpgradePlatform> self(this);
    PopIn([ref, self] {
        GameObject* i = ref.get();
        UpgradePlatform* platform = self.get();
        if (!i || !platform) return;
        i->SetActive(true);
        // The collider comes on only at the top, so the item cannot be grabbed during the rise.
        platform->PopUp([ref] {
            if (GameObject* up = ref.get())
                if (auto* collider = up->GetComponent<engine::Collider2D>()) collider->SetEnabled(true);
        });
    });
}

void UpgradePlatform::PopIn(std::function<void()> onComplete) {
    // PopUp returns to this height, so PopIn must begin at rest: from y 40 the platform goes to
    // -460 and back to 40.
    _platformStartYPosition = transform()->localPosition().y;
    engine::tween::LocalMoveY(transform(), _platformStartYPosition - 500, 0.75f).OnComplete(std::move(onComplete));
}

void UpgradePlatform::PopUp(std::function<void()> onComplete) {
    engine::tween::LocalMoveY(transform(), _platformStartYPosition, 0.75f).OnComplete(std::move(onComplete));
}

void UpgradePlatform::AddUpgradeToQueue(const std::string& upgradeKey) {
    // The key joins the back of the queue, so keys already waiting come first. On an occupied
    // platform it waits until a later call finds the platform empty.
    _upgradesKeysQueue.push_back(upgradeKey);
    if (platformState == UpgradePlatformState::Empty) CreateNextUpgrade();
}

void UpgradePlatform::OnQueueAdd() {
    if (platformState == UpgradePlatformState::Empty) CreateNextUpgrade();
}

void UpgradePlatform::ActivateCurrentUpgrade() {
    if (GameObject* item = _currentUpgarde.get()) item->SetActive(true);
}

} // namespace cars::garage
