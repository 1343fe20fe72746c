#pragma once
// A background layer that slides by `step` whenever the garage moves to another department,
// by moving its object along x or by shifting its raw image's texture.

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace cars::garage {

enum class ParalaxMethod { XPosition = 0, TextureOffset = 1 };

struct ParalaxLayer {
    engine::Ref<engine::GameObject> layer;
    ParalaxMethod paralaxMethod = ParalaxMethod::XPosition;
    float step = 0;

    // Slides the layer over `seconds`: forward moves the object left and the texture right, as
    // the next department comes in from the right. An empty layer, or a texture layer with no
    // raw image or sprite to shift, gives an invalid tween.
    engine::Tween Scroll(bool forward, float seconds) const;
};

} // namespace cars::garage
