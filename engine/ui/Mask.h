#pragma once
// Clips the object's children to its rectangle (as a screen-aligned clip rectangle): drawing
// outside it is discarded and pointers outside it hit nothing below it. `Mask` draws its own
// graphic only when `showMaskGraphic`; `RectMask2D` has no graphic of its own.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;

class MaskBase : public Behaviour {
public:
    // The clip rectangle in screen pixels.
    Rect ScreenClipRect(const Camera* camera) const;
};

class Mask : public MaskBase {
public:
    bool showMaskGraphic = true;
};

class RectMask2D : public MaskBase {};

} // namespace engine
