#pragma once
// Mono 16-bit PCM RIFF/WAVE files.

#include <cstdint>
#include <span>
#include <vector>

namespace content_gen {

inline constexpr int kSampleRate = 22050;

// Samples in -1..1 (clamped) at kSampleRate.
std::vector<std::uint8_t> EncodeWav(std::span<const float> samples);

} // namespace content_gen
