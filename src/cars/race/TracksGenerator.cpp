/*
 * Lays a row of road pieces in shuffled order with a finish behind them, then a row of backdrops,
 * and afterwards shows only the pieces around the car. Initialize starts a chain of coroutines
 * that loads what the scene lacks, reads the spacing and fills two pools, one piece a frame. Once
 * _isTrackGenerated is set, Update turns the car's x into a half-piece number for each row, and
 * EnterRoad and EnterBackground switch neighbours when that number changes. A pool index stands
 * for a place in the row, so empty places are kept in the road pool.
 */
#include "src/cars/race/TracksGenerator.h"

#include <algorithm>
#include <deque>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/ResourcesManager.h"
#include "src/cars/race/TrackBackdrop.h"
#include "src/cars/race/RoadDecorations.h"
#include "src/foundation/RandomizeExtensions.h"

namespace cars::race {

using engine::GameObject;
using engine::Ref;

void TracksGenerator::Start() {
    if (initializeOnStart) Initialize(nullptr);
}

void TracksGenerator::Initialize(std::function<void()> onComplete) {
    // Noted before loading, because loading fills the same fields. The laying steps later need to
    // know whether a field holds a loaded template to instantiate or a scene object to use
    // directly.
    _needLoadFinish = !_finishTrackPiece;
    _needLoadBackground = !_backgroundPiece;
    backgroundFromScene_ = !_needLoadBackground;
    StartCoroutine(InitializeRoutine(std::move(onComplete)));
}

engine::Routine TracksGenerator::InitializeRoutine(std::function<void()> onComplete) {
    const core::CarScenesManager* scenes = core::CarScenesManager::instance.get();
    // Without a scenes manager the name becomes "City_City".
    const std::string trackName = "City_" + (scenes ? scenes->currentGame : std::string("City"));
    if (_needLoadFinish) {
        _finishTrackPiece = core::ResourcesManager::GetTrackFinish(trackName);
        co_yield engine::WaitForNextFrame{};
    }
    if (_needLoadBackground) {
        _backgroundPiece = core::ResourcesManager::GetTrackBackground(trackName);
        co_yield engine::WaitForNextFrame{};
    }
    // The template's spacing and count must be taken before SpawnRoutine starts, since
    // LayBackgroundPieces and UpdateWindow work with them.
    if (GameObject* background = _backgroundPiece.get()) {
        if (auto* data = background->GetComponent<BackgroundPiece>()) {
            if (engine::SpriteRenderer* sky = backgroundSky.get()) {
                sky->material()->SetColor("_Color", data->botColor);
                sky->material()->SetColor("_Color2", data->topColor);
            }
            deltaBackgroundDistance = data->length;
            onSceneBackgroundPiecesCount = data->onSceneCount;
        }
    }
    if (engine::Transform* p = firstTrackBeginPoint.get()) _trackPieceStartPointX = p->position().x;
    if (engine::Transform* p = firstBackgroundBeginPoint.get()) _backgroundPieceStartPointX = p->position().x;
    StartCoroutine(SpawnRoutine(std::move(onComplete)));
    if (core::CarWheel* car = core::CarWheel::instance.get()) {
        _carTransform = car->transform();
        _beginPosCar = car->transform()->position().x;
    }
    firstTrackBeginPoint = nullptr;
    firstBackgroundBeginPoint = nullptr;
}

// Runs the two laying routines one after the other and raises the flag only when both pools are
// full, so UpdateWindow never switches pieces in a half-built row. The trimming routines started
// for single pieces are not waited for.
engine::Routine TracksGenerator::SpawnRoutine(std::function<void()> onComplete) {
    co_yield LayTrackPieces();
    co_yield LayBackgroundPieces();
    // Unused assets are unloaded in the next frame here; a forced collection has nothing to do.
    co_yield engine::WaitForEndOfFrame{};
    co_yield engine::WaitForSeconds{0.4f};
    _isTrackGenerated = true;
    if (onComplete) onComplete();
}

engine::Routine TracksGenerator::LayTrackPieces() {
    // Ten candidates as the scenes hold; a scene with more gets a longer table.
    std::vector<int> table;
    // Numbers beyond the end of trackPiceses stand for empty places: with 6 pieces and 10
    // candidates, 6 to 9 yield no object.
    const int candidates = std::max(kCandidates, static_cast<int>(trackPiceses.size()));
    for (int i = 0; i < candidates; ++i) table.push_back(i);
    std::deque<int> queue;
    for (int n : RandomizeExtensions::RandomizeOrder(table)) queue.push_back(n);
    _trackPiecesPool.clear();
    laidOrder_.clear();
    float next = _trackPieceStartPointX;
    for (int i = 0; i < onSceneTrackPiecesCount && !queue.empty(); ++i) {
        co_yield engine::WaitForNextFrame{};
        const int n = queue.front();
        queue.pop_front();
        GameObject* piece = n < static_cast<int>(trackPiceses.size()) ? trackPiceses[static_cast<std::size_t>(n)].get()
                                                                       : nullptr;
        // An empty place is recorded too, and `next` still advances, so entry i lies at start + i
        // * spacing: with start 0 and spacing 50, entry 2 is at 100.
        laidOrder_.push_back(n);
        _trackPiecesPool.emplace_back(piece);
        if (piece) {
            piece->transform()->SetParent(transform(), true);
            piece->transform()->SetLocalPosition({next, 0, 0});
            if (auto* trim = piece->GetComponent<TrackPiece>()) {
                Ref<GameObject> pieceRef(piece);
                const bool first = i == 0;
                // A piece is hidden only when its trimming is done, and the first stays visible
                // because the car starts there. The Ref covers a piece that is removed before the
                // callback runs.
                StartCoroutine(trim->InitializeCorountine([pieceRef, first] {
                    if (GameObject* p = pieceRef.get(); p && !first) p->SetActive(false);
                }));
            } else if (i != 0) {
                piece->SetActive(false);
            }
        }
        next += deltaTrackDistance;
    }
    // What is still queued was not laid, so those scene objects are destroyed instead of lingering
    // unseen.
    for (int n : queue) {
        if (n >= static_cast<int>(trackPiceses.size())) continue;
        if (GameObject* unused = trackPiceses[static_cast<std::size_t>(n)].get()) engine::Object::Destroy(unused);
        trackPiceses[static_cast<std::size_t>(n)] = nullptr;
    }
    trackPiceses.clear();
    GameObject* finish = _finishTrackPiece.get();
    // A loaded finish is a template and has to be instantiated; one from the scene is moved into
    // place itself.
    if (finish && _needLoadFinish) finish = engine::Instantiate(finish);
    if (finish) {
        _finishTrackPiece = finish;
        finish->transform()->SetParent(transform(), true);
        finish->transform()->SetLocalPosition({next, 0, 0});
        finish->SetActive(false);
    }
    // Added even when null. EnterRoad looks for the finish at index onSceneTrackPiecesCount, which
    // holds when the loop above filled that many places.
    _trackPiecesPool.emplace_back(finish);
}

engine::Routine TracksGenerator::LayBackgroundPieces() {
    _backgroundPiecesPool.clear();
    float next = _backgroundPieceStartPointX;
    GameObject* source = _backgroundPiece.get();
    const float positionY = source && source->GetComponent<BackgroundPiece>() ? source->GetComponent<BackgroundPiece>()->positionY : 0;
    for (int i = 0; i < onSceneBackgroundPiecesCount && source; ++i) {
        // A backdrop from the scene serves as the first piece itself, while a loaded template is
        // only ever copied.
        GameObject* piece = (i == 0 && backgroundFromScene_) ? source : engine::Instantiate(source);
        co_yield engine::WaitForNextFrame{};
        piece->transform()->SetParent(transform(), true);
        // The piece keeps its own z, so its depth in the scene is unchanged.
        piece->transform()->SetLocalPosition({next, positionY, piece->transform()->localPosition().z});
        if (i != 0) piece->SetActive(false);
        _backgroundPiecesPool.emplace_back(piece);
        next += deltaBackgroundDistance;
    }
}

void TracksGenerator::SetActiveAt(std::vector<Ref<GameObject>>& pool, int index, bool active) {
    // An index outside the pool (a car far behind the start) changes nothing.
    if (index < 0 || index >= static_cast<int>(pool.size())) return;
    if (GameObject* piece = pool[static_cast<std::size_t>(index)].get()) piece->SetActive(active);
}

void TracksGenerator::Update() { UpdateWindow(); }

void TracksGenerator::UpdateWindow() {
    if (!_isTrackGenerated) return;
    engine::Transform* car = _carTransform.get();
    if (!car) return;
    const float x = car->position().x;
    if (deltaTrackDistance > 0) {
        // Counts half spacings from the start, cut towards zero: with start 0 and spacing 50, x =
        // 60 gives 60 / 25 = 2.4, so 2, and x = -10 still gives 0.
        const int half = static_cast<int>((x - _trackPieceStartPointX) / (deltaTrackDistance * 0.5f));
        if (half != _currentHalfTrackPieceIndex) {
            _currentHalfTrackPieceIndex = half;
            EnterRoad(half);
        }
    }
    if (deltaBackgroundDistance > 0) {
        const int half = static_cast<int>((x - _backgroundPieceStartPointX) / (deltaBackgroundDistance * 0.5f));
        if (half != _currentHalfBackgroundPieceIndex) {
            _currentHalfBackgroundPieceIndex = half;
            EnterBackground(half);
        }
    }
}

// Keeps the neighbour nearer to the car visible. An odd number is the second half of piece k, so
// the next piece is shown and the previous hidden; an even one is the first half, so it is the
// other way round. Half 5 gives k = 2, hides 1 and shows 3; half 4 hides 3 and shows 1.
void TracksGenerator::EnterRoad(int half) {
    const int count = onSceneTrackPiecesCount;
    if (half == 0) {
        _currentTrackPieceIndex = 0;
        if (GameObject* start = startTrackPiece.get()) start->SetActive(true);
        // Returning from half 1 leaves piece 1 switched on, so it is hidden here while the start
        // piece takes its place behind the car.
        SetActiveAt(_trackPiecesPool, 1, false);
        return;
    }
    if (half == 1)
        if (GameObject* start = startTrackPiece.get()) start->SetActive(false);
    // Division cuts towards zero, so half -1 gives k = 0 like the first piece; that is why the
    // check below also tests for negative odd halves.
    const int k = half / 2;
    _currentTrackPieceIndex = k;
    if (k > count - 1) return;
    // On the last road piece the next thing ahead is the finish, shown in either half; with 5
    // pieces, halves 8 and 9 switch on index 5.
    if (k == count - 1) {
        SetActiveAt(_trackPiecesPool, count, true);
        return;
    }
    // A car a whole spacing or more behind the start has no piece: nothing changes.
    if (k < 0 || (half < 0 && half % 2 != 0)) return;
    if (half % 2 != 0) {
        if (k != 0) SetActiveAt(_trackPiecesPool, k - 1, false);
        SetActiveAt(_trackPiecesPool, k + 1, true);
    } else {
        SetActiveAt(_trackPiecesPool, k + 1, false);
        if (k != 0) SetActiveAt(_trackPiecesPool, k - 1, true);
    }
}

// Follows the same odd and even scheme as EnterRoad but has no start or finish piece, so half 0
// and the last backdrop only record the index.
void TracksGenerator::EnterBackground(int half) {
    if (half == 0) {
        _currentBackgroundPieceIndex = 0;
        return;
    }
    const int k = half / 2;
    _currentBackgroundPieceIndex = k;
    if (k >= onSceneBackgroundPiecesCount - 1) return;
    if (k < 0 || (half < 0 && half % 2 != 0)) return;
    if (half % 2 != 0) {
        if (k != 0) SetActiveAt(_backgroundPiecesPool, k - 1, false);
        SetActiveAt(_backgroundPiecesPool, k + 1, true);
    } else {
        SetActiveAt(_backgroundPiecesPool, k + 1, false);
        if (k != 0) SetActiveAt(_backgroundPiecesPool, k - 1, true);
    }
}

} // namespace cars::race
