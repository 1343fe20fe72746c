#pragma once
// Protected storage for credentials (the account key). Values are never logged.
// The desktop store is a JSON file readable and writable by its owner only (mode 0600),
// replaced atomically on every change.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual std::optional<std::string> Get(const std::string& name) = 0;
    virtual void Set(const std::string& name, const std::string& value) = 0;
    virtual void Remove(const std::string& name) = 0;
};

class FileSecretStore final : public SecretStore {
public:
    explicit FileSecretStore(std::filesystem::path path);
    std::optional<std::string> Get(const std::string& name) override;
    void Set(const std::string& name, const std::string& value) override;
    void Remove(const std::string& name) override;
    const std::filesystem::path& path() const { return path_; }

private:
    void Load();
    void Write();
    std::filesystem::path path_;
    std::map<std::string, std::string> values_;
    bool loaded_ = false;
};

class MemorySecretStore final : public SecretStore {
public:
    std::map<std::string, std::string> values;
    std::optional<std::string> Get(const std::string& name) override;
    void Set(const std::string& name, const std::string& value) override { values[name] = value; }
    void Remove(const std::string& name) override { values.erase(name); }
};

} // namespace engine
