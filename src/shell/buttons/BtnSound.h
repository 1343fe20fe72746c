#pragma once
// A button's click sound, played once at full volume on the scene's shared sound player.

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class BtnSound : public engine::Behaviour {
public:
    engine::Ref<engine::AudioClip> clickSound;

    void OnPointerClick(engine::PointerEventData& data) override;
};
