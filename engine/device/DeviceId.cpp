#include "engine/device/DeviceId.h"

#include <cctype>

#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"

namespace engine {

namespace {
bool IsUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}
} // namespace

std::string DesktopDeviceId::LoadOrCreate(const std::filesystem::path& path) {
    if (File::Exists(path)) {
        std::string text = File::ReadAllText(path);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        if (IsUuid(text)) return text;
        Debug::LogWarning("device id: damaged file " + path.string() + ", making a new id");
    }
    std::string id = NewGuid();
    Directory::Create(path.parent_path());
    File::WriteAtomic(path, id + "\n");
    return id;
}

} // namespace engine
