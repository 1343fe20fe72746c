#include "src/minigames/lullaby/SheepController.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

void SheepController::MoveSheep(const std::vector<engine::Vector3>& paths, float delay, float duration) {
    _walk.Kill();
    if (paths.empty()) return;
    _walk = engine::tween::LocalPath(transform(), paths, duration);
    _walk.SetDelay(delay);
}

void SheepController::ResetSheep() { _walk.Kill(); }
