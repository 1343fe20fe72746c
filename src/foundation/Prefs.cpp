#include "src/foundation/Prefs.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "src/foundation/BinMsg.h"

namespace {

std::unique_ptr<Prefs::Data>& DefaultStore() {
    static std::unique_ptr<Prefs::Data> store;
    return store;
}

} // namespace

// ---- Prefs ----

Prefs::Data& Prefs::defaultPrefs() {
    auto& store = DefaultStore();
    if (!store) store = std::make_unique<Data>(Load("defaults", false));
    return *store;
}

void Prefs::ResetDefaultPrefs() { DefaultStore().reset(); }

Prefs::Data Prefs::Load(const std::string& id, bool temporary) { return Data(id, temporary); }

Value Prefs::LoadRoot(const std::string& id, bool temporary) {
    const auto bytes = Read(id, temporary);
    if (!bytes) return Value();
    return BinMsg::Decode(*bytes);
}

void Prefs::Set(std::string_view key, Value value) { defaultPrefs()[key] = std::move(value); }
Value Prefs::Get(std::string_view key) { return defaultPrefs()[key]; }
bool Prefs::HasKey(std::string_view key) { return defaultPrefs().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { defaultPrefs().DeleteKey(key); }
void Prefs::DeleteAll() { defaultPrefs().DeleteAll(); }

void Prefs::Save(bool force) {
    Data& store = defaultPrefs();
    if (force) store.dirty = true;
    store.Save();
}

void Prefs::Save(const std::string& id, const Value& o, bool temporary) {
    Write(id, BinMsg::Encode(o), temporary);
}

std::string Prefs::GetPath(const std::string& id, bool temporary) {
    std::string path = temporary ? engine::Application::temporaryCachePath() : engine::Application::persistentDataPath();
    path += "/prefs";
    if (!id.empty()) {
        path += "-";
        path += id;
    }
    path += ".txt";
    return path;
}

std::optional<std::vector<std::uint8_t>> Prefs::Read(const std::string& id, bool temporary) {
    if (id.empty()) return std::nullopt;
    const std::string path = GetPath(id, temporary);
    if (!engine::File::Exists(path)) return std::nullopt;
    return engine::File::ReadAllBytes(path);
}

void Prefs::Write(const std::string& id, const std::vector<std::uint8_t>& bytes, bool temporary) {
    if (id.empty()) return;
    // A crash mid-save leaves the old file or the new one, never a torn one.
    engine::File::WriteAtomic(GetPath(id, temporary),
                              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void Prefs::Remove(const std::string& id, bool temporary) {
    if (id.empty()) return;
    engine::File::Delete(GetPath(id, temporary));
}

// ---- Prefs::Data ----

Prefs::Data::Data(std::string id_, bool temporary_) : id(std::move(id_)), temporary(temporary_) {
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string unusable; // why a file that is there gives no table
    try {
        bytes = Prefs::Read(id, temporary);
    } catch (const engine::IoError& e) {
        unusable = std::string("cannot be read: ") + e.what();
    }
    initialSize = bytes ? static_cast<int>(bytes->size()) : NoFileSize;
    Value root;
    if (bytes) {
        try {
            root = BinMsg::Decode(*bytes);
            if (!root.is<TablePtr>())
                unusable = bytes->empty() ? "is empty" : root.isNull() ? "holds no table (null root)" : "holds no table";
        } catch (const DecodeError& e) {
            unusable = std::string("cannot be decoded: ") + e.what();
        }
    }
    if (auto* table = root.tryGet<TablePtr>()) data = *table;
    else data = std::make_shared<Table>(16);
    if (!unusable.empty()) KeepUnusableFile(bytes, unusable);
}

// One damaged file must not fail every start: the store starts empty, and a copy of the file is
// kept beside it (the last one only) before the store's first save replaces it.
void Prefs::Data::KeepUnusableFile(const std::optional<std::vector<std::uint8_t>>& bytes, const std::string& why) {
    const std::string path = Prefs::GetPath(id, temporary);
    std::string message = "Prefs: store file " + path + " " + why + "; the store starts empty";
    if (bytes) {
        try {
            engine::File::WriteAtomic(path + ".damaged",
                                      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
            message += ", its bytes are kept in " + path + ".damaged";
        } catch (const engine::IoError& e) {
            message += std::string(", and no copy could be kept: ") + e.what();
        }
    }
    engine::Debug::LogError(message);
}

Prefs::Data::Item& Prefs::Data::Item::operator=(Value v) {
    store_.Store(key_, std::move(v));
    return *this;
}

Prefs::Data::Item::operator Value() const { return std::as_const(store_)[key_]; }

Value Prefs::Data::operator[](std::string_view key) const { return data->get(Key(key)); }

void Prefs::Data::Store(std::string_view key, Value value) {
    data->set(Key(key), std::move(value));
    dirty = true;
}

void Prefs::Data::Set(std::string_view key, Value value) {
    Store(key, std::move(value));
    Save();
}

bool Prefs::Data::HasKey(std::string_view key) const { return data->contains(Key(key)); }

void Prefs::Data::DeleteKey(std::string_view key) {
    if (data->empty()) return;
    data->erase(Key(key));
    dirty = true;
}

void Prefs::Data::DeleteAll() {
    if (data->empty()) return;
    data->clear();
    dirty = true;
}

void Prefs::Data::SetData(TablePtr table) {
    if (!table) table = std::make_shared<Table>();
    if (data->empty() && table->empty()) return;
    data = std::move(table);
    dirty = true;
}

void Prefs::Data::Save() {
    if (!dirty) return;
    const std::vector<std::uint8_t> bytes = BinMsg::Encode(Value(data), initialSize + 32);
    try {
        Prefs::Write(id, bytes, temporary);
    } catch (const engine::IoError& e) {
        // A folder that cannot be written (read-only, full) must not stop the app: the store
        // keeps its changes in memory and stays dirty, so a later save tries again.
        if (!writeFailureLogged_)
            engine::Debug::LogError(std::string("Prefs: store ") + id + " is kept in memory only: " + e.what());
        writeFailureLogged_ = true;
        return;
    }
    writeFailureLogged_ = false;
    dirty = false;
}
