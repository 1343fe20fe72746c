#pragma once
// Shows the objects that belong to the platform the app runs on and hides the others.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Game::Shapes::Common {

enum class PlatformType { Android = 0, Ios = 1 };

struct PlatformData {
    PlatformType platform = PlatformType::Android;
    std::vector<engine::Ref<engine::GameObject>> objects;
};

class PlatformDependencies : public engine::Behaviour {
public:
    std::vector<PlatformData> platforms;

    void Awake() override { SelectPlatform(GetPlatformType()); }

    // The other phone platform (and its desktop sibling) is Ios; everything else is Android.
    static PlatformType GetPlatformType();
    // Hides every listed object, then shows those of the first entry for the type.
    void SelectPlatform(PlatformType theType);
    void DisableAllObjects();
};

} // namespace Game::Shapes::Common
