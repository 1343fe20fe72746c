/*
 * Turns float samples and a WavSpec into the bytes of a complete RIFF file. BuildWav encodes the
 * samples first, then the format fields, and joins them last, because the chunk headers in front
 * of them hold their sizes. The Put helpers append to the end of the given vector, low byte first,
 * so the order of the calls is the layout of the file.
 */
#pragma once
// Builds WAVE files in memory for decoder tests.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine::test {

// The bit depth has to be a multiple of 8, since the sample size is taken as bits / 8. subFormat
// is read only when format is 0xFFFE.
struct WavSpec {
    std::uint16_t format = 1; // 1 PCM, 3 float, 0xFFFE extensible
    std::uint16_t subFormat = 1;
    int channels = 1;
    int frequency = 48000;
    int bits = 16;
};

inline void PutU16(std::vector<std::byte>& out, unsigned v) {
    out.push_back(std::byte(v & 0xFF));
    out.push_back(std::byte((v >> 8) & 0xFF));
}
inline void PutU32(std::vector<std::byte>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::byte((v >> (8 * i)) & 0xFF));
}
inline void PutTag(std::vector<std::byte>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(std::byte(tag[i]));
}

// `samples` are written in the spec's encoding (clamped to -1..1).
inline std::vector<std::byte> BuildWav(const WavSpec& spec, const std::vector<float>& samples) {
    std::vector<std::byte> body;
    const int bytes = spec.bits / 8;
    const bool isFloat = spec.format == 3 || (spec.format == 0xFFFE && spec.subFormat == 3);
    // Samples go out in the order given, so those of several channels must already be interleaved.
    for (float s : samples) {
        if (s > 1) s = 1;
        if (s < -1) s = -1;
        if (isFloat && spec.bits == 32) {
            std::uint32_t u;
            std::memcpy(&u, &s, 4);
            PutU32(body, u);
        } else if (isFloat && spec.bits == 64) {
            double d = s;
            std::uint64_t u;
            std::memcpy(&u, &d, 8);
            // The low half goes first, which keeps the whole 64-bit value little-endian.
            PutU32(body, static_cast<std::uint32_t>(u));
            PutU32(body, static_cast<std::uint32_t>(u >> 32));
        } else if (spec.bits == 8) {
            // 8-bit samples are unsigned around 128: -1 becomes 1, 0 becomes 128 and 1 becomes
            // 255.
            body.push_back(std::byte(static_cast<int>(s * 127.0f + 128.0f)));
        } else {
            // For 16 bits the scale is 32767, so 0.5 gives 16383 after truncation and -1 gives
            // -32767, not -32768.
            const double scale = static_cast<double>(1ll << (spec.bits - 1)) - 1.0;
            const std::int64_t v = static_cast<std::int64_t>(s * scale);
            for (int i = 0; i < bytes; ++i) body.push_back(std::byte((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF));
        }
    }
    std::vector<std::byte> fmt;
    PutU16(fmt, spec.format);
    PutU16(fmt, static_cast<unsigned>(spec.channels));
    PutU32(fmt, static_cast<std::uint32_t>(spec.frequency));
    PutU32(fmt, static_cast<std::uint32_t>(spec.frequency * spec.channels * bytes));
    PutU16(fmt, static_cast<unsigned>(spec.channels * bytes));
    PutU16(fmt, static_cast<unsigned>(spec.bits));
    if (spec.format == 0xFFFE) {
        // The extension is 22 bytes long: 2 for the valid bits, 4 for the channel mask, 2 for the
        // sub-format and 14 for the rest of the GUID.
        PutU16(fmt, 22);
        PutU16(fmt, static_cast<unsigned>(spec.bits));
        PutU32(fmt, 0);
        PutU16(fmt, spec.subFormat);
        const unsigned char guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        for (unsigned char c : guidTail) fmt.push_back(std::byte(c));
    }
    std::vector<std::byte> out;
    PutTag(out, "RIFF");
    // The RIFF size counts what follows this field. With a 16-byte format chunk and two 16-bit
    // samples it is 4 + 8 + 16 + 8 + 4 = 40, in a file of 48 bytes.
    PutU32(out, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + body.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, static_cast<std::uint32_t>(fmt.size()));
    out.insert(out.end(), fmt.begin(), fmt.end());
    PutTag(out, "data");
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace engine::test
