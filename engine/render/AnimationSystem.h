#pragma once
// Frame phases for everything that moves on its own: animators and particle systems advance in the
// animator phase; trail renderers record their positions after LateUpdate.

#include "engine/core/System.h"

namespace engine {

class AnimationSystem : public System {
public:
    void OnAnimators() override;
    void OnAfterLateUpdate() override;
};

} // namespace engine
