// Sources on the silent backend: play positions follow the frame clock.

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourceTweens.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Fixture for sources whose play position moves only when a test steps frames. Checks are placed a
// little before and after the moment a sound should end, since time advances in whole frames.
class AudioSourceTest : public test::EngineTest {
protected:
    // A tween left running would still refer to a source of the finished test.
    void TearDown() override { tween::KillAll(); }

    // Makes a mono clip with a constant level; 0.25 s gives 12000 samples.
    static AudioClip* Clip(const char* name, float seconds) {
        return AudioClip::Create(name, 1, 48000, std::vector<float>(static_cast<std::size_t>(seconds * 48000), 0.1f));
    }
    // Whether to play on awake is decided when the object becomes active, so the clip and the flag
    // have to be in place before that. On an active object the component would wake while still
    // empty.
    AudioSource* NewSource(AudioClip* clip, bool playOnAwake = false) {
        GameObject* go = GameObject::Create("Speaker");
        go->SetActive(false); // designer values before wake
        auto* source = go->AddComponent<AudioSource>();
        source->clip = clip;
        source->playOnAwake = playOnAwake;
        go->SetActive(true);
        return source;
    }
    AudioSystem& audio() { return *AudioSystem::Current(); }
};

TEST_F(AudioSourceTest, IsPlayingEndsAfterTheClipsLength) {
    AudioSource* s = NewSource(Clip("beep", 1.0f));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 0.02f);
    StepSeconds(0.5f);
    EXPECT_FALSE(s->isPlaying());
    // A finished source goes back to position 0 instead of staying at the clip's length.
    EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioSourceTest, LoopingNeverEnds) {
    AudioSource* s = NewSource(Clip("hum", 0.25f));
    s->SetLoop(true);
    s->Play();
    // Long enough for eight passes of the clip.
    StepSeconds(2.0f);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseContinues) {
    AudioSource* s = NewSource(Clip("song", 1.0f));
    s->Play();
    StepSeconds(0.25f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    const float at = s->time();
    // Two seconds would outlast the clip if the position still moved. After resuming, the checks
    // fall at 0.75 s and 1.05 s of played time, on either side of the end.
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(s->time(), at);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.5f);
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.3f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    AudioSource* s = NewSource(Clip("song", 1.0f));
    s->Play();
    StepSeconds(0.75f);
    // Without a restart the clip would be over at 1.25 s. Still playing at position 0.5 shows that
    // the second call began again from the start.
    s->Play();
    StepSeconds(0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 0.02f);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheCurrentSound) {
    AudioSource* s = NewSource(Clip("music", 1.0f));
    s->SetVolume(0.8f);
    s->Play();
    StepSeconds(0.25f);
    // The one-shot runs from 0.25 s to 1.75 s and the clip ends at 1.0 s. The checks at 0.5, 1.25
    // and 1.85 s therefore see both sounds, only the one-shot, and neither.
    s->PlayOneShot(Clip("pop", 1.5f), 0.5f);
    StepSeconds(0.25f);
    EXPECT_NEAR(s->time(), 0.5f, 0.02f); // the clip was not restarted
    StepSeconds(0.75f);
    EXPECT_TRUE(s->isPlaying()); // the clip ended, the one-shot still sounds
    StepSeconds(0.6f);
    EXPECT_FALSE(s->isPlaying());

    const auto& played = audio().played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].clip, "pop");
    EXPECT_TRUE(played[1].oneShot);
    // The source's volume of 0.8 times the one-shot's own scale of 0.5.
    EXPECT_FLOAT_EQ(played[1].volume, 0.4f);
}

TEST_F(AudioSourceTest, OneShotWithoutAClipOfItsOwn) {
    AudioSource* s = NewSource(nullptr);
    s->PlayOneShot(Clip("tap", 0.1f));
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.2f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayDelayedCountsAsPlayingAndEndsAfterDelayAndLength) {
    AudioSource* s = NewSource(Clip("late", 0.5f));
    // The sound occupies 1.0 s to 1.5 s. The checks at 0.9 s, 1.4 s and 1.6 s fall in the delay,
    // in the sound and after it, and the position stays at 0 during the delay.
    s->PlayDelayed(1.0f);
    StepSeconds(0.9f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
    StepSeconds(0.5f);
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.2f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndPitchSpeedsUp) {
    AudioSource* s = NewSource(Clip("fast", 1.0f));
    s->SetVolume(1.7f);
    EXPECT_EQ(s->volume(), 1.0f);
    s->SetVolume(-0.3f);
    EXPECT_EQ(s->volume(), 0.0f);
    // At double speed the one second clip takes 0.5 s. The volume is still 0 here, which must not
    // keep the position from advancing.
    s->SetPitch(2.0f);
    s->Play();
    StepSeconds(0.55f);
    EXPECT_FALSE(s->isPlaying());
}

// Runs the same steps for both ways of disabling a source, with and without play on awake. Only
// play on awake may start sound again after re-enabling; whatever was playing before is not
// resumed.
TEST_F(AudioSourceTest, EnableAndDisableRules) {
    struct Case {
        const char* what;
        bool playOnAwake;
        bool viaObject; // toggle the object rather than the component
        bool playingAfterReEnable;
    };
    const Case cases[] = {
        {"play on awake, component", true, false, true},
        {"play on awake, object", true, true, true},
        {"no play on awake, component", false, false, false},
        {"no play on awake, object", false, true, false},
    };
    for (const Case& c : cases) {
        // Five second clips cannot run out during the test, so a source that falls silent was
        // stopped by the toggle.
        AudioSource* s = NewSource(Clip("loop", 5.0f), c.playOnAwake);
        EXPECT_EQ(s->isPlaying(), c.playOnAwake) << c.what;
        s->Play();
        s->PlayOneShot(Clip("shot", 5.0f));
        auto toggle = [&](bool on) {
            if (c.viaObject)
                s->gameObject()->SetActive(on);
            else
                s->SetEnabled(on);
        };
        toggle(false);
        EXPECT_FALSE(s->isPlaying()) << c.what << ": disabling stops everything";
        // These calls must be dropped, not kept for later. The rows without play on awake prove it
        // by staying silent after the source is enabled again.
        s->Play();
        s->PlayOneShot(Clip("shot", 5.0f));
        EXPECT_FALSE(s->isPlaying()) << c.what << ": playing while disabled does nothing";
        toggle(true);
        EXPECT_EQ(s->isPlaying(), c.playingAfterReEnable) << c.what;
    }
}

TEST_F(AudioSourceTest, ApplicationPauseSuspendsOutputAndKeepsState) {
    AudioSource* s = NewSource(Clip("song", 1.0f));
    s->Play();
    StepSeconds(0.25f);
    engine.runtime().SetApplicationPaused(true);
    // Longer than the clip, so the position must really stand still. Unlike Pause on the source,
    // an application pause leaves isPlaying true.
    StepSeconds(2.0f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 0.02f);
    engine.runtime().SetApplicationPaused(false);
    StepSeconds(0.85f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceIsSafe) {
    AudioSource* s = NewSource(Clip("song", 1.0f));
    s->Play();
    s->PlayOneShot(Clip("pop", 1.0f));
    StepFrame();
    // Both the clip and the one-shot are still sounding. The mixer must end up with no voice of
    // either, even though the source that started them is gone.
    Object::Destroy(s->gameObject());
    StepSeconds(1.5f);
    EXPECT_EQ(audio().mixer().playingCount(), 0u);
}

TEST_F(AudioSourceTest, FadeVolumeTween) {
    AudioSource* s = NewSource(Clip("song", 5.0f));
    s->SetVolume(1.0f);
    // The linear ease makes the halfway value predictable: 0.5 after 0.25 s. The tolerance of 0.05
    // covers a frame of error, which is about 0.033.
    tween::FadeVolume(s, 0.0f, 0.5f).SetEase(Ease::Linear);
    StepSeconds(0.25f);
    EXPECT_NEAR(s->volume(), 0.5f, 0.05f);
    StepSeconds(0.3f);
    EXPECT_EQ(s->volume(), 0.0f);
}

TEST(AudioMixerTest, ExposedParametersInDecibels) {
    AudioMixer mixer("Main");
    mixer.ExposeParameter("MusicVolume", 0.0f);
    // A marker value that shows a failed GetFloat leaves its output argument untouched.
    float value = 123;
    EXPECT_FALSE(mixer.GetFloat("Missing", value));
    EXPECT_EQ(value, 123);
    // Setting an unknown parameter fails; it does not create one.
    EXPECT_FALSE(mixer.SetFloat("Missing", -10));
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -6));
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_EQ(value, -6);

    struct Row {
        float db, gain;
    };
    // Gain is 10 to the power of dB / 20, so -20 gives 0.1. At -80 and below the result is treated
    // as silence, where the formula alone would still give 0.0001.
    const Row rows[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {6.0206f, 2.0f}, {-80, 0}, {-120, 0}};
    for (const Row& r : rows) EXPECT_NEAR(AudioMixer::DbToGain(r.db), r.gain, 1e-4f) << r.db;
}

TEST_F(AudioSourceTest, GroupVolumeFollowsItsParameter) {
    AudioMixer* mixer = Object::New<AudioMixer>("Main");
    mixer->ExposeParameter("SfxVolume", 0.0f);
    AudioMixerGroup* sfx = mixer->AddGroup("Sfx", "SfxVolume");
    // This group names no parameter, so its gain has to stay at 1 when SfxVolume is turned down.
    AudioMixerGroup* plain = mixer->AddGroup("Plain");
    EXPECT_EQ(sfx->gain(), 1.0f);
    mixer->SetFloat("SfxVolume", -80);
    EXPECT_EQ(sfx->gain(), 0.0f);
    EXPECT_EQ(plain->gain(), 1.0f);
    AudioSource* s = NewSource(Clip("x", 1.0f));
    s->SetOutputAudioMixerGroup(sfx);
    EXPECT_EQ(s->outputAudioMixerGroup(), sfx);
}

} // namespace
} // namespace engine
