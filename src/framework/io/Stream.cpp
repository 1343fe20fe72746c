/*
 * Moves bytes for the memory and file streams. Memory reads are clipped to what is left and memory
 * writes overwrite first, then grow the string; file writes go to the engine's file once the mode
 * check passes.
 */
#include "src/framework/io/Stream.h"

#include <cstring>
#include <stdexcept>

namespace Game::Shapes::Engine::IO {

std::string Stream::ReadToEnd() {
    std::string out;
    const std::int64_t remaining = Length() - Position();
    // Only a size hint: the loop runs until Read returns 0.
    if (remaining > 0) out.reserve(static_cast<std::size_t>(remaining));
    char buffer[65536];
    while (std::size_t n = Read(buffer, sizeof buffer)) out.append(buffer, n);
    return out;
}

std::size_t MemoryStream::Read(void* buffer, std::size_t count) {
    const std::size_t n = std::min(count, mData.size() - mPosition);
    if (n) std::memcpy(buffer, mData.data() + mPosition, n);
    mPosition += n;
    return n;
}

void MemoryStream::Write(const void* data, std::size_t count) {
    if (!mWritable) throw std::logic_error("stream is read-only");
    if (mPosition == mData.size()) {
        mData.append(static_cast<const char*>(data), count);
    } else {
        // Ten bytes, position 8, writing 5: the string grows to 13, then bytes 8 to 12 are
        // overwritten.
        if (mPosition + count > mData.size()) mData.resize(mPosition + count);
        std::memcpy(mData.data() + mPosition, data, count);
    }
    mPosition += count;
}

void FileStream::Write(const void* data, std::size_t count) {
    if (!CanWrite()) throw std::logic_error("stream is not writable");
    mFile.Write(data, count);
}

} // namespace Game::Shapes::Engine::IO
