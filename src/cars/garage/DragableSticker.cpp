/*
 * Carries a sticker from its platform to the car: the start of a drag orders a replacement and
 * frees the sticker from its parent, each drag event restarts a short move towards the finger, and
 * the release either stamps the texture into a canvas or lets the sticker fall. The _canDrag flag
 * ties the events together, as moves, releases and loss of focus do nothing unless a drag was
 * accepted. The static stickersStack goes up when a stamp starts and down when its closing
 * animation ends.
 */
#include "src/cars/garage/DragableSticker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/garage/StickerDepartment.h"
#include "src/cars/paint/Glimbrush.h"
#include "src/shell/sounds/Sound.h"

namespace cars::garage {

using engine::GameObject;

engine::Vector3 FingerWorldPoint(engine::Vector2 screen) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    return camera->ScreenToWorldPoint({screen.x, screen.y, 0});
}

// The finger functions are free functions because the upgrade and wheel items use FollowFinger as
// well.
void FollowFinger(engine::Transform* target, float yOffset, engine::Vector2 screen) {
    const engine::Vector3 p = FingerWorldPoint(screen);
    engine::tween::Move(target, {p.x, p.y + yOffset, target->position().z}, 0.3f);
}

void DragableSticker::Awake() { _sound = GetComponent<Sound>(); }

void DragableSticker::Start() {
    // A platform that is already set is kept; otherwise the department looks one up by the
    // sticker's type.
    if (!_stickerPlatform)
        if (StickerDepartment* department = StickerDepartment::instance.get())
            _stickerPlatform = department->GetStickerPlatform(type);
    _heroInCar = core::HeroAnimation::instance;
}

void DragableSticker::OnBeginDrag(engine::PointerEventData&) {
    // A second finger, or a drag already under way, must not order another replacement from the
    // platform.
    if (engine::Input::touchCount() != 1 || _canDrag) return;
    if (StickerPlatform* platform = _stickerPlatform.get()) platform->CreateNextSticker();
    if (auto* renderer = GetComponent<engine::SpriteRenderer>()) {
        renderer->sortingOrder = 10;
        // Off the platform the sprite must no longer be clipped by a sprite mask.
        renderer->maskInteraction = engine::SpriteMaskInteraction::None;
    }
    transform()->SetParent(nullptr, true);
    // The parent is removed first, so the target of 1.0 is a world size and not a share of the
    // platform's scale.
    engine::tween::Scale(transform(), 1.0f, 0.5f);
    _canDrag = true;
    if (Sound* sound = _sound.get()) sound->PlaySoundClip(0);
}

void DragableSticker::OnDrag(engine::PointerEventData& data) {
    if (_canDrag) FollowFinger(transform(), yOffset, data.position);
}

// Keys containing "Lage" are tested with a 3D ray along +z and need the canvas on the object hit.
// Other keys test 2D colliders tagged "Car", looking on the object and then among its children; a
// car collider without a canvas is passed over and the search goes on.
paint::Glimbrush* DragableSticker::FindCanvas(engine::Vector3 point) const {
    if (key.find("Lage") != std::string::npos) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast({{point.x, point.y, point.z}, {0, 0, 1}}, hit) || !hit.collider) return nullptr;
        return hit.collider->gameObject()->GetComponent<paint::Glimbrush>();
    }
    for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll({point.x, point.y})) {
        GameObject* go = c->gameObject();
        if (go->tag != "Car") continue;
        if (auto* canvas = go->GetComponent<paint::Glimbrush>()) return canvas;
        if (auto* canvas = go->GetComponentInChildren<paint::Glimbrush>(false)) return canvas;
    }
    return nullptr;
}

void DragableSticker::OnEndDrag(engine::PointerEventData& data) {
    if (!_canDrag) return;
    _canDrag = false;
    // A follow move still running would pull against the stamp's bounce or the fall.
    engine::tween::KillTweensOf(transform());
    // Where the finger left the screen: the touch itself may already be gone.
    engine::Vector3 point = FingerWorldPoint(data.position);
    // The sticker hovers above the finger, so the test point is raised too: a finger at height 2
    // with an offset of 1 tests height 3.
    point.y += yOffset;
    if (paint::Glimbrush* canvas = FindCanvas(point)) Stick(canvas);
    else FallAway();
}

void DragableSticker::Stick(paint::Glimbrush* canvas) {
    // With its collider off the sticker cannot be picked up again while it bounces.
    if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
    ++stickersStack;
    // The texture has to be chosen before Paster stamps it. The stamp uses the sticker's own
    // position, so the paint appears beneath the visible sticker.
    canvas->UsePaster(stickerTexture.get(), false);
    const engine::Vector3 at = transform()->position();
    canvas->Paster({at.x, at.y, 0}, 0);
    // The callbacks hold a Ref and test it, since the sticker may be destroyed before the two 0.2
    // s steps are over.
    engine::Ref<DragableSticker> self(this);
    engine::tween::Scale(transform(), 1.1f, 0.2f).OnComplete([self] {
        DragableSticker* sticker = self.get();
        if (!sticker) return;
        engine::tween::Scale(sticker->transform(), 1.0f, 0.2f).OnComplete([self] {
            DragableSticker* s = self.get();
            if (!s) return;
            if (Sound* sound = s->_sound.get()) sound->PlaySoundClip(1);
            --stickersStack;
            // The delay of 0.05 s keeps the object alive for the hero call that follows.
            engine::Object::Destroy(s->gameObject(), 0.05f);
            if (core::HeroAnimation* hero = s->_heroInCar.get()) hero->PlayAnimOnPaste();
        });
    });
}

// The fall takes 1.3 s and the object goes after 2 s, so it is not cut short. The component is
// removed at once, which ends drag handling for the falling sticker.
void DragableSticker::FallAway() {
    engine::tween::MoveY(transform(), -11, 1.3f).SetEase(engine::Ease::InCubic);
    engine::Object::Destroy(gameObject(), 2.0f);
    engine::Object::Destroy(this);
}

// Losing focus during a drag counts as a miss. Clearing _canDrag makes a late release do nothing.
void DragableSticker::OnApplicationFocus(bool focused) {
    if (focused || !_canDrag) return;
    _canDrag = false;
    engine::tween::KillTweensOf(transform());
    FallAway();
}

} // namespace cars::garage
