#pragma once
// The drop areas' colliders, on only while a piece is dragged.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"

namespace Tolvessa {

class ColliderSwitcher : public engine::Behaviour {
public:
    static inline engine::Ref<ColliderSwitcher> instance;
    std::vector<engine::Ref<engine::Collider2D>> _sideColliders2D;

    void Start() override {
        if (!instance) instance = this;
    }
    void SwitchCollider(bool switcher) {
        for (auto& collider : _sideColliders2D)
            if (engine::Collider2D* c = collider.get()) c->SetEnabled(switcher);
    }
    // The registered switcher, if any.
    static void Switch(bool switcher) {
        if (ColliderSwitcher* s = instance.get()) s->SwitchCollider(switcher);
    }
};

} // namespace Tolvessa
