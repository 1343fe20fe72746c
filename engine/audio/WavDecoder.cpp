/*
 * Turns a RIFF/WAVE file into interleaved 16-bit samples. DecodeWav walks the chunks until it has
 * both a format and sample data, checks the format as a whole, then passes each sample through
 * Sample to a float and on to PcmData::FromFloat. The helpers do no bounds checks, so the chunk
 * walk and the format checks must come before them.
 */
#include "engine/audio/WavDecoder.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace engine::audio {

namespace {

std::uint32_t U32(const std::byte* p) {
    // Built byte by byte, lowest first, so the result does not depend on the machine's byte order
    // or on alignment.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::byte* p) {
    return static_cast<std::uint16_t>(static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8));
}
bool Tag(const std::byte* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

float Sample(const std::byte* p, std::uint16_t format, int bits) {
    if (format == kFormatFloat) {
        if (bits == 32) {
            float f;
            std::uint32_t u = U32(p);
            std::memcpy(&f, &u, 4);
            return f;
        }
        // Reached with 64-bit samples alone, because DecodeWav lets no float size through but 32
        // and 64.
        std::uint64_t u = static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, 8);
        return static_cast<float>(d);
    }
    switch (bits) {
    // 8-bit WAVE samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255
    // about 0.992.
    case 8: return (static_cast<float>(static_cast<unsigned>(p[0])) - 128.0f) / 128.0f;
    case 16: return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
    case 24: {
        // The three bytes go into the top of the word, so the shift back down copies the sign.
        // Bytes 00 00 80 give 0x80000000, then -8388608, which scales to -1.
        std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                   static_cast<std::uint32_t>(p[1]) << 16 |
                                                   static_cast<std::uint32_t>(p[2]) << 24) >>
                         8;
        return static_cast<float>(v) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
    }
}

} // namespace

bool LooksLikeWav(std::span<const std::byte> file) {
    return file.size() >= 12 && Tag(file.data(), "RIFF") && Tag(file.data() + 8, "WAVE");
}

PcmData DecodeWav(std::span<const std::byte> file) {
    if (!LooksLikeWav(file)) throw AudioDecodeError("not a WAVE file (no RIFF/WAVE header)");
    const std::byte* data = file.data();
    const std::size_t size = file.size();

    bool haveFormat = false;
    std::uint16_t format = 0;
    int channels = 0, frequency = 0, bits = 0, blockAlign = 0;
    const std::byte* samples = nullptr;
    std::size_t sampleBytes = 0;

    std::size_t pos = 12;
    while (pos + 8 <= size) {
        const std::byte* chunk = data + pos;
        const std::uint32_t declared = U32(chunk + 4);
        // Cannot wrap, as the loop condition guarantees the 8 header bytes.
        const std::size_t available = size - pos - 8;
        if (Tag(chunk, "fmt ")) {
            if (declared < 16 || declared > available) throw AudioDecodeError("WAVE format chunk is too short");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            frequency = static_cast<int>(U32(chunk + 12));
            blockAlign = U16(chunk + 20);
            bits = U16(chunk + 22);
            if (format == kFormatExtensible) {
                // The sub-format GUID takes bytes 24 to 39 of the chunk body, hence at least 40.
                if (declared < 40) throw AudioDecodeError("WAVE extensible format chunk is too short");
                format = U16(chunk + 8 + 24); // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            samples = chunk + 8;
            // Writers that stream leave the size unset or too large: take what is there.
            sampleBytes = declared > available ? available : declared;
            // With the data chunk ahead of the format chunk, the walk goes on to look for the
            // format.
            if (haveFormat) break;
        }
        // Chunks are padded to even length: a declared size of 5 advances 8 + 5 + 1 = 14 bytes.
        const std::size_t advance = 8 + static_cast<std::size_t>(declared) + (declared & 1u);
        // Tested before pos moves, so pos never passes size and the subtraction above holds.
        if (declared > available || advance > size - pos) break;
        pos += advance;
    }

    if (!haveFormat) throw AudioDecodeError("WAVE file has no format chunk");
    if (!samples) throw AudioDecodeError("WAVE file has no data chunk");
    if (format != kFormatPcm && format != kFormatFloat)
        throw AudioDecodeError("WAVE encoding " + std::to_string(format) + " is not supported (PCM or float only)");
    const bool bitsOk = format == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                             : (bits == 32 || bits == 64);
    if (!bitsOk) throw AudioDecodeError("WAVE sample size of " + std::to_string(bits) + " bits is not supported");
    if (channels < 1 || channels > 8) throw AudioDecodeError("WAVE channel count " + std::to_string(channels) + " is not supported");
    // Also catches rates too large for int, which turned negative in the cast.
    if (frequency < 1000 || frequency > 384000)
        throw AudioDecodeError("WAVE sample rate " + std::to_string(frequency) + " is out of range");
    const int bytesPerSample = bits / 8;
    // Samples must be packed without padding, for example 4 bytes for 16-bit stereo. This also
    // makes blockAlign nonzero for the division below.
    if (blockAlign != bytesPerSample * channels)
        throw AudioDecodeError("WAVE block size does not match its channels and sample size");

    PcmData pcm;
    pcm.channels = channels;
    pcm.frequency = frequency;
    // Rounds down, so a cut-off last frame is dropped: 10 bytes at 4 per frame give 2 frames.
    const std::size_t frames = sampleBytes / static_cast<std::size_t>(blockAlign);
    pcm.samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = PcmData::FromFloat(Sample(samples + i * static_cast<std::size_t>(bytesPerSample), format, bits));
    return pcm;
}

} // namespace engine::audio
