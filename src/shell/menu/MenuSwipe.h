#pragma once
// The menu's endless carousel of game tiles: laid out in a ring, dragged with one finger,
// gliding on after release and snapping the nearest tile to the centre. The tile in the
// centre band is the current one. After a return from a game it advances one tile.

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

class GamePlatform;

class MenuSwipe : public engine::Behaviour {
public:
    std::vector<engine::Ref<GamePlatform>> gamePlatforms;
    engine::Ref<engine::RectTransform> offsetPoint;
    static inline engine::Ref<MenuSwipe> instance;
    static inline int currentId = 0;
    static inline bool IsFromGames = false;
    engine::Event<> onBeginDrag;
    engine::Event<float, bool> onSwipe;
    engine::Event<float> onTween;
    bool isDragging = false;
    bool isDraggingOnPause = false;
    engine::Tween _inertiaTween;
    engine::Tween _delayBeforeAnimation;
    engine::Sequence _clampTween;
    engine::Ref<engine::Collider2D> _swipeZone;
    engine::Ref<engine::Camera> _camera;
    float _distanceLength = 0;
    float _halfDistance = 0;
    float _paddingDistance = 0;
    float _maxSize = 1;
    float _maxDistanceScale = 20;
    float _maxHeight = -0.3f;
    float _currentPosition = 0, _deltaPosition = 0, _lastPosition = 0;
    bool _tutorialSend = false;
    bool _isCanDrag = false;
    bool _pointDowned = false;
    float deltaInretia = 0;

    bool IsCanDrag() const { return _isCanDrag; }
    void SetIsCanDrag(bool value);
    int CurrentId() const { return currentId; }
    void SetCurrentId(int value) { currentId = value; }
    int GetId(int targetId) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDrag(engine::PointerEventData& data) override;

    void Init() { PlacePlatforms(); }
    void DelayToSwitchOnColider(float delay);

    // Moves every tile by `speed` (wrapping round the ring); with isJustUpdate only re-wraps.
    void ScrollMove(float speed, bool isJustUpdate);
    // Snaps tile `objectId` to the centre over 1 s with an overshoot.
    void ClampScroll(int objectId);

private:
    void PlacePlatforms();
    void Ready();
    void PressBegins();
    void PressContinues();
    void PressEnds();
    void ChangePlatformsAnimationState();
    float PointerWorldX() const;
    bool PopupOpen() const;
};
