#pragma once
// A cave whose darkness fades in and out as the car drives through, with bats inside.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Renderer;
} // namespace engine

namespace cars::track {

class Cave : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> caveMaskSprite;
    std::vector<engine::Ref<engine::Animator>> batAnimators;
    engine::Ref<engine::Animator> _animator;

    void Start() override;
    void EnterCave();
    void ExitCave();
    void RebindBatsAnimators();

    const engine::MethodTable* methodTable() const override;

private:
    void SetFade(bool fadeOut);
};

} // namespace cars::track
