/*
 * Wraps a C FILE handle as an owning binary stream that turns stdio failures into IoError carrying
 * the path. A null handle means closed: reads and writes then throw, while Flush, Length, Position
 * and Close tolerate it.
 */
#include "engine/core/FileStream.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Files.h"

namespace engine {

namespace {
[[noreturn]] void Fail(const char* what, const std::filesystem::path& path) {
    throw IoError(std::string(what) + " '" + path.string() + "': " + std::strerror(errno));
}
} // namespace

FileStream::FileStream(const std::filesystem::path& path, Mode mode) : path_(path) {
    // Opening for writing truncates an existing file.
    file_ = std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "wb");
    if (!file_) Fail("cannot open", path);
}

// The source gives up its handle so that its destructor doesn't close the file a second time.
FileStream::FileStream(FileStream&& o) noexcept : file_(o.file_), path_(std::move(o.path_)) { o.file_ = nullptr; }

FileStream::~FileStream() {
    if (file_) std::fclose(file_);
}

std::size_t FileStream::Read(void* buffer, std::size_t count) {
    if (!file_) throw IoError("read from a closed stream '" + path_.string() + "'");
    std::size_t n = std::fread(buffer, 1, count, file_);
    // A short count without a stream error is the end of the file, so callers get fewer bytes, or
    // 0, rather than an exception.
    if (n < count && std::ferror(file_)) Fail("cannot read", path_);
    return n;
}

void FileStream::Write(const void* data, std::size_t count) {
    if (!file_) throw IoError("write to a closed stream '" + path_.string() + "'");
    if (std::fwrite(data, 1, count, file_) != count) Fail("cannot write", path_);
}

void FileStream::Flush() {
    if (file_ && std::fflush(file_) != 0) Fail("cannot flush", path_);
}

std::int64_t FileStream::Length() const {
    if (!file_) return 0;
    long here = std::ftell(file_);
    std::fseek(file_, 0, SEEK_END);
    long end = std::ftell(file_);
    // Measuring moves the file position, so it is put back for the next read or write.
    std::fseek(file_, here, SEEK_SET);
    return end;
}

std::int64_t FileStream::Position() const { return file_ ? std::ftell(file_) : 0; }

void FileStream::Seek(std::int64_t position) {
    if (!file_ || std::fseek(file_, static_cast<long>(position), SEEK_SET) != 0) Fail("cannot seek", path_);
}

void FileStream::Close() {
    if (!file_) return;
    std::FILE* f = file_;
    // Cleared before fclose, which ends the handle's life even when it fails; the destructor then
    // won't close it again if Fail throws.
    file_ = nullptr;
    if (std::fclose(f) != 0) Fail("cannot close", path_);
}

} // namespace engine
