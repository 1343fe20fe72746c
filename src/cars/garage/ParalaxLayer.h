#pragma once
// One layer of the garage's parallax background: each department change slides it by `step`,
// either moving the layer's object along x or shifting the texture of its raw image.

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
