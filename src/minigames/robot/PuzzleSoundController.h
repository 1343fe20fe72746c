/*
 * Holds the puzzle's audio sources and lets other code reach them through one shared instance,
 * which is set in Awake.
 */
#pragma once
// Music while assembling, the show's music and the one-shot sounds of the robot puzzle.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class PuzzleSoundController : public engine::Behaviour {
public:
    static inline engine::Ref<PuzzleSoundController> instance;

    engine::Ref<engine::AudioSource> playSoundBackground, collectMusic, wrongSound, applySound, nextSceneSound,
        upgradeSound, puzzleSound;

    void Awake() override { instance = this; }
    void PlayCollectMusic();
    void StopCollectMusic();
    void PlayMusic(engine::AudioClip* clip);
    void StopMusic();
    // Takes a pointer to a source member, such as &PuzzleSoundController::applySound, and does
    // nothing while the instance or that source is missing.
    static void Once(engine::Ref<engine::AudioSource> PuzzleSoundController::*which) {
        if (PuzzleSoundController* c = instance.get())
            if (engine::AudioSource* s = (c->*which).get()) s->Play();
    }
};
