/*
 * Moves an upgrade item through its states: from the platform into a drag, then onto the car or
 * into a fall, and for a surplus balloon from the car into a flight upwards. The platform holds
 * the queue of keys and the list of fitted balloons, so a key is handed back when its item is
 * lost. The car's upgrade colliders are switched off when a drag starts and on again after a miss,
 * a loss of focus or a finished attachment. Fitted items outlive their garage, so each scene load
 * decides whether an item travels on or is destroyed.
 */
#include "src/cars/garage/DragableUpgrade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarView.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/garage/DragableSticker.h"
#include "src/cars/garage/PaintDepartment.h"
#include "src/cars/garage/UpgradeDepartment.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"
#include "src/shell/sounds/Sound.h"

namespace cars::garage {

using engine::GameObject;

void DragableUpgrade::Awake() {
    const engine::Vector3 s = transform()->localScale();
    // Kept from before any drag, as the drag scale is worked out from the original size.
    _startScale = {s.x, s.y};
    _sortingGroup = GetComponent<engine::SortingGroup>();
}

// listening_ records that the subscription really took place, since there may be no scene manager
// yet.
void DragableUpgrade::OnEnable() {
    if (GlobalSceneManager* scenes = GlobalSceneManager::instance.get()) {
        scenes->onAnySceneLoaded.Add(this, &DragableUpgrade::OnAnySceneLoaded);
        listening_ = true;
    }
}

void DragableUpgrade::OnDisable() {
    if (!listening_) return;
    if (GlobalSceneManager* scenes = GlobalSceneManager::instance.get()) scenes->onAnySceneLoaded.Remove(this, &DragableUpgrade::OnAnySceneLoaded);
    listening_ = false;
}

// Calling OnDisable again is harmless because listening_ is false after the first removal. The
// content handle is released here and not on disabling, so a disabled item keeps its template
// loaded.
void DragableUpgrade::OnDestroy() {
    OnDisable();
    if (_contentHandle) engine::Content::Release(_contentHandle);
    _contentHandle = nullptr;
}

// An item travels to a scene whose name contains "City_" or "Garage_", unless it is falling or
// flying away, when isDestroyCompleted is false. In other cases it is destroyed with the load.
void DragableUpgrade::OnAnySceneLoaded() {
    const std::string scene = GlobalSceneManager::currentSceneName();
    const bool travels = scene.find("City_") != std::string::npos || scene.find("Garage_") != std::string::npos;
    if (travels && isDestroyCompleted) {
        // StartUp looks for a platform just when none is set, so the old reference must be cleared
        // first.
        _upgradePlatform = nullptr; // the last garage's platform is gone; find this garage's one
        StartUp();
        return;
    }
    StopAllCoroutines();
    engine::Object::Destroy(gameObject());
}

void DragableUpgrade::Start() { StartUp(); }

// Safe to repeat: it fills in a missing platform and refreshes the hero. Outside scenes whose
// names start with "Garage" no platform is looked up, and an item without one refuses to be
// dragged.
void DragableUpgrade::StartUp() {
    const std::string scene = GlobalSceneManager::currentSceneName();
    if (scene.rfind("Garage", 0) == 0 && !_upgradePlatform)
        if (UpgradeDepartment* department = UpgradeDepartment::instance.get())
            _upgradePlatform = department->GetUpgradesPlatform(type);
    if (core::CarScenesManager::IsTrack()) gameObject()->layer = 11;
    _heroInCar = core::HeroAnimation::instance;
}

// Painting is paused from press to release, so a finger holding an item does not also paint the
// car.
void DragableUpgrade::OnPointerDown(engine::PointerEventData&) {
    if (PaintDepartment* paint = PaintDepartment::instance.get()) paint->SetActivePaint(false);
}

void DragableUpgrade::OnPointerUp(engine::PointerEventData&) {
    if (PaintDepartment* paint = PaintDepartment::instance.get()) paint->SetActivePaint(true);
}

void DragableUpgrade::OnBeginDrag(engine::PointerEventData& data) {
    // A balloon keeps its distance from the finger instead of jumping to the fixed offset: a
    // balloon at height 3 held at 2.2 gets an offset of 0.8.
    if (isBaloon) yOffset = transform()->position().y - FingerWorldPoint(data.position).y;
    UpgradePlatform* platform = _upgradePlatform.get();
    if (!platform || engine::Input::touchCount() != 1) return;
    if (upgradeState == UpgradeState::OnPlatform) {
        platform->PullUpgradeOutOfPlatform();
        // A disposable platform leaves the place empty; the others put out the next item at once.
        if (platform->upgradesAttachingBehavior != UpgradesAttachingBehavior::Disposable) platform->CreateNextUpgrade();
    } else if (platform->upgradesAttachingBehavior == UpgradesAttachingBehavior::Balloon) {
        // A fitted balloon that is picked up again leaves the list, because Attach appends it
        // anew. Left in, it would count against the limit twice.
        auto& list = platform->balloonsList;
        list.erase(std::remove_if(list.begin(), list.end(), [this](const engine::Ref<DragableUpgrade>& b) { return b.get() == this; }),
                   list.end());
    }
    // Lifts the item above its surroundings during the drag; Attach takes the same 200 off again,
    // so the two numbers must stay equal.
    if (engine::SortingGroup* group = _sortingGroup.get()) group->sortingOrder += 200;
    // The resize happens on the first drag alone, so later pick-ups do not restart it. A start
    // scale of 0.5 with a size offset of 1.2 gives 0.6.
    if (!_isScaled) {
        _isScaled = true;
        const float s = _startScale.x * upgradeSizeOffset;
        engine::tween::Scale(transform(), {s, s, 0}, 1.0f);
    }
    transform()->SetParent(nullptr, true);
    // Fitted upgrades give up their colliders during the drag, and this key is taken off the car
    // in case the item was already fitted.
    if (core::CarView* car = core::CarView::instance.get()) {
        car->SetEnabledUpgradesColliders(false);
        car->RemoveUpgrade(key);
    }
    // Set last, once the drag is accepted; moving, dropping and loss of focus all check this
    // state.
    upgradeState = UpgradeState::Dragging;
}

void DragableUpgrade::OnDrag(engine::PointerEventData& data) {
    if (upgradeState == UpgradeState::Dragging) FollowFinger(transform(), yOffset, data.position);
}

// Tries the exact point first and then circles growing by 0.1, so a near part of the car is found
// before a far one. A body 0.25 away is missed at radius 0.2 and found at 0.3, and its closest
// point becomes the hit. When nothing is found, hit is left unwritten.
bool DragableUpgrade::AttachHit(engine::Vector2 at, engine::Vector2& hit) {
    for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll(at))
        if (c->gameObject()->tag == "Car") {
            hit = at;
            return true;
        }
    for (float radius = 0; radius < 1; radius += 0.1f) {
        for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(at, radius))
            if (c->gameObject()->tag == "Car") {
                hit = c->ClosestPoint(at);
                return true;
            }
    }
    return false;
}

void DragableUpgrade::OnEndDrag(engine::PointerEventData& data) {
    if (upgradeState != UpgradeState::Dragging) return;
    Drop(data.position);
}

void DragableUpgrade::Drop(engine::Vector2) {
    // The move is stopped before the position is read, so the test uses the place where the item
    // is seen. The finger's position plays no part.
    engine::tween::KillTweensOf(transform());
    const engine::Vector3 anchor = attachPoint ? attachPoint->position() : transform()->position();
    engine::Vector2 hit;
    UpgradePlatform* platform = _upgradePlatform.get();
    if (!AttachHit({anchor.x, anchor.y}, hit)) {
        if (platform) {
            // The key goes back before the next item is requested, so that it is in the queue by
            // then.
            platform->AddUpgradeToQueue(key);
            platform->CreateNextUpgrade();
        }
        if (core::CarView* car = core::CarView::instance.get()) car->SetEnabledUpgradesColliders(true);
        upgradeState = UpgradeState::Falling;
        DropDown();
        return;
    }
    Attach(hit);
}

// Shifts the whole item so that its attach point, not its centre, lands on the hit. With the item
// at (2, 3), the attach point at (2, 2.5) and a hit at (1.8, 2), the target is (1.8, 2.5).
void DragableUpgrade::Attach(engine::Vector2 hitPoint) {
    const engine::Vector3 anchor = attachPoint ? attachPoint->position() : transform()->position();
    const engine::Vector3 at = transform()->position();
    const engine::Vector3 target{hitPoint.x - anchor.x + at.x, hitPoint.y - anchor.y + at.y, at.z};
    if (engine::SortingGroup* group = _sortingGroup.get()) group->sortingOrder -= 200;
    engine::Ref<DragableUpgrade> self(this);
    // Joining the car waits for the end of the move. The callback gives up if the item or the car
    // has gone by then.
    engine::tween::Move(transform(), target, 0.3f).OnComplete([self] {
        DragableUpgrade* item = self.get();
        core::CarView* car = core::CarView::instance.get();
        if (!item || !car) return;
        engine::Transform* holder = car->transform()->Find("Upgrades");
        // Falls back to the car itself when it has no "Upgrades" child.
        item->transform()->SetParent(holder ? holder : car->transform(), true);
        car->AddUpgrade(item->gameObject(), item->key, item->type);
        if (auto* collider = item->GetComponent<engine::Collider2D>()) collider->SetEnabled(true);
        car->SetEnabledUpgradesColliders(true);
    });
    UpgradePlatform* platform = _upgradePlatform.get();
    if (platform && platform->upgradesAttachingBehavior == UpgradesAttachingBehavior::Balloon) {
        if (gameObject()->tag == "Ballon") {
            // Counts the live balloons fitted so far, oldest first; this item is not in the list
            // yet. With A and B fitted, adding C sends A away and leaves B and C.
            std::vector<DragableUpgrade*> balloons;
            for (const auto& b : platform->balloonsList)
                if (DragableUpgrade* d = b.get(); d && d->gameObject()->tag == "Ballon") balloons.push_back(d);
            if (balloons.size() >= 2) {
                DragableUpgrade* oldest = balloons.front();
                auto& list = platform->balloonsList;
                // The erase relies on finding a match, which holds because oldest was taken from
                // this same list.
                list.erase(std::find_if(list.begin(), list.end(), [oldest](const engine::Ref<DragableUpgrade>& b) { return b.get() == oldest; }));
                if (core::CarView* car = core::CarView::instance.get()) car->RemoveUpgrade(oldest->key);
                platform->AddUpgradeToQueue(oldest->key);
                platform->CreateNextUpgrade();
                oldest->upgradeState = UpgradeState::FlyingUp;
                oldest->FlyUp();
            }
        }
        // Appending at the end keeps the list in order of fitting, which the choice of the oldest
        // depends on.
        platform->balloonsList.emplace_back(this);
    }
    upgradeState = UpgradeState::Attached;
    if (auto* sound = GetComponent<Sound>()) sound->PlaySound();
    if (core::HeroAnimation* hero = _heroInCar.get()) hero->PlayAnimOnPaste();
}

// Child colliders go off as well, so no part of the falling item can be caught. Clearing
// isDestroyCompleted makes a scene load during the fall destroy the item.
void DragableUpgrade::DropDown() {
    transform()->SetParent(nullptr, true);
    for (engine::Collider2D* c : GetComponentsInChildren<engine::Collider2D>(true)) c->SetEnabled(false);
    isDestroyCompleted = false;
    engine::Ref<DragableUpgrade> self(this);
    engine::tween::MoveY(transform(), -15, 1.3f).SetEase(engine::Ease::InCubic).OnComplete([self] {
        if (DragableUpgrade* item = self.get()) {
            item->isDestroyCompleted = true;
            engine::Object::Destroy(item->gameObject());
        }
    });
}

// The balloon leaves its parent first, so the car no longer carries it as it rises.
void DragableUpgrade::FlyUp() {
    transform()->SetParent(nullptr, true);
    // Until it is gone a scene load must destroy it rather than let it travel.
    isDestroyCompleted = false;
    engine::Ref<DragableUpgrade> self(this);
    engine::tween::MoveY(transform(), 15, 1.3f).SetEase(engine::Ease::InCubic).OnComplete([self] {
        if (DragableUpgrade* item = self.get()) {
            item->isDestroyCompleted = true;
            engine::Object::Destroy(item->gameObject());
        }
    });
}

// An interrupted drag is treated as a miss even above the car: the key returns to the platform and
// the item falls. The Falling state makes a later release do nothing.
void DragableUpgrade::OnApplicationFocus(bool focused) {
    if (focused || upgradeState != UpgradeState::Dragging) return;
    UpgradePlatform* platform = _upgradePlatform.get();
    if (platform) {
        platform->AddUpgradeToQueue(key);
        platform->CreateNextUpgrade();
    }
    if (core::CarView* car = core::CarView::instance.get()) car->SetEnabledUpgradesColliders(true);
    upgradeState = UpgradeState::Falling;
    DropDown();
}

} // namespace cars::garage
