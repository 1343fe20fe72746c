#pragma once
// The ear of the scene. Sound is not placed in space, so what counts is its volume over all
// output; a scene has one.

#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener final : public Behaviour {
public:
    // Gain over all sound, 0..1.
    static float volume();
    static void SetVolume(float volume);
};

} // namespace engine
