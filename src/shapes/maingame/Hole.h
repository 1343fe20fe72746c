#pragma once
// The target piece: an outline of a form, size and colour into which the matching shape is
// dragged. It appears, may fly and bounce off the walls, stops when a shape snaps into it, and
// disappears together with that shape.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "src/framework/audio/AudioManager.h"
#include "src/framework/core/ResettableComponent.h"

namespace Game::Shapes::MainGame {

class Shape;

enum class HoleMode { None = 0, Appear = 1, Fly = 2, Disappear = 3 };

class Hole : public Engine::Components::ResettableComponent {
public:
    static constexpr const char* Tag = "Hole";
    using EventHandler = std::function<void(Hole*)>;

    // Set on the template.
    engine::Ref<engine::SpriteRenderer> mSpriteRenderer;
    engine::Ref<engine::SortingGroup> mSortingGroup;
    engine::Ref<engine::Collider2D> mCollider;
    engine::Ref<engine::AudioClip> mAudioClip;
    float mApearDuration = 0.5f;
    float mDisappearDuration = 0.5f;

    bool Appear();
    bool Disappear();
    bool Fly();
    bool Stop();
    void Pause() { mPaused = true; }
    void Continue() { mPaused = false; }
    bool Paused() const { return mPaused; }

    HoleMode Mode() const { return mMode; }
    // Used by a shape snapping in: the hole stops where it is.
    void SetMode(HoleMode theMode) { mMode = theMode; }
    engine::Color Color() const;
    void SetColor(engine::Color theColor);
    float Scale() const { return mScale; }
    // Adapted to the screen: wider than 1.4 grows by 1.16, narrower shrinks by it.
    void SetScale(float theScale);
    float LocalScale() const;
    void SetLocalScale(float theScale);
    void SetRenderOrder(int theOrder);
    int RenderOrder() const;
    engine::Vector2 Direction() const { return mDirection; }
    void SetDirection(engine::Vector2 theDirection) { mDirection = theDirection; }
    float Speed() const { return mSpeed; }
    void SetSpeed(float theSpeed) { mSpeed = theSpeed; }
    const std::string& SizeId() const { return mSizeId; }
    const std::string& ColorId() const { return mColorId; }
    const std::string& FormId() const { return mFormId; }
    void SetSizeId(std::string theId) { mSizeId = std::move(theId); }
    void SetColorId(std::string theId) { mColorId = std::move(theId); }
    void SetFormId(std::string theId) { mFormId = std::move(theId); }
    Shape* GetShape() const;
    void SetShape(Shape* theShape);

    engine::Event<Hole*>& DisappearEvent() { return mDisappearEvent; }
    engine::Event<Hole*>& AppearEvent() { return mAppearEvent; }

    void Update() override;
    void OnCollisionEnter2D(engine::Collision2D& theCollision) override;

protected:
    void OnExpose() override;
    void OnDispose() override;

private:
    float mScale = 1;
    engine::Vector2 mDirection{0, 0};
    float mSpeed = 0;
    HoleMode mMode = HoleMode::None;
    std::string mSizeId;
    std::string mColorId;
    std::string mFormId;
    bool mPaused = false;
    engine::Ref<engine::Camera> mCamera;
    engine::Ref<Shape> mShape;
    engine::Ref<Engine::Audio::AudioManager> mSfxManager;
    engine::Event<Hole*> mDisappearEvent;
    engine::Event<Hole*> mAppearEvent;
};

// The scale a piece gets on this screen.
float AdaptScaleToScreen(float theScale, const engine::Camera* theCamera);

} // namespace Game::Shapes::MainGame
