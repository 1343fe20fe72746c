#pragma once
// On each candidate road piece: of its scenery variants and of its attraction variants exactly
// one survives, chosen at random; the others are destroyed, one per frame.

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

    // The trimming routine; `onComplete` runs once both arrays are trimmed.
    engine::Routine InitializeCorountine(std::function<void()> onComplete);
    void Initialize(std::function<void()> onComplete);

private:
    static engine::Routine Trim(std::vector<engine::Ref<engine::GameObject>>& objects);
};

} // namespace cars::race
