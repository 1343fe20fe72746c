/*
 * Switches all items between their stored colours at once, without a fade; content calls both
 * methods by name.
 */
#include "src/shell/buttons/ButtonColor.h"

#include "engine/core/MethodTable.h"

// Each item brings its own colour pair, so groups with different tints can share one button.
void ButtonColor::RestoreColor() {
    for (const ColoredItem& item : coloredItems) item.SetColor(item.normalColor);
}

void ButtonColor::heightlightedColor() {
    for (const ColoredItem& item : coloredItems) item.SetColor(item.pressedColor);
}

const engine::MethodTable* ButtonColor::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("RestoreColor", &ButtonColor::RestoreColor)
                                                 .Add("heightlightedColor", &ButtonColor::heightlightedColor);
    return &table;
}
