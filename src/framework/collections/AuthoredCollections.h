#pragma once
// Settings authored as data assets: a read-only list of items in authored order, and a list
// sorted by item id for binary-search lookups. Content fills `_items` and then calls
// OnAfterDeserialize, as the engine does after loading an asset.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "src/framework/core/IChild.h"

namespace Game::Shapes::Engine::Quillforms::Collections {

template <class TItem>
class List : public engine::Object {
public:
    std::vector<TItem> _items;

    bool IsReadOnly() const { return true; }
    int Count() const { return static_cast<int>(_items.size()); }
    // The default item outside 0..Count-1.
    TItem GetByIndex(int theIndex) const {
        return theIndex >= 0 && theIndex < Count() ? _items[static_cast<std::size_t>(theIndex)] : TItem{};
    }
    TItem operator[](int theIndex) const { return GetByIndex(theIndex); }
    // The only change allowed: replacing an item.
    void Set(int theIndex, TItem theItem) { _items.at(static_cast<std::size_t>(theIndex)) = std::move(theItem); }
    bool Contains(const TItem& theItem) const { return IndexOf(theItem) >= 0; }
    int IndexOf(const TItem& theItem) const {
        auto it = std::find(_items.begin(), _items.end(), theItem);
        return it == _items.end() ? -1 : static_cast<int>(it - _items.begin());
    }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    void Add(const TItem&) { NotImplemented(); }
    void Clear() { NotImplemented(); }
    bool Remove(const TItem&) { return NotImplemented(), false; }
    void Insert(int, const TItem&) { NotImplemented(); }
    void RemoveAt(int) { NotImplemented(); }

    // Items that belong to one collection and have none get this asset as their parent.
    virtual void OnAfterDeserialize() {
        for (TItem& item : _items) {
            if constexpr (std::is_pointer_v<TItem>) {
                if (auto* child = dynamic_cast<Common::IChild*>(item); child && !child->Parent()) child->SetParent(this);
            } else if constexpr (requires { item.get(); }) {
                if (auto* child = dynamic_cast<Common::IChild*>(item.get()); child && !child->Parent()) child->SetParent(this);
            } else if constexpr (std::is_base_of_v<Common::IChild, TItem>) {
                if (!item.Parent()) item.SetParent(this);
            }
        }
    }
    virtual void OnBeforeSerialize() {}

private:
    [[noreturn]] static void NotImplemented() { throw std::logic_error("The method or operation is not implemented."); }
};

// Items order by id through a `Less(a, b)` on the items (null/empty items first) and carry
// their id through `IdOf` / `MakeProbe`.
template <class TItemId, class TItem, class TTraits>
class SortedList : public List<TItem> {
public:
    TItem Get(const TItemId& theId) const {
        const int index = FindId(theId);
        return index >= 0 ? this->_items[static_cast<std::size_t>(index)] : TItem{};
    }
    bool ContainsId(const TItemId& theId) const { return FindId(theId) >= 0; }
    int FindId(const TItemId& theId) const {
        const TItem probe = TTraits::MakeProbe(theId);
        auto it = std::lower_bound(this->_items.begin(), this->_items.end(), probe, TTraits::Less);
        if (it == this->_items.end() || TTraits::Less(probe, *it)) return ~static_cast<int>(it - this->_items.begin());
        return static_cast<int>(it - this->_items.begin());
    }
    void Sort() { std::stable_sort(this->_items.begin(), this->_items.end(), TTraits::Less); }
};

} // namespace Game::Shapes::Engine::Quillforms::Collections
