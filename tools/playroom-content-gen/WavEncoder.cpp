/*
 * Builds a whole WAV file in memory: a 44-byte header, then two bytes per sample. The Put helpers
 * append to the same buffer, so the order of the calls is the file's layout. Numbers go out low
 * byte first, as RIFF requires, whatever the machine's own byte order.
 */
#include "tools/playroom-content-gen/WavEncoder.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace content_gen {

namespace {
void Put(std::vector<std::uint8_t>& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}
} // namespace

std::vector<std::uint8_t> EncodeWav(std::span<const float> samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    Put(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes, so it is 44 - 8 = 36 plus the data.
    Put32(out, 36 + dataBytes);
    Put(out, "WAVE");
    Put(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // integer PCM
    Put16(out, 1); // mono
    Put32(out, kSampleRate);
    // Bytes per second: 22050 samples of two bytes make 44100.
    Put32(out, kSampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    Put(out, "data");
    Put32(out, dataBytes);
    for (float s : samples) {
        // Clamping before scaling keeps the result within -32767 to 32767, so a loud sample
        // flattens at the limit and cannot wrap round.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

} // namespace content_gen
