#include "src/shell/sounds/MusicPlayer.h"

#include "engine/audio/AudioSourceTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"

void MusicPlayer::Awake() {
    instance = this;
    _audioSource = GetComponent<engine::AudioSource>();
    if (!_audioSource) _audioSource = gameObject()->AddComponent<engine::AudioSource>();
}

void MusicPlayer::Start() {
    if (musicSongs.empty()) return;
    if (engine::AudioSource* source = _audioSource.get()) source->Stop();
    _currentSongs = engine::Random::Range(0, static_cast<int>(musicSongs.size()));
    PlayCurrent();
}

void MusicPlayer::PlayCurrent() {
    engine::AudioSource* source = _audioSource.get();
    if (!source) return;
    source->Stop();
    source->clip = musicSongs[static_cast<size_t>(_currentSongs)];
    source->SetLoop(false);
    source->Play();
    StopCoroutine(_currentIE);
    _currentIE = StartCoroutine(WatchTrackEnd());
}

void MusicPlayer::SwitchSong() {
    nextSong = false;
    if (musicSongs.empty()) return;
    _currentSongs = (_currentSongs + 1) % static_cast<int>(musicSongs.size());
    PlayCurrent();
}

engine::Routine MusicPlayer::WatchTrackEnd() {
    while (true) {
        engine::AudioSource* source = _audioSource.get();
        if (!source) co_return;
        if (!source->isPlaying()) break;
        if (nextSong) co_return;
        co_yield engine::WaitForSeconds(0.01f);
    }
    SwitchSong();
}

void MusicPlayer::MusicFadeOut() {
    engine::AudioSource* source = _audioSource.get();
    if (!source) return;
    engine::Ref<MusicPlayer> self(this);
    engine::tween::FadeVolume(source, 0.0f, 1.5f).OnComplete([self] {
        MusicPlayer* player = self.get();
        if (!player) return;
        player->StopCoroutine(player->_currentIE);
        if (engine::AudioSource* s = player->_audioSource.get()) s->Stop();
    });
}

const engine::MethodTable* MusicPlayer::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("MusicFadeOut", &MusicPlayer::MusicFadeOut);
    return &table;
}
