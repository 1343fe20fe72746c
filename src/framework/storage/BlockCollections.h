#pragma once
// Lists of block records, themselves records: a header block with the item count, then the
// items - one line each (nested layout) or all inside the header block (flat layout).
// SortedList keeps items ordered by id for binary search and hands out unique ids.
//
// Items are shared pointers; a list owns its items while they are in it (clearing or removing
// by index disposes them, Remove hands one back undisposed).

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Debug.h"
#include "src/framework/core/IChild.h"
#include "src/framework/core/IResettable.h"
#include "src/framework/core/Utils.h"
#include "src/framework/storage/DataBlock.h"

namespace Game::Shapes::Engine::Storage::Collections {

template <class TItem>
class List : public DataBlock, public Common::IResettable {
    static_assert(std::is_base_of_v<DataBlock, TItem>, "list items are block records");

public:
    using ItemPtr = std::shared_ptr<TItem>;

    explicit List(bool theFlatFormat = false) : mFlatFormat(theFlatFormat) { Expose(); }

    int Count() const { return static_cast<int>(mItems.size()); }
    bool IsReadOnly() const { return false; }
    // Null outside 0..Count-1.
    ItemPtr operator[](int theIndex) const { return GetByIndex(theIndex); }
    ItemPtr GetByIndex(int theIndex) const {
        return theIndex >= 0 && theIndex < Count() ? mItems[static_cast<std::size_t>(theIndex)] : nullptr;
    }
    // Replaces the slot; no parent or disposal handling.
    void Set(int theIndex, ItemPtr theItem) {
        if (theIndex >= 0 && theIndex < Count()) mItems[static_cast<std::size_t>(theIndex)] = std::move(theItem);
    }
    bool Contains(const ItemPtr& theItem) const { return IndexOf(theItem) >= 0; }
    int IndexOf(const ItemPtr& theItem) const {
        auto it = std::find(mItems.begin(), mItems.end(), theItem);
        return it == mItems.end() ? -1 : static_cast<int>(it - mItems.begin());
    }
    const std::vector<ItemPtr>& Items() const { return mItems; }
    auto begin() const { return mItems.begin(); }
    auto end() const { return mItems.end(); }

    void Expose() override { mItemCount = 0; }
    void Dispose() override { ReleaseItems(); }

    virtual bool Add(ItemPtr theItem) {
        if (!theItem || HasParent(*theItem)) return false;
        mItems.push_back(theItem);
        SetParentOf(*theItem, this);
        return true;
    }
    virtual bool Remove(const ItemPtr& theItem) {
        if (!theItem) return false;
        if (auto* child = Common::FastCast<Common::IChild>(theItem.get()); child && child->Parent() != this) return false;
        auto it = std::find(mItems.begin(), mItems.end(), theItem);
        if (it == mItems.end()) return false;
        mItems.erase(it);
        SetParentOf(*theItem, nullptr);
        return true;
    }
    virtual void Insert(int theIndex, ItemPtr theItem) {
        if (!theItem || HasParent(*theItem) || theIndex < 0 || theIndex > Count()) return;
        mItems.insert(mItems.begin() + theIndex, theItem);
        SetParentOf(*theItem, this);
    }
    virtual void RemoveAt(int theIndex) {
        ItemPtr item = GetByIndex(theIndex);
        if (!item) return;
        if (auto* child = Common::FastCast<Common::IChild>(item.get()); child && child->Parent() != this) {
            engine::Debug::LogWarning("List item have incorrect parent!");
            return;
        }
        mItems.erase(mItems.begin() + theIndex);
        SetParentOf(*item, nullptr);
        DisposeItem(item);
    }
    virtual void Clear() {
        ReleaseItems();
        mItemCount = 0;
    }

    void WriteData(BlockWriter& theWriter) override {
        theWriter.Write(static_cast<std::int32_t>(mItems.size()));
        if (mFlatFormat)
            for (const ItemPtr& item : mItems) item->WriteData(theWriter);
    }
    void ReadData(BlockReader& theReader) override {
        mItems.clear();
        mItemCount = 0;
        theReader.TryRead(mItemCount);
        if (!mFlatFormat) return;
        for (int i = 0; i < mItemCount; ++i) {
            if (theReader.Eob()) break; // a hostile count is bounded by the fields really there
            ItemPtr item = std::make_shared<TItem>();
            BeforeLoadItem(*item);
            item->ReadData(theReader);
            Add(item);
        }
    }
    void Save(TextWriter& theWriter) override {
        DataBlock::Save(theWriter);
        if (!mFlatFormat)
            for (const ItemPtr& item : mItems) item->Save(theWriter);
    }
    void Load(TextReader& theReader) override {
        Clear();
        DataBlock::Load(theReader);
        if (mFlatFormat) return;
        int missing = 0;
        for (int i = 0; i < mItemCount; ++i) {
            // Past the end an item keeps its constructor values and is still added; a count far
            // beyond the lines there is cut short rather than filling memory.
            if (theReader.EndOfStream() && ++missing > kMissingLineLimit) break;
            ItemPtr item = std::make_shared<TItem>();
            BeforeLoadItem(*item);
            item->Load(theReader);
            Add(item);
        }
    }
    void Save(TextWriter& theWriter, bool theFlatFormat) {
        const bool saved = mFlatFormat;
        mFlatFormat = theFlatFormat;
        Save(theWriter);
        mFlatFormat = saved;
    }
    void Load(TextReader& theReader, bool theFlatFormat) {
        const bool saved = mFlatFormat;
        mFlatFormat = theFlatFormat;
        Load(theReader);
        mFlatFormat = saved;
    }
    using DataBlock::Load;
    using DataBlock::Save;

    bool FlatFormat() const { return mFlatFormat; }

protected:
    // Items made for lines missing at the end of a file, at most.
    static constexpr int kMissingLineLimit = 1024;

    virtual void DisposeItem(const ItemPtr& theItem) {
        if (auto* resettable = Common::FastCast<Common::IResettable>(theItem.get())) resettable->Dispose();
    }
    virtual void BeforeLoadItem(TItem& /*theItem*/) {}

    static bool HasParent(TItem& item) {
        auto* child = Common::FastCast<Common::IChild>(&item);
        return child && child->Parent();
    }
    static void SetParentOf(TItem& item, const void* parent) {
        if (auto* child = Common::FastCast<Common::IChild>(&item)) child->SetParent(parent);
    }
    void ReleaseItems() {
        std::vector<ItemPtr> items;
        items.swap(mItems);
        for (const ItemPtr& item : items) {
            SetParentOf(*item, nullptr);
            DisposeItem(item);
        }
    }

    std::vector<ItemPtr> mItems;
    int mItemCount = 0;
    bool mFlatFormat;
};

// Items implement IOwnerId<TItemId> and order by id through operator<.
template <class TItemId, class TItem>
class SortedList : public List<TItem> {
    using Base = List<TItem>;

public:
    using ItemPtr = typename Base::ItemPtr;

    explicit SortedList(bool theFlatFormat = false) : Base(theFlatFormat), mEtalon(std::make_shared<TItem>()) {}

    ItemPtr Get(const TItemId& theId) const {
        const int index = FindId(theId);
        return index >= 0 ? this->mItems[static_cast<std::size_t>(index)] : nullptr;
    }
    bool ContainsId(const TItemId& theId) const { return FindId(theId) >= 0; }
    // Binary search by id; the list must be sorted. Negative when absent.
    int FindId(const TItemId& theId) const {
        mEtalon->SetId(theId);
        auto it = std::lower_bound(this->mItems.begin(), this->mItems.end(), mEtalon,
                                   [](const ItemPtr& a, const ItemPtr& b) { return *a < *b; });
        if (it == this->mItems.end() || *mEtalon < **it) return ~static_cast<int>(it - this->mItems.begin());
        return static_cast<int>(it - this->mItems.begin());
    }
    bool RemoveId(const TItemId& theId) {
        const int index = FindId(theId);
        if (index < 0) return false;
        this->RemoveAt(index);
        return true;
    }
    void Sort() {
        const auto notAscending = [](const ItemPtr& a, const ItemPtr& b) { return !(*a < *b); };
        // Usually in order already (files are written sorted): one pass tells, and spares the sort.
        mSortedUnique = std::adjacent_find(this->mItems.begin(), this->mItems.end(), notAscending) == this->mItems.end();
        if (mSortedUnique) return;
        std::stable_sort(this->mItems.begin(), this->mItems.end(),
                         [](const ItemPtr& a, const ItemPtr& b) { return *a < *b; });
        mSortedUnique = std::adjacent_find(this->mItems.begin(), this->mItems.end(), notAscending) == this->mItems.end();
    }

    // Appended at the end (callers sort afterwards); false when no valid id can be had.
    bool Add(ItemPtr theItem) override {
        if (!theItem || Base::HasParent(*theItem)) return false;
        if (!CorrectId(*theItem)) return false;
        const bool ascending = this->mItems.empty() || *this->mItems.back() < *theItem;
        const TItemId id = theItem->Id();
        if (!Base::Add(std::move(theItem))) return false;
        mSortedUnique = mSortedUnique && ascending;
        if (mLoadingIds && mLoadingIdsBuilt) mLoadingIds->insert(id);
        return true;
    }
    void Load(TextReader& theReader) override {
        // While a file loads nobody else changes ids, so a set answers the id checks of the
        // items being added (a file in any order then loads without a quadratic search).
        std::set<TItemId> ids;
        mLoadingIds = &ids;
        mLoadingIdsBuilt = false;
        try {
            Base::Load(theReader);
        } catch (...) {
            mLoadingIds = nullptr;
            throw;
        }
        mLoadingIds = nullptr;
        Sort();
    }
    void Clear() override {
        Base::Clear();
        mSortedUnique = true;
    }
    void Insert(int theIndex, ItemPtr theItem) override {
        Base::Insert(theIndex, std::move(theItem));
        mSortedUnique = false;
    }
    void Set(int theIndex, ItemPtr theItem) {
        Base::Set(theIndex, std::move(theItem));
        mSortedUnique = false;
    }
    using Base::Load;

    // Keeps a valid id that no item has; otherwise gives the item a unique one.
    virtual bool CorrectId(TItem& theItem) {
        const TItemId id = theItem.Id();
        if (!(id == GetInvalidItemId()) && !HasItemWithId(id)) return true;
        const TItemId unique = GetUniqueItemId();
        theItem.SetId(unique);
        return !(unique == GetInvalidItemId());
    }
    virtual TItemId GetUniqueItemId() = 0;
    virtual TItemId GetInvalidItemId() const = 0;

protected:
    bool HasItemWithId(const TItemId& id) const {
        if (mSortedUnique) {
            // Strictly ascending items (a sorted file, or after Sort): past the last one it is
            // new, otherwise a binary search answers.
            if (this->mItems.empty()) return false;
            mEtalon->SetId(id);
            if (*this->mItems.back() < *mEtalon) return false;
            return FindId(id) >= 0;
        }
        if (mLoadingIds) {
            // Out of order while a file loads: a set of the ids, made once.
            if (!mLoadingIdsBuilt) {
                for (const ItemPtr& item : this->mItems) mLoadingIds->insert(item->Id());
                mLoadingIdsBuilt = true;
            }
            return mLoadingIds->count(id) != 0;
        }
        for (const ItemPtr& item : this->mItems)
            if (item->Id() == id) return true;
        return false;
    }

    // Shared unique-id rules: one past the last item's id, upward to the type's last valid id.
    static std::int32_t UniqueIntId(const SortedList& list, std::int32_t invalid) {
        return UniqueNumericId<std::int32_t>(list, invalid, 2147483646);
    }
    static std::uint16_t UniqueUShortId(const SortedList& list, std::uint16_t invalid) {
        return UniqueNumericId<std::uint16_t>(list, invalid, 65534);
    }
    // The format applied to n, n+1, ... where n is the trailing number of the last item's id.
    static std::string UniqueStringId(const SortedList& list, std::string_view format, const std::string& invalid);

private:
    template <class N>
    static N UniqueNumericId(const SortedList& list, N invalid, N max) {
        std::int64_t start = 0;
        if (!list.mItems.empty()) {
            const N last = list.mItems.back()->Id();
            if (last >= max) return invalid;
            start = static_cast<std::int64_t>(last) + 1;
        }
        // At most Count ids are taken, so Count + 1 candidates always include a free one.
        const std::int64_t last = std::min<std::int64_t>(max, start + static_cast<std::int64_t>(list.mItems.size()));
        for (std::int64_t candidate = start; candidate <= last; ++candidate)
            if (!list.HasItemWithId(static_cast<N>(candidate))) return static_cast<N>(candidate);
        return invalid;
    }

    std::shared_ptr<TItem> mEtalon; // carries a sought id into the search
    // The items are in strictly ascending id order (as far as this list has seen: ids changed
    // from outside go unnoticed, as they do for the lookups).
    bool mSortedUnique = true;
    std::set<TItemId>* mLoadingIds = nullptr;
    mutable bool mLoadingIdsBuilt = false;
};

// "{0}", "{0:00}" (zero padded to the count of zeros) and "{0:Dn}" placeholders.
std::string FormatIdNumber(std::string_view format, std::int64_t n);

template <class TItemId, class TItem>
std::string SortedList<TItemId, TItem>::UniqueStringId(const SortedList& list, std::string_view format,
                                                         const std::string& invalid) {
    int n = 0;
    if (!list.mItems.empty() && !Common::Utils::TryParseEnd(list.mItems.back()->Id(), n)) n = 0;
    // Bounded by the item count: at most Count + 1 candidates can all be taken.
    const std::int64_t limit = static_cast<std::int64_t>(list.mItems.size()) + 1;
    for (std::int64_t k = 0; k <= limit && k < 4294967295LL; ++k) {
        std::string candidate = FormatIdNumber(format, static_cast<std::int64_t>(n) + k);
        if (!list.HasItemWithId(candidate)) return candidate;
    }
    return invalid;
}

} // namespace Game::Shapes::Engine::Storage::Collections
