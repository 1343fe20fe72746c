#pragma once
// A copy of a template component placed as a child of a host, at the host's origin, unrotated, unscaled.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class VornelExtensions {
public:
    template <class T>
    static T* CreateInstance(const engine::Component* host, const T* prefab) {
        T* copy = engine::Instantiate(prefab, host->transform(), false);
        engine::Transform* placed = copy->transform();
        placed->SetLocalPosition({0, 0, 0});
        placed->SetLocalEulerAngles({0, 0, 0});
        placed->SetLocalScale({1, 1, 1});
        return copy;
    }
};
