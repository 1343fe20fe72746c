#pragma once
// The endless game's play area. Holes stand at fixed hole points, shapes appear at spawn points
// and fall straight down; each shape is made for a free hole (or a hole for a free shape), so
// most falling shapes have a place to go. A shape dropped into a matching hole scores; one that
// reaches the area's own collider is lost. The evolution table makes the game harder as more
// shapes are spawned.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "src/framework/audio/AudioManager.h"
#include "src/framework/core/ResettableComponent.h"
#include "src/shapes/extragame/ExtraGameDifficulty.h"
#include "src/shapes/extragame/ExtraGameSettings.h"
#include "src/shapes/maingame/Hole.h"
#include "src/shapes/maingame/ObjectPool.h"
#include "src/shapes/maingame/Shape.h"
#include "src/shapes/maingame/Trail.h"

namespace Game::Shapes::ExtraGame {

class GameField : public Engine::Components::ResettableComponent {
public:
    using Shape = MainGame::Shape;
    using Hole = MainGame::Hole;

    // Set in the content.
    engine::Ref<Common::ObjectPool> mShapePool;
    engine::Ref<Common::ObjectPool> mHolePool;
    engine::Ref<Trails::TrailManager> mTrails;
    engine::Ref<Settings::ExtraGameColors> mColors;
    engine::Ref<Settings::ExtraGameForms> mFormIds;
    engine::Ref<Settings::ExtraGameEvolution> mEvolution;
    float mShapeScale = 0.5f;
    float mSnapRange = 0.1f;
    std::vector<engine::Ref<engine::Transform>> _SpawnPoints;
    std::vector<engine::Ref<engine::Transform>> _HolePoints;
    engine::Ref<engine::AudioClip> mShowAudioClip;
    engine::Ref<engine::AudioClip> mLostAudioClip;

    // Stops what runs first, so only one generation runs however often it is started.
    void StartGame();
    // Stops every routine of the field and frees every piece.
    void StopGame();
    void Pause();
    void Continue();
    bool Paused() const { return mPaused; }

    int ShapeFormCount() const { return mDifficulty.mShapeFormCount; }
    void SetShapeFormCount(int theValue);
    const ExtraGameDifficulty& Difficulty() const { return mDifficulty; }
    int ShapeSpawnCount() const { return mShapeSpawnCount; }
    const std::vector<engine::Ref<Shape>>& Shapes() const { return mShapes; }
    const std::vector<engine::Ref<Hole>>& Holes() const { return mHoles; }
    // The hole standing at each hole point, or null.
    const std::vector<engine::Ref<Hole>>& HolePointSlots() const { return mHolePoints; }

    // Handlers compare by (owner, member): adding one twice keeps one.
    engine::Event<GameField*>& ShapeLostEvent() { return mShapeLostEvent; }
    engine::Event<GameField*>& ShapeFixedEvent() { return mShapeFixEvent; }
    engine::Event<GameField*>& FormCountChangeEvent() { return mFormCountChangeEvent; }

    // Equal colours give equal ids: four channels with three decimals.
    static std::string ColorId(const engine::Color& theColor);

    // A falling shape reached the area's collider.
    void OnShapeLost(Shape* theShape);

    void Start() override;
    void OnCollisionEnter2D(engine::Collision2D& theCollision) override;
    void OnTriggerEnter2D(engine::Collider2D* theOther) override;

protected:
    void OnExpose() override;
    void OnDispose() override;

private:
    void FreeAllShapes();
    void FreeAllHoles();
    void FreeShape(Shape* theShape);
    void FreeHolePoint(Hole* theHole);
    bool TryGetFreeHolePoint(engine::Vector3& thePosition, int& theIndex) const;
    Shape* FindFreeShape() const;
    Hole* FindFreeHole() const;
    Shape* CreateShape(engine::Vector3 thePosition);
    Shape* CreateShape(engine::Vector3 thePosition, const std::string& theFormId, engine::Color theColor);
    Hole* CreateHole(engine::Vector3 thePosition);
    Hole* CreateHole(engine::Vector3 thePosition, const std::string& theFormId, engine::Color theColor);
    bool RandomPiece(const Common::ObjectPool* thePool, std::string& theFormId, engine::Color& theColor) const;
    void ResizeHolePoints();
    void ApplyEvolution();
    void PlayEffect(engine::AudioClip* theClip);
    void StartHoleGenerate();

    void OnShapeFixing(Shape* theShape, Hole* theHole);
    void OnShapeFixed(Shape* theShape);
    void OnShapeDisappeared(Shape* theShape);
    void OnHoleDisappear(Hole* theHole);

    engine::Routine StartGeneration();
    engine::Routine HoleGenerate();
    engine::Routine Spawner();

    ExtraGameDifficulty mDifficulty;
    int mShapeSpawnCount = 0;
    bool mPaused = false;
    bool mLoggedNoHole = false;
    std::vector<engine::Ref<Hole>> mHolePoints;
    std::vector<engine::Ref<Shape>> mShapes;
    std::vector<engine::Ref<Hole>> mHoles;
    engine::Ref<Engine::Audio::AudioManager> mAudioManager;
    engine::Event<GameField*> mShapeLostEvent;
    engine::Event<GameField*> mShapeFixEvent;
    engine::Event<GameField*> mFormCountChangeEvent;
};

} // namespace Game::Shapes::ExtraGame
