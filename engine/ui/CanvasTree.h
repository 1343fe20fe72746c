#pragma once
// Walks one canvas's UI tree in draw order (object before children, siblings in order),
// carrying canvas-group alpha and raycast blocking, and mask clip rectangles. Nested canvases
// that sort on their own, and disabled nested canvases, are left out.

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;

class CanvasTree {
public:
    struct Visitor {
        virtual ~Visitor() = default;
        // `drawn` is false for a mask's own graphic hidden by `showMaskGraphic`.
        virtual void OnGraphic(Graphic& graphic, float groupAlpha, bool groupsBlockRaycasts, bool drawn) = 0;
        virtual void OnPushClip(const Rect& /*screen*/) {}
        virtual void OnPopClip() {}
    };
    static void Walk(Canvas& canvas, const Camera* camera, Visitor& visitor);
};

} // namespace engine
