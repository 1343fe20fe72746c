/*
 * Computes the endless game's difficulty as plain values. Start gives the opening values, Evolve
 * adds the deltas of the step whose id is the spawn count, and the two Usable functions bound a
 * value at the moment of use. Evolve works on a copy and keeps the raw sums, so the bounds never
 * feed back into the stored difficulty.
 */
#include "src/shapes/extragame/ExtraGameDifficulty.h"

#include <algorithm>

namespace Game::Shapes::ExtraGame {

ExtraGameDifficulty ExtraGameDifficulty::Start(const Settings::ExtraGameEvolution* theEvolution) {
    ExtraGameDifficulty start;
    if (!theEvolution) return start;
    start.mSpawnPeriod = theEvolution->StartSpawnPeriod();
    start.mShapeSpeed = theEvolution->StartSpeed();
    start.mShapeFormCount = theEvolution->StartFormCount();
    start.mShapeColorCount = theEvolution->StartColorCount();
    start.mHolesCount = theEvolution->StartHolesCount();
    return start;
}

EvolutionResult Evolve(const ExtraGameDifficulty& theDifficulty, const Settings::ExtraGameEvolution* theEvolution,
                       int theSpawnCount) {
    EvolutionResult result{theDifficulty};
    if (!theEvolution) return result;
    const int index = theEvolution->FindId(theSpawnCount);
    if (index < 0) return result;
    const Settings::ExtraGameStep& step = theEvolution->_items[static_cast<std::size_t>(index)];
    ExtraGameDifficulty& d = result.difficulty;
    result.applied = true;
    d.mSpawnPeriod += step.SpawnPeriodDelta();
    d.mShapeColorCount += step.ColorCountDelta();
    d.mShapeFormCount += step.FormCountDelta();
    result.formCountChanged = d.mShapeFormCount != theDifficulty.mShapeFormCount;
    d.mShapeSpeed += step.SpeedDelta();
    // Two holes and a delta of 1 give three holes and holesAdded 1; a delta of 0 or -1 changes
    // neither.
    if (step.HoleCountDelta() >= 1) {
        d.mHolesCount += step.HoleCountDelta();
        result.holesAdded = step.HoleCountDelta();
    }
    return result;
}

// The inner max keeps the upper bound at 1 for an empty list, as std::clamp needs low not above
// high. So (5, 3) gives 3, (0, 3) gives 1 and (4, 0) gives 1.
int UsableCount(int theCount, int theListLength) { return std::clamp(theCount, 1, std::max(1, theListLength)); }

float UsableSpawnPeriod(float thePeriod) { return std::max(thePeriod, kMinSpawnPeriod); }

} // namespace Game::Shapes::ExtraGame
