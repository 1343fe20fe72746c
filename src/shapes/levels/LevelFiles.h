#pragma once
// The three level files, their temporary download files and their built-in copies.

#include <array>
#include <string>

namespace Game::Shapes::Levels {

struct LevelFile {
    const char* fileName;  // in the levels folder
    const char* tempName;  // the download's target until it has succeeded
    const char* reserve;   // the built-in copy
};

inline constexpr std::array<LevelFile, 3> kLevelFiles = {{
    {"colors.xml", "colors.tmp", "Reserve/colors.bytes"},
    {"sizes.xml", "sizes.tmp", "Reserve/sizes.bytes"},
    {"names.xml", "names.tmp", "Reserve/names.bytes"},
}};

inline constexpr const char* LevelsDir = "levels";

// The data folder joined with "levels", "/"-separated.
std::string LevelsPath();

} // namespace Game::Shapes::Levels
