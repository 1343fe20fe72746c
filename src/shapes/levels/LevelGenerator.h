#pragma once
// Writes the level files that ship with the app and that the demo level server serves: levels of
// growing length for each level game, the same on every run.

#include <string>

#include "src/shapes/data/Levels.h"

namespace Game::Shapes::Levels {

struct GeneratedPieces {
    static constexpr const char* Forms[] = {"circle", "square", "triangle", "star", "hexagon"};
    static constexpr const char* Colors[] = {"red", "green", "blue", "yellow", "orange", "purple"};
    static constexpr const char* Sizes[] = {"small", "medium", "big"};
};

// Levels 1..theLevelCount of the game: each step holds holes on the upper half and their shapes
// on the lower half; "Colors" varies the colour, "Sizes" the size, "Names" the form. Later levels
// have more steps, more pieces and faster ones.
Data::Levels GenerateLevels(Data::LevelType theType, int theLevelCount);
// The level file's text.
std::string WriteLevels(Data::Levels& theLevels);

} // namespace Game::Shapes::Levels
