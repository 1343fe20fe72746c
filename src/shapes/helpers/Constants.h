#pragma once
// Names shared by the shapes game's code and its content. The game types are also the names of
// the main menu's game buttons and the keys of each game's level in the "user" store.

namespace Game::Shapes {

struct Constants {
    static constexpr const char* ExtraGameName = "Extra";
    static constexpr const char* ColorsGameName = "Colors";
    static constexpr const char* SizesGameName = "Sizes";
    static constexpr const char* NamesGameName = "Names";
    static constexpr const char* ExtraGameScore = "ExtraGameScore";
    static constexpr const char* UserPrefLanguage = "Language";
};

} // namespace Game::Shapes
