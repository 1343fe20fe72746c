#pragma once
// Each road piece ships with several decorations and several toys; when the generator lays the
// piece, a random one of each is switched on and the others are destroyed, spread over frames
// to keep the cost of a single frame low.

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

namespace cars::race {

class TrackPiece : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> environmentObjects;
    std::vector<engine::Ref<engine::GameObject>> entertainmentObjects;

    // Picks the survivors; `onComplete` runs once both lists are done.
    engine::Routine InitializeCorountine(std::function<void()> onComplete);
    void Initialize(std::function<void()> onComplete);

private:
    static engine::Routine Trim(std::vector<engine::Ref<engine::GameObject>>& objects);
};

} // namespace cars::race
