// Long Ogg Vorbis clips stay compressed and are decoded while they play; they must sound
// like the same file decoded whole.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OggDecoder.h"
#include "engine/audio/SoftwareMixer.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/ToneOgg.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

std::span<const std::byte> ToneBytes() { return std::as_bytes(std::span(test::kToneOgg)); }

// Fixture that lowers the streaming limit so that the short test tone is streamed. The limit is a
// static shared by all tests, so it is put back afterwards.
class OggStreamTest : public test::EngineTest {
protected:
    // Decode compares the clip's length with this limit, so it has to be set before a test decodes
    // anything.
    OggStreamTest() { AudioClip::streamAboveSeconds = 0.1f; } // the 0.5 s tone streams
    ~OggStreamTest() override { AudioClip::streamAboveSeconds = saved_; }

    // Renders `frames` of `voice` at the tone's own rate (no resampling) in uneven chunks.
    static std::vector<float> RenderLeft(std::shared_ptr<audio::Voice> voice, int frames) {
        audio::SoftwareMixer mixer(22050);
        mixer.Submit(std::move(voice));
        std::vector<float> left;
        std::vector<float> out;
        for (int done = 0; done < frames;) {
            // 11025 frames come out as fifteen chunks of 700 and one of 525, so the chunk borders
            // do not fall at regular places in the compressed stream.
            const int n = std::min(700, frames - done);
            out.assign(static_cast<std::size_t>(2 * n), 0.0f);
            mixer.Render(out.data(), n);
            // The output is interleaved stereo, so the left channel is every second value. The
            // tone is mono, which makes one side enough.
            for (int i = 0; i < n; ++i) left.push_back(out[static_cast<std::size_t>(2 * i)]);
            done += n;
        }
        return left;
    }

    // Member initialisers run before the constructor body, so this holds the limit from before the
    // fixture lowered it.
    float saved_ = AudioClip::streamAboveSeconds;
};

TEST_F(OggStreamTest, StreamedClipReportsTheFilesLength) {
    AudioClip* clip = AudioClip::Decode("tone", ToneBytes());
    EXPECT_TRUE(clip->streamed());
    EXPECT_EQ(clip->samples(), 11025);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-6f);
}

TEST_F(OggStreamTest, SoundsLikeTheWholeDecodedFile) {
    AudioClip* streamed = AudioClip::Decode("tone", ToneBytes());
    const audio::PcmData whole = audio::DecodeOgg(ToneBytes());
    const std::vector<float> played = RenderLeft(streamed->NewVoice(), 11025);
    ASSERT_EQ(played.size(), 11025u);
    // The tolerance is about six steps of a 16-bit sample, so a shift by even one frame would show
    // up on the steep parts of the tone.
    for (std::size_t i = 0; i < played.size(); ++i)
        ASSERT_NEAR(played[i], whole.sample(i), 2e-4f) << "frame " << i;
}

TEST_F(OggStreamTest, LoopsAndSeeksLandOnTheRightFrames) {
    AudioClip* streamed = AudioClip::Decode("tone", ToneBytes());
    const audio::PcmData whole = audio::DecodeOgg(ToneBytes());

    auto looping = streamed->NewVoice();
    looping->loop = true;
    // Renders 3000 frames past the end. Frame 11025 must equal frame 0 of the file, so a gap or a
    // repeated frame at the wrap would fail the comparison.
    const std::vector<float> twice = RenderLeft(looping, 11025 + 3000);
    for (std::size_t i = 0; i < 3000; ++i) ASSERT_NEAR(twice[11025 + i], whole.sample(i), 2e-4f) << "after the wrap, " << i;

    auto seeking = streamed->NewVoice();
    // Set before the voice is submitted, so the first frame rendered is already frame 6000. The
    // 2000 frames that follow end well before the clip does.
    seeking->seekFrames = 6000;
    const std::vector<float> tail = RenderLeft(seeking, 2000);
    for (std::size_t i = 0; i < 2000; ++i) ASSERT_NEAR(tail[i], whole.sample(6000 + i), 2e-4f) << "after the seek, " << i;
}

TEST_F(OggStreamTest, StreamedSourceEndsAfterItsLength) {
    GameObject* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->clip = AudioClip::Decode("tone", ToneBytes());
    source->Play();
    // The tone lasts 0.5 s; the checks fall at 0.4 s and 0.55 s.
    StepSeconds(0.4f);
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.15f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(OggStreamTest, ShortClipsAreDecodedWhole) {
    // Overrides the fixture's limit so that the same tone now counts as short.
    AudioClip::streamAboveSeconds = 20.0f;
    EXPECT_FALSE(AudioClip::Decode("tone", ToneBytes())->streamed());
}

} // namespace
} // namespace engine
