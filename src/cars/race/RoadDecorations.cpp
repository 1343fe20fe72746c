/*
 * Thins out the two lists one after the other in a single coroutine, one object per frame. Five
 * decorations and three toys therefore take about eight frames before the callback runs.
 */
#include "src/cars/race/RoadDecorations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace cars::race {

engine::Routine TrackPiece::Trim(std::vector<engine::Ref<engine::GameObject>>& objects) {
    // The upper end is excluded, so four objects give 0 to 3. With an empty list the loop never
    // runs and the value goes unused.
    const int r = engine::Random::Range(0, static_cast<int>(objects.size()));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        co_yield engine::WaitForNextFrame{};
        if (static_cast<int>(i) == r) {
            if (engine::GameObject* keep = objects[i].get()) keep->SetActive(true);
        } else {
            if (engine::GameObject* drop = objects[i].get()) engine::Object::Destroy(drop);
            // The slot is emptied but not erased, so the remaining indices still match `r`.
            objects[i] = nullptr;
        }
    }
}

engine::Routine TrackPiece::InitializeCorountine(std::function<void()> onComplete) {
    co_yield Trim(environmentObjects);
    co_yield Trim(entertainmentObjects);
    if (onComplete) onComplete();
}

void TrackPiece::Initialize(std::function<void()> onComplete) { StartCoroutine(InitializeCorountine(std::move(onComplete))); }

} // namespace cars::race
