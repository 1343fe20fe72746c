/*
 * Builds a volume tween from the source's own getter and setter, so SetVolume clamps every value
 * written; a null source gives a default Tween.
 */
#include "engine/audio/AudioSourceTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {

Tween FadeVolume(AudioSource* source, float end, float duration) {
    if (!source) return Tween();
    return To<float>(
        source, [source] { return source->volume(); }, [source](float v) { source->SetVolume(v); }, end, duration);
}

} // namespace engine::tween
