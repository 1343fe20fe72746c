#pragma once
// The car list: the garage front with its gate and sky, the street of cars on an endless
// horizontal list, the cars' reaction to scrolling and taps, the pick that opens the garage,
// and the scene buttons of the cars game.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "src/cars/core/CarMovementSimulator.h"
#include "src/cars/core/GarageNameEnum.h"
#include "src/cars/accessories/SkyView.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class SpriteRenderer;
class SortingGroup;
class Transform;
class InfiniteScroll;
} // namespace engine

class Sound;

namespace cars::list {

// The sky behind the garage is the cars game's two-colour sky.
using SkyView = accessories::SkyView;

class GarageMenuObject : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> gate;
    engine::Ref<engine::SortingGroup> bg;
    engine::Color topColor{0.35f, 0.6f, 0.95f, 1};
    engine::Color bottomColor{0.75f, 0.9f, 1, 1};
    float openedGatePosY = 10;
    bool isOpenGate = false;

    void Start() override;
    void OpenOrCloseGate(bool isOpen, std::function<void()> onComplete);
};

class ObjectsPool : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> _poolObjects;
    std::deque<engine::Ref<engine::GameObject>> _poolObjectsQueue;

    void Awake() override;
    void InitPool();
    engine::GameObject* Pop();
    int objectsCount() const { return static_cast<int>(_poolObjectsQueue.size()); }
};

class CarsListAnimator : public engine::Behaviour {
public:
    engine::Ref<engine::ScrollRect> carsListRect;
    std::vector<engine::Ref<core::CarMovementSimulator>> _carMovementSimulators;
    float _lastNormalizedPosition = 0;
    bool isInitialized = false;

    void Initialize();
    void OnScrollValueChange();
    void SimulateCars(float delta, core::CarSimulationDirection direction);
};

class CustomInfinityScrollSnap : public engine::Behaviour {
public:
    float pageWidthCoef = 1;
    engine::Event<int> onPageFixed;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::RectTransform> _screensContainer;
    float _childSize = 0;
    float _step = 0;
    float _containerLastXPos = 0;
    int _currentPage = 0;
    int _lastPage = 0;
    int _totalPages = 0;
    engine::Tween _moveScroll;
    engine::Ref<CarsListAnimator> _carsListAnimator;
    float _lastNormalizedPosition = 0;
    bool _canMoveToClosest = false;

    void Awake() override;
    void LateUpdate() override;
    void OnBeginDrag(engine::PointerEventData& data) override;

    void InitScroll(int page);
    void AddChild(engine::GameObject* item, bool worldPositionStays);
    void DistributePages();
    void ShowItems(int from, int to, std::function<void()> onComplete);
    void GoThroughItems(int from, int to, std::function<void()> onComplete);
    void ScrollMoveToClosest(bool right, bool isAlignToCurrentPage);
    void OnScrollValueChange();
    int GetRelativePage() const { return GetRelativePage(_currentPage); }
    int GetRelativePage(int nextPage) const;
    // The page under a scroll position: position / step rounded to the nearest integer.
    static int PageAt(float normalizedPosition, float step);
};

class OutDoorCars : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> carListItem;
    engine::Ref<CustomInfinityScrollSnap> _customInfinityScrollSnap;
    int _totalCarsCount = 0;
    core::GarageNameEnum garageName = core::GarageNameEnum::City;
    // Set once a car was picked: no second pick until the garage opens.
    bool picked = false;

    void Awake() override;
    void ShowCars(ObjectsPool* carsPool, core::GarageNameEnum garage);
    void CreateCarList(ObjectsPool* carsPool, core::GarageNameEnum garage);
    void InstantiateCarListItem(engine::GameObject* car, core::GarageNameEnum garage);
    void Pick(engine::GameObject* car);

private:
    engine::Routine ShowRoutine(ObjectsPool* carsPool, core::GarageNameEnum garage);
    engine::Routine AnimateScrollOnStart(float delay);
    engine::Routine OpenGarageWhenLoaded(std::string scene, float earliest);
};

class SwipeScroll : public engine::Behaviour {
public:
    struct GarageItem {
        core::GarageNameEnum GarageName = core::GarageNameEnum::City;
        engine::Ref<GarageMenuObject> garagePrefab;
        engine::Ref<ObjectsPool> carsPool;
        engine::Ref<OutDoorCars> outDoor;
        std::string ToString() const { return core::ToString(GarageName); }
    };
    static inline engine::Ref<SwipeScroll> instance;
    GarageItem garage;
    engine::Ref<SkyView> sky;

    void Awake() override;
    void Start() override;
};

// Scene buttons: refused during the first 2 s of the scene.
class CarSceneLoader : public engine::Behaviour {
public:
    bool _canLoad = false;
    void Start() override;
    void LoadScene(const std::string& sceneName);
    void LoadMenu();
};

} // namespace cars::list
