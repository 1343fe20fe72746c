/*
 * Stores children for the entity tree and leaves the parent links to Container. Adding puts the
 * item into the collection's own storage first and then calls the base method to link it. The base
 * class and the XML code see the children through GetEnumerator, which returns a copy, so they can
 * go on iterating while the collection changes. Items enter through ItemCast, which turns away
 * null and foreign types, so the stored pointers are not null.
 */
#pragma once
// The two concrete containers of the entity storage: a dictionary of children keyed by their id
// (enumerated in order of addition) and a list of children in order. A record container derives
// from one, names its element in the constructor and overrides Allocate.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "src/framework/storage/Entity.h"

namespace Game::Shapes::Engine::StorageEx::Collections {

// The entity as TItem, or null; an exact type is cast without a search.
template <class TItem>
std::shared_ptr<TItem> ItemCast(const EntityPtr& e) {
    // Null has to leave first, because typeid evaluates *e to find the dynamic type. The dynamic
    // cast then serves classes derived from TItem and gives null for unrelated ones.
    if (!e) return nullptr;
    if (typeid(*e) == typeid(TItem)) return std::static_pointer_cast<TItem>(e);
    return std::dynamic_pointer_cast<TItem>(e);
}

// Two structures describe the same items: mItems holds the order and mIndex the position of each
// key in it. Every change must update both, or a lookup returns the wrong item.
template <class TKey, class TItem>
class Dictionary : public Container {
public:
    using ItemPtr = std::shared_ptr<TItem>;

    explicit Dictionary(std::string theTypeName, const AttributeNames* theNames = nullptr)
        : Container(theNames), mTypeName(std::move(theTypeName)) {}

    std::string GetTypeName() const override { return mTypeName; }
    std::string ToString() const { return mTypeName + " (" + std::to_string(Count()) + ")"; }
    int Count() const override { return static_cast<int>(mItems.size()); }

    ItemPtr operator[](const TKey& theKey) const {
        auto it = mIndex.find(theKey);
        return it == mIndex.end() ? nullptr : mItems[it->second].second;
    }
    bool ContainsKey(const TKey& theKey) const { return mIndex.count(theKey) != 0; }
    bool TryGetValue(const TKey& theKey, ItemPtr& theItem) const {
        // On a miss the caller's pointer is overwritten with null; it does not keep its earlier
        // value.
        theItem = (*this)[theKey];
        return theItem != nullptr;
    }

    // Filed under its current id; a key already present throws std::invalid_argument.
    bool Add(const ItemPtr& theItem) {
        if (!theItem) return false;
        const TKey key = theItem->Id();
        // Checked before anything changes, so the exception leaves the dictionary as it was. The
        // position is then taken from the size before the append: with two items stored, the new
        // one is filed at 2 and lands there.
        if (mIndex.count(key)) throw std::invalid_argument("An item with the same key has already been added.");
        mIndex.emplace(key, mItems.size());
        mItems.emplace_back(key, theItem);
        return Container::Add(theItem);
    }
    bool Add(const EntityPtr& theItem) override {
        auto item = ItemCast<TItem>(theItem);
        // The typed pointer selects the ItemPtr overload, so this does not call itself.
        return item && Add(item);
    }
    // Not disposed.
    bool Remove(const EntityPtr& theItem) override {
        auto item = ItemCast<TItem>(theItem);
        if (!item) return false;
        auto it = mIndex.find(item->Id());
        if (it == mIndex.end()) return false;
        Erase(it);
        return Container::Remove(theItem);
    }
    bool RemoveKey(const TKey& theKey) {
        // This local pointer keeps the item alive after Remove has dropped the stored one, so that
        // it can still be disposed.
        ItemPtr item = (*this)[theKey];
        if (!item || !Remove(std::static_pointer_cast<IEntity>(item))) return false;
        item->Dispose();
        return true;
    }
    bool Contains(const IEntity* theItem) const override {
        for (const auto& entry : mItems)
            if (entry.second.get() == theItem) return true;
        return false;
    }
    void Clear() override {
        // The base call must come first: it finds the children through GetEnumerator, and with
        // mItems already empty they would be neither unlinked nor disposed. The same order holds
        // in Dispose and in List.
        Container::Clear();
        mItems.clear();
        mIndex.clear();
    }
    void Dispose() override {
        Container::Dispose();
        mItems.clear();
        mIndex.clear();
    }
    std::vector<EntityPtr> GetEnumerator() const override {
        std::vector<EntityPtr> out;
        out.reserve(mItems.size());
        for (const auto& entry : mItems) out.push_back(entry.second);
        return out;
    }
    std::vector<ItemPtr> Items() const {
        std::vector<ItemPtr> out;
        out.reserve(mItems.size());
        for (const auto& entry : mItems) out.push_back(entry.second);
        return out;
    }
    // Container::Copy and the XML reader call this for the children they create, so a container
    // filled by either has to override it.
    EntityPtr Allocate(std::string_view /*theTypeName*/) override {
        throw std::logic_error("The method or operation is not implemented.");
    }

private:
    void Erase(typename std::map<TKey, std::size_t>::iterator it) {
        // Read before the erase, which invalidates the iterator. Later items then move down one
        // place, and their positions must follow: removing position 1 of four turns 2 and 3 into 1
        // and 2. The loop visits the whole map, so a removal costs time in proportion to the size.
        const std::size_t index = it->second;
        mIndex.erase(it);
        mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(index));
        for (auto& entry : mIndex)
            if (entry.second > index) --entry.second;
    }

    std::string mTypeName;
    std::vector<std::pair<TKey, ItemPtr>> mItems; // in order of addition
    std::map<TKey, std::size_t> mIndex;
};

template <class TItem>
class List : public Container {
public:
    using ItemPtr = std::shared_ptr<TItem>;

    explicit List(std::string theTypeName, const AttributeNames* theNames = nullptr)
        : Container(theNames), mTypeName(std::move(theTypeName)) {}

    std::string GetTypeName() const override { return mTypeName; }
    std::string ToString() const { return mTypeName + " (" + std::to_string(Count()) + ")"; }
    int Count() const override { return static_cast<int>(mItems.size()); }
    // std::out_of_range outside the list.
    const ItemPtr& operator[](int theIndex) const { return mItems.at(static_cast<std::size_t>(theIndex)); }

    bool Add(const EntityPtr& theItem) override {
        auto item = ItemCast<TItem>(theItem);
        if (!item) return false;
        // The local pointer is moved from here, so the base call below uses theItem.
        mItems.push_back(std::move(item));
        return Container::Add(theItem);
    }
    // The cast selects the virtual overload; passing theItem unchanged would call this method
    // again without end.
    bool Add(const ItemPtr& theItem) { return Add(std::static_pointer_cast<IEntity>(theItem)); }
    virtual bool Insert(int theIndex, const EntityPtr& theItem) {
        auto item = ItemCast<TItem>(theItem);
        // An index equal to Count() is allowed and appends: a list of three accepts 0 to 3.
        if (!item || theIndex < 0 || theIndex > Count()) return false;
        mItems.insert(mItems.begin() + theIndex, item);
        return Container::Add(theItem);
    }
    bool Remove(const EntityPtr& theItem) override {
        auto item = ItemCast<TItem>(theItem);
        if (!item) return false;
        auto it = std::find(mItems.begin(), mItems.end(), item);
        if (it == mItems.end()) return false;
        mItems.erase(it);
        return Container::Remove(theItem);
    }
    virtual bool RemoveAt(int theIndex) {
        // A bad index throws here before anything changes; a negative one becomes a huge unsigned
        // value and fails the same way. The copied pointer lets the item be disposed after it has
        // left the list.
        ItemPtr item = mItems.at(static_cast<std::size_t>(theIndex));
        Container::Remove(item);
        mItems.erase(mItems.begin() + theIndex);
        if (item) item->Dispose();
        return true;
    }
    virtual int IndexOf(const EntityPtr& theItem) const {
        auto item = ItemCast<TItem>(theItem);
        if (!item) return -1;
        // Pointers are compared by address, so an equal but separate object is not found.
        auto it = std::find(mItems.begin(), mItems.end(), item);
        return it == mItems.end() ? -1 : static_cast<int>(it - mItems.begin());
    }
    bool Contains(const IEntity* theItem) const override {
        for (const ItemPtr& i : mItems)
            if (i.get() == theItem) return true;
        return false;
    }
    // Returns the first match in list order, or null. An empty predicate throws
    // std::bad_function_call as soon as there is an item to test.
    ItemPtr Find(const std::function<bool(const TItem&)>& thePredicate) const {
        for (const ItemPtr& i : mItems)
            if (thePredicate(*i)) return i;
        return nullptr;
    }
    // Changing the list from inside the action throws std::logic_error.
    void ForEach(const std::function<void(TItem&)>& theAction) {
        if (!theAction) throw std::invalid_argument("Value cannot be null. Parameter name: action");
        const std::size_t count = mItems.size();
        const auto* data = mItems.data();
        for (std::size_t i = 0; i < count; ++i) {
            // Holding a copy keeps the item alive even if the action removes it from the list.
            ItemPtr item = mItems[i];
            theAction(*item);
            // Size and data pointer alone miss a removal followed by an addition. With A, B, C and
            // the action on A removing A and adding D, the size is 3 again, but slot 0 now holds
            // B, so this throws. The check runs after the action, whose changes remain.
            if (mItems.size() != count || mItems.data() != data || (i < mItems.size() && mItems[i] != item))
                throw std::logic_error("Collection was modified; enumeration operation may not execute.");
        }
    }
    void Clear() override {
        Container::Clear();
        mItems.clear();
    }
    void Dispose() override {
        Container::Dispose();
        mItems.clear();
    }
    std::vector<EntityPtr> GetEnumerator() const override { return {mItems.begin(), mItems.end()}; }
    // A reference to the live vector, unlike Dictionary's copy: adding or removing items can
    // invalidate iterators taken from it.
    const std::vector<ItemPtr>& Items() const { return mItems; }
    auto begin() const { return mItems.begin(); }
    auto end() const { return mItems.end(); }
    EntityPtr Allocate(std::string_view /*theTypeName*/) override {
        throw std::logic_error("The method or operation is not implemented.");
    }

private:
    std::string mTypeName;
    std::vector<ItemPtr> mItems;
};

} // namespace Game::Shapes::Engine::StorageEx::Collections
