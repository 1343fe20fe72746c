#pragma once
// Press colour for groups of graphics: every item to its normal or its pressed colour.

#include <vector>

#include "engine/core/Behaviour.h"
#include "src/shell/buttons/ColoredItem.h"

class ButtonColor : public engine::Behaviour {
public:
    std::vector<ColoredItem> coloredItems;

    void RestoreColor();
    void heightlightedColor();

    const engine::MethodTable* methodTable() const override;
};
