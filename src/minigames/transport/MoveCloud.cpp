/*
 * Moves each cloud to the left edge once, then starts its endless crossing from right to left. Use
 * is the entry for games that may have no clouds.
 */
#include "src/minigames/transport/MoveCloud.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

void MoveCloud::FirstMove() {
    gameObject()->SetActive(true);
    _loopTweens.clear();
    for (auto& ref : clouds) {
        engine::Transform* cloud = ref.get();
        if (!cloud) continue;
        // Seconds for the first trip: a cloud at local x 8 takes 16, and one at 0 or less goes to
        // the edge at once.
        const float first = std::max(0.0f, cloud->localPosition().x * 2.0f);
        engine::tween::MoveX(cloud, kLeftX, first).SetEase(engine::Ease::Linear);
        _loopTweens.push_back(engine::tween::DelayedCall(this, first, [ref] {
            engine::Transform* c = ref.get();
            if (!c) return;
            // Each round jumps to the right edge in no time, then takes 64 seconds to reach the
            // left one.
            engine::tween::NewSequence()
                .Append(engine::tween::MoveX(c, kRightX, 0.0f))
                .Append(engine::tween::MoveX(c, kLeftX, kCrossing).SetEase(engine::Ease::Linear))
                .SetLoops(-1)
                .SetTarget(c);
        }));
    }
}

void MoveCloud::Use(bool useClouds) {
    MoveCloud* cloud = instance.get();
    if (!cloud) return;
    if (useClouds) cloud->FirstMove();
    else cloud->gameObject()->SetActive(false);
}
