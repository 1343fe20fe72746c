#pragma once
// Objects shown only on one build platform: the phone platform's own family (its phones and
// its desktop sibling) counts as `Ios`, everything else as `Android`.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

enum class BuildPlatform { Android = 0, Ios = 1 };

struct TargetPlatform {
    BuildPlatform buildPlatform = BuildPlatform::Android;
    std::vector<engine::Ref<engine::GameObject>> dependentObjects;
};

class PlatformDependentObjects : public engine::Behaviour {
public:
    std::vector<TargetPlatform> targetPlatforms;

    // Deactivates every listed object, then activates those of the first entry for this platform.
    void Awake() override;
    static BuildPlatform CurrentBuildPlatform();
};

// Marks a control hidden on the other phone platform; it only remembers its own object.
class HideAtiOS : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _button;
    void Awake() override { _button = gameObject(); }
};
