/*
 * Keeps a row of objects evenly spaced and shifts it with the carousel's events. Start takes the
 * spacing, lays the row out and then subscribes; swipes arrive in ScrollMove, snaps in
 * ScrollTween, and a new drag kills the running snap. Wrapping x into the row's length makes the
 * row endless.
 */
#include "src/shell/scenery/MenuRingFollower.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "src/shell/menu/MenuSwipe.h"

void AttractionObjects::TakeSpacing() {
    MenuSwipe* menu = MenuSwipe::instance.get();
    if (menu && menu->offsetPoint) _distance = 2 * menu->offsetPoint->position().x;
}

void MenuRingFollower::Start() {
    TakeSpacing();
    Layout();
    MenuSwipe* menu = MenuSwipe::instance.get();
    if (!menu) return;
    subscribed_ = menu;
    menu->onSwipe.Add(this, &MenuRingFollower::ScrollMove);
    menu->onTween.Add(this, &MenuRingFollower::ScrollTween);
    menu->onBeginDrag.Add(this, &MenuRingFollower::OnBegin);
}

// Unsubscribes from the menu that Start subscribed to, not from the current instance, which may be
// another by now.
void MenuRingFollower::OnDisable() {
    MenuSwipe* menu = subscribed_.get();
    if (!menu) return;
    menu->onSwipe.Remove(this, &MenuRingFollower::ScrollMove);
    menu->onTween.Remove(this, &MenuRingFollower::ScrollTween);
    menu->onBeginDrag.Remove(this, &MenuRingFollower::OnBegin);
    subscribed_ = nullptr;
}

void MenuRingFollower::Layout() {
    auto& objects = Objects();
    const float d = Spacing();
    const int n = static_cast<int>(objects.size());
    _distanceAll = d * static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = objects[static_cast<size_t>(i)].get();
        if (!go) continue;
        engine::Transform* t = go->transform();
        t->SetLocalPosition({d * static_cast<float>(i), t->localPosition().y, 0});
    }
    // Shifts the row so that one object rests at local x 0 of the parent. With d = 10, three
    // objects stand at -10, 0, 10 and four at -20, -10, 0, 10.
    _halfDistance = (n % 2 == 1) ? d / 2 - _distanceAll / 2 : -_distanceAll / 2;
    transform()->SetLocalPosition({_halfDistance, transform()->localPosition().y, 0});
}

void MenuRingFollower::ScrollMove(float speed, bool isUpdate) {
    for (auto& ref : Objects()) {
        engine::GameObject* go = ref.get();
        if (!go) continue;
        engine::Transform* t = go->transform();
        // Wraps first and moves after, so x may leave the row until the next call. A row of zero
        // length cannot wrap, so its objects go to 0.
        float x = _distanceAll > 0 ? engine::Mathf::Repeat(t->localPosition().x, _distanceAll) : 0;
        if (!isUpdate) x += MoveOf(speed);
        t->SetLocalPosition({x, t->localPosition().y, 0});
    }
}

void MenuRingFollower::ScrollTween(float distance) {
    _clampTween = engine::tween::NewSequence();
    for (auto& ref : Objects()) {
        engine::GameObject* go = ref.get();
        if (!go) continue;
        engine::Transform* t = go->transform();
        _clampTween.Join(
            engine::tween::LocalMoveX(t, t->localPosition().x + SnapOf(distance), 1.0f).SetEase(engine::Ease::OutBack));
    }
    // A tween's target may lie beyond the row, so positions are wrapped again as the snap runs.
    _clampTween.OnUpdate(this, [this] { ScrollMove(0, true); });
}
