/*
 * Runs the car list from opening the gate to entering the garage. SwipeScroll starts it: the
 * street takes the cars out of the pool, puts each into a page of the scroll list, and then plays
 * a short opening scroll. Scroll changes update the current page, snap to it once a swipe has
 * slowed down, and drive the cars' wheels and tracks through the animator. A tap on a page picks
 * its car, which starts loading the car and its driver, locks touches, and opens the garage scene
 * when both loads are done. The pool must be filled before the street is shown, and the pages
 * added before the scroll is initialised.
 */
#include "src/cars/list/CarList.h"

#include <cmath>

#include "engine/core/Debug.h"
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/kits/scroll/InfiniteScroll.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/cars/core/CarManager.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarView.h"
#include "src/cars/core/ResourcesManager.h"
#include "src/shell/sceneloading/LockTouches.h"
#include "src/shell/sounds/Sound.h"

namespace cars::list {

using core::CarMovementSimulator;
using core::CarSimulationDirection;
using engine::GameObject;

// ---- GarageMenuObject ----

void GarageMenuObject::Start() { OpenOrCloseGate(true, nullptr); }

void GarageMenuObject::OpenOrCloseGate(bool isOpen, std::function<void()> onComplete) {
    engine::Transform* g = gate.get();
    if (!g) return;
    // A move still under way would pull the gate against the new one. It also makes repeated calls
    // harmless, such as those from this class's Start and from SwipeScroll::Start.
    engine::tween::KillTweensOf(g);
    isOpenGate = isOpen;
    engine::Tween move = engine::tween::LocalMoveY(g, isOpen ? openedGatePosY : 0.0f, 0.5f);
    if (isOpen) move.SetDelay(0.5f);
    if (onComplete) move.OnComplete(std::move(onComplete));
}

// ---- ObjectsPool ----

void ObjectsPool::Awake() { InitPool(); }

// Rebuilds the queue from the listed objects, each hidden at the pool's origin. Bodies are made
// non-kinematic but held in X, so a car can bounce on its page without rolling away.
void ObjectsPool::InitPool() {
    _poolObjectsQueue.clear();
    for (const auto& ref : _poolObjects) {
        GameObject* go = ref.get();
        if (!go) continue;
        go->transform()->SetParent(transform(), true);
        go->transform()->SetLocalPosition({0, 0, 0});
        go->SetActive(false);
        if (auto* body = go->GetComponent<engine::Rigidbody2D>()) {
            body->SetIsKinematic(false);
            body->SetConstraints(engine::RigidbodyConstraints2D::FreezePositionX);
        }
        if (auto* simulator = go->GetComponent<CarMovementSimulator>()) simulator->SetEnabled(true);
        _poolObjectsQueue.emplace_back(go);
    }
}

// Hands out cars in list order, skipping destroyed ones, and returns null when none is left. The
// car leaves the pool's hierarchy with its world position kept and is active from then on.
GameObject* ObjectsPool::Pop() {
    while (!_poolObjectsQueue.empty()) {
        GameObject* go = _poolObjectsQueue.front().get();
        _poolObjectsQueue.pop_front();
        if (!go) continue;
        go->transform()->SetParent(nullptr, true);
        go->SetActive(true);
        return go;
    }
    return nullptr;
}

// ---- CarsListAnimator ----

void CarsListAnimator::Initialize() {
    // The scene is searched once only; simulators that appear later are not added to the list.
    if (isInitialized) return;
    isInitialized = true;
    for (CarMovementSimulator* s : engine::FindObjectsOfType<CarMovementSimulator>()) _carMovementSimulators.emplace_back(s);
}

// Turns the scroll position into a movement since the last call: from 0.40 to 0.45 gives 0.05 and
// Front. A delta of zero counts as Back.
void CarsListAnimator::OnScrollValueChange() {
    Initialize();
    engine::ScrollRect* rect = carsListRect.get();
    if (_carMovementSimulators.empty() || !rect) return;
    const float position = rect->horizontalNormalizedPosition();
    const float delta = position - _lastNormalizedPosition;
    SimulateCars(delta, delta > 0 ? CarSimulationDirection::Front : CarSimulationDirection::Back);
    _lastNormalizedPosition = position;
}

// The torque follows the list's speed, while tracks and wheels follow the distance scrolled. Cars
// destroyed in the meantime are skipped.
void CarsListAnimator::SimulateCars(float delta, CarSimulationDirection direction) {
    Initialize();
    const float velocity = carsListRect ? carsListRect->velocity().x : 0.0f;
    for (const auto& ref : _carMovementSimulators) {
        CarMovementSimulator* s = ref.get();
        if (!s) continue;
        s->Torque(direction, velocity);
        s->DriveTrack(direction, delta);
        s->RotateWheels(delta);
    }
}

// ---- CustomInfinityScrollSnap ----

void CustomInfinityScrollSnap::Awake() {
    // The animator does not listen to the scroll itself; it is called at the end of this class's
    // OnScrollValueChange.
    _scrollRect = GetComponent<engine::ScrollRect>();
    if (engine::ScrollRect* rect = _scrollRect.get()) {
        _screensContainer = rect->content();
        rect->onValueChanged.AddListener([this](engine::Vector2) { OnScrollValueChange(); });
    }
    _carsListAnimator = GetComponent<CarsListAnimator>();
}

// With five pages the step is 0.25: position 0.6 gives 2.4 and so page 2, 0.65 gives 2.6 and so
// page 3. A step of 0, as with a single page, yields page 0 instead of a division by zero.
int CustomInfinityScrollSnap::PageAt(float normalizedPosition, float step) {
    return step > 0 ? static_cast<int>(std::lround(normalizedPosition / step)) : 0;
}

// Wraps a page number into 0 to _totalPages - 1. With five pages 7 becomes 2; -1 stays -1 after
// the remainder, since % keeps the sign in C++, and is then raised to 4. Without pages the number
// comes back unchanged.
int CustomInfinityScrollSnap::GetRelativePage(int nextPage) const {
    if (_totalPages <= 0) return nextPage;
    int page = nextPage % _totalPages;
    if (page < 0) page += _totalPages;
    return page;
}

// Counts the container's children, so it has to run after all pages were added.
void CustomInfinityScrollSnap::InitScroll(int page) {
    engine::RectTransform* container = _screensContainer.get();
    engine::ScrollRect* rect = _scrollRect.get();
    if (!container || !rect) return;
    _totalPages = container->childCount();
    // The normalized position runs from 0 at the first page to 1 at the last, so n pages have n -
    // 1 gaps: five pages give 0.25. A single page has no gap and gets 0.
    _step = _totalPages > 1 ? 1.0f / static_cast<float>(_totalPages - 1) : 0.0f;
    onPageFixed.Raise(GetRelativePage(_currentPage));
    if (page > 0) {
        _currentPage = page;
        rect->SetHorizontalNormalizedPosition(_step * static_cast<float>(page));
    }
    if (auto* endless = GetComponent<engine::InfiniteScroll>()) endless->Init();
    // Taken after the position and the endless list are set up, so LateUpdate does not mistake
    // these moves for a jump.
    _containerLastXPos = container->anchoredPosition().x;
}

// Scrolls back to the start and lays out all pages again for each item added.
void CustomInfinityScrollSnap::AddChild(GameObject* item, bool worldPositionStays) {
    engine::RectTransform* container = _screensContainer.get();
    if (!container || !item) return;
    if (engine::ScrollRect* rect = _scrollRect.get()) rect->SetHorizontalNormalizedPosition(0);
    item->transform()->SetParent(container, worldPositionStays);
    DistributePages();
}

// Places pages side by side from the container's left edge, centred in height. With a width of
// 800.6 and a coefficient of 1, _childSize is 800, pages stand at 0, 800 and 1600, and three of
// them make the container 2400 wide.
void CustomInfinityScrollSnap::DistributePages() {
    engine::RectTransform* container = _screensContainer.get();
    auto* own = dynamic_cast<engine::RectTransform*>(transform());
    if (!container || !own) return;
    if (engine::ScrollRect* rect = _scrollRect.get()) rect->SetHorizontalNormalizedPosition(0);
    const engine::Vector2 size{own->rect().width, own->rect().height};
    // Only the distance between pages is scaled by the coefficient; each page itself keeps the
    // full size of this view.
    _childSize = pageWidthCoef * std::trunc(size.x);
    float lastX = 0;
    for (int i = 0; i < container->childCount(); ++i) {
        auto* child = dynamic_cast<engine::RectTransform*>(container->GetChild(i));
        if (!child) continue;
        child->SetSizeDelta(size);
        child->SetAnchorMin({0, 0.5f});
        child->SetAnchorMax({0, 0.5f});
        child->SetPivot({0, 0.5f});
        lastX = std::trunc(_childSize * static_cast<float>(i));
        child->SetAnchoredPosition({lastX, 0});
    }
    container->SetSizeDelta({lastX + _childSize, container->sizeDelta().y});
}

void CustomInfinityScrollSnap::ShowItems(int from, int to, std::function<void()> onComplete) {
    _currentPage = to;
    _lastPage = 1;
    GoThroughItems(from, to, std::move(onComplete));
}

void CustomInfinityScrollSnap::GoThroughItems(int from, int, std::function<void()> onComplete) {
    engine::ScrollRect* rect = _scrollRect.get();
    if (!rect || _totalPages <= 0) return;
    // Two scroll tweens at once would both write the position, so the earlier one ends here.
    _moveScroll.Kill();
    rect->SetHorizontalNormalizedPosition(static_cast<float>(from) / static_cast<float>(_totalPages));
    engine::Ref<engine::ScrollRect> ref(rect);
    _moveScroll = engine::tween::To<float>(
        rect, [ref] { return ref ? ref->horizontalNormalizedPosition() : 0.0f; },
        [ref](float v) {
            if (engine::ScrollRect* r = ref.get()) r->SetHorizontalNormalizedPosition(v);
        },
        _step * static_cast<float>(_currentPage), 2.0f);
    if (onComplete) onComplete();
}

// The finger takes over from any running tween. This is the only place that arms the snap, so a
// scroll made by code alone does not trigger it.
void CustomInfinityScrollSnap::OnBeginDrag(engine::PointerEventData&) {
    _moveScroll.Kill();
    _canMoveToClosest = true;
}

void CustomInfinityScrollSnap::OnScrollValueChange() {
    engine::ScrollRect* rect = _scrollRect.get();
    if (!rect) return;
    const int page = PageAt(rect->horizontalNormalizedPosition(), _step);
    // The current page is replaced only when the nearest page changes, so a page set by other
    // methods survives small scroll movements.
    if (page != _lastPage) _currentPage = page;
    _lastPage = page;
    // The snap waits until the list is slower than 300 and neither a mouse button nor a finger is
    // down; earlier it would cut off the swipe. It aligns to the page already nearest, and the
    // sign of the velocity only tells the cars which way to move.
    if (_canMoveToClosest && std::fabs(rect->velocity().x) < 300 && !engine::Input::GetMouseButton(0) &&
        engine::Input::touchCount() == 0)
        ScrollMoveToClosest(rect->velocity().x > 0, true);
    if (CarsListAnimator* animator = _carsListAnimator.get()) animator->OnScrollValueChange();
}

void CustomInfinityScrollSnap::ScrollMoveToClosest(bool right, bool isAlignToCurrentPage) {
    if (!_canMoveToClosest) return;
    // The tween below moves the scroll and so can call OnScrollValueChange again; with the flag
    // still set, each step could start another snap.
    _canMoveToClosest = false;
    engine::ScrollRect* rect = _scrollRect.get();
    if (!rect) return;
    // From page 3, aligning targets 3; otherwise the target is 4 to the right or 2 to the left.
    const int target = isAlignToCurrentPage ? _currentPage : (right ? _currentPage + 1 : _currentPage - 1);
    // The first step of the tween measures its delta from here, so the cars do not get a sudden
    // large movement.
    _lastNormalizedPosition = rect->horizontalNormalizedPosition();
    engine::Ref<engine::ScrollRect> ref(rect);
    engine::Ref<CustomInfinityScrollSnap> self(this);
    _moveScroll = engine::tween::To<float>(
        rect, [ref] { return ref ? ref->horizontalNormalizedPosition() : 0.0f; },
        [ref, self, right](float v) {
            engine::ScrollRect* r = ref.get();
            CustomInfinityScrollSnap* s = self.get();
            if (!r || !s) return;
            // Remaining inertia would keep shifting the list between the tween's steps.
            r->StopMovement();
            r->SetHorizontalNormalizedPosition(v);
            if (CarsListAnimator* animator = s->_carsListAnimator.get())
                animator->SimulateCars(v - s->_lastNormalizedPosition,
                                       right ? CarSimulationDirection::Front : CarSimulationDirection::Back);
            s->_lastNormalizedPosition = v;
        },
        _step * static_cast<float>(target), 0.3f);
}

// Compares the container's place with that of the previous frame. A change from -200 to -260 is
// ordinary scrolling, while one from -200 to -4200 exceeds 1000 and resets the cars.
void CustomInfinityScrollSnap::LateUpdate() {
    engine::RectTransform* container = _screensContainer.get();
    if (!container) return;
    const float x = container->anchoredPosition().x;
    // The endless list moved its pages: put the listed cars back on their places, at rest.
    if (std::fabs(x - _containerLastXPos) > 1000) {
        for (core::CarView* car : engine::FindObjectsOfType<core::CarView>()) {
            // The same local place that InstantiateCarListItem gives a new car; change both
            // together.
            car->transform()->SetLocalPosition({car->anchorX, car->anchorY, -1000});
            car->transform()->SetLocalRotation(engine::Quaternion::identity());
            if (auto* body = car->GetComponent<engine::Rigidbody2D>()) body->SetVelocity({});
        }
    }
    _containerLastXPos = container->anchoredPosition().x;
}

// ---- OutDoorCars ----

void OutDoorCars::Awake() { _customInfinityScrollSnap = GetComponent<CustomInfinityScrollSnap>(); }

// The garage is kept because Pick later builds the scene name from it.
void OutDoorCars::ShowCars(ObjectsPool* carsPool, core::GarageNameEnum garage) {
    garageName = garage;
    StartCoroutine(ShowRoutine(carsPool, garage));
}

engine::Routine OutDoorCars::ShowRoutine(ObjectsPool* carsPool, core::GarageNameEnum garage) {
    // Nothing in the app writes saved cars; the list empties the folder each time it opens.
    const std::filesystem::path folder = std::filesystem::path(engine::Application::persistentDataPath()) / "Cars";
    // With an error code, a folder that cannot be created or opened does not throw: the iterator
    // then equals the end, the loop is skipped, and the list is still built. Subfolders stay, as
    // only regular files are removed.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file()) std::filesystem::remove(entry.path(), error);
    // Comes before the opening scroll, which needs _totalCarsCount and the finished pages.
    CreateCarList(carsPool, garage);
    StartCoroutine(AnimateScrollOnStart(0.5f));
    co_yield engine::WaitForNextFrame{};
}

void OutDoorCars::CreateCarList(ObjectsPool* carsPool, core::GarageNameEnum garage) {
    if (!carsPool || carsPool->objectsCount() == 0) return;
    // The count is the length of the queue, which shrinks with each Pop, so it is read before the
    // loop. In the loop condition it would end the loop halfway.
    _totalCarsCount = carsPool->objectsCount();
    for (int i = 0; i < _totalCarsCount; ++i)
        if (GameObject* car = carsPool->Pop()) InstantiateCarListItem(car, garage);
    if (auto* animator = GetComponent<CarsListAnimator>()) animator->Initialize();
    // Opens on the second page, index 1, once all items are in the container.
    if (CustomInfinityScrollSnap* snap = _customInfinityScrollSnap.get()) snap->InitScroll(1);
}

// Builds one page: the item joins the list first, then the car is set into it, and physics starts
// last, when the car stands on its place.
void OutDoorCars::InstantiateCarListItem(GameObject* car, core::GarageNameEnum) {
    GameObject* item = carListItem ? engine::Instantiate(carListItem.get()) : nullptr;
    if (!item || !car) return;
    if (CustomInfinityScrollSnap* snap = _customInfinityScrollSnap.get()) snap->AddChild(item, false);
    engine::Ref<OutDoorCars> self(this);
    engine::Ref<GameObject> carRef(car);
    // The handler holds references that are checked on the tap, so a tap after the street or the
    // car is gone does nothing.
    if (auto* button = item->GetComponentInChildren<engine::Button>(true))
        button->onClick.AddListener([self, carRef] {
            if (OutDoorCars* list = self.get(); list && carRef) list->Pick(carRef.get());
        });
    item->SetActive(true);
    auto* view = car->GetComponent<core::CarView>();
    // In the list the car is moved by the simulator and its body, so its animator and particles
    // are turned off.
    if (view) {
        view->ChangeEnableAnimator(false);
        view->ChangeParticleEnable(false, true);
    }
    car->transform()->SetParent(item->transform(), true);
    if (view) car->transform()->SetLocalPosition({view->anchorX, view->anchorY, -1000});
    if (view) view->EnablePhysics();
    if (auto* simulator = car->GetComponent<CarMovementSimulator>()) simulator->Initialize();
}

// Takes the first tap only; picked stays set until a failed load clears it. The car's object name
// doubles as its content key: a car named "Bus" is loaded from "Cars/Bus" plus the suffix, so
// renaming pool objects breaks the load.
void OutDoorCars::Pick(GameObject* car) {
    if (picked || !car) return;
    picked = true;
    if (auto* sound = GetComponent<Sound>()) sound->PlaySound();
    if (core::CarManager* manager = core::CarManager::instance.get()) manager->currentCarKey = car->name;
    if (auto* simulator = car->GetComponent<CarMovementSimulator>()) simulator->SimulateSelection();
    const core::CarScenesManager* scenes = core::CarScenesManager::instance.get();
    // The driver depends on the current game; without a scene manager the garage's name takes its
    // place.
    const std::string game = scenes ? scenes->currentGame : core::ToString(garageName);
    core::ResourcesManager::LoadCarPrefabFromOrlumen("Cars/" + car->name + core::ResourcesManager::kSuffix);
    core::ResourcesManager::LoadHeroPrefabFromOrlumen("Hero/Hero" + game + core::ResourcesManager::kSuffix);
    LockTouches::Lock();
    StartCoroutine(OpenGarageWhenLoaded("Garage_" + core::ToString(garageName), 1.7f));
}

// The scene name is passed by value because the routine outlives the temporary string that Pick
// hands over.
engine::Routine OutDoorCars::OpenGarageWhenLoaded(std::string scene, float earliest) {
    // The garage builds the car at once from the loaded templates: it opens only when both loads
    // have finished, and not before the car's hop (1.7 s).
    co_yield engine::WaitForSecondsRealtime{earliest};
    bool failed = false;
    while (!core::ResourcesManager::CarAndHeroLoaded(&failed)) co_yield engine::WaitForNextFrame{};
    if (failed) {
        engine::Debug::LogError("Car list: the car or the driver could not be loaded; the list stays");
        // Undoes what Pick set, so that the player can tap a car again.
        picked = false;
        LockTouches::Unlock();
        co_return;
    }
    if (core::CarScenesManager* scenes = core::CarScenesManager::instance.get()) scenes->LoadScene(scene, 0);
}

// Starts after the delay, so the list has time to settle, and quits when no cars were listed.
engine::Routine OutDoorCars::AnimateScrollOnStart(float delay) {
    co_yield engine::WaitForSeconds{delay};
    CustomInfinityScrollSnap* snap = _customInfinityScrollSnap.get();
    if (!snap || _totalCarsCount <= 0) co_return;
    const int r = engine::Random::Range(0, _totalCarsCount);
    // The start lies two pages after the end, wrapped at the number of cars. With five cars, r = 1
    // gives a scroll from 3 to 1, and r = 4 gives 6, which wraps to a start at 1.
    int from = r + 2;
    if (from > _totalCarsCount) from -= _totalCarsCount;
    snap->ShowItems(from, from - 2, nullptr);
    // The sound comes 0.4 s into the scroll, which itself runs for 2 s.
    co_yield engine::WaitForSeconds{0.4f};
    if (auto* sound = GetComponent<Sound>()) sound->PlaySound();
    co_yield engine::WaitForSeconds{0.6f};
    co_yield engine::WaitForSeconds{2};
}

// ---- SwipeScroll ----

void SwipeScroll::Awake() {
    // Done in Awake so that both values are set by the time this object's Start runs.
    instance = this;
    core::CarScenesManager::listedGarage() = garage.GarageName;
}

void SwipeScroll::Start() {
    // The front, the sky and the street are each optional; one that is not assigned is left out
    // and the rest still starts.
    if (GarageMenuObject* front = garage.garagePrefab.get()) {
        front->gameObject()->SetActive(true);
        if (engine::SortingGroup* group = front->bg.get()) group->sortingOrder = -2;
        front->OpenOrCloseGate(true, nullptr);
        if (SkyView* view = sky.get()) view->ColorTo(front->topColor, front->bottomColor, 0);
    }
    if (OutDoorCars* street = garage.outDoor.get()) {
        street->gameObject()->SetActive(true);
        // Relies on ObjectsPool::Awake having filled the queue; with an empty pool no list is
        // built.
        street->ShowCars(garage.carsPool.get(), garage.GarageName);
    }
}

// ---- CarSceneLoader ----

void CarSceneLoader::Start() {
    engine::tween::DelayedCall(this, 2.0f, [this] { _canLoad = true; });
}

// Calls in the first two seconds are dropped, not queued, so the button has to be pressed again.
void CarSceneLoader::LoadScene(const std::string& sceneName) {
    if (!_canLoad) return;
    if (core::CarScenesManager* scenes = core::CarScenesManager::instance.get()) scenes->LoadScene(sceneName, 1);
}

// Does not look at _canLoad, so the way back to the menu is open from the start.
void CarSceneLoader::LoadMenu() {
    if (core::CarScenesManager* scenes = core::CarScenesManager::instance.get()) scenes->LoadScene("Menu", 0);
}

} // namespace cars::list
