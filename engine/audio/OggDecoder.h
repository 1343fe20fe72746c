#pragma once
// Ogg Vorbis files through libvorbisfile. Throws AudioDecodeError on damaged or foreign data.

#include <cstddef>
#include <span>

#include "engine/audio/PcmData.h"

namespace engine::audio {

PcmData DecodeOgg(std::span<const std::byte> file);

// True when the bytes begin like an Ogg stream.
bool LooksLikeOgg(std::span<const std::byte> file);

} // namespace engine::audio
