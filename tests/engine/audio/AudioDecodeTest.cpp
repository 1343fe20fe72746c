/*
 * Feeds the WAV and Ogg decoders good, damaged and foreign bytes, then does the same through
 * AudioClip. WAV input is built in memory from a format description and a list of sample values,
 * while Ogg input is one embedded tone. The decoders and AudioClip::Decode report bad data by
 * throwing, whereas AudioClip::Load logs an error and returns null.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggDecoder.h"
#include "engine/audio/WavDecoder.h"
#include "tests/engine/audio/ToneOgg.h"
#include "tests/engine/audio/WavBuilder.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using audio::AudioDecodeError;
using test::BuildWav;
using test::WavSpec;

// A view of the embedded array, not a copy.
std::span<const std::byte> ToneBytes() { return std::as_bytes(std::span(test::kToneOgg)); }

// Clips keep 16-bit samples.
constexpr float kStorageStep = 1.0f / 32767.0f;

TEST(WavDecoderTest, DecodesEveryEncoding) {
    struct Case {
        const char* what;
        // The fields are format tag, sub-format, channels, sample rate and bits. Tag 1 is integer
        // PCM and 3 is float; 0xFFFE is the extensible form, where the sub-format says which of
        // the two it is.
        WavSpec spec;
        // Covers the rounding of the encoding alone. The 16-bit storage step is added at the
        // comparison, which is why the float rows can ask for 0.
        float tolerance;
    };
    const Case cases[] = {
        {"8-bit", {1, 1, 1, 22050, 8}, 1.0f / 100},
        {"16-bit stereo", {1, 1, 2, 44100, 16}, 1.0f / 30000},
        {"24-bit", {1, 1, 1, 48000, 24}, 1e-6f},
        {"32-bit", {1, 1, 1, 48000, 32}, 1e-6f},
        {"float", {3, 3, 2, 48000, 32}, 0},
        {"double", {3, 3, 1, 8000, 64}, 1e-7f},
        {"extensible 16-bit", {0xFFFE, 1, 2, 48000, 16}, 1.0f / 30000},
        {"extensible float", {0xFFFE, 3, 1, 48000, 32}, 0},
    };
    // Six values divide evenly into mono and stereo frames: a stereo row must report three frames.
    const std::vector<float> values = {0.0f, 0.5f, -0.5f, 0.25f, -1.0f, 0.75f};
    for (const Case& c : cases) {
        const audio::PcmData pcm = audio::DecodeWav(BuildWav(c.spec, values));
        EXPECT_EQ(pcm.channels, c.spec.channels) << c.what;
        EXPECT_EQ(pcm.frequency, c.spec.frequency) << c.what;
        ASSERT_EQ(pcm.samples.size(), values.size()) << c.what;
        EXPECT_EQ(pcm.frames(), static_cast<std::int64_t>(values.size()) / c.spec.channels) << c.what;
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(pcm.sample(i), values[i], c.tolerance + kStorageStep + 1e-3f * (c.spec.bits == 8))
                << c.what << " #" << i;
    }
}

TEST(WavDecoderTest, RejectsWhatItCannotPlay) {
    const std::vector<float> one = {0.5f, 0.5f};
    auto adpcm = BuildWav({2, 1, 1, 48000, 16}, one);
    auto zeroChannels = BuildWav({1, 1, 1, 48000, 16}, one);
    // In this layout the format data starts at byte 20, so the channel count is at 22, the block
    // size at 32 and the bits per sample at 34. Each case spoils one field of an otherwise good
    // file.
    zeroChannels[22] = std::byte(0);
    auto badBlock = BuildWav({1, 1, 1, 48000, 16}, one);
    // A mono 16-bit frame takes 2 bytes, so a block size of 7 contradicts the other fields.
    badBlock[32] = std::byte(7);
    auto twelveBits = BuildWav({1, 1, 1, 48000, 16}, one);
    twelveBits[34] = std::byte(12);
    auto noData = BuildWav({1, 1, 1, 48000, 16}, one);
    noData.resize(12 + 8 + 16); // header and format chunk only
    std::vector<std::byte> notWav(64, std::byte('x'));

    for (const auto& bytes : {adpcm, zeroChannels, badBlock, twelveBits, noData, notWav})
        EXPECT_THROW(audio::DecodeWav(bytes), AudioDecodeError);
}

TEST(WavDecoderTest, TruncatedDataKeepsTheWholeFramesThatArrived) {
    auto bytes = BuildWav({1, 1, 2, 48000, 16}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f});
    // Three stereo frames of 4 bytes make 12. Nine are left: two whole frames and one stray byte
    // that must be dropped, although the header still announces the full size.
    bytes.resize(bytes.size() - 3); // half of the last frame is missing
    const audio::PcmData pcm = audio::DecodeWav(bytes);
    EXPECT_EQ(pcm.frames(), 2);
}

TEST(OggDecoderTest, DecodesTheTone) {
    const audio::PcmData pcm = audio::DecodeOgg(ToneBytes());
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.frequency, 22050);
    EXPECT_EQ(pcm.frames(), 11025);
    double sum = 0;
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) sum += static_cast<double>(pcm.sample(i)) * pcm.sample(i);
    const double rms = std::sqrt(sum / static_cast<double>(pcm.samples.size()));
    // The expected value is about 0.354. Vorbis is lossy, so the loudness of the whole tone is
    // compared and not single samples.
    EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.02); // a sine of amplitude 0.5
}

TEST(OggDecoderTest, RejectsDamagedStreams) {
    std::vector<std::byte> truncated(ToneBytes().begin(), ToneBytes().begin() + 60);
    std::vector<std::byte> brokenHeader(ToneBytes().begin(), ToneBytes().end());
    // The Ogg page header and its one-entry segment table fill the first 28 bytes. They stay
    // intact, so the stream still looks like Ogg and the failure has to come from the Vorbis
    // header behind them.
    for (std::size_t i = 28; i < 60; ++i) brokenHeader[i] = std::byte(0x55);
    std::vector<std::byte> notOgg(100, std::byte(0));
    for (const auto& bytes : {truncated, brokenHeader, notOgg})
        EXPECT_THROW(audio::DecodeOgg(bytes), AudioDecodeError);
}

class AudioClipTest : public test::EngineTest {};

// The names passed in carry no file extension, so the format has to be recognised from the bytes
// themselves.
TEST_F(AudioClipTest, DecodeTellsTheFormatsApartAndReportsLength) {
    AudioClip* ogg = AudioClip::Decode("tone", ToneBytes());
    EXPECT_EQ(ogg->name, "tone");
    EXPECT_NEAR(ogg->length(), 0.5f, 1e-6f);
    EXPECT_EQ(ogg->samples(), 11025);
    EXPECT_EQ(ogg->frequency(), 22050);
    EXPECT_EQ(ogg->channels(), 1);

    // 16000 samples in two channels are 8000 frames, one second at 8000 Hz. Counting samples as
    // frames would give two seconds.
    AudioClip* wav = AudioClip::Decode("click", BuildWav({1, 1, 2, 8000, 16}, std::vector<float>(8000 * 2, 0.1f)));
    EXPECT_NEAR(wav->length(), 1.0f, 1e-6f);
    EXPECT_EQ(wav->channels(), 2);
    EXPECT_THROW(AudioClip::Decode("junk", std::vector<std::byte>(32, std::byte(1))), AudioDecodeError);
}

TEST_F(AudioClipTest, LoadNamesTheClipAfterTheFileAndLogsFailures) {
    const auto folder = engine.dataFolder();
    const auto good = folder / "door_open.wav";
    {
        auto bytes = BuildWav({}, std::vector<float>(4800, 0.0f));
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete on disk before it is loaded.
        std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    AudioClip* clip = AudioClip::Load(good);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "door_open");
    EXPECT_NEAR(clip->length(), 0.1f, 1e-6f);

    const auto bad = folder / "broken.ogg";
    std::ofstream(bad, std::ios::binary) << "OggS but nothing after";
    // Recording starts after the good load, so the two errors counted below belong to the damaged
    // file and the missing one.
    test::LogRecorder log;
    EXPECT_EQ(AudioClip::Load(bad), nullptr);
    EXPECT_EQ(AudioClip::Load(folder / "missing.wav"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

} // namespace
} // namespace engine
