#pragma once
// "Pressed on this collider" callbacks straight from input, whatever the event system does:
// OnMouseDown when the primary pointer goes down over a 2D collider (nearest through the
// main camera), OnMouseDrag every later frame while it stays down, OnMouseUp on release (to the
// same object, wherever the release is). Components get them while enabled on an active
// object.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class ColliderMouseEvents {
public:
    // One frame; the ui system calls it in the pointer-event phase.
    void Process();

private:
    Ref<GameObject> pressed_;
};

} // namespace engine
