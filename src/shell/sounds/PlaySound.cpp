/*
 * Offers two ways to play a clip: PlayMenuSound plays one-shots from its own list by index on one
 * source, while VornelExtensions::PlaySound gives a clip a whole idle source, adding one to the
 * object when needed.
 */
#include "src/shell/sounds/PlaySound.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"

void PlaySound::PlayMenuSound(int id) {
    engine::AudioSource* source = _menuAudioSource.get();
    if (!source || id < 0 || id >= static_cast<int>(MenuSoundClip.size())) return;
    source->PlayOneShot(MenuSoundClip[static_cast<size_t>(id)]);
}

const engine::MethodTable* PlaySound::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("PlayMenuSound", &PlaySound::PlayMenuSound);
    return &table;
}

// The returned source is up for reuse once it stops, so a pointer kept by the caller may later be
// playing another clip. Added sources are not removed here: with two busy, a third is added and
// stays for later calls.
engine::AudioSource* VornelExtensions::PlaySound(engine::Component* component, engine::AudioClip* audioClip,
                                                 float volume) {
    if (!component || !engine::IsAlive(audioClip)) return nullptr;
    engine::AudioSource* free = nullptr;
    for (engine::AudioSource* s : component->GetComponents<engine::AudioSource>())
        if (!s->isPlaying()) {
            free = s;
            break;
        }
    if (!free) {
        free = component->gameObject()->AddComponent<engine::AudioSource>();
        free->playOnAwake = false;
    }
    free->clip = audioClip;
    free->SetVolume(volume);
    free->Play();
    return free;
}
