#pragma once
// How hard the endless game is at a moment, and how the evolution table changes it: a pure
// step from one spawn count to the next, so the growth can be checked without a scene.

#include "src/shapes/extragame/ExtraGameSettings.h"

namespace Game::Shapes::ExtraGame {

struct ExtraGameDifficulty {
    float mSpawnPeriod = 2;
    float mShapeSpeed = 3;
    int mShapeFormCount = 2;
    int mShapeColorCount = 2;
    int mHolesCount = 2;

    // The evolution's start values, or 2 s, speed 3, 2 forms, 2 colours and 2 holes without one.
    static ExtraGameDifficulty Start(const Settings::ExtraGameEvolution* theEvolution);

    bool operator==(const ExtraGameDifficulty&) const = default;
};

struct EvolutionResult {
    ExtraGameDifficulty difficulty;
    bool applied = false;      // a step has the spawn count as its id
    int holesAdded = 0;        // only a hole delta of 1 or more adds holes
    bool formCountChanged = false;
};

// The difficulty after the spawn numbered `theSpawnCount` (counting from 1).
EvolutionResult Evolve(const ExtraGameDifficulty& theDifficulty, const Settings::ExtraGameEvolution* theEvolution,
                       int theSpawnCount);

// The values the field uses, held where the content may not reach: at least one form and
// colour and no more than the lists hold, and a spawn period of at least kMinSpawnPeriod.
constexpr float kMinSpawnPeriod = 0.1f;
int UsableCount(int theCount, int theListLength);
float UsableSpawnPeriod(float thePeriod);

} // namespace Game::Shapes::ExtraGame
