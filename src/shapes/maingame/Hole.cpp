/*
 * Runs a target piece through its modes: Appear grows it, Fly lets Update move it each frame, and
 * Disappear shrinks it. Both scale tweens end by setting the mode to None and then raising their
 * event, and Fly is accepted only from None, so it has to wait for the appearance to finish.
 * mScale holds the full size that the tweens and mode changes go back to. A pooled hole is reset
 * in OnExpose and drops its listeners and references in OnDispose.
 */
#include "src/shapes/maingame/Hole.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "src/framework/core/IoC.h"
#include "src/shapes/maingame/Shape.h"

namespace Game::Shapes::MainGame {

float AdaptScaleToScreen(float theScale, const engine::Camera* theCamera) {
    constexpr float kWideScreen = 1.4f;
    constexpr float kFactor = 1.16f;
    const float aspect = theCamera ? theCamera->aspect() : 1.0f;
    return aspect > kWideScreen ? theScale * kFactor : theScale / kFactor;
}

void Hole::OnExpose() {
    SetLocalScale(mScale);
    mMode = HoleMode::None;
    mSizeId.clear();
    mColorId.clear();
    mFormId.clear();
    mPaused = false;
    mCamera = engine::Camera::main();
    Engine::Audio::AudioManager* sfx = nullptr;
    Engine::Common::IoC::TryResolve(sfx, "Sfx");
    mSfxManager = sfx;
}

// The tweens are killed because their completion callbacks use this hole, which may soon serve as
// another piece.
void Hole::OnDispose() {
    if (transform()) engine::tween::KillTweensOf(transform());
    mShape = nullptr;
    mDisappearEvent.Clear();
    mAppearEvent.Clear();
    mSfxManager = nullptr;
}

engine::Color Hole::Color() const {
    engine::SpriteRenderer* renderer = mSpriteRenderer.get();
    return renderer ? renderer->color : engine::Color{1, 1, 1, 1};
}

void Hole::SetColor(engine::Color theColor) {
    if (engine::SpriteRenderer* renderer = mSpriteRenderer.get()) renderer->color = theColor;
}

void Hole::SetScale(float theScale) {
    mScale = AdaptScaleToScreen(theScale, mCamera ? mCamera.get() : engine::Camera::main());
    SetLocalScale(mScale);
}

float Hole::LocalScale() const { return transform()->localScale().x; }

void Hole::SetLocalScale(float theScale) { transform()->SetLocalScale({theScale, theScale, 1}); }

void Hole::SetRenderOrder(int theOrder) {
    if (engine::SortingGroup* group = mSortingGroup.get()) group->sortingOrder = theOrder;
}

int Hole::RenderOrder() const {
    engine::SortingGroup* group = mSortingGroup.get();
    return group ? group->sortingOrder : 0;
}

Shape* Hole::GetShape() const { return mShape.get(); }
void Hole::SetShape(Shape* theShape) { mShape = theShape; }

bool Hole::Appear() {
    if (mMode == HoleMode::Appear) return false;
    mMode = HoleMode::Appear;
    SetLocalScale(0);
    if (engine::Collider2D* collider = mCollider.get()) collider->SetEnabled(true);
    // Two tweens on the same scale would fight, so the earlier one goes first.
    engine::tween::KillTweensOf(transform());
    engine::tween::Scale(transform(), engine::Vector3{mScale, mScale, 1}, mApearDuration)
        .SetEase(engine::Ease::OutBack)
        .OnComplete(this, [this] {
            // The mode is cleared before the event so that a listener can call Fly at once.
            mMode = HoleMode::None;
            mAppearEvent.Raise(this);
            // Moving holes go on top so a resting one never hides them.
            if (mSpeed > 0) SetRenderOrder(RenderOrder() + 10);
        });
    return true;
}

// Refused while the hole is appearing, disappearing or already flying.
bool Hole::Fly() {
    if (mMode != HoleMode::None) return false;
    mMode = HoleMode::Fly;
    SetLocalScale(mScale);
    return true;
}

bool Hole::Stop() {
    if (mMode == HoleMode::None) return true;
    mMode = HoleMode::None;
    SetLocalScale(mScale);
    return true;
}

bool Hole::Disappear() {
    if (mMode == HoleMode::Disappear) return false;
    mMode = HoleMode::Disappear;
    SetLocalScale(mScale);
    // A shrinking hole must not go on bouncing other pieces.
    if (engine::Collider2D* collider = mCollider.get()) collider->SetEnabled(false);
    engine::tween::KillTweensOf(transform());
    engine::tween::Scale(transform(), engine::Vector3{0, 0, 1}, mDisappearDuration)
        .SetEase(engine::Ease::InBack)
        .OnComplete(this, [this] {
            mMode = HoleMode::None;
            mDisappearEvent.Raise(this);
        });
    if (Engine::Audio::AudioManager* sfx = mSfxManager.get())
        if (engine::AudioClip* clip = mAudioClip.get()) sfx->Play(clip, false, 0.7f);
    return true;
}

// Movement is direction times speed times frame time: at speed 2 and 0.02 s a hole heading (1, 0)
// advances 0.04. The body's velocity is zeroed so that a push from a contact does not add to this.
void Hole::Update() {
    if (mMode != HoleMode::Fly || mPaused || engine::Mathf::Approximately(mSpeed, 0)) return;
    const engine::Vector2 step = mDirection * (mSpeed * engine::Time::deltaTime());
    engine::Vector3 position = transform()->position();
    transform()->SetPosition({position.x + step.x, position.y + step.y, position.z});
    if (engine::Rigidbody2D* body = gameObject()->GetComponent<engine::Rigidbody2D>()) body->SetVelocity({0, 0});
}

void Hole::OnCollisionEnter2D(engine::Collision2D& theCollision) {
    if (theCollision.contactCount() == 0) return;
    // Mirroring turns the heading without changing its length, so the speed stays the same: (0.6,
    // 0.8) against a wall with normal (-1, 0) becomes (-0.6, 0.8).
    mDirection = engine::Vector2::Reflect(mDirection, theCollision.GetContact(0).normal);
}

} // namespace Game::Shapes::MainGame
