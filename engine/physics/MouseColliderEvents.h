#pragma once
// "Pressed on this collider": OnMouseDown when the primary button goes down over a 2D
// collider, OnMouseDrag every frame while it stays held, OnMouseUp when it is released,
// to every component (enabled or not) of the pressed collider's object. Straight from input
// in the pointer phase; the event system does not switch it. The collider is the nearest one
// the camera ray meets (colliders on "Ignore Raycast" excluded).
//
// Physics has no camera: whoever owns it sets the screen-to-ray function once, e.g.
//   MouseColliderEvents::SetScreenRay([](Vector2 p, Ray& ray) { ...; return true; });
// Without one nothing is sent. A runtime's shutdown clears it.

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

class MouseColliderEvents {
public:
    using ScreenRay = std::function<bool(Vector2 screenPoint, Ray& ray)>;
    static void SetScreenRay(ScreenRay screenRay);

    // Once per frame, in the pointer phase.
    static void Update();
};

} // namespace engine
