/*
 * Drives a draggable piece as a state machine on mMode. Appear ends in None, from which Fly starts
 * the movement done in Update; a press turns Fly into Drag. While dragging and on release,
 * TryFixShape looks for a matching hole: if one is near enough, FixTo glides the shape into it and
 * raises the fixed event, otherwise the shape goes through Return back to Fly. Each handler checks
 * the mode first, so input that does not suit the current state is ignored. Pooling resets the
 * piece in OnExpose and clears its listeners in OnDispose.
 */
#include "src/shapes/maingame/Shape.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "src/framework/core/IoC.h"
#include "src/shapes/maingame/Trail.h"

namespace Game::Shapes::MainGame {

namespace {
constexpr float kDragScale = 0.9f;
// Added to the default order only while dragging: a moving shape set to order 3 appears at 13, is
// dragged at 63 and returns to 13.
constexpr int kDragOrderRaise = 50;
constexpr int kFlyOrderRaise = 10;
// Equals a distance of about 0.32.
constexpr float kReturnAtOnce = 0.1f; // squared distance
constexpr float kReturnVolume = 0.2f;
} // namespace

void Shape::OnExpose() {
    mCamera = engine::Camera::main();
    mMode = ShapeMode::None;
    SetLocalScale(mScale);
    mSizeId.clear();
    mColorId.clear();
    mFormId.clear();
    mPaused = false;
    Engine::Audio::AudioManager* sfx = nullptr;
    Engine::Common::IoC::TryResolve(sfx, "Sfx");
    mSfxManager = sfx;
    mCollider = gameObject()->GetComponent<engine::Collider2D>();
    // Disappear switched the collider off, so a reused shape needs it on again.
    if (engine::Collider2D* collider = mCollider.get()) collider->SetEnabled(true);
    if (engine::SpriteRenderer* renderer = mSpriteRenderer.get()) renderer->color.a = 1;
    // A shape that snapped in during a drag still has its body's simulation off; without this it
    // would not collide in its next use.
    if (engine::Rigidbody2D* body = mRigidbody2d.get()) body->SetSimulated(true);
}

void Shape::OnDispose() {
    if (transform()) engine::tween::KillTweensOf(transform());
    mCollider = nullptr;
    mHole = nullptr;
    mSfxManager = nullptr;
    mFixingEvent.Clear();
    mFixedEvent.Clear();
    mAppearEvent.Clear();
    mDisappearEvent.Clear();
}

engine::Color Shape::Color() const {
    engine::SpriteRenderer* renderer = mSpriteRenderer.get();
    return renderer ? renderer->color : engine::Color{1, 1, 1, 1};
}

void Shape::SetColor(engine::Color theColor) {
    if (engine::SpriteRenderer* renderer = mSpriteRenderer.get()) renderer->color = theColor;
}

void Shape::SetScale(float theScale) {
    mScale = AdaptScaleToScreen(theScale, mCamera ? mCamera.get() : engine::Camera::main());
    SetLocalScale(mScale);
}

float Shape::LocalScale() const { return transform()->localScale().x; }

void Shape::SetLocalScale(float theScale) { transform()->SetLocalScale({theScale, theScale, 1}); }

// The sorting group takes precedence and the sprite is used only without one. mDefaultOrder stays
// untouched, so a temporary raise can be undone.
void Shape::SetSortingOrder(int theOrder) {
    if (engine::SortingGroup* group = mSortingGroup.get()) group->sortingOrder = theOrder;
    else if (engine::SpriteRenderer* renderer = mSpriteRenderer.get()) renderer->sortingOrder = theOrder;
}

// Also remembers the order as the one a shape gets back after a drag.
void Shape::SetRenderOrder(int theOrder) {
    mDefaultOrder = theOrder;
    SetSortingOrder(theOrder);
}

Trails::Trail* Shape::Trail() const { return mTrail.get(); }
void Shape::SetTrail(Trails::Trail* theTrail) { mTrail = theTrail; }

bool Shape::Appear() {
    if (mMode == ShapeMode::Appear) return false;
    if (engine::Collider2D* collider = mCollider.get()) collider->SetEnabled(true);
    mMode = ShapeMode::Appear;
    SetLocalScale(0);
    engine::tween::KillTweensOf(transform());
    engine::tween::Scale(transform(), engine::Vector3{mScale, mScale, 1}, mApearDuration)
        .SetEase(engine::Ease::OutBack)
        .OnComplete(this, [this] {
            mMode = ShapeMode::None;
            mAppearEvent.Raise(this);
        });
    // Moving shapes go on top so a resting one never hides them.
    if (mSpeed > 0) SetRenderOrder(mDefaultOrder + kFlyOrderRaise);
    return true;
}

// Accepted only from None, so a shape must finish appearing before it can fly.
bool Shape::Fly() {
    if (mMode != ShapeMode::None) return false;
    mMode = ShapeMode::Fly;
    SetLocalScale(mScale);
    return true;
}

bool Shape::Disappear() {
    if (mMode == ShapeMode::Disappear) return false;
    if (engine::Collider2D* collider = mCollider.get()) collider->SetEnabled(false);
    mMode = ShapeMode::Disappear;
    SetLocalScale(mScale);
    engine::tween::KillTweensOf(transform());
    engine::tween::Scale(transform(), engine::Vector3{0, 0, 1}, mDisappearDuration)
        .SetEase(engine::Ease::InBack)
        .OnComplete(this, [this] {
            mMode = ShapeMode::None;
            mDisappearEvent.Raise(this);
        });
    return true;
}

// Refuses a null hole or a second fix while one is running. The shape keeps its own z and moves
// only in x and y.
bool Shape::FixTo(Hole* theHole, float theDuration) {
    if (mMode == ShapeMode::Fix || !theHole) return false;
    mMode = ShapeMode::Fix;
    mHole = theHole;
    // The target position is read once below, so a hole still flying would leave the shape gliding
    // to an old place.
    if (theHole->Mode() != HoleMode::None) {
        theHole->SetMode(HoleMode::None);
        theHole->SetLocalScale(theHole->Scale());
    }
    engine::tween::KillTweensOf(transform());
    const engine::Vector3 target = theHole->transform()->position();
    engine::tween::Move(transform(), {target.x, target.y, transform()->position().z}, theDuration)
        .OnComplete(this, [this] {
            mMode = ShapeMode::None;
            mFixedEvent.Raise(this);
        });
    // Grows the shape back from its reduced drag size during the same glide.
    engine::tween::Scale(transform(), engine::Vector3{mScale, mScale, 1}, theDuration);
    return true;
}

// Uses the shape's own distance from the camera as depth, so the point lies in the shape's plane.
// Without a camera the result is the origin.
engine::Vector3 Shape::WorldPoint(engine::Vector2 theScreen) const {
    engine::Camera* camera = mCamera.get();
    if (!camera) return {0, 0, 0};
    const float depth = transform()->position().z - camera->transform()->position().z;
    return camera->ScreenToWorldPoint({theScreen.x, theScreen.y, depth});
}

// Only a flying shape can be picked up; one that is appearing, returning or being fixed ignores
// the press.
void Shape::OnPointerDown(engine::Vector2 thePosition) {
    if (mMode != ShapeMode::Fly) return;
    SetLocalScale(mScale * kDragScale);
    // Keeps walls and other pieces from bouncing the shape while the pointer leads it.
    if (engine::Rigidbody2D* body = mRigidbody2d.get()) body->SetSimulated(false);
    if (Trails::Trail* trail = mTrail.get(); trail && trail->IsPlaying()) trail->Stop();
    SetSortingOrder(mDefaultOrder + kDragOrderRaise);
    const engine::Vector3 position = transform()->position();
    // Keeps the grabbed spot under the pointer: pressing at x 2.3 on a shape at x 2 stores 0.3, so
    // a pointer at 5.3 puts the shape at 5, with no jump to its centre.
    mOffsetPosition = WorldPoint(thePosition) - position;
    mReturnPosition = position;
    mMode = ShapeMode::Drag;
}

void Shape::OnPointerDrag(engine::Vector2 thePosition) {
    if (mMode != ShapeMode::Drag) return;
    transform()->SetPosition(WorldPoint(thePosition) - mOffsetPosition);
    TryFixShape();
}

// The shape's centre must lie over the hole's collider and within the snap range of its centre,
// and form, size and colour must all match. Squared distances are compared: with a range of 0.1,
// offsets of 0.06 and 0.07 give 0.0085, which is within 0.01. The first hole that passes is taken.
bool Shape::TryFixShape() {
    const engine::Vector3 position = transform()->position();
    const float range = mSnapRange * mSnapRange;
    for (engine::Collider2D* collider : engine::Physics2D::OverlapPointAll({position.x, position.y})) {
        engine::GameObject* other = collider->gameObject();
        if (!other || !other->CompareTag(Hole::Tag)) continue;
        const engine::Vector3 at = other->transform()->position();
        const float dx = position.x - at.x;
        const float dy = position.y - at.y;
        if (dx * dx + dy * dy > range) continue;
        Hole* hole = other->GetComponent<Hole>();
        if (!hole || hole->FormId() != mFormId || hole->SizeId() != mSizeId || hole->ColorId() != mColorId) continue;
        // Fixing starts before the event, so listeners already see the mode Fix, and further drag
        // calls are ignored.
        FixTo(hole, kFixDuration);
        mFixingEvent.Raise(this, hole);
        return true;
    }
    return false;
}

void Shape::OnPointerUp(engine::Vector2 /*thePosition*/) {
    if (mMode != ShapeMode::Drag) return;
    if (TryFixShape()) return;
    SetLocalScale(mScale);
    // Set before either branch, because CompleteReturn ends by switching to Fly. Until then the
    // shape can neither move by itself nor be grabbed.
    mMode = ShapeMode::Return;
    const engine::Vector3 position = transform()->position();
    // A shape 0.3 away (0.09 squared) is put back at once; at 0.4 (0.16) it glides back.
    if ((mReturnPosition - position).sqrMagnitude() < kReturnAtOnce) {
        transform()->SetPosition(mReturnPosition);
        CompleteReturn();
    } else {
        engine::tween::Move(transform(), mReturnPosition, mReturnDuration)
            .SetEase(engine::Ease::OutQuad)
            .OnComplete(this, [this] { CompleteReturn(); });
    }
    if (Engine::Audio::AudioManager* sfx = mSfxManager.get())
        if (engine::AudioClip* clip = mAudioClip.get()) sfx->Play(clip, false, kReturnVolume);
}

// Undoes what OnPointerDown changed. Direction and speed were not touched by the drag, so the
// flight resumes on its old heading.
void Shape::CompleteReturn() {
    SetSortingOrder(mDefaultOrder);
    if (engine::Rigidbody2D* body = mRigidbody2d.get()) body->SetSimulated(true);
    if (Trails::Trail* trail = mTrail.get()) trail->Play();
    mMode = ShapeMode::Fly;
}

// A shape with zero speed stays in Fly without moving, which keeps it draggable.
void Shape::Update() {
    if (mPaused || mMode != ShapeMode::Fly || engine::Mathf::Approximately(mSpeed, 0)) return;
    const engine::Vector2 step = mDirection * (mSpeed * engine::Time::deltaTime());
    const engine::Vector3 position = transform()->position();
    transform()->SetPosition({position.x + step.x, position.y + step.y, position.z});
    // The code moves the body; contacts only turn it.
    if (engine::Rigidbody2D* body = mRigidbody2d.get()) body->SetVelocity({0, 0});
}

void Shape::OnCollisionEnter2D(engine::Collision2D& theCollision) {
    // Without a contact there is no normal to mirror the heading on.
    if (theCollision.contactCount() == 0) return;
    mDirection = engine::Vector2::Reflect(mDirection, theCollision.GetContact(0).normal);
}

} // namespace Game::Shapes::MainGame
