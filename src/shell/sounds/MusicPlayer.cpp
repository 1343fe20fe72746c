/*
 * Keeps one song at a time playing through a single AudioSource. Start picks the first index,
 * PlayCurrent starts that song or the next one that will play, and WatchTrackEnd polls the source
 * until it stops, then goes through SwitchSong back to PlayCurrent, which starts a new watch. The
 * cycle hangs on _currentIE, the handle of the running watch: to silence the music for good, stop
 * the watch before the source.
 */
#include "src/shell/sounds/MusicPlayer.h"

#include "engine/audio/AudioSourceTweens.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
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
    StopCoroutine(_currentIE);
    // Follows the size of the song list and keeps the flags already set; added songs start as not
    // yet tried.
    _unplayable.resize(musicSongs.size(), false);
    // A song that cannot play (missing, damaged, no samples) is skipped for good, so that the
    // end-of-track watch never sees it stopped at once and switches again within the frame.
    for (size_t tried = 0; tried < musicSongs.size(); ++tried) {
        const auto current = static_cast<size_t>(_currentSongs);
        if (!_unplayable[current]) {
            engine::AudioClip* clip = musicSongs[current].get();
            source->Stop();
            if (clip) {
                source->clip = musicSongs[current];
                source->SetLoop(false);
                source->Play();
                // The outcome of Play is read from isPlaying right after it, and only a song that
                // passes gets a watch.
                if (source->isPlaying()) {
                    _currentIE = StartCoroutine(WatchTrackEnd());
                    return;
                }
            }
            _unplayable[current] = true;
            engine::Debug::LogWarning("music: song " + std::to_string(current) + " (" +
                                      (clip ? clip->name : std::string("missing")) + ") cannot play and is skipped");
        }
        _currentSongs = (_currentSongs + 1) % static_cast<int>(musicSongs.size());
    }
    source->Stop(); // no song can play: the scene runs silent
}

void MusicPlayer::SwitchSong() {
    nextSong = false;
    if (musicSongs.empty()) return;
    // Wraps round at the end of the list: with 3 songs, index 2 is followed by (2 + 1) % 3 = 0.
    _currentSongs = (_currentSongs + 1) % static_cast<int>(musicSongs.size());
    PlayCurrent();
}

engine::Routine MusicPlayer::WatchTrackEnd() {
    while (true) {
        engine::AudioSource* source = _audioSource.get();
        if (!source) co_return;
        // Tested before nextSong, so a track already over at this poll still switches, and
        // SwitchSong then clears the flag.
        if (!source->isPlaying()) break;
        if (nextSong) co_return;
        co_yield engine::WaitForSeconds(0.01f);
    }
    SwitchSong();
}

void MusicPlayer::MusicFadeOut() {
    engine::AudioSource* source = _audioSource.get();
    if (!source) return;
    engine::tween::FadeVolume(source, 0.0f, 1.5f).OnComplete(engine::IfAlive(this, [](MusicPlayer* player) {
        // The watch goes first: it takes a stopped source for the end of a track and would start
        // the next song.
        player->StopCoroutine(player->_currentIE);
        if (engine::AudioSource* s = player->_audioSource.get()) s->Stop();
    }));
}

const engine::MethodTable* MusicPlayer::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("MusicFadeOut", &MusicPlayer::MusicFadeOut);
    return &table;
}
