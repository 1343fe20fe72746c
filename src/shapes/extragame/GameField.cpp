/*
 * Runs the board of the endless game. StartGame clears it and starts the routines: HoleGenerate
 * tops the holes up to the wanted count, and Spawner sends out a shape each period and then lets
 * the evolution table change the difficulty. New pieces are matched with unpaired ones of the
 * other kind, and the link is stored on both sides. Events from the pieces, and contacts with the
 * field, take pieces out of mShapes, mHoles and mHolePoints, return them to their pools and start
 * hole generation again. These lists must agree with each other for free places to be found.
 */
#include "src/shapes/extragame/GameField.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "src/framework/core/IoC.h"
#include "src/shapes/maingame/TouchManager.h"

namespace Game::Shapes::ExtraGame {

namespace {
// Compares by address and erases the first match. The result tells whether the item was still
// listed, which OnShapeLost uses to avoid releasing a hole that has already gone.
template <class T>
bool RemoveRef(std::vector<engine::Ref<T>>& theList, const T* theItem) {
    auto it = std::find_if(theList.begin(), theList.end(), [&](const engine::Ref<T>& r) { return r.get() == theItem; });
    if (it == theList.end()) return false;
    theList.erase(it);
    return true;
}
template <class T>
bool ContainsRef(const std::vector<engine::Ref<T>>& theList, const T* theItem) {
    return std::any_of(theList.begin(), theList.end(), [&](const engine::Ref<T>& r) { return r.get() == theItem; });
}
// Sets both ends of the link together; passing null for one side unlinks the other.
void Pair(MainGame::Shape* theShape, MainGame::Hole* theHole) {
    if (theShape) theShape->SetHole(theHole);
    if (theHole) theHole->SetShape(theShape);
}
} // namespace

// Builds the colour id given to shapes and holes alike, so colours equal to three decimals share
// an id. Opaque red gives "RGBA(1.000, 0.000, 0.000, 1.000)".
std::string GameField::ColorId(const engine::Color& theColor) {
    char text[64];
    std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(theColor.r),
                  static_cast<double>(theColor.g), static_cast<double>(theColor.b), static_cast<double>(theColor.a));
    return text;
}

void GameField::OnExpose() {
    mPaused = false;
    // Starts as null so that the field simply stays silent when no "Sfx" manager is resolved;
    // PlayEffect checks for that.
    Engine::Audio::AudioManager* sfx = nullptr;
    Engine::Common::IoC::TryResolve(sfx, "Sfx");
    mAudioManager = engine::Ref<Engine::Audio::AudioManager>(sfx);
}

void GameField::OnDispose() {
    mShapeLostEvent.Clear();
    mShapeFixEvent.Clear();
    mAudioManager.Reset();
}

void GameField::Start() {
    ResizeHolePoints();
    StartGame();
}

void GameField::ResizeHolePoints() {
    // A change in the number of places drops all occupancy records. With an equal size they are
    // kept, so this can be called at any time without freeing places in use.
    if (mHolePoints.size() != _HolePoints.size()) mHolePoints.assign(_HolePoints.size(), {});
}

void GameField::SetShapeFormCount(int theValue) {
    if (theValue == mDifficulty.mShapeFormCount) return;
    // Stored before the event is raised, so that a listener reading the field sees the new count.
    mDifficulty.mShapeFormCount = theValue;
    mFormCountChangeEvent.Raise(this);
}

void GameField::StartGame() {
    // The routines stop first, so that none left from the previous game can add pieces to the
    // board being cleared.
    StopAllCoroutines();
    FreeAllShapes();
    FreeAllHoles();
    // Assigned directly, not through SetShapeFormCount, so a restart raises no form count event.
    mDifficulty = ExtraGameDifficulty::Start(mEvolution.get());
    mShapeSpawnCount = 0;
    mLoggedNoHole = false;
    ResizeHolePoints();
    std::fill(mHolePoints.begin(), mHolePoints.end(), engine::Ref<Hole>());
    // On an inactive object the board is only cleared and reset; no routine begins.
    if (gameObject() && gameObject()->activeInHierarchy()) StartCoroutine(StartGeneration());
}

void GameField::StopGame() {
    StopAllCoroutines();
    FreeAllShapes();
    FreeAllHoles();
}

void GameField::Pause() {
    // The routines keep running during a pause. They test this flag and go on waiting, without
    // creating or counting pieces.
    mPaused = true;
    for (const auto& shape : mShapes)
        if (shape) shape->Pause();
    for (const auto& hole : mHoles)
        if (hole) hole->Pause();
    if (Input::TouchManager* touches = Input::TouchManager::instance.get()) touches->isPause = true;
}

void GameField::Continue() {
    mPaused = false;
    for (const auto& shape : mShapes)
        if (shape) shape->Continue();
    for (const auto& hole : mHoles)
        if (hole) hole->Continue();
    if (Input::TouchManager* touches = Input::TouchManager::instance.get()) touches->isPause = false;
}

// ---- pieces ----

void GameField::FreeShape(Shape* theShape) {
    if (!theShape) return;
    // The trail is stopped and unlinked on both sides before the shape returns to its pool, or a
    // shape allocated again could still be tied to its old trail.
    if (Trails::Trail* trail = theShape->Trail()) {
        trail->Stop();
        trail->Source.Reset();
        theShape->SetTrail(nullptr);
    }
    if (Common::ObjectPool* pool = mShapePool.get()) pool->Free(theShape->gameObject());
}

void GameField::FreeAllShapes() {
    // The list is moved to a local one first, so mShapes is already empty while shapes are
    // released and a change to it cannot upset this loop. FreeAllHoles works the same way.
    std::vector<engine::Ref<Shape>> shapes;
    shapes.swap(mShapes);
    for (const auto& shape : shapes) FreeShape(shape.get());
}

void GameField::FreeAllHoles() {
    std::vector<engine::Ref<Hole>> holes;
    holes.swap(mHoles);
    for (const auto& hole : holes)
        if (hole && mHolePool) mHolePool->Free(hole->gameObject());
    // Without this the places of the released holes would still count as taken.
    std::fill(mHolePoints.begin(), mHolePoints.end(), engine::Ref<Hole>());
}

void GameField::FreeHolePoint(Hole* theHole) {
    for (auto& slot : mHolePoints)
        if (slot.get() == theHole) slot.Reset();
}

bool GameField::TryGetFreeHolePoint(engine::Vector3& thePosition, int& theIndex) const {
    // The lowest free index wins. Places without a transform are skipped, and checking both sizes
    // keeps the loop in range if the lists differ in length. On failure thePosition is left
    // untouched.
    for (std::size_t i = 0; i < mHolePoints.size() && i < _HolePoints.size(); ++i) {
        if (mHolePoints[i] || !_HolePoints[i]) continue;
        thePosition = _HolePoints[i]->position();
        theIndex = static_cast<int>(i);
        return true;
    }
    theIndex = -1;
    return false;
}

GameField::Shape* GameField::FindFreeShape() const {
    for (const auto& shape : mShapes)
        if (shape && !shape->GetHole()) return shape.get();
    return nullptr;
}

GameField::Hole* GameField::FindFreeHole() const {
    if (mHoles.empty()) return nullptr;
    const int count = static_cast<int>(mHoles.size());
    // Starts at a random hole and wraps round, so the choice varies yet each hole is tested once.
    // With 4 holes and start 3 the order is 3, 0, 1, 2.
    const int start = engine::Random::Range(0, count);
    for (int k = 0; k < count; ++k) {
        Hole* hole = mHoles[static_cast<std::size_t>((start + k) % count)].get();
        if (hole && !hole->GetShape()) return hole;
    }
    return nullptr;
}

bool GameField::RandomPiece(const Common::ObjectPool* thePool, std::string& theFormId, engine::Color& theColor) const {
    if (!thePool || !thePool->mPrefabs) return false;
    theFormId.clear();
    if (const Settings::ExtraGameForms* forms = mFormIds.get(); forms && forms->Count() > 0)
        theFormId = forms->GetByIndex(engine::Random::Range(0, UsableCount(mDifficulty.mShapeFormCount, forms->Count())));
    theColor = engine::Color::white();
    if (const Settings::ExtraGameColors* colors = mColors.get(); colors && colors->Count() > 0)
        theColor = colors->GetByIndex(engine::Random::Range(0, UsableCount(mDifficulty.mShapeColorCount, colors->Count())));
    return true;
}

GameField::Shape* GameField::CreateShape(engine::Vector3 thePosition) {
    std::string form;
    engine::Color color;
    return RandomPiece(mShapePool.get(), form, color) ? CreateShape(thePosition, form, color) : nullptr;
}

GameField::Hole* GameField::CreateHole(engine::Vector3 thePosition) {
    std::string form;
    engine::Color color;
    return RandomPiece(mHolePool.get(), form, color) ? CreateHole(thePosition, form, color) : nullptr;
}

GameField::Shape* GameField::CreateShape(engine::Vector3 thePosition, const std::string& theFormId, engine::Color theColor) {
    Common::ObjectPool* pool = mShapePool.get();
    if (!pool || _SpawnPoints.empty()) return nullptr;
    engine::GameObject* object = pool->Allocate(theFormId);
    if (!object) return nullptr;
    Shape* shape = object->GetComponent<Shape>();
    if (!shape) {
        // An object without the expected component goes straight back, so the pool does not lose
        // it.
        pool->Free(object);
        return nullptr;
    }
    shape->SetSizeId("");
    shape->SetColorId(ColorId(theColor));
    shape->SetFormId(theFormId);
    shape->SetColor(theColor);
    shape->SetScale(mShapeScale);
    // The speed is taken at creation, so a later evolution step does not alter shapes already in
    // flight.
    shape->SetSpeed(mDifficulty.mShapeSpeed);
    shape->SetDirection({0, -1});
    shape->SetSnapeRange(mSnapRange);
    shape->transform()->SetPosition(thePosition);
    // A pooled shape may still carry the subscriptions of its last use. Removing each handler
    // before adding it keeps one event from calling it twice.
    shape->FixingEvent().Remove(this, &GameField::OnShapeFixing);
    shape->FixingEvent().Add(this, &GameField::OnShapeFixing);
    shape->FixedEvent().Remove(this, &GameField::OnShapeFixed);
    shape->FixedEvent().Add(this, &GameField::OnShapeFixed);
    shape->DisappearEvent().Remove(this, &GameField::OnShapeDisappeared);
    shape->DisappearEvent().Add(this, &GameField::OnShapeDisappeared);
    if (Trails::TrailManager* trails = mTrails.get()) {
        if (Trails::Trail* trail = trails->CreateTrail(theFormId)) {
            trail->transform()->SetPosition(thePosition);
            trail->transform()->SetLocalScale(shape->transform()->localScale());
            shape->SetTrail(trail);
            trail->Source = engine::Ref<engine::Transform>(shape->transform());
        }
    }
    if (mPaused) shape->Pause();
    shape->Fly();
    // Listed only once it is fully set up; until then OnShapeLost ignores contacts with it.
    mShapes.emplace_back(shape);
    return shape;
}

GameField::Hole* GameField::CreateHole(engine::Vector3 thePosition, const std::string& theFormId, engine::Color theColor) {
    Common::ObjectPool* pool = mHolePool.get();
    if (!pool) return nullptr;
    engine::GameObject* object = pool->Allocate(theFormId);
    if (!object) return nullptr;
    Hole* hole = object->GetComponent<Hole>();
    if (!hole) {
        pool->Free(object);
        return nullptr;
    }
    hole->SetSizeId("");
    hole->SetColorId(ColorId(theColor));
    hole->SetFormId(theFormId);
    hole->SetColor(theColor);
    hole->SetScale(mShapeScale);
    hole->SetSpeed(0);
    hole->SetDirection({0, 0});
    hole->transform()->SetPosition(thePosition);
    hole->DisappearEvent().Remove(this, &GameField::OnHoleDisappear);
    hole->DisappearEvent().Add(this, &GameField::OnHoleDisappear);
    hole->Appear();
    mHoles.emplace_back(hole);
    return hole;
}

void GameField::PlayEffect(engine::AudioClip* theClip) {
    if (Engine::Audio::AudioManager* sfx = mAudioManager.get(); sfx && theClip) sfx->Play(theClip, false, 1, nullptr, false);
}

// ---- routines ----

void GameField::StartHoleGenerate() {
    if (gameObject() && gameObject()->activeInHierarchy()) StartCoroutine(HoleGenerate());
}

// Holes come first, so that the first shapes have something to match. Spawner loops without end,
// so a step placed after it would never run.
engine::Routine GameField::StartGeneration() {
    co_yield HoleGenerate();
    co_yield Spawner();
}

engine::Routine GameField::HoleGenerate() {
    // The list is checked afresh on each turn, and there is no yield between this check and
    // CreateHole adding its entry. Several of these routines can therefore overlap without passing
    // mHolesCount.
    while (static_cast<int>(mHoles.size()) < mDifficulty.mHolesCount) {
        if (mPaused) {
            co_yield engine::WaitForSecondsRealtime(UsableSpawnPeriod(mDifficulty.mSpawnPeriod));
            continue;
        }
        engine::Vector3 place;
        int index = -1;
        if (!TryGetFreeHolePoint(place, index)) {
            engine::Debug::Log("No Free Hole Points");
            co_return;
        }
        place.z = 1;
        // A shape that has no hole gets one of its own form and colour; a random hole is made only
        // when every shape is paired.
        Shape* shape = FindFreeShape();
        Hole* hole = shape ? CreateHole(place, shape->FormId(), shape->Color()) : CreateHole(place);
        if (!hole) {
            // Content without a template for a form in play: try again a spawn period later
            // rather than in a loop that never yields.
            if (!mLoggedNoHole) engine::Debug::LogWarning("Hole was not created");
            mLoggedNoHole = true;
            co_yield engine::WaitForSecondsRealtime(UsableSpawnPeriod(mDifficulty.mSpawnPeriod));
            continue;
        }
        PlayEffect(mShowAudioClip.get());
        if (shape) Pair(shape, hole);
        // The place is marked only after the hole exists, so a failed creation leaves it free for
        // the next try.
        mHolePoints[static_cast<std::size_t>(index)] = engine::Ref<Hole>(hole);
        // Waits for the appearing phase to end, so one routine shows its holes one after another.
        // A hole disposed of meanwhile ends the wait too.
        engine::Ref<Hole> appearing(hole);
        while (appearing && !appearing->Disposed() && appearing->Mode() == MainGame::HoleMode::Appear) co_yield nullptr;
    }
}

engine::Routine GameField::Spawner() {
    while (true) {
        if (!mPaused) {
            const int points = static_cast<int>(_SpawnPoints.size());
            engine::Vector3 place{0, 0, 0};
            if (points > 0)
                if (engine::Transform* point = _SpawnPoints[static_cast<std::size_t>(engine::Random::Range(0, points))].get())
                    place = point->position();
            // The mirror of HoleGenerate: a hole without a shape decides the form and colour of
            // the next shape, and otherwise both are random.
            Hole* hole = FindFreeHole();
            Shape* shape = hole ? CreateShape(place, hole->FormId(), hole->Color()) : CreateShape(place);
            if (shape && hole) Pair(shape, hole);
            // Counted even when no shape could be made, so the evolution table advances with each
            // unpaused turn.
            ++mShapeSpawnCount;
            ApplyEvolution();
        }
        // Read after ApplyEvolution, so a new period already governs this wait: 2 s with a delta
        // of -0.25 waits 1.75 s. The lower bound keeps a zero or negative sum from spawning
        // without pause.
        co_yield engine::WaitForSecondsRealtime(UsableSpawnPeriod(mDifficulty.mSpawnPeriod));
    }
}

void GameField::ApplyEvolution() {
    const EvolutionResult result = Evolve(mDifficulty, mEvolution.get(), mShapeSpawnCount);
    if (!result.applied) return;
    const int formCount = result.difficulty.mShapeFormCount;
    ExtraGameDifficulty next = result.difficulty;
    // The old form count is put back so that SetShapeFormCount sees a difference and raises its
    // event. Going from 2 to 3 forms, the other new values are in place first, then the count
    // changes and listeners are told.
    next.mShapeFormCount = mDifficulty.mShapeFormCount;
    mDifficulty = next;
    SetShapeFormCount(formCount);
    if (result.holesAdded > 0) StartHoleGenerate();
}

// ---- piece events ----

void GameField::OnShapeFixing(Shape* theShape, Hole* theHole) {
    Hole* oldHole = nullptr;
    for (const auto& hole : mHoles)
        if (hole && hole->GetShape() == theShape) oldHole = hole.get();
    // Read before Pair overwrites it. If shape A, paired with hole 1, lands in hole 2 of shape B,
    // A takes hole 2 and B is given hole 1, so no link is left one-sided. If A had no hole, B ends
    // up without one.
    Shape* oldShape = theHole ? theHole->GetShape() : nullptr;
    if (oldHole != theHole) {
        Pair(theShape, theHole);
        if (oldHole) oldHole->SetShape(oldShape);
        if (oldShape && oldShape != theShape) oldShape->SetHole(oldHole);
    }
    mShapeFixEvent.Raise(this);
}

void GameField::OnShapeFixed(Shape* theShape) {
    theShape->Disappear();
    if (Hole* hole = theShape->GetHole()) hole->Disappear();
}

void GameField::OnShapeDisappeared(Shape* theShape) {
    // A lost shape has already left the list, so nothing is removed for it here, but it still has
    // to be returned to the pool.
    RemoveRef(mShapes, theShape);
    FreeShape(theShape);
}

void GameField::OnHoleDisappear(Hole* theHole) {
    RemoveRef(mHoles, theHole);
    FreeHolePoint(theHole);
    if (Common::ObjectPool* pool = mHolePool.get()) pool->Free(theHole->gameObject());
    // Comes last because the new routine needs the shorter mHoles and the freed place; started
    // earlier, it could end at once.
    StartHoleGenerate();
}

void GameField::OnShapeLost(Shape* theShape) {
    // Only a falling shape is lost: one being fixed or vanishing has already scored or gone.
    if (!theShape || !ContainsRef(mShapes, theShape)) return;
    const MainGame::ShapeMode mode = theShape->Mode();
    if (mode == MainGame::ShapeMode::Fix || mode == MainGame::ShapeMode::Disappear) return;
    // Taking the shape off the list first makes a second contact, while it is vanishing, stop at
    // the check above, so a loss is reported once.
    RemoveRef(mShapes, theShape);
    // The hole meant for the lost shape goes as well, and both links are cleared before it enters
    // the pool, so that neither piece refers to the other when used again.
    if (Hole* hole = theShape->GetHole(); hole && RemoveRef(mHoles, hole)) {
        FreeHolePoint(hole);
        hole->SetShape(nullptr);
        theShape->SetHole(nullptr);
        if (Common::ObjectPool* pool = mHolePool.get()) pool->Free(hole->gameObject());
        StartHoleGenerate();
    }
    theShape->Disappear();
    mShapeLostEvent.Raise(this);
    PlayEffect(mLostAudioClip.get());
}

void GameField::OnCollisionEnter2D(engine::Collision2D& theCollision) {
    // An object that is not a shape gives null here, which OnShapeLost ignores; the trigger
    // handler below relies on the same check.
    if (engine::GameObject* other = theCollision.gameObject()) OnShapeLost(other->GetComponent<Shape>());
}

void GameField::OnTriggerEnter2D(engine::Collider2D* theOther) {
    if (theOther && theOther->gameObject()) OnShapeLost(theOther->gameObject()->GetComponent<Shape>());
}

} // namespace Game::Shapes::ExtraGame
