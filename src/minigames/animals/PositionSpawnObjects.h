/*
 * Places the column of circles at a marker's x and plays the circles' animations together.
 * CirclePosition turns a circle's index into the world position at which an animal can pop up, so
 * it should be read after Start has moved the column.
 */
#pragma once
// The column of three circles in which the animals of a round pop up.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/RectTransform.h"

namespace Tolvessa {

class PositionSpawnObjects : public engine::Behaviour {
public:
    static inline engine::Ref<PositionSpawnObjects> instance;

    std::vector<engine::Ref<engine::Animator>> animateCircles;
    engine::Ref<engine::RectTransform> point;

    void Awake() override {
        // The first one to wake keeps the role; later ones don't replace it.
        if (!instance) instance = this;
    }
    void Start() override {
        engine::Transform* marker = point.get();
        if (!marker) return;
        float x = marker->position().x;
        // Pulls a far-right column inwards: 10.5 becomes 9.5, while exactly 10 stays.
        if (x > 10) x -= 1;
        transform()->SetPosition({x, 0, 0});
    }
    void StartAnimate() {
        for (auto& c : animateCircles)
            if (engine::Animator* a = c.get()) a->Play("IdleCircle");
    }
    // Sets a trigger for the animator to act on, whereas HideCircles plays the state directly.
    void StopAnimate() {
        for (auto& c : animateCircles)
            if (engine::Animator* a = c.get()) a->SetTrigger("Hide");
    }
    void HideCircles() {
        for (auto& c : animateCircles)
            if (engine::Animator* a = c.get()) a->Play("Hide");
    }
    // World position of circle `index`.
    engine::Vector3 CirclePosition(size_t index) const {
        if (index < animateCircles.size())
            if (engine::Animator* a = animateCircles[index].get()) return a->transform()->position();
        // An index out of range or an empty entry yields a default vector, not an error.
        return {};
    }
};

} // namespace Tolvessa
