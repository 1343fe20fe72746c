#pragma once
// The piece the child moves: it appears, flies bouncing off the walls, is picked up and dragged
// by one finger, snaps into a hole of the same form, size and colour when dragged close to it,
// flies back to where it was picked up when let go elsewhere, and disappears.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "src/framework/audio/AudioManager.h"
#include "src/framework/core/ResettableComponent.h"
#include "src/shapes/maingame/Hole.h"
#include "src/shapes/maingame/TouchEntity.h"

namespace Game::Shapes::Trails {
class Trail;
}

namespace Game::Shapes::MainGame {

enum class ShapeMode { None = 0, Appear = 1, Fly = 2, Fix = 3, Drag = 4, Return = 5, Disappear = 6 };

class Shape : public Engine::Components::ResettableComponent, public Input::ITouchEntity {
public:
    static constexpr const char* Tag = "Shape";
    static constexpr float kFixDuration = 0.2f;

    // Set on the template.
    engine::Ref<engine::SpriteRenderer> mSpriteRenderer;
    engine::Ref<engine::SortingGroup> mSortingGroup;
    engine::Ref<engine::Rigidbody2D> mRigidbody2d;
    engine::Ref<engine::AudioClip> mAudioClip;
    float mApearDuration = 0.5f;
    float mReturnDuration = 0.5f;
    float mDisappearDuration = 0.5f;

    bool Appear();
    bool Disappear();
    bool Fly();
    bool FixTo(Hole* theHole, float theDuration);
    void Pause() { mPaused = true; }
    void Continue() { mPaused = false; }
    bool Paused() const { return mPaused; }

    ShapeMode Mode() const { return mMode; }
    engine::SpriteRenderer* Renderer() const { return mSpriteRenderer.get(); }
    engine::Color Color() const;
    void SetColor(engine::Color theColor);
    float Scale() const { return mScale; }
    // Adapted to the screen: wider than 1.4 grows by 1.16, narrower shrinks by it.
    void SetScale(float theScale);
    float LocalScale() const;
    void SetLocalScale(float theScale);
    // The order when not dragged.
    void SetRenderOrder(int theOrder);
    int DefaultOrder() const { return mDefaultOrder; }
    engine::Vector2 Direction() const { return mDirection; }
    void SetDirection(engine::Vector2 theDirection) { mDirection = theDirection; }
    float Speed() const { return mSpeed; }
    void SetSpeed(float theSpeed) { mSpeed = theSpeed; }
    float SnapeRange() const { return mSnapRange; }
    void SetSnapeRange(float theRange) { mSnapRange = theRange; }
    const std::string& SizeId() const { return mSizeId; }
    const std::string& ColorId() const { return mColorId; }
    const std::string& FormId() const { return mFormId; }
    void SetSizeId(std::string theId) { mSizeId = std::move(theId); }
    void SetColorId(std::string theId) { mColorId = std::move(theId); }
    void SetFormId(std::string theId) { mFormId = std::move(theId); }
    Hole* GetHole() const { return mHole.get(); }
    // The hole reserved for this shape (the endless game pairs them before any drop).
    void SetHole(Hole* theHole) { mHole = theHole; }
    Trails::Trail* Trail() const;
    void SetTrail(Trails::Trail* theTrail);

    engine::Event<Shape*, Hole*>& FixingEvent() { return mFixingEvent; }
    engine::Event<Shape*>& FixedEvent() { return mFixedEvent; }
    engine::Event<Shape*>& AppearEvent() { return mAppearEvent; }
    engine::Event<Shape*>& DisappearEvent() { return mDisappearEvent; }

    // Pointer calls from the touch manager, in screen points.
    using engine::Behaviour::OnPointerDown;
    using engine::Behaviour::OnPointerUp;
    void OnPointerDown(engine::Vector2 thePosition) override;
    void OnPointerUp(engine::Vector2 thePosition) override;
    void OnPointerDrag(engine::Vector2 thePosition) override;

    bool TryFixShape();

    void Update() override;
    void OnCollisionEnter2D(engine::Collision2D& theCollision) override;

protected:
    void OnExpose() override;
    void OnDispose() override;

private:
    engine::Vector3 WorldPoint(engine::Vector2 theScreen) const;
    void SetSortingOrder(int theOrder);
    void CompleteReturn();

    engine::Ref<Trails::Trail> mTrail;
    float mScale = 1;
    engine::Vector2 mDirection{0, 0};
    float mSpeed = 0;
    float mSnapRange = 0.1f;
    ShapeMode mMode = ShapeMode::None;
    std::string mSizeId;
    std::string mColorId;
    std::string mFormId;
    bool mPaused = false;
    int mDefaultOrder = 0;
    engine::Ref<Hole> mHole;
    engine::Ref<engine::Camera> mCamera;
    engine::Ref<engine::Collider2D> mCollider;
    engine::Vector3 mOffsetPosition{0, 0, 0};
    engine::Vector3 mReturnPosition{0, 0, 0};
    engine::Ref<Engine::Audio::AudioManager> mSfxManager;
    engine::Event<Shape*, Hole*> mFixingEvent;
    engine::Event<Shape*> mFixedEvent;
    engine::Event<Shape*> mAppearEvent;
    engine::Event<Shape*> mDisappearEvent;
};

} // namespace Game::Shapes::MainGame
