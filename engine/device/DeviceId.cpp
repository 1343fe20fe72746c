/*
 * Keeps a random UUID in a text file and returns the same one on later launches. A missing,
 * unreadable or malformed file leads to a new id, which is returned even if it can't be stored.
 */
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
        // Checks the 8-4-4-4-12 layout: 32 hex digits of either case plus dashes at these four
        // positions make 36 characters. The UUID's version isn't checked.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}
} // namespace

std::string DesktopDeviceId::LoadOrCreate(const std::filesystem::path& path) {
    try {
        if (File::Exists(path)) {
            std::string text = File::ReadAllText(path);
            while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
            // The file is written with a newline, so trailing whitespace has to go before the
            // length check.
            if (IsUuid(text)) return text;
            Debug::LogWarning("device id: damaged file " + path.string() + ", making a new id");
        }
    } catch (const IoError& e) {
        Debug::LogWarning(std::string("device id: cannot read ") + path.string() + ", making a new id: " + e.what());
    }
    std::string id = NewGuid();
    try {
        Directory::Create(path.parent_path());
        File::WriteAtomic(path, id + "\n");
    } catch (const IoError& e) {
        // A data folder that cannot be written must not stop the app.
        Debug::LogError(std::string("device id: cannot keep the id in ") + path.string() +
                        ", this session's id lives in memory only: " + e.what());
    }
    return id;
}

} // namespace engine
