/*
 * Copies the built-in level files into the levels folder under the app's persistent data path.
 * Both entry points create the folder, walk kLevelFiles and go through CopyReserve; RestoreFiles
 * overwrites without looking, while TryRestoreFiles first parses what is there and keeps a file
 * that reads. File system calls take an error_code, so their failures come back as values instead
 * of exceptions.
 */
#include "src/shapes/levels/LevelsRestorer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "src/framework/io/FileEx.h"
#include "src/framework/io/Stream.h"
#include "src/shapes/data/Levels.h"
#include "src/shapes/levels/LevelFiles.h"

namespace Game::Shapes::Levels {

namespace {

using Engine::IO::FileEx;
using Engine::IO::PathEx;

// An error while asking counts as "not there", which makes TryRestoreFiles copy the file.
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
    // The side file lies in the same folder as its target, so the rename stays within one file
    // system.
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

// The text is read whole into memory and the file is closed on return, before the caller may
// replace it.
bool ReadsAsLevelFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Engine::IO::MemoryStream stream(std::move(text), false);
    Data::Levels levels;
    return levels.Read(stream);
}

} // namespace

std::string LevelsPath() { return PathEx::Combine(engine::Application::persistentDataPath(), LevelsDir); }

void LevelsRestorer::RestoreFiles() {
    MakeLevelsDir();
    const std::string dir = LevelsPath();
    engine::Debug::LogFormat("Levels Directory '{0}' Exist = {1}", dir, YesNo(Exists(dir)));
    for (const LevelFile& file : kLevelFiles) {
        const std::string path = PathEx::Combine(dir, file.fileName);
        // When the copy to the side file fails, an older level file stays in place, so the line
        // logged next can still say True.
        CopyReserve(file.reserve, path);
        engine::Debug::LogFormat("{0} Exist = {1}", path, YesNo(Exists(path)));
    }
}

void LevelsRestorer::TryRestoreFiles() {
    MakeLevelsDir();
    const std::string dir = LevelsPath();
    // Matched to kLevelFiles by index; a new level file needs its message here.
    const char* messages[] = {"Try Restore colors.xml", "Try Restore sizes.xml", "Restore names.xml"};
    for (std::size_t i = 0; i < kLevelFiles.size(); ++i) {
        const std::string path = PathEx::Combine(dir, kLevelFiles[i].fileName);
        if (Exists(path)) {
            if (ReadsAsLevelFile(path)) continue;
            // A damaged file (an old broken write, a disk error) would leave the game without levels.
            engine::Debug::LogWarningFormat("Damaged level file '{0}' is restored", path);
        }
        engine::Debug::Log(messages[i]);
        CopyReserve(kLevelFiles[i].reserve, path);
    }
}

} // namespace Game::Shapes::Levels
