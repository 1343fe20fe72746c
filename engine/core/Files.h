#pragma once
// File and folder helpers. I/O failures throw IoError with the path and the reason.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class File {
public:
    static bool Exists(const std::filesystem::path& path);
    static std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path);
    static std::string ReadAllText(const std::filesystem::path& path);
    // Create or replace.
    static void WriteAllBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
    static void WriteAllText(const std::filesystem::path& path, std::string_view text);
    // Writes a temporary file next to `path`, flushes it to disk and renames it over `path`,
    // so readers see the old or the new content, never a torn file.
    static void WriteAtomic(const std::filesystem::path& path, std::string_view bytes);
    static void Delete(const std::filesystem::path& path); // missing file: nothing
    static void Copy(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite = true);
    static std::int64_t Length(const std::filesystem::path& path);
};

class Directory {
public:
    static bool Exists(const std::filesystem::path& path);
    static void Create(const std::filesystem::path& path); // with parents
    // Creates the folder (parents with the default mode) readable by its owner only, or checks the
    // one that is there: a symbolic link, something other than a folder or a folder of another user
    // is refused (IoError); group and other rights of our own folder are removed.
    static void CreatePrivate(const std::filesystem::path& path);
    static std::vector<std::filesystem::path> GetFiles(const std::filesystem::path& path);       // name order
    static std::vector<std::filesystem::path> GetDirectories(const std::filesystem::path& path); // name order
    static void Delete(const std::filesystem::path& path, bool recursive);
};

// Joins one path component under `base`. Refuses (nullopt) an empty name, one containing a
// separator, "." or "..", NUL or other control characters, an absolute name, and any result
// that would leave `base`.
std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& base, std::string_view name);

} // namespace engine
