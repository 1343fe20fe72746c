#pragma once
// Where a ski sits on each winter car: one record per winter car key, with an x position that
// replaces the slot's own when `isOverride` is set. The content fills in the flags and positions.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace cars::core {

struct SkiData {
    float _skiXPosition = 0;
    std::string carKey;
    bool isOverride = false;
    float SkiXPosition() const { return _skiXPosition; }
};

class SkiPositionSetter : public engine::Behaviour {
public:
    SkiPositionSetter();
    std::vector<SkiData> skiData;

    // The first record whose key begins `carName`; null when none does.
    const SkiData* Find(const std::string& carName) const;
};

} // namespace cars::core
