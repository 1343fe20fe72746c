#pragma once
// Background music of a scene: a random first song, then the next whenever one ends, and a
// fade-out at the end of a race.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class MusicPlayer : public engine::Behaviour {
public:
    static inline engine::Ref<MusicPlayer> instance;

    engine::Ref<engine::AudioSource> _audioSource;
    std::vector<engine::Ref<engine::AudioClip>> musicSongs;
    // Ends the end-of-track watch without switching songs.
    bool nextSong = false;
    int _currentSongs = 0;
    engine::RoutineHandle _currentIE;

    void Awake() override;
    void Start() override;

    // Fades to silence over 1.5 s, then stops the watch and the source.
    void MusicFadeOut();

    const engine::MethodTable* methodTable() const override;

private:
    void PlayCurrent();
    void SwitchSong();
    engine::Routine WatchTrackEnd();

    std::vector<bool> _unplayable; // by song index: failed to play once, never tried again
};
