#pragma once
// The app's embedded content: the start-up scenes "Splash", "Permissions", "Entry" and "Menu" in
// this build order, the menu's games (from content/catalogue/GameCatalogue.h), and each game's
// own content through its registration function in content/games/<game>/.

#include <filesystem>
#include <string>
#include <vector>

namespace playroom::content {

struct GameInfo {
    std::string label;      // content label, also the game's name in events
    std::string firstScene; // content key of its first scene
    bool included;          // ships with the app (no download)
};

// The games of the menu, in carousel order (the catalogue's list).
const std::vector<GameInfo>& Games();

struct ContentOptions {
    std::filesystem::path dataFolder;  // built-in pictures, sounds and the localization table
    std::string contentServerUrl;      // where remote labels come from; empty: none
};

// Registers scenes, labels and asset decoders, loads the localization table.
void RegisterPlayroomContent(const ContentOptions& options);

} // namespace playroom::content
