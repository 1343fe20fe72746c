/*
 * Stores the registry's items in one entry per exact type, each holding its items by unique name,
 * and searches both levels linearly in registration order.
 */
#include "src/framework/core/IoC.h"

#include <algorithm>

namespace Game::Shapes::Engine::Common {

// Returns false and drops the new item when its type and name are already taken.
bool IoC::Insert(Item item) {
    auto type = std::find_if(mItems.begin(), mItems.end(), [&](const TypeEntry& e) { return e.type == item.type; });
    if (type == mItems.end()) {
        mItems.push_back(TypeEntry{item.type, {}});
        type = std::prev(mItems.end());
    }
    for (const Item& existing : type->items)
        if (existing.name == item.name) return false; // the first registration wins
    type->items.push_back(std::move(item));
    return true;
}

// The pointer leads into the registry's own vectors, so it must not be kept across a later insert,
// removal or clear.
const IoC::Item* IoC::Find(std::type_index type, std::string_view name) const {
    for (const TypeEntry& entry : mItems) {
        if (entry.type != type) continue;
        for (const Item& item : entry.items)
            if (item.name == name) return &item;
        // A type has only one entry, so no later one can match.
        return nullptr;
    }
    return nullptr;
}

bool IoC::Remove(std::type_index type, std::string_view name) {
    for (TypeEntry& entry : mItems) {
        if (entry.type != type) continue;
        auto it = std::find_if(entry.items.begin(), entry.items.end(), [&](const Item& i) { return i.name == name; });
        if (it == entry.items.end()) return false;
        entry.items.erase(it); // an emptied type entry stays
        return true;
    }
    return false;
}

// The copies share ownership of plain objects, keeping them alive even after removal.
std::vector<IoC::Item> IoC::GetAllItem() const {
    std::vector<Item> all;
    for (const TypeEntry& entry : mItems)
        for (const Item& item : entry.items) all.push_back(item);
    return all;
}

} // namespace Game::Shapes::Engine::Common
