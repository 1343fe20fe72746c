/*
 * Gives the objects game one place to play its sounds, with a shared instance set by the last
 * controller to wake.
 */
#pragma once
// Background music and the right, wrong and last drop sounds of the objects game.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class CategorySoundsController : public engine::Behaviour {
public:
    static inline engine::Ref<CategorySoundsController> instance;

    engine::Ref<engine::AudioSource> backGround;
    engine::Ref<engine::AudioSource> rightSound;
    engine::Ref<engine::AudioSource> wrongSound;
    engine::Ref<engine::AudioSource> lastSound;

    void Awake() override { instance = this; }
    void ChangeMusic(engine::AudioClip* clip) {
        engine::AudioSource* source = backGround.get();
        if (!source) return;
        source->clip = clip;
        source->Play();
    }
    // Takes a pointer to a member, such as &CategorySoundsController::wrongSound, so callers need
    // not fetch the instance or check it. With no instance or no source set, nothing plays.
    static void Play(engine::Ref<engine::AudioSource> CategorySoundsController::*which) {
        if (CategorySoundsController* c = instance.get())
            if (engine::AudioSource* s = (c->*which).get()) s->Play();
    }
};
