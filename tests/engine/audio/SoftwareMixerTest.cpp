/*
 * Tests the software mixer without an audio device: voices are submitted, frames are rendered into
 * a buffer, and the samples and voice state are compared with values worked out by hand. Mixer and
 * clips mostly run at 1000 Hz, so one frame is one millisecond and no resampling gets in the way.
 * A voice carries its own settings and position, and the mixer reads and updates them as it
 * renders.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/SoftwareMixer.h"

namespace engine::audio {
namespace {

// Every sample has the same value, so a change in the output can only come from gain, timing or
// the end of the clip.
std::shared_ptr<const PcmData> Constant(float value, int frames, int channels = 1, int frequency = 1000) {
    return std::make_shared<PcmData>(
        PcmData::FromFloats(channels, frequency, std::vector<float>(static_cast<std::size_t>(frames * channels), value)));
}

// Rises from 0 to just below 1, so a sample's value tells which frame it came from: Ramp(100)
// climbs by 0.01 per frame.
std::shared_ptr<const PcmData> Ramp(int frames, int frequency = 1000) {
    std::vector<float> values;
    for (int i = 0; i < frames; ++i) values.push_back(static_cast<float>(i) / frames);
    return std::make_shared<PcmData>(PcmData::FromFloats(1, frequency, values));
}

// The buffer holds two floats per frame, left then right, so out[2 * n] is the left sample of
// frame n.
std::vector<float> Render(SoftwareMixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.Render(out.data(), frames);
    return out;
}

TEST(SoftwareMixerTest, MixesVoicesWithTheirGainsIntoBothChannels) {
    SoftwareMixer mixer(1000);
    auto a = std::make_shared<Voice>(Constant(0.5f, 100));
    auto b = std::make_shared<Voice>(Constant(0.2f, 100));
    b->gain = 0.5f;
    mixer.Submit(a);
    mixer.Submit(b);
    mixer.SetMasterGain(0.5f);
    const auto out = Render(mixer, 10);
    for (float s : out) EXPECT_NEAR(s, (0.5f + 0.1f) * 0.5f, 1e-4f);
}

TEST(SoftwareMixerTest, StereoKeepsItsChannelsAndOutputIsClipped) {
    SoftwareMixer mixer(1000);
    auto pcm = std::make_shared<PcmData>(PcmData::FromFloats(2, 1000, {0.9f, -0.3f, 0.9f, -0.3f}));
    // Both voices share the same samples but keep separate positions. The right channel adds up to
    // -0.6, inside the range, so only the left one is clipped.
    mixer.Submit(std::make_shared<Voice>(pcm));
    mixer.Submit(std::make_shared<Voice>(pcm));
    const auto out = Render(mixer, 2);
    EXPECT_FLOAT_EQ(out[0], 1.0f); // 1.8 clipped
    EXPECT_NEAR(out[1], -0.6f, 1e-4f);
}

TEST(SoftwareMixerTest, VoiceEndsAfterItsLengthAndIsRetired) {
    SoftwareMixer mixer(1000);
    auto v = std::make_shared<Voice>(Constant(0.5f, 30));
    mixer.Submit(v);
    const auto out = Render(mixer, 40);
    EXPECT_NEAR(out[2 * 29], 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(out[2 * 30], 0.0f);
    EXPECT_TRUE(v->finished);
    EXPECT_EQ(mixer.playingCount(), 0u);
    // The first call finished the voice, but the mixer still holds it. This one passes it on and
    // CollectRetired lets it go, so that its memory is not freed while rendering.
    Render(mixer, 1); // hands it back to the main thread
    mixer.CollectRetired();
    EXPECT_EQ(v.use_count(), 1); // only the test holds it now
}

TEST(SoftwareMixerTest, LoopWrapsAndPitchChangesSpeed) {
    SoftwareMixer mixer(1000);
    auto looping = std::make_shared<Voice>(Ramp(10));
    looping->loop = true;
    mixer.Submit(looping);
    Render(mixer, 25);
    EXPECT_FALSE(looping->finished);
    // 25 frames through a 10 frame loop are two full passes and 5 more.
    EXPECT_NEAR(looping->positionFrames.load(), 5, 1e-9);

    auto fast = std::make_shared<Voice>(Constant(0.5f, 100));
    fast->pitch = 2.0f;
    mixer.Submit(fast);
    // At pitch 2 the 100 frames are used up after 50 frames of output.
    Render(mixer, 50);
    EXPECT_TRUE(fast->finished);
}

TEST(SoftwareMixerTest, ResamplesToTheOutputRate) {
    SoftwareMixer mixer(2000);
    auto v = std::make_shared<Voice>(Ramp(100, 1000));
    mixer.Submit(v);
    const auto out = Render(mixer, 4);
    // Half a source frame per output frame, interpolated.
    EXPECT_NEAR(out[2 * 1], 0.005f, 1e-4f);
    // Output frame 3 lies at source frame 1.5, halfway between 0.01 and 0.02.
    EXPECT_NEAR(out[2 * 3], 0.015f, 1e-4f);
}

TEST(SoftwareMixerTest, DelayedVoiceStartsLater) {
    SoftwareMixer mixer(1000);
    auto v = std::make_shared<Voice>(Constant(0.5f, 100));
    // Five frames at 1000 Hz: frames 0 to 4 are silent and frame 5 is the first with sound.
    v->delaySeconds = 0.005;
    mixer.Submit(v);
    const auto out = Render(mixer, 10);
    EXPECT_FLOAT_EQ(out[2 * 4], 0.0f);
    EXPECT_NEAR(out[2 * 5], 0.5f, 1e-4f);
}

TEST(SoftwareMixerTest, PausedVoiceHoldsItsPlaceAndStopEndsIt) {
    SoftwareMixer mixer(1000);
    auto v = std::make_shared<Voice>(Constant(0.5f, 100));
    mixer.Submit(v);
    Render(mixer, 10);
    v->paused = true;
    const auto silent = Render(mixer, 10);
    EXPECT_FLOAT_EQ(silent[0], 0.0f);
    EXPECT_NEAR(v->positionFrames.load(), 10, 1e-9);
    v->paused = false;
    // Only a request; the voice ends when the mixer sees it during the next render, although 90
    // frames are left.
    v->stopRequested = true;
    Render(mixer, 1);
    EXPECT_TRUE(v->finished);
}

TEST(SoftwareMixerTest, AdvanceMovesPositionsWithoutOutput) {
    SoftwareMixer mixer(48000);
    auto v = std::make_shared<Voice>(Constant(0.5f, 48000, 1, 48000));
    mixer.Submit(v);
    // Each step moves 800 frames, so 59 steps reach 47200 of 48000. The sixtieth must finish the
    // voice without rounding leaving it just short.
    for (int i = 0; i < 59; ++i) mixer.Advance(1.0 / 60);
    EXPECT_FALSE(v->finished);
    mixer.Advance(1.0 / 60);
    EXPECT_TRUE(v->finished);
}

TEST(SoftwareMixerTest, EmptyClipsNeverPlay) {
    SoftwareMixer mixer(1000);
    auto v = std::make_shared<Voice>(Constant(0.5f, 0));
    mixer.Submit(v);
    // A voice without frames is finished on submission, before anything is rendered.
    EXPECT_TRUE(v->finished);
    Render(mixer, 4);
    EXPECT_EQ(mixer.playingCount(), 0u);
}

} // namespace
} // namespace engine::audio
