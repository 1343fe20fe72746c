#include "src/foundation/Prefs.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/ModuleState.h"
#include "src/foundation/BinMsg.h"

namespace {

// Each runtime opens the default store of its own data folder.
struct DefaultStoreState {
    std::unique_ptr<Prefs::Data> store;
};

std::unique_ptr<Prefs::Data>& DefaultStore() { return engine::ModuleState<DefaultStoreState>::Get().store; }

// Journal records: payload length (4 bytes, little-endian), FNV-1a checksum of the payload (4 bytes),
// then the payload, the BinMsg message of the list [key, value].
constexpr std::size_t JournalHead = 8;
constexpr std::uint32_t MaxJournalPayload = 64u << 20;

std::uint32_t Checksum(const std::uint8_t* p, std::size_t n) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 16777619u;
    }
    return h;
}

std::uint32_t Load32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void Store32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Writes all bytes with one append-only descriptor; false on any failure (the tail may then be torn).
bool AppendBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) ok = false;
    return ok;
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

std::string Prefs::Data::JournalPath(const std::string& id, bool temporary) {
    return Prefs::GetPath(id, temporary) + ".journal";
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
    if (!id.empty()) ReplayJournal();
}

// Entries appended by an earlier run go into the table, up to the first record that is cut off or
// damaged (a process killed mid-append leaves at most its last record torn). They are then folded
// into the store file, so the journal starts empty again.
void Prefs::Data::ReplayJournal() {
    const std::string path = JournalPath(id, temporary);
    std::vector<std::uint8_t> bytes;
    try {
        if (!engine::File::Exists(path)) return;
        bytes = engine::File::ReadAllBytes(path);
    } catch (const engine::IoError& e) {
        engine::Debug::LogError("Prefs: journal " + path + " cannot be read: " + e.what());
        journalUsable_ = false;  // appending after unread entries could hide them for good
        return;
    }
    std::size_t at = 0;
    while (bytes.size() - at >= JournalHead) {
        const std::uint32_t length = Load32(bytes.data() + at);
        if (length > MaxJournalPayload || length > bytes.size() - at - JournalHead) break;
        const std::uint8_t* payload = bytes.data() + at + JournalHead;
        if (Checksum(payload, length) != Load32(bytes.data() + at + 4)) break;
        Value entry;
        try {
            entry = BinMsg::Decode(std::span<const std::uint8_t>(payload, length));
        } catch (const DecodeError&) {
            break;
        }
        const List* pair = entry.is<ListPtr>() ? &entry.list() : nullptr;
        if (!pair || pair->size() != 2 || !(*pair)[0].is<std::u16string>()) break;
        data->set((*pair)[0], (*pair)[1]);
        at += JournalHead + length;
    }
    if (at != bytes.size())
        engine::Debug::LogWarning("Prefs: journal " + path + " ends in " + std::to_string(bytes.size() - at) +
                                  " bytes of a torn or damaged record, which are ignored");
    journalPending_ = true;
    dirty = true;
    Save();
    if (journalPending_ && at != bytes.size()) {
        // Not folded (the store file cannot be written): later records must not follow the torn one.
        try {
            std::filesystem::resize_file(path, at);
        } catch (const std::filesystem::filesystem_error&) {
            journalUsable_ = false;
        }
    }
}

void Prefs::Data::FoldJournal() {
    if (!journalPending_) return;
    dirty = true;
    Save();
}

bool Prefs::Data::AppendToJournal(const Value& key, const Value& value) {
    if (!journalUsable_) return false;
    auto pair = std::make_shared<List>();
    pair->reserve(2);
    pair->push_back(key);
    pair->push_back(value);
    const std::vector<std::uint8_t> payload = BinMsg::Encode(Value(std::move(pair)), 1024);
    if (payload.size() > MaxJournalPayload) return false;
    std::vector<std::uint8_t> record(JournalHead + payload.size());
    Store32(record.data(), static_cast<std::uint32_t>(payload.size()));
    Store32(record.data() + 4, Checksum(payload.data(), payload.size()));
    std::memcpy(record.data() + JournalHead, payload.data(), payload.size());
    journalPending_ = true;  // even a failed write may have left part of the record
    if (AppendBytes(JournalPath(id, temporary), record)) return true;
    journalUsable_ = false;
    return false;
}

void Prefs::Data::Append(std::string_view key, Value value) {
    Value k = Key(key);
    if (id.empty()) {  // a store without a file keeps everything in memory
        data->set(std::move(k), std::move(value));
        dirty = true;
        return;
    }
    if (AppendToJournal(k, value)) {
        data->set(std::move(k), std::move(value));
        return;
    }
    // The journal failed: the whole store is written, which also drops the journal when it works.
    data->set(std::move(k), std::move(value));
    dirty = true;
    Save();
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
    FoldJournal();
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
    FoldJournal();
    data->erase(Key(key));
    dirty = true;
}

void Prefs::Data::DeleteAll() {
    if (data->empty()) return;
    FoldJournal();
    data->clear();
    dirty = true;
}

void Prefs::Data::SetData(TablePtr table) {
    if (!table) table = std::make_shared<Table>();
    if (data->empty() && table->empty()) return;
    FoldJournal();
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
    if (journalPending_) {
        // Everything the journal held is in the file now.
        try {
            engine::File::Delete(JournalPath(id, temporary));
            journalPending_ = false;
            journalUsable_ = true;
        } catch (const engine::IoError& e) {
            engine::Debug::LogError(std::string("Prefs: journal of store ") + id + " cannot be removed: " + e.what());
        }
    }
}
