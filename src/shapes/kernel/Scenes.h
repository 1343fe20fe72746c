#pragma once
// The names of the shapes game's scenes.

namespace Game::Shapes {

struct Scenes {
    static constexpr const char* MainMenu = "Game_Shapes_MainMenu";
    static constexpr const char* MainGame = "Game_Shapes_MainGame";
    static constexpr const char* ExtraGame = "Game_Shapes_ExtraGame";
    // Named, never loaded.
    static constexpr const char* Transition = "Game_Shapes_Transition";
};

// The form each scene opens once it has loaded; null for any other scene.
const char* FormOfScene(const char* theSceneName);

} // namespace Game::Shapes
