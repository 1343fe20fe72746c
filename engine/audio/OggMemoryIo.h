#pragma once
// libvorbisfile reading from bytes in memory.

#include <vorbis/vorbisfile.h>

#include <cstddef>

namespace engine::audio {

struct OggMemorySource {
    const std::byte* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
};

// Callbacks whose data source is an OggMemorySource*; seekable.
ov_callbacks OggMemoryCallbacks();

} // namespace engine::audio
