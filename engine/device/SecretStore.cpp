/*
 * Keeps named secrets in a map backed by one JSON file. The file store reads its file at the first
 * Get, Set or Remove, then answers from memory. Each change rewrites the whole file through a
 * temporary one that is renamed over the old. The memory store works on its map alone. Calls on
 * one store must come one at a time, since nothing here locks.
 */
#include "engine/device/SecretStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Files.h"

namespace engine {

FileSecretStore::FileSecretStore(std::filesystem::path path) : path_(std::move(path)) {}

// The flag is set before reading, so a missing or damaged file is tried once and then counts as an
// empty store.
void FileSecretStore::Load() {
    if (loaded_) return;
    loaded_ = true;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error gives a discarded value. That is not an object either,
    // so the one test below covers both broken text and, say, a top-level array.
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object()) {
        // The content is not logged: it may hold credentials.
        Debug::LogWarning("secret store: unreadable file " + path_.string() + ", starting empty");
        return;
    }
    for (auto& [name, value] : json.items())
        if (value.is_string()) values_[name] = value.get<std::string>();
}

void FileSecretStore::Write() {
    nlohmann::json json = nlohmann::json::object();
    for (auto& [name, value] : values_) json[name] = value;
    // Serialised before the disk is touched: dump throws on text that is not valid UTF-8, and the
    // old file then stays as it was.
    const std::string text = json.dump();

    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    // Created with mode 0600 from the start, so the secret is never readable by others,
    // then renamed over the old file.
    const std::filesystem::path tmp = path_.string() + ".tmp";
    ::unlink(tmp.c_str()); // one left by a crash; never written through a planted link
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) throw IoError("secret store: cannot create " + tmp.string() + ": " + std::strerror(errno));
    // A failed write leaves no partial copy of the secrets behind.
    auto fail = [&](const std::string& what, int err) {
        // The error code comes in as a parameter because close and unlink may change errno.
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        throw IoError("secret store: cannot " + what + ": " + std::strerror(err));
    };
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    size_t written = 0;
    // write may take fewer bytes than asked: with 60 of 100 written, the next call starts at byte
    // 60 and asks for 40. An interrupted call is simply repeated.
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write " + tmp.string(), errno);
        }
        written += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a power loss could leave the final name
    // on an incomplete file.
    if (::fsync(fd) != 0) fail("flush " + tmp.string(), errno);
    const int closed = ::close(fd);
    // Cleared before the result is checked, so that fail does not close the descriptor a second
    // time.
    fd = -1;
    if (closed != 0) fail("close " + tmp.string(), errno);
    if (::rename(tmp.c_str(), path_.c_str()) != 0) fail("replace " + path_.string(), errno);
}

std::optional<std::string> FileSecretStore::Get(const std::string& name) {
    Load();
    auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void FileSecretStore::Set(const std::string& name, const std::string& value) {
    Load();
    values_[name] = value;
    Write();
}

void FileSecretStore::Remove(const std::string& name) {
    Load();
    // An unknown name changes nothing, so the file is not rewritten.
    if (values_.erase(name) == 0) return;
    Write();
}

std::optional<std::string> MemorySecretStore::Get(const std::string& name) {
    auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

} // namespace engine
