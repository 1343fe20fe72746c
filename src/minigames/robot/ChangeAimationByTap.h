/*
 * Uses the collider as the on/off switch for taps: PuzzleController can hand over the robot's
 * animator when the show begins and disable the collider at reset.
 */
#pragma once
// During the show, a tap on the robot fires one of its animation triggers at random.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"

class ChangeAimationByTap : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> targetAnimator;
    std::vector<std::string> animationTriggers;
    engine::Ref<engine::Collider2D> _collider2D;

    void EnableTap(engine::Animator* animator) {
        targetAnimator = animator;
        if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(true);
    }
    void DisableTap() {
        if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(false);
    }
    void OnPointerClick(engine::PointerEventData&) override {
        engine::Animator* animator = targetAnimator.get();
        if (!animator || animationTriggers.empty()) return;
        // The size serves as the upper bound of an index, so Range must leave it out: with 3
        // triggers the pick is 0, 1 or 2. The check above keeps an empty list from getting here.
        animator->SetTrigger(animationTriggers[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(animationTriggers.size())))]);
    }
};
