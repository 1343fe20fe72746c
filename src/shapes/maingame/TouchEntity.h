#pragma once
// What the touch manager drives: a piece under a finger, given screen points.

#include "engine/core/Math.h"

namespace Game::Shapes::Input {

class ITouchEntity {
public:
    virtual ~ITouchEntity() = default;
    virtual void OnPointerDown(engine::Vector2 thePosition) = 0;
    virtual void OnPointerUp(engine::Vector2 thePosition) = 0;
    virtual void OnPointerDrag(engine::Vector2 thePosition) = 0;
};

} // namespace Game::Shapes::Input
