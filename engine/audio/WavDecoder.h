#pragma once
// RIFF/WAVE files: integer PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits,
// plain or in the extensible format. Throws AudioDecodeError on anything else.

#include <cstddef>
#include <span>

#include "engine/audio/PcmData.h"

namespace engine::audio {

PcmData DecodeWav(std::span<const std::byte> file);

// True when the bytes begin like a WAVE file.
bool LooksLikeWav(std::span<const std::byte> file);

} // namespace engine::audio
