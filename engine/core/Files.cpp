/*
 * Reads, writes, copies, lists and deletes files and folders through the C++ standard library,
 * dropping to POSIX calls where it needs control over creation flags, permissions or flushing.
 * Failures go through Fail, which turns an operation, a path and a reason into an IoError; the two
 * Exists queries answer false instead, and SafeJoin answers nullopt. Calls share no state except a
 * random generator kept per thread for temporary names.
 */
#include "engine/core/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <random>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Being noreturn, it lets callers go on after a failed check without a return of their own. The
// text reads like: cannot open 'a.txt': No such file or directory.
[[noreturn]] void Fail(const std::string& what, const fs::path& path, const std::string& reason) {
    throw IoError(what + " '" + path.string() + "': " + reason);
}
// Reads errno at the moment of the call, so it must run before any other call that may change
// errno.
std::string Errno() { return std::strerror(errno); }
} // namespace

bool File::Exists(const fs::path& path) {
    std::error_code ec;
    // The error_code overload yields false for a missing or unreadable path instead of throwing; a
    // link to a regular file counts as one.
    return fs::is_regular_file(path, ec);
}

std::vector<std::uint8_t> File::ReadAllBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot open", path, Errno());
    // Stream buffer iterators copy raw bytes without skipping whitespace. The extra parentheses
    // stop the line from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) Fail("cannot read", path, Errno());
    return bytes;
}

std::string File::ReadAllText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot open", path, Errno());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) Fail("cannot read", path, Errno());
    return text;
}

void File::WriteAllBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) Fail("cannot create", path, Errno());
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check matters: buffered bytes may reach the file only here, and a failed
    // flush sets the stream's error state.
    out.close();
    if (!out) Fail("cannot write", path, Errno());
}

void File::WriteAllText(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) Fail("cannot create", path, Errno());
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) Fail("cannot write", path, Errno());
}

void File::WriteAtomic(const fs::path& path, std::string_view bytes) {
    static thread_local std::mt19937 rng{std::random_device{}()};
    // A fresh name each time, never an existing file or a link planted under it.
    fs::path tmp;
    int fd = -1;
    // Only a name collision (EEXIST) earns another try, up to eight in all; other errors end the
    // loop at once, with errno intact for the message.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        tmp = path;
        tmp += ".tmp" + std::to_string(rng() % 1000000);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) Fail("cannot create", tmp, Errno());
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked. With 10 bytes left and a result of 4, p moves on
        // by 4 and 6 remain for the next round.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close and unlink may overwrite errno.
            std::string reason = Errno();
            ::close(fd);
            ::unlink(tmp.c_str());
            Fail("cannot write", tmp, reason);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string reason = Errno();
        ::unlink(tmp.c_str());
        Fail("cannot flush", tmp, reason);
    }
    // The temporary file lies in the target's folder, so the rename stays within one file system.
    // It must follow the fsync, or a crash could leave the new name on incomplete data.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string reason = Errno();
        ::unlink(tmp.c_str());
        Fail("cannot replace", path, reason);
    }
    // Make the rename itself durable.
    fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

void File::Delete(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) Fail("cannot delete", path, ec.message());
}

void File::Copy(const fs::path& from, const fs::path& to, bool overwrite) {
    std::error_code ec;
    // Without overwrite, an existing target is an error, not a silent skip.
    fs::copy_file(from, to, overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec);
    if (ec) Fail("cannot copy", from, ec.message());
}

std::int64_t File::Length(const fs::path& path) {
    std::error_code ec;
    auto n = fs::file_size(path, ec);
    if (ec) Fail("cannot stat", path, ec.message());
    return static_cast<std::int64_t>(n);
}

bool Directory::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

void Directory::Create(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) Fail("cannot create folder", path, ec.message());
}

void Directory::CreatePrivate(const fs::path& path) {
    std::error_code ec;
    // The error is not examined here: if the parents are missing, mkdir below fails and reports
    // it.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) Fail("cannot create folder", path, Errno());
    struct stat st {};
    // lstat describes the link itself, where stat would follow it and hide it from the next check.
    if (::lstat(path.c_str(), &st) != 0) Fail("cannot stat", path, Errno());
    if (S_ISLNK(st.st_mode)) Fail("refusing folder", path, "it is a symbolic link");
    if (!S_ISDIR(st.st_mode)) Fail("refusing folder", path, "it is not a folder");
    if (st.st_uid != ::getuid()) Fail("refusing folder", path, "it belongs to another user");
    // 077 selects the group and other bits: 0755 leaves 055 and triggers chmod, 0700 leaves 0 and
    // needs no change.
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) Fail("cannot restrict folder", path, Errno());
}

namespace {
std::vector<fs::path> List(const fs::path& path, bool dirs) {
    std::error_code ec;
    std::vector<fs::path> out;
    fs::directory_iterator it(path, ec);
    if (ec) Fail("cannot list", path, ec.message());
    for (const auto& entry : it) {
        std::error_code e2;
        // Type queries follow links; an entry whose type can't be read gives false and is left
        // out.
        bool isDir = entry.is_directory(e2);
        bool isFile = entry.is_regular_file(e2);
        if (dirs ? isDir : isFile) out.push_back(entry.path());
    }
    // Directory iteration has no defined order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

std::vector<fs::path> Directory::GetFiles(const fs::path& path) { return List(path, false); }
std::vector<fs::path> Directory::GetDirectories(const fs::path& path) { return List(path, true); }

void Directory::Delete(const fs::path& path, bool recursive) {
    std::error_code ec;
    if (recursive) {
        fs::remove_all(path, ec);
    } else {
        fs::remove(path, ec);
    }
    if (ec) Fail("cannot delete folder", path, ec.message());
}

std::optional<fs::path> SafeJoin(const fs::path& base, std::string_view name) {
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    for (char c : name) {
        // Unsigned, so that UTF-8 bytes from 0x80 up don't compare as negative and get refused as
        // control characters.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return std::nullopt;
    }
    fs::path joined = base / fs::path(std::string(name));
    fs::path normalBase = base.lexically_normal();
    fs::path normalJoined = joined.lexically_normal();
    // A purely lexical test that doesn't touch the disk. Base "data" and name "x" give "data/x",
    // whose relative path "x" has exactly one component and passes.
    auto rel = normalJoined.lexically_relative(normalBase);
    if (rel.empty() || rel.is_absolute() || *rel.begin() == "..") return std::nullopt;
    if (std::distance(rel.begin(), rel.end()) != 1) return std::nullopt;
    return joined;
}

} // namespace engine
