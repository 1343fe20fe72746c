/*
 * Passes an object's clips and volume to the shared players, which are looked up through their
 * static instance at each call, so one that wakes later is still found. PlaySound falls back to
 * SoundController when there is no SoundsPlayer; the other play and stop methods then do nothing.
 */
#include "src/shell/sounds/Sound.h"

#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "src/shell/sounds/SoundController.h"
#include "src/shell/sounds/SoundsPlayer.h"

void Sound::PlaySound() {
    if (SoundsPlayer* player = SoundsPlayer::instance.get()) {
        player->PlaySoundOneShot(clip, _volume);
        return;
    }
    // This route replaces the controller's current clip and sets its source's volume, unlike the
    // one-shot above, which plays over the current sound.
    if (auto* ui = Coloring::Scripts::SoundController::instance.get()) ui->PlaySound(clip, _volume);
}

void Sound::PlaySoundClip(int i) {
    SoundsPlayer* player = SoundsPlayer::instance.get();
    if (!player || i < 0 || i >= static_cast<int>(clips.size())) return;
    player->PlaySoundOneShot(clips[static_cast<size_t>(i)], _volume);
}

void Sound::PlayRandomSoundClip() {
    SoundsPlayer* player = SoundsPlayer::instance.get();
    if (!player || clips.empty()) return;
    player->PlaySoundOneShot(clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))], _volume);
}

void Sound::PlayLoopedSound() {
    if (SoundsPlayer* player = SoundsPlayer::instance.get()) player->PlayLoopedSound(clip, _volume);
}

void Sound::StopLoopedSound() {
    if (SoundsPlayer* player = SoundsPlayer::instance.get()) player->StopLoopedSound();
}

const engine::MethodTable* Sound::methodTable() const {
    // The strings are the registered names and do not follow the C++ ones: after renaming a
    // method, its string still holds the old name.
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("PlaySound", &Sound::PlaySound)
                                                 .Add("PlaySoundClip", &Sound::PlaySoundClip)
                                                 .Add("PlayRandomSoundClip", &Sound::PlayRandomSoundClip)
                                                 .Add("PlayLoopedSound", &Sound::PlayLoopedSound)
                                                 .Add("StopLoopedSound", &Sound::StopLoopedSound);
    return &table;
}
