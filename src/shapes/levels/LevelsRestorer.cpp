#include "src/shapes/levels/LevelsRestorer.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "src/framework/io/FileEx.h"
#include "src/shapes/levels/LevelFiles.h"

namespace Game::Shapes::Levels {

namespace {

using Engine::IO::FileEx;
using Engine::IO::PathEx;

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void MakeLevelsDir() {
    std::error_code ec;
    std::filesystem::create_directories(LevelsPath(), ec);
}

const char* YesNo(bool value) { return value ? "True" : "False"; }

// Through a side file renamed into place, so an interrupted copy never leaves half a level file.
bool CopyReserve(const char* reserve, const std::string& path) {
    const std::string part = path + ".part";
    if (!FileEx::Copy(reserve, part)) {
        std::error_code ec;
        std::filesystem::remove(part, ec);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    return !ec;
}

} // namespace

std::string LevelsPath() { return PathEx::Combine(engine::Application::persistentDataPath(), LevelsDir); }

void LevelsRestorer::RestoreFiles() {
    MakeLevelsDir();
    const std::string dir = LevelsPath();
    engine::Debug::LogFormat("Levels Directory '{0}' Exist = {1}", dir, YesNo(Exists(dir)));
    for (const LevelFile& file : kLevelFiles) {
        const std::string path = PathEx::Combine(dir, file.fileName);
        CopyReserve(file.reserve, path);
        engine::Debug::LogFormat("{0} Exist = {1}", path, YesNo(Exists(path)));
    }
}

void LevelsRestorer::TryRestoreFiles() {
    MakeLevelsDir();
    const std::string dir = LevelsPath();
    const char* messages[] = {"Try Restore colors.xml", "Try Restore sizes.xml", "Restore names.xml"};
    for (std::size_t i = 0; i < kLevelFiles.size(); ++i) {
        const std::string path = PathEx::Combine(dir, kLevelFiles[i].fileName);
        if (Exists(path)) continue;
        engine::Debug::Log(messages[i]);
        CopyReserve(kLevelFiles[i].reserve, path);
    }
}

} // namespace Game::Shapes::Levels
