/*
 * Runs an endless horizontal carousel of game tiles. PlacePlatforms lays them out with the current
 * one at world x 0, and Ready then opens the menu to input. Update turns the mouse state into
 * PressBegins, PressContinues and PressEnds, which shift the tiles through ScrollMove, where
 * positions wrap around; it then makes the tile nearest the centre current and derives scale,
 * height and visibility from distance. After a release the inertia runs out and ClampScroll glides
 * the current tile to the centre. A new press kills both tweens first, or they would fight the
 * finger over the same positions.
 */
#include "src/shell/menu/MenuSwipe.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "src/appstate/EventParams.h"
#include "src/appstate/UserPreferences.h"
#include "src/shell/menu/GamePlatform.h"
#include "src/shell/popups/UIController.h"

namespace {
// Wraps t into one lap: with length 20, 23 gives 3 and -1 gives 19, since floor rounds down for
// negatives too. The clamp absorbs rounding errors, and a length of 0 or less returns 0 instead of
// dividing.
float Repeat(float t, float length) {
    if (length <= 0) return 0;
    float r = t - std::floor(t / length) * length;
    return std::clamp(r, 0.0f, length);
}
float Lerp(float a, float b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}
} // namespace

// The % operator keeps the sign of the dividend: with 5 tiles, -1 stays -1 and is lifted to 4,
// while 5 becomes 0. An empty list also gives 0, so callers must check for that before indexing.
int MenuSwipe::GetId(int targetId) const {
    const int n = static_cast<int>(gamePlatforms.size());
    if (n == 0) return 0;
    int r = targetId % n;
    return r < 0 ? r + n : r;
}

void MenuSwipe::SetIsCanDrag(bool value) {
    // A finger already down when dragging is allowed again produces no new button-down, so the
    // tweens are stopped and the drag anchored here. isDragging also makes GamePlatform ignore a
    // click.
    if (value && engine::Input::GetMouseButton(0)) {
        _inertiaTween.Kill();
        _clampTween.Kill();
        onBeginDrag.Raise();
        _lastPosition = PointerWorldX();
        _deltaPosition = 0;
        isDragging = true;
    }
    _isCanDrag = value;
}

void MenuSwipe::Awake() {
    if (!instance) instance = this;
    _swipeZone = GetComponent<engine::Collider2D>();
    // Off until Ready, which runs after the tiles are placed.
    if (engine::Collider2D* zone = _swipeZone.get()) zone->SetEnabled(false);
    engine::Screen::SetSleepTimeout(static_cast<int>(engine::SleepTimeout::NeverSleep));
    engine::Input::SetMultiTouchEnabled(false);
}

void MenuSwipe::Start() {
    _camera = engine::Camera::main();
    PlacePlatforms();
}

float MenuSwipe::PointerWorldX() const {
    engine::Camera* cam = _camera.get();
    if (!cam) return 0;
    return cam->ScreenToWorldPoint(engine::Input::mousePosition()).x;
}

void MenuSwipe::PlacePlatforms() {
    const int n = static_cast<int>(gamePlatforms.size());
    if (n == 0) return;
    _paddingDistance = offsetPoint ? offsetPoint->position().x : 0;
    _distanceLength = _paddingDistance * static_cast<float>(n);
    // The slot at world x 0 holds the current tile. (With an even count the plain formula,
    // n / 2 + 1 slots back, would centre the tile before it, which would then become current
    // at once and cancel the advance after a game.)
    const int back = n % 2 == 1 ? n / 2 + 1 : n / 2;
    for (int i = 0; i < n; ++i) {
        // Tiles start inactive; Update activates those near the centre.
        if (GamePlatform* tile = gamePlatforms[static_cast<size_t>(i)].get()) tile->gameObject()->SetActive(false);
        if (GamePlatform* tile = gamePlatforms[static_cast<size_t>(GetId(i + currentId - back))].get())
            tile->transform()->SetLocalPosition({_paddingDistance * static_cast<float>(i), 0, -0.1f});
    }
    // Shifts the parent so that slot back lands on world x 0. With 5 tiles 4 apart, h is (-20 - 4)
    // / 2 = -12, cancelling slot 3 at local x 12; with 4 tiles it is -8, cancelling slot 2.
    const float h = (n % 2 == 1) ? (-_distanceLength - _paddingDistance) * 0.5f : -_distanceLength * 0.5f;
    engine::Vector3 p = transform()->position();
    transform()->SetPosition({h, p.y, p.z});
    _halfDistance = h;
    // The opposite offset cancels the parent's shift and keeps the swipe zone centred on world x
    // 0.
    if (engine::Collider2D* zone = _swipeZone.get()) zone->SetOffset({-h, 0});
    if (IsFromGames) {
        // After a game the menu first shows the old current tile, then slides to the next a second
        // later; Ready waits for that step.
        engine::tween::DelayedCall(this, 1.0f, engine::IfAlive(this, [](MenuSwipe* menu) {
            currentId = menu->GetId(currentId + 1);
            menu->ClampScroll(currentId);
            menu->Ready();
        }));
    } else {
        Ready();
    }
}

void MenuSwipe::Ready() {
    SetIsCanDrag(true);
    if (engine::Collider2D* zone = _swipeZone.get()) zone->SetEnabled(true);
    // Update enables a collider only when the current tile changes, so the first one is enabled
    // here.
    if (!gamePlatforms.empty())
        if (GamePlatform* tile = gamePlatforms[static_cast<size_t>(GetId(currentId))].get())
            if (engine::Collider2D* c = tile->boxColider.get()) c->SetEnabled(true);
    ChangePlatformsAnimationState();
}

void MenuSwipe::DelayToSwitchOnColider(float delay) {
    engine::tween::DelayedCall(this, delay, engine::IfAlive(this, [](MenuSwipe* menu) {
        if (engine::Collider2D* zone = menu->_swipeZone.get()) zone->SetEnabled(true);
    }));
}

bool MenuSwipe::PopupOpen() const {
    UIController* ui = UIController::instance.get();
    return ui && ui->OpenPopUpsCount() != 0;
}

void MenuSwipe::Update() {
    if (_isCanDrag && !isDraggingOnPause && !PopupOpen()) {
        // On the frame of a press the first two tests both hold, so PressContinues follows
        // PressBegins with a movement of 0.
        if (engine::Input::GetMouseButtonDown(0)) PressBegins();
        if (engine::Input::GetMouseButton(0)) PressContinues();
        if (engine::Input::GetMouseButtonUp(0)) PressEnds();
    }
    if (std::fabs(deltaInretia) > 0.1f) deltaInretia = Lerp(deltaInretia, 0, engine::Time::deltaTime() * 8);

    const float half = _paddingDistance / 2;
    for (int i = 0; i < static_cast<int>(gamePlatforms.size()); ++i) {
        GamePlatform* tile = gamePlatforms[static_cast<size_t>(i)].get();
        if (!tile) continue;
        engine::Transform* t = tile->transform();
        const float d = std::fabs(t->position().x);
        engine::Collider2D* collider = tile->boxColider.get();
        // Tiles stand one _paddingDistance apart, so the one within half of it is nearest the
        // centre: at spacing 4, closer than 2.
        if (d < half && i != currentId) {
            if (!_tutorialSend) {
                UserPreferences::Instance()->TutorialSendEvent(
                    "tut_Main_menu_slide", EventParams{{"game_type", Value(tile->GameName())}});
                _tutorialSend = true;
            }
            currentId = i;
            if (collider) collider->SetEnabled(true);
            ChangePlatformsAnimationState();
        } else if (d > half && collider && collider->enabled()) {
            collider->SetEnabled(false);
        }
        engine::GameObject* go = tile->gameObject();
        // At spacing 4 the limit is 6: the centred tile and its neighbours at 4 stay active, those
        // at 8 do not. Reactivating a tile restarts its status poll.
        if (d > 1.5f * _paddingDistance && go->activeSelf()) go->SetActive(false);
        else if (d < 1.5f * _paddingDistance && !go->activeSelf()) go->SetActive(true);
        // Size falls linearly with distance: with _maxSize 1 and _maxDistanceScale 10, a tile 4
        // units off gets 0.6. Height falls at the same rate but stops at -3.
        const float s = std::clamp(_maxSize - d / _maxDistanceScale, 0.0f, _maxSize);
        const float h = std::clamp(_maxHeight - d / _maxDistanceScale, -3.0f, _maxHeight);
        t->SetLocalScale({s, s, 0});
        t->SetLocalPosition({t->localPosition().x, h, 0});
        tile->MoveTitle(d, 3, 2);
    }
}

void MenuSwipe::OnDrag(engine::PointerEventData&) { isDragging = true; }

void MenuSwipe::PressBegins() {
    _inertiaTween.Kill();
    _clampTween.Kill();
    onBeginDrag.Raise();
    _lastPosition = PointerWorldX();
    _deltaPosition = 0;
    _pointDowned = true;
}

void MenuSwipe::PressContinues() {
    // The press may have begun while input was ignored, for example under an open popup. Anchoring
    // it at the present finger position keeps the tiles from jumping.
    if (!_pointDowned) {
        PressBegins();
        return;
    }
    const float x = PointerWorldX();
    _currentPosition = x;
    _deltaPosition = x - _lastPosition;
    _lastPosition = x;
    deltaInretia = _deltaPosition;
    // The step becomes a capped speed: 0.5 over a 0.02 s frame gives 20 * 0.02 = 0.4, and no frame
    // of that length moves more than 5.
    ScrollMove(std::clamp(_deltaPosition * 40, -250.0f, 250.0f) * engine::Time::deltaTime(), false);
}

void MenuSwipe::PressEnds() {
    if (!_pointDowned) {
        PressBegins();
        return;
    }
    isDragging = false;
    _isCanDrag = false;
    const float inertia = _deltaPosition * 0.5f;
    _currentPosition = 0;
    // A last step of 0.1 gives inertia 0.05 and snaps at once. A step of 1 gives 0.5, which eases
    // to 0.1 over 0.6 s, each value moving the tiles, before the snap.
    if (std::fabs(inertia) < 0.1f) {
        ClampScroll(currentId);
    } else {
        // Shared ownership keeps the value alive for the tween's lambdas, which outlive this call.
        auto value = std::make_shared<float>(inertia);
        _inertiaTween = engine::tween::To<float>(
            this, [value] { return *value; },
            engine::IfAlive(this, [value](MenuSwipe* menu, float v) {
                *value = v;
                menu->ScrollMove(v, false);
            }),
            inertia > 0 ? 0.1f : -0.1f, 0.6f);
        _inertiaTween.OnComplete(engine::IfAlive(this, [](MenuSwipe* menu) { menu->ClampScroll(currentId); }));
    }
    // Dragging reopens after 0.1 s, before the inertia ends, so a new press can catch the moving
    // tiles.
    engine::tween::DelayedCall(this, 0.1f, engine::IfAlive(this, [](MenuSwipe* menu) { menu->SetIsCanDrag(true); }));
    _pointDowned = false;
}

void MenuSwipe::ScrollMove(float speed, bool isJustUpdate) {
    for (auto& ref : gamePlatforms) {
        GamePlatform* tile = ref.get();
        if (!tile) continue;
        engine::Transform* t = tile->transform();
        // Wrapping comes before the move, so x may lie outside the lap until the next call.
        float x = Repeat(t->localPosition().x, _distanceLength);
        if (!isJustUpdate) {
            x += speed;
            onSwipe.Raise(speed, false);
        }
        t->SetLocalPosition({x, t->localPosition().y, -0.1f});
    }
}

void MenuSwipe::ClampScroll(int objectId) {
    if (gamePlatforms.empty()) return;
    GamePlatform* target = gamePlatforms[static_cast<size_t>(GetId(objectId))].get();
    if (!target) return;
    const float p = target->transform()->position().x;
    onTween.Raise(-p);
    _clampTween = engine::tween::NewSequence();
    // Each tile moves by the same -p, which keeps the spacing: a target at 1.3 and its neighbour
    // at 5.3 end at 0 and 4. OutBack overshoots a little before settling.
    for (auto& ref : gamePlatforms) {
        GamePlatform* tile = ref.get();
        if (!tile) continue;
        engine::Transform* t = tile->transform();
        _clampTween.Join(engine::tween::MoveX(t, t->position().x - p, 1.0f).SetEase(engine::Ease::OutBack));
    }
}

void MenuSwipe::ChangePlatformsAnimationState() {
    if (gamePlatforms.empty()) return;
    if (GamePlatform* prev = gamePlatforms[static_cast<size_t>(GetId(currentId - 1))].get()) prev->SetAnimationOffState();
    if (GamePlatform* next = gamePlatforms[static_cast<size_t>(GetId(currentId + 1))].get()) next->SetAnimationOffState();
    // Restarting the delay on each change skips tiles that are passed within half a second. The
    // callback reads currentId when it fires, not when it was scheduled.
    _delayBeforeAnimation.Kill();
    _delayBeforeAnimation = engine::tween::DelayedCall(this, 0.5f, engine::IfAlive(this, [](MenuSwipe* menu) {
        if (menu->gamePlatforms.empty()) return;
        if (GamePlatform* tile = menu->gamePlatforms[static_cast<size_t>(menu->GetId(currentId))].get())
            tile->SwitchOnAnimator();
    }));
}
