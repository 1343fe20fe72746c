/*
 * Spaces the entries evenly along y and keeps their x, rotating the order so that the free entry
 * lands in slot 6.
 */
#include "src/minigames/coloring/ArrangementObjects.h"

namespace Coloring::Scripts {

int ArrangementObjects::EntryInSlot(int slot, int count, int freeId) {
    if (count <= 0) return 0;
    // With 10 entries and freeId 2, slot 6 gives (2 - 6 + 10 + 6) % 10 = 2. With 4 entries, 6 % 4
    // puts it in slot 2.
    return (((freeId - (6 % count) + count + slot) % count) + count) % count;
}

void ArrangementObjects::OnArrangement() {
    const int n = static_cast<int>(childs.size());
    if (n == 0) return;
    for (int j = 0; j < n; ++j) {
        engine::RectTransform* child = childs[static_cast<size_t>(EntryInSlot(j, n, freeObjectId))].get();
        if (!child) continue;
        const float y = direction == DirectionOfArrangement::Up ? startPoint + spacing * j : startPoint - spacing * j;
        child->SetAnchoredPosition({child->anchoredPosition().x, y});
    }
}

} // namespace Coloring::Scripts
