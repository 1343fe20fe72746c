#pragma once
// Builds a track scene's road at run time: the scene's candidate road pieces in a new random
// order behind the start piece, then the finish piece, then a row of repeated background pieces;
// spread over frames. While the car drives only the pieces next to it stay active.

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace cars::race {

class TracksGenerator : public engine::Behaviour {
public:
    static constexpr int kCandidates = 10;

    engine::Ref<engine::GameObject> startTrackPiece;
    engine::Ref<engine::Transform> firstTrackBeginPoint;
    engine::Ref<engine::Transform> firstBackgroundBeginPoint;
    int onSceneTrackPiecesCount = 6;
    int onSceneBackgroundPiecesCount = 4;
    float deltaTrackDistance = 40;
    float deltaBackgroundDistance = 60;
    bool initializeOnStart = false;
    engine::Ref<engine::SpriteRenderer> backgroundSky;
    std::vector<engine::Ref<engine::GameObject>> trackPiceses;
    engine::Ref<engine::GameObject> _finishTrackPiece;
    engine::Ref<engine::GameObject> _backgroundPiece;

    std::vector<engine::Ref<engine::GameObject>> _trackPiecesPool;
    std::vector<engine::Ref<engine::GameObject>> _backgroundPiecesPool;
    engine::Ref<engine::Transform> _carTransform;
    float _trackPieceStartPointX = 0;
    float _backgroundPieceStartPointX = 0;
    float _beginPosCar = 0;
    int _currentHalfTrackPieceIndex = 0;
    int _currentTrackPieceIndex = 0;
    int _currentHalfBackgroundPieceIndex = 0;
    int _currentBackgroundPieceIndex = 0;
    bool _isTrackGenerated = false;
    bool _needLoadFinish = false;
    bool _needLoadBackground = false;

    void Start() override;
    void Update() override;

    void Initialize(std::function<void()> onComplete);
    // The order in which the candidates were laid (numbers into the candidate table).
    const std::vector<int>& laidOrder() const { return laidOrder_; }

    // The elements in a random order that differs from the input order.
    template <class T>
    static std::vector<T> UniqueRandomArray(const std::vector<T>& input, engine::SystemRandom& rnd);

    // One windowing step (Update runs it every frame).
    void UpdateWindow();

private:
    engine::Routine InitializeRoutine(std::function<void()> onComplete);
    engine::Routine SpawnRoutine(std::function<void()> onComplete);
    engine::Routine LayTrackPieces();
    engine::Routine LayBackgroundPieces();
    void EnterRoad(int half);
    void EnterBackground(int half);
    static void SetActiveAt(std::vector<engine::Ref<engine::GameObject>>& pool, int index, bool active);

    std::vector<int> laidOrder_;
    bool backgroundFromScene_ = false;
};

template <class T>
std::vector<T> TracksGenerator::UniqueRandomArray(const std::vector<T>& input, engine::SystemRandom& rnd) {
    if (input.size() < 2)
        throw std::invalid_argument("Input array must have at least two elements, otherwise the output would be the same. (input)");
    for (;;) {
        std::vector<std::pair<int, std::size_t>> keyed;
        for (std::size_t i = 0; i < input.size(); ++i) keyed.emplace_back(rnd.Next(), i);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        for (const auto& k : keyed) out.push_back(input[k.second]);
        if (out != input) return out;
    }
}

} // namespace cars::race
