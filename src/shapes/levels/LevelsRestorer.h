#pragma once
// Puts the built-in level files into the levels folder.

namespace Game::Shapes::Levels {

class LevelsRestorer {
public:
    // Copies all three built-in files over the level files.
    static void RestoreFiles();
    // Copies only those whose level file is missing or does not read as a level file.
    static void TryRestoreFiles();
};

} // namespace Game::Shapes::Levels
