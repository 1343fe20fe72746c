/*
 * Switches listed objects by platform: Awake asks for the type of the running platform and passes
 * it to SelectPlatform, which can also be called later with another type.
 */
#include "src/shapes/helpers/PlatformDependencies.h"

#include "engine/core/Application.h"

namespace Game::Shapes::Common {

PlatformType PlatformDependencies::GetPlatformType() {
    const engine::RuntimePlatform platform = engine::Application::platform();
    return platform == engine::RuntimePlatform::IPhonePlayer || platform == engine::RuntimePlatform::OSXPlayer
               ? PlatformType::Ios
               : PlatformType::Android;
}

void PlatformDependencies::SelectPlatform(PlatformType theType) {
    // Hiding comes first, so an object listed for both platforms ends up shown.
    DisableAllObjects();
    for (const PlatformData& data : platforms) {
        if (data.platform != theType) continue;
        for (const auto& object : data.objects)
            if (object) object->SetActive(true);
        // Later entries for the same type are not looked at, and their objects stay hidden.
        return;
    }
}

void PlatformDependencies::DisableAllObjects() {
    for (const PlatformData& data : platforms)
        for (const auto& object : data.objects)
            if (object) object->SetActive(false);
}

} // namespace Game::Shapes::Common
