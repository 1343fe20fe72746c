#pragma once
// A file opened for chunked reading or writing; failures throw IoError.

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace engine {

class FileStream {
public:
    enum class Mode {
        Read,  // must exist
        Write, // created or truncated; other readers may open it meanwhile
    };
    FileStream(const std::filesystem::path& path, Mode mode);
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    FileStream(FileStream&& o) noexcept;

    // Bytes read (0 at the end).
    std::size_t Read(void* buffer, std::size_t count);
    void Write(const void* data, std::size_t count);
    void Flush();
    std::int64_t Length() const;
    std::int64_t Position() const;
    void Seek(std::int64_t position);
    void Close();
    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
};

} // namespace engine
