/*
 * Drives sound channels through simulated frames and checks how their players start, fade, pause,
 * end and get reused. A channel hands out a player per sound, counts it as started, and moves it
 * to a spare list once the sound ends, from where a later play takes it again. Since ends and
 * fades are noticed as frames step, the tests advance time before they look at the counts. The
 * last test reaches a channel by name through the container and takes volumes from a settings
 * table.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "src/framework/audio/AudioManager.h"
#include "src/framework/core/IoC.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"

namespace {

using namespace Game::Shapes::Engine::Audio;
using Game::Shapes::Engine::Common::IoC;

class AudioManagerTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        channel = engine::GameObject::Create("Sfx")->AddComponent<AudioManager>();
        beep = Clip("beep", 1.0f);
    }
    static engine::AudioClip* Clip(const char* name, float seconds) {
        // The length follows from the sample count: 48000 samples per second, so 0.1 s gives 4800,
        // all at the constant level 0.1.
        return engine::AudioClip::Create(name, 1, 48000, std::vector<float>(static_cast<std::size_t>(seconds * 48000), 0.1f));
    }
    AudioManager* channel = nullptr;
    engine::AudioClip* beep = nullptr;
};

TEST_F(AudioManagerTest, ChannelVolumeTable) {
    struct Case {
        float set;
        float volume;
        int percent;
    };
    // Volumes are clamped to 0..1: 1.5 becomes 1 and 100 percent, -1 becomes 0.
    for (const Case& c : {Case{1.5f, 1.0f, 100}, Case{0.5f, 0.5f, 50}, Case{-1, 0, 0}}) {
        channel->SetVolume(c.set);
        EXPECT_EQ(channel->Volume(), c.volume);
        EXPECT_EQ(channel->IntVolume(), c.percent);
    }
    channel->SetIntVolume(30);
    EXPECT_FLOAT_EQ(channel->Volume(), 0.3f);
    AudioPlayer* p = channel->Play(beep, false, 0.5f);
    ASSERT_NE(p, nullptr);
    // A player's output is its own volume times the channel's: 0.5 * 0.3 = 0.15. Raising the
    // channel to 1 then reaches the sound already playing and gives 0.5.
    EXPECT_FLOAT_EQ(p->Source()->volume(), 0.15f);
    channel->SetVolume(1);
    EXPECT_FLOAT_EQ(p->Source()->volume(), 0.5f);
}

TEST_F(AudioManagerTest, FinishedPlayersReturnToThePoolAndAreReused) {
    AudioPlayer* first = channel->SimplePlay(beep);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(first->gameObject()->name, "beep");
    EXPECT_EQ(channel->StartedCount(), 1);
    // Slightly longer than the one-second clip, so the end has been noticed by the time the counts
    // are read.
    StepSeconds(1.1f);
    EXPECT_EQ(channel->StartedCount(), 0);
    EXPECT_EQ(channel->SpareCount(), 1);
    EXPECT_TRUE(first->Disposed());
    EXPECT_FALSE(first->gameObject()->activeSelf());
    // A pooled player reports no source, but the AudioSource component stays on the inactive
    // object for reuse, with its clip released.
    EXPECT_EQ(first->Source(), nullptr);
    EXPECT_EQ(first->gameObject()->GetComponent<engine::AudioSource>()->clip.get(), nullptr);

    AudioPlayer* second = channel->SimplePlay(beep);
    EXPECT_EQ(second, first); // steady play creates no objects
    EXPECT_EQ(channel->SpareCount(), 0);
    EXPECT_EQ(channel->Play(nullptr), nullptr);
}

TEST_F(AudioManagerTest, PausedChannelStartsSoundsPausedUntilItContinues) {
    channel->Pause();
    AudioPlayer* p = channel->SimplePlay(beep);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsPaused());
    EXPECT_FALSE(p->IsActive());
    EXPECT_FALSE(p->IsPlaying());
    // Twice the clip's length, so a channel that took silence for an end would have freed the
    // player by now.
    StepSeconds(2);
    EXPECT_EQ(channel->StartedCount(), 1); // not taken as ended
    channel->Continue();
    StepFrame();
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_TRUE(p->IsActive());
    StepSeconds(1.1f);
    EXPECT_EQ(channel->StartedCount(), 0);
}

TEST_F(AudioManagerTest, SingleSoundsPlayOneAtATime) {
    AudioPlayer* p = channel->PlaySingle(beep);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(channel->PlaySingle(beep), nullptr);
    EXPECT_NE(channel->Play(beep), nullptr); // Play itself is not limited
    // Both the single sound and the one from Play have ended by now, so the clip may be played
    // singly again.
    StepSeconds(1.1f);
    EXPECT_NE(channel->PlaySingle(beep), nullptr);
}

TEST_F(AudioManagerTest, FadesRunInGameTime) {
    AudioPlayer* p = channel->SimplePlay(Clip("long", 10));
    StepSeconds(0.1f);
    ASSERT_TRUE(p->FadeOut(0.5f));
    StepSeconds(0.25f);
    // Half of the 0.5 s fade has passed, so the scale is near 0.5; the tolerance allows for
    // whole-frame steps.
    EXPECT_NEAR(p->FadeVolumeScale(), 0.5f, 0.04f);
    StepSeconds(0.3f);
    // After 0.55 s the fade is complete, which ends the player and pools it although the clip
    // lasts ten seconds.
    EXPECT_FALSE(p->IsActive());
    EXPECT_EQ(channel->SpareCount(), 1);

    AudioPlayer* in = channel->FadeIn(Clip("music", 10), 1.0f, true, 0.8f);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->Source()->volume(), 0);
    StepSeconds(0.5f);
    // Half of the one-second fade at a volume of 0.8 gives 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(in->Source()->volume(), 0.4f, 0.03f);
    // A fade-out while fading in restarts from full.
    ASSERT_TRUE(in->FadeOut(1.0f));
    EXPECT_FLOAT_EQ(in->FadeVolumeScale(), 1.0f);
    StepSeconds(1.1f);
    EXPECT_EQ(channel->StartedCount(), 0);
}

TEST_F(AudioManagerTest, ApplicationPauseIsNotAnEnd) {
    AudioPlayer* p = channel->SimplePlay(beep);
    engine.runtime().SetApplicationPaused(true);
    p->Source()->Stop(); // output stops while the app is in the background
    // This frame sees a stopped source while the application is paused and must not free the
    // player. The first frame after the pause sees the same stopped source and does end it.
    StepFrame();
    EXPECT_TRUE(p->IsActive());
    engine.runtime().SetApplicationPaused(false);
    StepFrame();
    EXPECT_FALSE(p->IsActive());
}

TEST_F(AudioManagerTest, FollowsItsSourceObject) {
    auto* car = engine::GameObject::Create("car");
    car->transform()->SetPosition({3, 4, 0});
    AudioPlayer* p = channel->Play(Clip("engine", 5), true, 1, car->transform(), true);
    EXPECT_EQ(p->transform()->position().x, 3);
    car->transform()->SetPosition({7, 1, 0});
    StepFrame();
    EXPECT_EQ(p->transform()->position().x, 7);
    EXPECT_EQ(p->transform()->position().y, 1);
    // The last argument decides about following. With false the player takes the position at the
    // start, x = 7, and keeps it when the car moves to 0.
    AudioPlayer* still = channel->Play(Clip("horn", 5), false, 1, car->transform(), false);
    car->transform()->SetPosition({0, 0, 0});
    StepFrame();
    EXPECT_EQ(still->transform()->position().x, 7);
}

TEST_F(AudioManagerTest, DelayedSoundsNeverLoopAndForeignPlayersAreRefused) {
    // Looping is requested here and must be dropped for a delayed sound. The 0.5 s delay plus the
    // one-second clip ends at 1.5 s, just inside the 1.6 s step.
    AudioPlayer* p = channel->PlayDelayed(beep, 0.5f, true);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->Source()->loop());
    StepSeconds(1.6f);
    EXPECT_EQ(channel->StartedCount(), 0);

    engine::test::LogRecorder log;
    auto* other = engine::GameObject::Create("Music")->AddComponent<AudioManager>();
    AudioPlayer* foreign = other->SimplePlay(beep);
    // A player belongs to the channel that started it. Another channel refuses to free it, returns
    // false and logs one warning.
    EXPECT_FALSE(channel->Free(foreign));
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Invalid Player Manager 'beep'"), 1);
}

TEST_F(AudioManagerTest, DestroyedPlayersLeaveBothLists) {
    AudioPlayer* a = channel->SimplePlay(beep);
    // Held by a handle because the object is destroyed further down, and a raw pointer could not
    // be checked after that.
    engine::Ref<AudioPlayer> b(channel->SimplePlay(Clip("b", 0.1f)));
    StepSeconds(0.2f); // b ends and is pooled
    EXPECT_EQ(channel->SpareCount(), 1);
    // Destroyed while still playing, so it has to leave the started list without passing through
    // the normal end.
    engine::Object::Destroy(a->gameObject());
    StepFrame();
    EXPECT_EQ(channel->StartedCount(), 0);
    channel->DestroyUnused();
    StepFrame();
    EXPECT_EQ(channel->SpareCount(), 0);
    EXPECT_FALSE(b); // the handle reads empty once the object is gone
}

TEST_F(AudioManagerTest, TemplatePlayerIsCopied) {
    auto* etalon = engine::GameObject::CreateTemplate("etalon");
    etalon->AddComponent<engine::AudioSource>()->SetPitch(1.5f);
    channel->_Etalon = engine::Ref<AudioPlayer>(etalon->AddComponent<AudioPlayer>());
    AudioPlayer* p = channel->SimplePlay(beep);
    ASSERT_NE(p, nullptr);
    // The pitch of 1.5 was set on the template's source alone, so finding it here shows the player
    // was copied from it.
    EXPECT_EQ(p->Source()->pitch(), 1.5f);
    EXPECT_EQ(p->transform()->parent(), channel->transform());
}

TEST_F(AudioManagerTest, ControllerPlaysAtTheTableVolume) {
    IoC::Init();
    IoC::AddInstance(channel, "Sfx");
    auto* settings = engine::Object::New<AudioSettings>();
    engine::AudioClip* loud = Clip("loud", 1);
    engine::AudioClip* quiet = Clip("quiet", 1);
    settings->_items = {AudioData{engine::Ref<engine::AudioClip>(quiet), 0.25f}, AudioData{engine::Ref<engine::AudioClip>(loud), 0.9f}};
    auto* go = engine::GameObject::Create("controller");
    // The object stays inactive while its fields are filled, so whatever the controller does on
    // waking already sees the manager name and the settings.
    go->SetActive(false);
    auto* controller = go->AddComponent<AudioController>();
    controller->_audioManagerName = "Sfx";
    controller->_audioSettings = engine::Ref<AudioSettings>(settings);
    go->SetActive(true);
    ASSERT_EQ(controller->Manager(), channel);
    EXPECT_FLOAT_EQ(controller->SimplePlay(quiet)->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(controller->SimplePlay(loud)->Volume(), 0.9f);
    // A clip missing from the table plays at full volume instead of failing.
    EXPECT_FLOAT_EQ(controller->SimplePlay(beep)->Volume(), 1.0f); // no record
    EXPECT_TRUE(controller->Play(quiet, true)->Source()->loop());
    // The table holds indexes 0 and 1; one step outside on either side yields a record without a
    // clip instead of an error.
    EXPECT_EQ(settings->GetByIndex(-1)._audioClip.get(), nullptr);
    EXPECT_EQ(settings->GetByIndex(2)._audioClip.get(), nullptr);
}

} // namespace
