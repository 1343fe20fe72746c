/*
 * Makes the driver react when the pointer clicks or enters the head; Start caches the driver once,
 * and both events go through React, which does nothing if there was no driver to cache.
 */
#include "src/cars/garage/HeroHeadAnimation.h"

#include "src/cars/core/HeroAnimation.h"
#include "src/cars/garage/Garage.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace cars::garage {

void HeroHeadAnimation::Start() {
    if (GlobalSceneManager::currentSceneName().find("Garage") != std::string::npos) _heroAnimator = core::HeroAnimation::instance;
    else SetEnabled(false);
}

void HeroHeadAnimation::OnPointerClick(engine::PointerEventData&) { React(); }
void HeroHeadAnimation::OnPointerEnter(engine::PointerEventData&) { React(); }

void HeroHeadAnimation::React() {
    if (!GlobalSceneManager::currentSceneName().starts_with("Garage")) return;
    const DepartmentsController* departments = DepartmentsController::instance.get();
    // SetDriverReactions switches canPlayAnimation whenever a brush or the sponge is chosen.
    if (!departments || departments->currentDepartmentIndex != 0 || !canPlayAnimation) return;
    if (core::HeroAnimation* driver = _heroAnimator.get()) driver->PlayOnPaintAnim();
}

} // namespace cars::garage
