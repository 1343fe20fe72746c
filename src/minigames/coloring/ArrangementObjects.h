#pragma once
// Places a palette's entries in a column at creation so that the entry chosen at start lands
// in slot 6, the middle of the visible column.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Coloring::Scripts {

class ArrangementObjects : public engine::Behaviour {
public:
    enum class DirectionOfArrangement { Up = 0, Down = 1 };
    DirectionOfArrangement direction = DirectionOfArrangement::Down;
    float startPoint = 0;
    float spacing = 100;
    int freeObjectId = 0;
    std::vector<engine::Ref<engine::RectTransform>> childs;

    void Awake() override { OnArrangement(); }
    void OnArrangement();
    // The entry index placed in `slot` (of `count` entries with `freeObjectId`).
    static int EntryInSlot(int slot, int count, int freeObjectId);
};

} // namespace Coloring::Scripts
