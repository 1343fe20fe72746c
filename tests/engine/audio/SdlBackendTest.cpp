// The SDL backend on SDL's own drivers: the dummy driver (a real audio thread calling our
// mixer, no sound card) and a driver that does not exist (falls back to silence).

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/ToneOgg.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

class SdlBackendTest : public test::EngineTest {
protected:
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlBackendTest, MissingDeviceFallsBackToSilentAndSaysSo) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    test::LogRecorder log;
    AudioSystem system(AudioBackendKind::Sdl);
    EXPECT_FALSE(system.realtime());
    EXPECT_GE(log.Count(LogType::Warning, "Audio"), 1);
}

TEST_F(SdlBackendTest, DummyDeviceRunsTheMixerOnItsOwnThread) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto* system = engine.runtime().AddSystem(std::make_unique<AudioSystem>(AudioBackendKind::Sdl));
    if (!system->realtime()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    GameObject* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->clip = AudioClip::Create("hum", 1, 48000, std::vector<float>(4800, 0.2f));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(source->clip.get(), 0.5f);
    const float saved = AudioClip::streamAboveSeconds;
    AudioClip::streamAboveSeconds = 0.1f;
    AudioClip* streamed = AudioClip::Decode("tone", std::as_bytes(std::span(test::kToneOgg)));
    AudioClip::streamAboveSeconds = saved;
    ASSERT_TRUE(streamed->streamed());
    source->PlayOneShot(streamed);
    StepFrames(3);
    source->SetVolume(0.5f);
    source->Pause();
    source->UnPause();
    source->Stop();
    StepFrames(2);
    EXPECT_FALSE(source->isPlaying());
    // Tearing down closes the device while its thread may be mixing.
}

} // namespace
} // namespace engine
