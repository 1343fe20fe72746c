#pragma once
// Sorts everything rendered below its object as one unit, by the group's own layer and order;
// inside the group, renderers sort among themselves.

#include "engine/core/Behaviour.h"

namespace engine {

class SortingGroup : public Behaviour {
public:
    int sortingOrder = 0;
    int sortingLayerID = 0;
};

} // namespace engine
