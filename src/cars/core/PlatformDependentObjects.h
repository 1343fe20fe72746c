#pragma once
// Objects shown on one platform only: every listed object is switched off at creation, then the
// objects of the entry for the platform the app runs on are switched on (macOS and iPhone count
// as `Ios`, everything else as `Android`).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace cars::core {

enum class BuildPlatform { Android = 0, Ios = 1 };

struct TargetPlatform {
    BuildPlatform buildPlatform = BuildPlatform::Android;
    std::vector<engine::Ref<engine::GameObject>> dependentObjects;
};

class PlatformDependentObjects : public engine::Behaviour {
public:
    std::vector<TargetPlatform> targetPlatforms;

    void Awake() override { InitObjects(); }
    void InitObjects();
    void DisableAll();
    // Switches on the objects of the first entry for `buildPlatform`; a platform without an entry
    // is a content fault and is logged.
    void InitializePlatformObjects(BuildPlatform buildPlatform);
    static BuildPlatform CurrentPlatform();
};

} // namespace cars::core
