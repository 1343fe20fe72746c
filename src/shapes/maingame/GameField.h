#pragma once
// The playfield of the level games: loads the game's level file and plays a level step by step.
// Each step's holes and shapes appear one after another and then fly; the child drags each shape
// into the hole of the same form, size and colour; when no hole left can take any shape left the
// next step comes, and after the last step, once every piece has gone and the voice is silent,
// the level is complete.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "src/foundation/Prefs.h"
#include "src/framework/audio/AudioManager.h"
#include "src/framework/core/ResettableComponent.h"
#include "src/shapes/catalog/ShapeCatalogs.h"
#include "src/shapes/data/Levels.h"
#include "src/shapes/maingame/FieldRules.h"
#include "src/shapes/maingame/Hole.h"
#include "src/shapes/maingame/ObjectPool.h"
#include "src/shapes/maingame/Shape.h"
#include "src/shapes/maingame/ShapeAudio.h"
#include "src/shapes/maingame/Trail.h"

namespace Game::Shapes::MainGame {

class GameField : public Engine::Components::ResettableComponent {
public:
    using EventHandler = std::function<void(GameField*)>;

    // Set by the scene.
    engine::Ref<Common::ObjectPool> mShapePool;
    engine::Ref<Common::ObjectPool> mHolePool;
    engine::Ref<Trails::TrailManager> mTrails;
    engine::Ref<ShapeColors> mShapeColors;
    engine::Ref<ShapeSizes> mShapeSizes;
    engine::Ref<ShapeSpeeds> mShapeSpeeds;
    float mSnapRange = 0.1f;
    engine::Ref<engine::AudioClip> mShowShapeClip;
    engine::Ref<engine::AudioClip> mShowHoleClip;

    bool Load(const std::string& theGameType);
    bool LoadData(const std::string& theFileName);
    bool StartLevel(int theLevelId);
    bool GenerateStep();
    void Pause();
    void Continue();
    bool Paused() const { return mPaused; }

    const std::string& FileName() const { return mFileName; }
    const std::string& GameType() const { return mGameType; }
    int LevelId() const { return mLevelId; }
    void SetLevelId(int theLevelId);
    int StepId() const { return mStepId; }
    void SetStepId(int theStepId);
    int LevelCount() const { return mLevels ? mLevels->Count() : 0; }
    std::shared_ptr<Data::Level> Level();
    std::shared_ptr<Data::Step> Step();
    const Data::Levels& Levels() const { return *mLevels; }
    bool IsStepGeneration() const { return mIsStepGeneration; }
    const std::vector<engine::Ref<Shape>>& Shapes() const { return mShapes; }
    const std::vector<engine::Ref<Hole>>& Holes() const { return mHoles; }
    const AnchorPositions& Anchors() const { return mAnchorPositions; }

    bool CheckNextStep() const;
    void TryNextStep();

    engine::Event<GameField*>& LevelCompleteEvent() { return mLevelCompleteEvent; }

    void Start() override;
    void Update() override;

protected:
    void OnExpose() override;
    void OnDispose() override;

private:
    void ComputeAnchorPositions();
    void ClearField();
    Shape* CreateShape(const Data::Entity& thePiece);
    Hole* CreateHole(const Data::Entity& thePiece);
    float SpeedOf(int theSpeedId) const;
    engine::Routine StepRoutine(std::shared_ptr<Data::Step> theStep);
    void PlaySfx(engine::AudioClip* theClip);

    void OnShapeFixing(Shape* theShape, Hole* theHole);
    void OnShapeAudioStop() { mTryNextStepFlag = true; }
    void OnShapeFixed(Shape* theShape);
    void OnShapeAppear(Shape* /*theShape*/) {}
    void OnShapeDisappear(Shape* theShape);
    void OnHoleDisappeared(Hole* theHole);

    std::string mFileName;
    std::string mGameType;
    std::unique_ptr<Data::Levels> mLevels = std::make_unique<Data::Levels>();
    int mLevelId = 0;
    int mStepId = 1;
    std::shared_ptr<Data::Level> mLevel;
    std::shared_ptr<Data::Step> mStep;
    std::vector<engine::Ref<Shape>> mShapes;
    std::vector<engine::Ref<Hole>> mHoles;
    AnchorPositions mAnchorPositions{};
    bool mIsStepGeneration = false;
    bool mPaused = false;
    bool mTryNextStepFlag = false;
    engine::RoutineHandle mStepRoutine;
    engine::Ref<Engine::Audio::AudioManager> mSfxManager;
    engine::Ref<ShapeAudio> mShapeAudio;
    Prefs::Data* mUserPreferences = nullptr;
    engine::Event<GameField*> mLevelCompleteEvent;
};

} // namespace Game::Shapes::MainGame
