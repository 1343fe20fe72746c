#pragma once
// A road piece that may be laid on the track. It keeps one of its scenery objects and one of its
// attractions, picked at random, and destroys the rest one a frame so no single frame does it all.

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
