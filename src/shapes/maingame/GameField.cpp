/*
 * Plays one level of a shapes game: loads the level file, brings a step's pieces on one after
 * another, and moves on as they disappear. Load and StartLevel lead to GenerateStep, whose
 * coroutine takes pieces from the pools and sets them flying once all have appeared. Piece events
 * then return them to the pools and set mTryNextStepFlag, which Update turns into the next step or
 * the level-complete event. mLevel and mStep are caches that follow the ids, and mIsStepGeneration
 * holds back progress while a step is still appearing.
 */
#include "src/shapes/maingame/GameField.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "src/framework/core/IoC.h"
#include "src/framework/io/FileEx.h"
#include "src/shapes/maingame/TouchManager.h"

namespace Game::Shapes::MainGame {

namespace {
constexpr float kShowVolume = 0.7f;
constexpr const char* kLevelsFolder = "levels";

template <class T>
void EraseRef(std::vector<engine::Ref<T>>& theList, T* theItem) {
    // Entries whose object has gone are dropped along with the item itself.
    theList.erase(std::remove_if(theList.begin(), theList.end(),
                                 [theItem](const engine::Ref<T>& r) { return !r || r.get() == theItem; }),
                  theList.end());
}
} // namespace

void GameField::OnExpose() {
    // Forgetting the name makes the next LoadData read the file again; OnDispose empties mLevels
    // but leaves the name, so reuse depends on this.
    mFileName.clear();
    mGameType.clear();
    mShapeAudio = gameObject()->GetComponent<ShapeAudio>();
    Engine::Audio::AudioManager* sfx = nullptr;
    Engine::Common::IoC::TryResolve(sfx, "Sfx");
    mSfxManager = sfx;
    Engine::Common::IoC::TryResolve(mUserPreferences);
}

void GameField::OnDispose() {
    ResettableComponent::OnDispose();
    mLevelCompleteEvent.Clear();
    mLevels->Clear();
    mSfxManager = nullptr;
    mUserPreferences = nullptr;
}

void GameField::Start() { ComputeAnchorPositions(); }

// Without a main camera the earlier anchors stay in force.
void GameField::ComputeAnchorPositions() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const float w = static_cast<float>(camera->pixelWidth());
    const float h = static_cast<float>(camera->pixelHeight());
    // The distance from the camera to the z = 0 plane where the shapes stand: a camera at z = -10
    // gives 10. Screen y counts upwards, so the top edge is h.
    const float depth = -camera->transform()->position().z;
    const engine::Vector3 topLeft = camera->ScreenToWorldPoint({0, h, depth});
    const engine::Vector3 bottomRight = camera->ScreenToWorldPoint({w, 0, depth});
    const engine::Vector3 center = camera->ScreenToWorldPoint({w / 2, h / 2, depth});
    mAnchorPositions = MainGame::ComputeAnchorPositions({topLeft.x, topLeft.y}, {bottomRight.x, bottomRight.y},
                                                        {center.x, center.y});
}

bool GameField::Load(const std::string& theGameType) {
    // Set even if the file turns out to be open already, because StartLevel saves progress under
    // this key.
    mGameType = theGameType;
    return LoadData(Data::LevelFileName(theGameType));
}

// False has two meanings, "already open" and "could not be loaded", so a caller can't take it as a
// failure by itself.
bool GameField::LoadData(const std::string& theFileName) {
    engine::Debug::LogFormat("Open File '{0}'", theFileName);
    if (theFileName == mFileName) {
        engine::Debug::LogFormat("File already opened  '{0}'", theFileName);
        return false;
    }
    mFileName = theFileName;
    const bool loaded = mLevels->Load(Engine::IO::PathEx::Combine(kLevelsFolder, theFileName));
    // The cached level and step belong to the previous file's data; an unchanged id would
    // otherwise keep them in use.
    mLevel.reset();
    mStep.reset();
    ComputeAnchorPositions();
    return loaded;
}

void GameField::SetLevelId(int theLevelId) {
    if (theLevelId == mLevelId) return;
    mLevelId = theLevelId;
    // A step belongs to its level, so both caches go. The step id stays, and StartLevel sets it
    // back to 1.
    mLevel.reset();
    mStep.reset();
}

void GameField::SetStepId(int theStepId) {
    if (theStepId == mStepId) return;
    mStepId = theStepId;
    mStep.reset();
}

std::shared_ptr<Data::Level> GameField::Level() {
    // Looked up on first use and again whenever the id no longer fits; the result may be null,
    // which Step passes on.
    if (!mLevel || mLevel->Id() != mLevelId) mLevel = mLevels->GetLevel(mLevelId);
    return mLevel;
}

std::shared_ptr<Data::Step> GameField::Step() {
    std::shared_ptr<Data::Level> level = Level();
    if (!level) return nullptr;
    if (!mStep || mStep->Id() != mStepId) mStep = level->GetStep(mStepId);
    return mStep;
}

// Takes everything off the field at once, without the Disappear animation or its events being
// asked for here. The trail is detached first, since the pool may hand the same object out again
// while the trail still points at its transform.
void GameField::ClearField() {
    for (const auto& ref : mShapes) {
        Shape* shape = ref.get();
        if (!shape) continue;
        if (Trails::Trail* trail = shape->Trail()) {
            trail->Stop();
            trail->Source = nullptr;
            shape->SetTrail(nullptr);
        }
        if (Common::ObjectPool* pool = mShapePool.get()) pool->Free(shape->gameObject());
    }
    for (const auto& ref : mHoles)
        if (Hole* hole = ref.get())
            if (Common::ObjectPool* pool = mHolePool.get()) pool->Free(hole->gameObject());
    mShapes.clear();
    mHoles.clear();
}

bool GameField::StartLevel(int theLevelId) {
    // A step still appearing belongs to the level being left.
    if (mStepRoutine) StopCoroutine(mStepRoutine);
    mStepRoutine = {};
    // A stopped coroutine never reaches the line that lowers this flag; left up, it would make
    // CheckNextStep answer false until another step had finished appearing.
    mIsStepGeneration = false;
    ClearField();
    SetLevelId(theLevelId);
    SetStepId(1);
    // SetStepId returns early when the id is already 1, as on a restart during the first step, so
    // the cache is dropped here as well.
    mStep.reset();
    GenerateStep();
    if (!mUserPreferences) Engine::Common::IoC::TryResolve(mUserPreferences);
    // The type is empty when the file was opened through LoadData directly, and then there is no
    // key to save under.
    if (mUserPreferences && !mGameType.empty()) mUserPreferences->Set(mGameType, Value(theLevelId));
    return true;
}

// False when the current level has no step with this id; nothing is started then.
bool GameField::GenerateStep() {
    std::shared_ptr<Data::Step> step = Step();
    if (!step) return false;
    mStepRoutine = StartCoroutine(StepRoutine(step));
    return true;
}

void GameField::PlaySfx(engine::AudioClip* theClip) {
    if (Engine::Audio::AudioManager* sfx = mSfxManager.get(); sfx && theClip) sfx->Play(theClip, false, kShowVolume);
}

// Pieces come on in file order, each waiting until the one before has left its Appear mode. The
// shared pointer keeps the step's data alive even if the field drops its caches meanwhile.
engine::Routine GameField::StepRoutine(std::shared_ptr<Data::Step> theStep) {
    mIsStepGeneration = true;
    for (const auto& piece : *theStep) {
        if (!piece) continue;
        if (piece->IsHole()) {
            Hole* hole = CreateHole(*piece);
            if (!hole) continue;
            PlaySfx(mShowHoleClip.get());
            // Held as a Ref across the yields, because the hole may be destroyed between two
            // frames; the wait then ends instead of reading a dead object.
            engine::Ref<Hole> ref(hole);
            while (ref && ref->Mode() == HoleMode::Appear) co_yield nullptr;
        } else {
            Shape* shape = CreateShape(*piece);
            if (!shape) continue;
            PlaySfx(mShowShapeClip.get());
            engine::Ref<Shape> ref(shape);
            while (ref && ref->Mode() == ShapeMode::Appear) co_yield nullptr;
        }
    }
    // Movement starts for the whole step together. A piece in any mode other than None is left to
    // what it is doing.
    for (const auto& ref : mShapes)
        if (Shape* shape = ref.get(); shape && shape->Mode() == ShapeMode::None) shape->Fly();
    for (const auto& ref : mHoles)
        if (Hole* hole = ref.get(); hole && hole->Mode() == HoleMode::None) hole->Fly();
    // Lowered last, so a half-shown step, whose holes may still lack their shapes, isn't taken for
    // a finished one.
    mIsStepGeneration = false;
}

float GameField::SpeedOf(int theSpeedId) const {
    const ShapeSpeeds* speeds = mShapeSpeeds.get();
    // The number in the level file is an id for the speed table; without a table every piece moves
    // at 1.
    return speeds ? speeds->GetValue(theSpeedId) : 1.0f;
}

// Takes an object from the pool by form id and sets it up completely before Appear, then lists it.
// Null when there is no pool, no object for the form, or no Shape on the object, which in that
// last case goes straight back.
Shape* GameField::CreateShape(const Data::Entity& thePiece) {
    Common::ObjectPool* pool = mShapePool.get();
    engine::GameObject* object = pool ? pool->Allocate(thePiece.FormId()) : nullptr;
    if (!object) return nullptr;
    Shape* shape = object->GetComponent<Shape>();
    if (!shape) {
        pool->Free(object);
        return nullptr;
    }
    shape->SetSizeId(thePiece.SizeId());
    shape->SetColorId(thePiece.ColorId());
    shape->SetFormId(thePiece.FormId());
    // Missing colour or size tables fall back to white and scale 1, so the piece can still be
    // shown.
    shape->SetColor(mShapeColors ? mShapeColors->GetColor(thePiece.ColorId()) : engine::Color{1, 1, 1, 1});
    shape->SetScale(mShapeSizes ? mShapeSizes->GetScale(thePiece.SizeId()) : 1.0f);
    shape->SetSpeed(SpeedOf(thePiece.SpeedId()));
    shape->SetDirection(DirectionVector(thePiece.Direction()));
    const engine::Vector2 at = PlacePiece(thePiece.Position(), mAnchorPositions);
    shape->transform()->SetPosition({at.x, at.y, 0});
    shape->SetSnapeRange(mSnapRange);
    shape->SetRenderOrder(static_cast<int>(mShapes.size()));
    // A pooled shape may still carry this field's handlers from its last use. Removing before
    // adding keeps one of each; a second OnShapeDisappear would free the same object twice.
    shape->FixingEvent().Remove(this, &GameField::OnShapeFixing);
    shape->FixingEvent().Add(this, &GameField::OnShapeFixing);
    shape->FixedEvent().Remove(this, &GameField::OnShapeFixed);
    shape->FixedEvent().Add(this, &GameField::OnShapeFixed);
    shape->AppearEvent().Remove(this, &GameField::OnShapeAppear);
    shape->AppearEvent().Add(this, &GameField::OnShapeAppear);
    shape->DisappearEvent().Remove(this, &GameField::OnShapeDisappear);
    shape->DisappearEvent().Add(this, &GameField::OnShapeDisappear);
    if (Trails::TrailManager* trails = mTrails.get())
        if (Trails::Trail* trail = trails->CreateTrail(thePiece.FormId())) {
            // Placed and scaled like the shape before the two are linked, so the trail begins
            // where the shape stands.
            trail->transform()->SetPosition(shape->transform()->position());
            const float scale = shape->LocalScale();
            trail->transform()->SetLocalScale({scale, scale, 1});
            shape->SetTrail(trail);
            trail->Source = shape->transform();
        }
    shape->Appear();
    mShapes.emplace_back(shape);
    return shape;
}

// Follows CreateShape, but a hole has no trail and no snap range, and the field listens just for
// its disappearance.
Hole* GameField::CreateHole(const Data::Entity& thePiece) {
    Common::ObjectPool* pool = mHolePool.get();
    engine::GameObject* object = pool ? pool->Allocate(thePiece.FormId()) : nullptr;
    if (!object) return nullptr;
    Hole* hole = object->GetComponent<Hole>();
    if (!hole) {
        pool->Free(object);
        return nullptr;
    }
    hole->SetSizeId(thePiece.SizeId());
    hole->SetColorId(thePiece.ColorId());
    hole->SetFormId(thePiece.FormId());
    hole->SetColor(mShapeColors ? mShapeColors->GetColor(thePiece.ColorId()) : engine::Color{1, 1, 1, 1});
    hole->SetScale(mShapeSizes ? mShapeSizes->GetScale(thePiece.SizeId()) : 1.0f);
    hole->SetSpeed(SpeedOf(thePiece.SpeedId()));
    hole->SetDirection(DirectionVector(thePiece.Direction()));
    hole->SetRenderOrder(static_cast<int>(mHoles.size()));
    const engine::Vector2 at = PlacePiece(thePiece.Position(), mAnchorPositions);
    // One unit behind the shapes, which stand at z = 0, as seen from a camera at negative z.
    hole->transform()->SetPosition({at.x, at.y, 1});
    hole->DisappearEvent().Remove(this, &GameField::OnHoleDisappeared);
    hole->DisappearEvent().Add(this, &GameField::OnHoleDisappeared);
    hole->Appear();
    mHoles.emplace_back(hole);
    return hole;
}

void GameField::Pause() {
    if (mPaused) return;
    // Also stops Update from acting on mTryNextStepFlag; the flag itself is kept, so a step change
    // due during the pause happens after Continue.
    mPaused = true;
    for (const auto& ref : mShapes)
        if (Shape* shape = ref.get()) shape->Pause();
    for (const auto& ref : mHoles)
        if (Hole* hole = ref.get()) hole->Pause();
    if (Input::TouchManager* touches = Input::TouchManager::instance.get()) touches->isPause = true;
}

void GameField::Continue() {
    if (!mPaused) return;
    mPaused = false;
    for (const auto& ref : mShapes)
        if (Shape* shape = ref.get()) shape->Continue();
    for (const auto& ref : mHoles)
        if (Hole* hole = ref.get()) hole->Continue();
    if (Input::TouchManager* touches = Input::TouchManager::instance.get()) touches->isPause = false;
}

void GameField::OnShapeFixing(Shape* theShape, Hole* /*theHole*/) {
    // The voice may have been added to the object after the field.
    if (!mShapeAudio) mShapeAudio = gameObject()->GetComponent<ShapeAudio>();
    // The sound can outlast the field, so the callback checks the Ref before it calls back.
    engine::Ref<GameField> self(this);
    if (ShapeAudio* audio = mShapeAudio.get())
        audio->PlayShapeSound(theShape, [self] {
            if (GameField* field = self.get()) field->OnShapeAudioStop();
        });
}

// Starts both halves of the pair disappearing; they return to their pools later, in
// OnShapeDisappear and OnHoleDisappeared.
void GameField::OnShapeFixed(Shape* theShape) {
    theShape->Disappear();
    if (Hole* hole = theShape->GetHole()) hole->Disappear();
}

void GameField::OnShapeDisappear(Shape* theShape) {
    // Off the list before it goes to the pool, so the field holds no entry for an object that may
    // be handed out again.
    EraseRef(mShapes, theShape);
    if (Trails::Trail* trail = theShape->Trail()) {
        trail->Stop();
        trail->Source = nullptr;
        theShape->SetTrail(nullptr);
    }
    if (Common::ObjectPool* pool = mShapePool.get()) pool->Free(theShape->gameObject());
    // Left to Update, so no new pieces are taken from the pool inside this piece's own event, and
    // several pieces gone in one frame cost one check.
    mTryNextStepFlag = true;
}

void GameField::OnHoleDisappeared(Hole* theHole) {
    EraseRef(mHoles, theHole);
    if (Common::ObjectPool* pool = mHolePool.get()) pool->Free(theHole->gameObject());
    mTryNextStepFlag = true;
}

void GameField::Update() {
    if (mPaused || !mTryNextStepFlag) return;
    // Lowered before the call, so a request made while TryNextStep runs is kept for the next
    // frame.
    mTryNextStepFlag = false;
    TryNextStep();
}

// Gathers the keys of the pieces still listed. A pair that is disappearing counts as a match until
// one of its halves has left its list.
bool GameField::CheckNextStep() const {
    std::vector<PieceKey> holes;
    std::vector<PieceKey> shapes;
    for (const auto& ref : mHoles)
        if (Hole* hole = ref.get()) holes.push_back({hole->FormId(), hole->SizeId(), hole->ColorId()});
    for (const auto& ref : mShapes)
        if (Shape* shape = ref.get()) shapes.push_back({shape->FormId(), shape->SizeId(), shape->ColorId()});
    return MainGame::CheckNextStep(mIsStepGeneration, holes, shapes);
}

void GameField::TryNextStep() {
    if (!CheckNextStep()) return;
    std::shared_ptr<Data::Step> step = Step();
    std::shared_ptr<Data::Level> level = Level();
    // Moves on while a following step exists: in step 2, not final, with a step 3 in the level,
    // step 3 starts, even if unmatched pieces are still about. An id without a step is passed over
    // in the same way.
    if (!step || (!step->IsFinal() && level && level->HasStep(mStepId + 1))) {
        if (!step && !level) return; // nothing is being played
        SetStepId(mStepId + 1);
        GenerateStep();
        return;
    }
    // After the last step the bar is higher: the field must be empty and the voice silent. A piece
    // that disappears later sets the flag and brings the check back here.
    if (!mShapes.empty() || !mHoles.empty()) return;
    if (ShapeAudio* audio = mShapeAudio.get(); audio && audio->IsPlay()) return;
    mLevelCompleteEvent.Raise(this);
}

} // namespace Game::Shapes::MainGame
