/*
 * Plays the clip on click; with no clip or no player the click is silent.
 */
#include "src/shell/buttons/BtnSound.h"

#include "src/shell/sounds/SoundsPlayer.h"

void BtnSound::OnPointerClick(engine::PointerEventData&) {
    engine::AudioClip* clip = clickSound.get();
    if (!clip) return;
    if (SoundsPlayer* player = SoundsPlayer::instance.get()) player->PlaySoundOneShot(clip, 1.0f);
}
