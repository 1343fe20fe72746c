#pragma once
// The audio source volume tween kind: fades the volume to `end` over `duration`.

#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
}

namespace engine::tween {

Tween FadeVolume(AudioSource* source, float end, float duration);

} // namespace engine::tween
