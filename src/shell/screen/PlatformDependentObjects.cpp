/*
 * Turns listed objects on or off by the platform the program runs on, once, in Awake.
 */
#include "src/shell/screen/PlatformDependentObjects.h"

#include "engine/core/Application.h"

BuildPlatform PlatformDependentObjects::CurrentBuildPlatform() {
    const engine::RuntimePlatform p = engine::Application::platform();
    return p == engine::RuntimePlatform::IPhonePlayer || p == engine::RuntimePlatform::OSXPlayer ? BuildPlatform::Ios
                                                                                                 : BuildPlatform::Android;
}

void PlatformDependentObjects::Awake() {
    // Switching off is a separate pass: an object listed for both platforms would otherwise be
    // turned off again by a later entry.
    for (const TargetPlatform& entry : targetPlatforms)
        for (const auto& ref : entry.dependentObjects)
            if (engine::GameObject* go = ref.get()) go->SetActive(false);
    const BuildPlatform platform = CurrentBuildPlatform();
    for (const TargetPlatform& entry : targetPlatforms) {
        if (entry.buildPlatform != platform) continue;
        for (const auto& ref : entry.dependentObjects)
            if (engine::GameObject* go = ref.get()) go->SetActive(true);
        // A further entry for the same platform is not looked at.
        break;
    }
}
