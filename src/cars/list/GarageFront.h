#pragma once
// Two helpers of the garage front. `GarageListSpacing` picks the spacing of its horizontal layout
// for narrow, middle and wide screens. `GarageMask` keeps the garage's sprite masks from cutting
// its listed parts when the garage front stands in the car list.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace cars::list {

class GarageListSpacing : public engine::Behaviour {
public:
    float tall = 0;
    float middle = 0;
    float wide = 0;

    void Awake() override;
    // The spacing for a screen of this width / height.
    float SpacingFor(float aspect) const { return aspect < 1.5f ? tall : aspect < 1.85f ? middle : wide; }
};

class GarageMask : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> parts;  // read up to the first empty entry

    void Start() override;
};

} // namespace cars::list
