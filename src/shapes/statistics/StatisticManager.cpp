/*
 * Keeps named whole-number counters in memory and stores them together as one text file. GetValue,
 * SetValue and IncValue touch memory only, so a change lasts beyond the run only after Save.
 * ToText and FromText do the conversion for the file methods through the Save and Load overloads
 * that take a writer or reader.
 */
#include "src/shapes/statistics/StatisticManager.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "src/framework/storage/TextIO.h"

namespace Game::Shapes::Statistics {

void StatisticItem::SetParent(const void* theParent) { mParent = theParent; }

// Id first, then value: ReadData must read in the same order, and changing it makes stored files
// unreadable.
void StatisticItem::WriteData(Engine::Storage::BlockWriter& theWriter) {
    theWriter.Write(mId);
    theWriter.Write(mValue);
}

void StatisticItem::ReadData(Engine::Storage::BlockReader& theReader) {
    mId = theReader.ReadString();
    mValue = theReader.ReadInt();
}

// Orders by id alone; an item sorts before null, and the result is narrowed to -1, 0 or 1.
int StatisticItem::CompareTo(const StatisticItem* theOther) const {
    if (!theOther) return -1;
    const int c = mId.compare(theOther->mId);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string StatisticManager::FilePath() {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / FileName).string();
}

bool StatisticManager::Load() {
    // Cleared before anything can fail, so after a false return the old counters are gone and read
    // as 0.
    Clear();
    std::string text;
    try {
        const std::filesystem::path path = FilePath();
        if (!engine::File::Exists(path)) return false;
        text = engine::File::ReadAllText(path);
    } catch (const engine::IoError& error) {
        engine::Debug::LogWarning(std::string("Statistics could not be read: ") + error.what());
        return false;
    }
    FromText(std::move(text));
    return true;
}

bool StatisticManager::Save() {
    try {
        engine::File::WriteAtomic(FilePath(), ToText());
    } catch (const engine::IoError& error) {
        // A failed write is logged and reported, while the counters in memory keep their values.
        engine::Debug::LogWarning(std::string("Statistics could not be saved: ") + error.what());
        return false;
    }
    return true;
}

std::string StatisticManager::ToText() {
    std::string text;
    {
        // The block ends the writer's life before the text is returned.
        Engine::Storage::TextWriter writer(text);
        Save(writer);
        writer.Flush();
    }
    return text;
}

void StatisticManager::FromText(std::string theText) {
    Engine::Storage::TextReader reader(std::move(theText));
    Load(reader);
}

// An unknown id reads as 0, the same as a stored 0.
int StatisticManager::GetValue(std::string_view theId) const {
    const ItemPtr item = Get(std::string(theId));
    return item ? item->Value() : 0;
}

bool StatisticManager::SetValue(std::string_view theId, int theValue) {
    ItemPtr item = Get(std::string(theId));
    if (!item) {
        item = std::make_shared<StatisticItem>(std::string(theId), theValue);
        Add(item);
        // Needed only for a new id, since a changed value does not affect the order.
        Sort();
    }
    item->SetValue(theValue);
    return true;
}

// A missing counter counts as 0, so the first call stores 1 and the next 2.
void StatisticManager::IncValue(std::string_view theId) {
    ItemPtr item = Get(std::string(theId));
    SetValue(theId, item ? item->Value() + 1 : 1);
}

} // namespace Game::Shapes::Statistics
