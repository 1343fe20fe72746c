/*
 * Lets libvorbisfile read, seek and tell inside a byte range in memory, with the source's pos as
 * the cursor the callbacks share. The close callback is null, so ov_clear leaves the source and
 * its bytes to their owner, and both must outlive the decoder.
 */
#include "engine/audio/OggMemoryIo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine::audio {

namespace {

size_t Read(void* out, size_t size, size_t count, void* source) {
    auto* s = static_cast<OggMemorySource*>(source);
    if (size == 0) return 0;
    // Whole items only: with 10 bytes left and size 4, n is 2 and pos moves by 8. Seek keeps pos
    // at or below size, so the subtraction cannot wrap.
    const std::size_t n = std::min(count, (s->size - s->pos) / size);
    std::memcpy(out, s->data + s->pos, n * size);
    s->pos += n * size;
    return n;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<OggMemorySource*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->pos);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->size);
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(s->size)) return -1;
    s->pos = static_cast<std::size_t>(target);
    return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<OggMemorySource*>(source)->pos); }

} // namespace

ov_callbacks OggMemoryCallbacks() { return ov_callbacks{Read, Seek, nullptr, Tell}; }

} // namespace engine::audio
