#pragma once
// The shapes game's named counters, loaded once per visit from "Statistics.bytes" in the data
// folder and written back whole on each save. The file is the framework's sorted block list in
// nested form: a count line, then one "name<TAB>value" line per counter, sorted by name.

#include <memory>
#include <string>
#include <string_view>

#include "src/framework/core/IChild.h"
#include "src/framework/storage/BlockCollections.h"
#include "src/framework/storage/DataBlock.h"
#include "src/shapes/statistics/StatisticKey.h"

namespace Game::Shapes::Statistics {

class StatisticManager;

class StatisticItem : public Engine::Storage::DataBlock,
                      public Engine::Common::IOwnerId<std::string>,
                      public Engine::Common::IChild {
public:
    static constexpr const char* InvalidId = "null";

    StatisticItem() = default;
    StatisticItem(std::string theId, int theValue) : mId(std::move(theId)), mValue(theValue) {}

    std::string Id() const override { return mId; }
    void SetId(std::string theId) override { mId = std::move(theId); }
    int Value() const { return mValue; }
    void SetValue(int theValue) { mValue = theValue; }

    // Only a StatisticManager is taken as the parent.
    const void* Parent() const override { return mParent; }
    void SetParent(const void* theParent) override;

    void WriteData(Engine::Storage::BlockWriter& theWriter) override;
    void ReadData(Engine::Storage::BlockReader& theReader) override;
    using Engine::Storage::DataBlock::ReadData;
    using Engine::Storage::DataBlock::WriteData;

    // -1 against a missing item, else the ordinal comparison of the ids.
    int CompareTo(const StatisticItem* theOther) const;
    bool operator<(const StatisticItem& theOther) const { return CompareTo(&theOther) < 0; }

private:
    std::string mId = InvalidId;
    int mValue = 0;
    const void* mParent = nullptr;
};

class StatisticManager : public Engine::Storage::Collections::SortedList<std::string, StatisticItem> {
public:
    static constexpr const char* FileName = "Statistics.bytes";
    static constexpr const char* UniqueIdFormat = "item{0:00}";

    StatisticManager() : SortedList(false) {}

    // Memory-only flags of one visit of the shapes game.
    bool IsShowedRate = false;
    bool IsMiniGameWasRun = false;

    // False when the file cannot be opened; every counter then reads 0. A damaged file loads
    // what it can (bad numbers read 0) and stays on disk until the next save replaces it.
    bool Load();
    // Replaces the file as a whole: a temporary file is written and renamed over it, so an
    // interrupted save keeps the previous counters. False when it cannot be written.
    bool Save();
    using SortedList::Load;
    using SortedList::Save;

    // The folder the file lives in; the data folder unless a test points elsewhere.
    static std::string FilePath();

    int GetValue(std::string_view theId) const;
    int GetValue(StatisticKey theKey) const { return GetValue(KeyName(theKey)); }
    // Creates the counter when absent. Does not save.
    bool SetValue(std::string_view theId, int theValue);
    bool SetValue(StatisticKey theKey, int theValue) { return SetValue(KeyName(theKey), theValue); }
    // +1, or 1 for a new counter. Does not save.
    void IncValue(std::string_view theId);
    void IncValue(StatisticKey theKey) { IncValue(KeyName(theKey)); }

    std::string GetUniqueItemId() override { return UniqueStringId(*this, UniqueIdFormat, InvalidItemId()); }
    std::string GetInvalidItemId() const override { return InvalidItemId(); }

    // The file's text as Save writes it.
    std::string ToText();
    // Replaces the counters with those of the text.
    void FromText(std::string theText);

private:
    static std::string InvalidItemId() { return StatisticItem::InvalidId; }
};

} // namespace Game::Shapes::Statistics
