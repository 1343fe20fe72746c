/*
 * Switches listed objects on or off to suit the running platform. The platform is mapped to one of
 * two build values, and the first entry with that value supplies the objects to show.
 */
#include "src/cars/core/PlatformDependentObjects.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace cars::core {

void PlatformDependentObjects::InitObjects() {
    // Must come before the switching on: an object listed for both platforms would otherwise end
    // up off.
    DisableAll();
    InitializePlatformObjects(CurrentPlatform());
}

void PlatformDependentObjects::DisableAll() {
    for (const TargetPlatform& target : targetPlatforms)
        for (const auto& object : target.dependentObjects)
            if (engine::GameObject* go = object.get()) go->SetActive(false);
}

void PlatformDependentObjects::InitializePlatformObjects(BuildPlatform buildPlatform) {
    for (const TargetPlatform& target : targetPlatforms) {
        if (target.buildPlatform != buildPlatform) continue;
        for (const auto& object : target.dependentObjects)
            if (engine::GameObject* go = object.get()) go->SetActive(true);
        // Leaving here skips the error, even for an entry with an empty list; objects in a later
        // entry for the same platform stay off.
        return;
    }
    engine::Debug::LogError("PlatformDependentObjects: no objects listed for this platform", this);
}

BuildPlatform PlatformDependentObjects::CurrentPlatform() {
    const engine::RuntimePlatform platform = engine::Application::platform();
    return platform == engine::RuntimePlatform::OSXPlayer || platform == engine::RuntimePlatform::IPhonePlayer
               ? BuildPlatform::Ios
               : BuildPlatform::Android;
}

} // namespace cars::core
