#pragma once
// The endless game's authored settings: the colours and forms in play (the first N of each
// list), and the evolution table that makes the game harder as shapes are spawned.

#include <string>

#include "engine/core/Math.h"
#include "src/framework/collections/AuthoredCollections.h"
#include "src/framework/core/IChild.h"

namespace Game::Shapes::Settings {

namespace Authored = Engine::Quillforms::Collections;

class ExtraGameColors : public Authored::List<engine::Color> {};

// Form ids name the templates of both the shape and the hole pool.
class ExtraGameForms : public Authored::List<std::string> {};

// Deltas applied once, at the spawn whose number is the step's id.
class ExtraGameStep : public Engine::Common::IOwnerId<int> {
public:
    int mId = 0;
    float mSpeedDelta = 0;
    int mFormCountDelta = 0;
    int mColorCountDelta = 0;
    float mSpawnPeriodDelta = 0;
    int mHoleCountDelta = 0;

    int Id() const override { return mId; }
    void SetId(int theId) override { mId = theId; }
    float SpeedDelta() const { return mSpeedDelta; }
    int FormCountDelta() const { return mFormCountDelta; }
    int ColorCountDelta() const { return mColorCountDelta; }
    float SpawnPeriodDelta() const { return mSpawnPeriodDelta; }
    int HoleCountDelta() const { return mHoleCountDelta; }

    // 1 against a missing step, else the ids compared.
    int CompareTo(const ExtraGameStep* theOther) const {
        if (!theOther) return 1;
        return mId < theOther->mId ? -1 : (mId > theOther->mId ? 1 : 0);
    }
};

struct ExtraGameStepById {
    static bool Less(const ExtraGameStep& a, const ExtraGameStep& b) { return a.CompareTo(&b) < 0; }
    static ExtraGameStep MakeProbe(int theId) {
        ExtraGameStep probe;
        probe.mId = theId;
        return probe;
    }
};

class ExtraGameEvolution : public Authored::SortedList<int, ExtraGameStep, ExtraGameStepById> {
public:
    float mStartSpeed = 3;
    int mStartFormCount = 2;
    int mStartColorCount = 2;
    float mStartSpawnPeriod = 2;
    int mStartHolesCount = 2;

    float StartSpeed() const { return mStartSpeed; }
    int StartFormCount() const { return mStartFormCount; }
    int StartColorCount() const { return mStartColorCount; }
    float StartSpawnPeriod() const { return mStartSpawnPeriod; }
    int StartHolesCount() const { return mStartHolesCount; }
};

} // namespace Game::Shapes::Settings
