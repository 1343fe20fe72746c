/*
 * Checks the sound components by what reaches the audio sources and the audio system's list of
 * played sounds, and the processing screen by its alpha, active state and hold on the event
 * system. Clip makes short synthetic sounds, so a song can end within a few simulated frames. The
 * played list accumulates, so a test that counts entries either clears it first or expects running
 * totals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "src/shell/sceneloading/ProcessingScreen.h"
#include "src/shell/sounds/MusicPlayer.h"
#include "src/shell/sounds/ParticlesSound.h"
#include "src/shell/sounds/PlaySound.h"
#include "src/shell/sounds/Sound.h"
#include "src/shell/sounds/SoundController.h"
#include "src/shell/sounds/SoundsPlayer.h"
#include "src/shell/tween/TweenUI.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

// At 1000 samples a second the default 0.1 s gives 100 samples; 0 seconds gives a clip with no
// samples, which the music test uses as a broken song.
AudioClip* Clip(const std::string& name, float seconds = 0.1f) {
    const int rate = 1000;
    return AudioClip::Create(name, 1, rate, std::vector<float>(static_cast<size_t>(seconds * rate), 0.1f));
}

class SoundPlayers : public engine::test::EngineTest {
protected:
    const std::vector<engine::AudioSystem::PlayRecord>& played() { return engine::AudioSystem::Current()->played(); }
};

// The Sound is given no player of its own, so it uses the controller's source. The 2 s "tap" is
// still running at that point, and "horn" must replace it rather than wait.
TEST_F(SoundPlayers, SoundFallsBackToTheUiPlayerAndCutsItsSoundOff) {
    GameObject* ui = GameObject::Create("UiSounds");
    auto* source = ui->AddComponent<AudioSource>();
    auto* controller = ui->AddComponent<Coloring::Scripts::SoundController>();
    controller->player = source;
    controller->PlaySound(Clip("tap", 2.0f), 1.0f);
    auto* sound = GameObject::Create("Car")->AddComponent<Sound>();
    sound->clip = Clip("horn");
    sound->_volume = 0.7f;
    sound->PlaySound();
    EXPECT_EQ(source->clip->name, "horn");
    EXPECT_FLOAT_EQ(source->volume(), 0.7f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(SoundPlayers, OneShotsAreScaledByTheLoopedVolumeAndBadIndicesPlayNothing) {
    GameObject* host = GameObject::Create("Sounds");
    host->AddComponent<AudioSource>()->playOnAwake = false;
    auto* player = host->AddComponent<SoundsPlayer>();
    auto* sound = GameObject::Create("Car")->AddComponent<Sound>();
    sound->clips = {Clip("a"), Clip("b")};
    sound->clip = Clip("engine", 1.0f);
    sound->_volume = 0.5f;
    sound->PlayLoopedSound();
    // Drops the record of the looped start, so the single entry expected below is the one-shot.
    // Its volume is 1.0 * 0.5: the one-shot's own volume times that of the loop.
    engine::AudioSystem::Current()->ClearPlayed();
    sound->_volume = 1.0f;
    sound->PlaySoundClip(1);
    sound->PlaySoundClip(2);  // equal to the count: nothing
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].clip, "b");
    EXPECT_TRUE(played()[0].oneShot);
    EXPECT_FLOAT_EQ(played()[0].volume, 0.5f);
    player->StopLoopedSound();
    EXPECT_FALSE(player->_audioSource->loop());
}

TEST_F(SoundPlayers, MusicCyclesThroughTheSongsFromARandomStart) {
    GameObject* host = GameObject::Create("Music");
    auto* music = host->AddComponent<MusicPlayer>();
    music->musicSongs = {Clip("s0"), Clip("s1"), Clip("s2")};
    std::vector<int> order;
    StepFrame();  // Start picks the first song
    order.push_back(music->_currentSongs);
    // Songs last 0.1 s, about ten frames each, so five of them fit easily; the cap of 400 ends the
    // test if the player sticks. A start at 2 must give 2, 0, 1, 2, 0.
    for (int i = 0; i < 400 && order.size() < 5; ++i) {
        StepFrame(0.01f);
        if (music->_currentSongs != order.back()) order.push_back(music->_currentSongs);
    }
    ASSERT_EQ(order.size(), 5u);
    for (size_t i = 1; i < order.size(); ++i) EXPECT_EQ(order[i], (order[i - 1] + 1) % 3);
}

TEST_F(SoundPlayers, SongsThatCannotPlayAreLoggedOnceAndSkipped) {
    struct Case {
        const char* name;
        std::vector<engine::Ref<AudioClip>> songs;
        int playable; // index of the one song that can play, -1 for none
    };
    std::vector<Case> cases;
    cases.push_back({"missing", {engine::Ref<AudioClip>()}, -1});
    cases.push_back({"no samples", {Clip("empty", 0)}, -1});
    cases.push_back({"all broken", {engine::Ref<AudioClip>(), Clip("empty", 0), engine::Ref<AudioClip>()}, -1});
    cases.push_back({"one good", {Clip("empty", 0), Clip("good", 0.05f), engine::Ref<AudioClip>()}, 1});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::LogRecorder log;
        GameObject* host = GameObject::Create("Music");
        auto* music = host->AddComponent<MusicPlayer>();
        music->musicSongs = c.songs;
        StepFrame(); // Start: before, an unplayable song restarted itself without end
        // These 0.3 s let the 0.05 s good song end several times, so the player passes the broken
        // ones repeatedly and must still warn only once for each.
        for (int i = 0; i < 30; ++i) StepFrame(0.01f);
        // For "one good" this is 3 - 1 = 2 warnings; for "all broken" it is 3.
        const int broken = static_cast<int>(c.songs.size()) - (c.playable >= 0 ? 1 : 0);
        EXPECT_EQ(log.Count(engine::LogType::Warning, "music: song"), broken);
        if (c.playable >= 0) EXPECT_EQ(music->_currentSongs, c.playable);
        else EXPECT_FALSE(host->GetComponent<AudioSource>()->isPlaying());
        engine::Object::DestroyImmediate(host);
    }
}

TEST_F(SoundPlayers, OverlappingButtonSoundsGetSourcesOfTheirOwn) {
    GameObject* button = GameObject::Create("Button");
    auto* first = button->AddComponent<AudioSource>();
    first->playOnAwake = false;
    // No frame passes between the calls, so the earlier clicks are still playing. The first call
    // uses the existing source and the other two each add one, which makes three.
    for (int i = 0; i < 3; ++i) EXPECT_NE(VornelExtensions::PlaySound(first, Clip("click", 1.0f), 1.0f), nullptr);
    auto sources = button->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 3u);
    for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(VornelExtensions::PlaySound(first, nullptr, 1.0f), nullptr);
}

TEST_F(SoundPlayers, ParticleCountSoundsFollowTheSteps) {
    GameObject* host = GameObject::Create("Sparks");
    auto* ps = host->AddComponent<engine::ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 100;
    // Leaves Emit as the only source of particles, so the test controls the count exactly.
    ps->emission.enabled = false;
    host->SetActive(false);
    auto* sound = host->AddComponent<ParticlesSound>();
    sound->particlesNeedForPlaySound = 10;
    sound->particlesCountForNextStep = 5;
    sound->audioClip = {Clip("pop")};
    host->SetActive(true);
    ps->Play();
    auto pops = [&] {
        int n = 0;
        for (const auto& r : played())
            if (r.clip == "pop") ++n;
        return n;
    };
    struct Step {
        int emit;
        int popsAfter;
    };
    // The totals run 9, 10, 11, 15, 16. Sounds come at 10, at 11 and then five later at 16; 15 is
    // one short and stays silent. popsAfter is cumulative.
    for (Step s : {Step{9, 0}, Step{1, 1}, Step{1, 2}, Step{4, 2}, Step{1, 3}}) {
        ps->Emit(s.emit);
        StepFrame();
        EXPECT_EQ(pops(), s.popsAfter) << "after " << ps->particleCount() << " particles";
    }
}

class ProcessingScreenTest : public engine::test::EngineTest {
protected:
    // The overlay is switched off before the screen is added, so Show is what first activates it.
    // Animation type none lets the fade tests run without dots.
    ProcessingScreenTest() {
        eventSystem = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        GameObject* overlay = GameObject::Create("Processing");
        group = overlay->AddComponent<engine::CanvasGroup>();
        overlay->SetActive(false);
        screen = overlay->AddComponent<ProcessingScreen>();
        screen->canvasGroup = group;
        screen->animationType = ProcessingScreen::AnimationType::none;
    }
    engine::EventSystem* eventSystem;
    engine::CanvasGroup* group;
    ProcessingScreen* screen;
};

// Two Shows need just one Hide, after which input is enabled again. The second Show's callback has
// run by the time the call returns, and a Hide on a hidden screen must not take the counter below
// zero.
TEST_F(ProcessingScreenTest, ShowTwiceHideOnce) {
    screen->Show(nullptr);
    int completions = 0;
    screen->Show([&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(eventSystem->enabled());
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    screen->Hide(0.2f, 0);
    StepSeconds(0.5f);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_TRUE(eventSystem->enabled());
    EXPECT_EQ(screen->visibleCounter, 0);
    screen->Hide(0.2f, 0);  // hidden: nothing
    EXPECT_EQ(screen->visibleCounter, 0);
}

TEST_F(ProcessingScreenTest, HideRightAfterShowFadesOutFromWhereTheFadeInStopped) {
    screen->Show(nullptr);
    StepFrames(5, 0.02f);
    screen->Hide(0.5f, 1.0f);
    float stoppedAt = group->alpha;
    EXPECT_GT(stoppedAt, 0.0f);
    EXPECT_LT(stoppedAt, 1.0f);
    StepSeconds(0.9f, 0.02f);
    EXPECT_NEAR(group->alpha, stoppedAt, 1e-6f);
    StepSeconds(0.7f, 0.02f);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

TEST_F(ProcessingScreenTest, DotsPulseInAWave) {
    screen->animationType = ProcessingScreen::AnimationType::Scale;
    screen->minAlpha = 0.2f;
    // With four dots, dot 2 is half a wave from dot 0. One therefore starts at the largest scale
    // and full alpha, the other at the smallest scale and minAlpha. No frame is stepped, so Show
    // itself must set these values.
    for (int i = 0; i < 4; ++i)
        screen->dots.push_back(GameObject::Create("dot", screen->transform())->AddComponent<engine::Image>());
    screen->Show(nullptr);  // enabling starts the dots at f = 0
    EXPECT_NEAR(screen->dots[0]->transform()->localScale().x, 1.25f, 1e-5f);
    EXPECT_NEAR(screen->dots[0]->color().a, 1.0f, 1e-5f);
    EXPECT_NEAR(screen->dots[2]->transform()->localScale().x, 0.5f, 1e-5f);
    EXPECT_NEAR(screen->dots[2]->color().a, 0.2f, 1e-5f);
}

} // namespace
