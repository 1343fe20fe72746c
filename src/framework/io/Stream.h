/*
 * Gives callers one byte interface over two stores: a string held in memory and an engine file
 * opened for either reading or writing. Code that holds a Stream goes through the virtual Read and
 * Write, and both stores keep their own position, which each transfer moves on. Once a file stream
 * is closed it reports no access, zero length and position, and reads as if at its end.
 */
#pragma once
// Byte streams of the framework's file operations and storage formats: files and memory.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/FileStream.h"

namespace Game::Shapes::Engine::IO {

class Stream {
public:
    virtual ~Stream() = default;
    virtual bool CanRead() const = 0;
    virtual bool CanWrite() const = 0;
    // Bytes read, 0 at the end.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Throws engine::IoError (or std::logic_error on a read-only stream) when it cannot write.
    virtual void Write(const void* data, std::size_t count) = 0;
    virtual std::int64_t Length() const = 0;
    virtual std::int64_t Position() const = 0;
    // Flush and Close do nothing by default, so a memory stream stays readable and writable after
    // Close.
    virtual void Flush() {}
    virtual void Close() {}

    // Overriding the two-argument Write hides this overload in a derived class, hence the using
    // declaration in each.
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    // Everything from the position to the end.
    std::string ReadToEnd();
};

class MemoryStream final : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::string bytes, bool writable = true) : mData(std::move(bytes)), mWritable(writable) {}
    bool CanRead() const override { return true; }
    bool CanWrite() const override { return mWritable; }
    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* data, std::size_t count) override;
    std::int64_t Length() const override { return static_cast<std::int64_t>(mData.size()); }
    std::int64_t Position() const override { return static_cast<std::int64_t>(mPosition); }
    // Clamped to the end, so mPosition never passes the size and the subtraction in Read cannot
    // wrap below zero.
    void Seek(std::size_t position) { mPosition = position < mData.size() ? position : mData.size(); }
    const std::string& data() const { return mData; }
    using Stream::Write;

private:
    std::string mData;
    std::size_t mPosition = 0;
    bool mWritable = true;
};

class FileStream final : public Stream {
public:
    FileStream(const std::filesystem::path& path, engine::FileStream::Mode mode) : mFile(path, mode), mMode(mode) {}
    // The mode allows one direction only, so at most one of CanRead and CanWrite is true.
    bool CanRead() const override { return mMode == engine::FileStream::Mode::Read && mFile.isOpen(); }
    bool CanWrite() const override { return mMode == engine::FileStream::Mode::Write && mFile.isOpen(); }
    std::size_t Read(void* buffer, std::size_t count) override { return mFile.isOpen() ? mFile.Read(buffer, count) : 0; }
    void Write(const void* data, std::size_t count) override;
    std::int64_t Length() const override { return mFile.isOpen() ? mFile.Length() : 0; }
    std::int64_t Position() const override { return mFile.isOpen() ? mFile.Position() : 0; }
    void Flush() override {
        if (mFile.isOpen()) mFile.Flush();
    }
    void Close() override { mFile.Close(); }
    using Stream::Write;

private:
    engine::FileStream mFile;
    engine::FileStream::Mode mMode;
};

} // namespace Game::Shapes::Engine::IO
