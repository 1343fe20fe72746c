#pragma once
// Named preference stores: one table of string keys per store, kept in memory and saved as one
// BinMsg file "<folder>/prefs-<id>.txt" in the persistent data folder or the temporary cache folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/foundation/Value.h"

class Prefs {
public:
    class Data;

    // Default store "defaults" in the persistent data folder, opened on first use.
    static Data& defaultPrefs();

    // A new store object for the id; reads its file now. Each call reads again and gives its own object.
    static Data Load(const std::string& id, bool temporary = false);
    // The decoded root of the store's file as T; T{} (null) without a file or for a null root; a root of
    // another kind is a ValueCastError.
    template <class T>
    static T Load(const std::string& id, bool temporary = false);

    // Shortcuts on the default store; Set does not save.
    static void Set(std::string_view key, Value value);
    static Value Get(std::string_view key);
    template <class T>
    static T Get(std::string_view key);
    template <class T>
    static T Get(std::string_view key, const T& defaultValue);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // With force the default store is marked dirty first; then it saves when dirty.
    static void Save(bool force = false);

    // Writes BinMsg::Encode(o) as the store file of that id.
    static void Save(const std::string& id, const Value& o, bool temporary = false);

    // "<folder>/prefs-<id>.txt"; an empty id leaves out "-" and the id (such a store never touches files).
    static std::string GetPath(const std::string& id, bool temporary = false);
    // The file's bytes; nullopt for an empty id or a missing file. I/O errors throw engine::IoError.
    static std::optional<std::vector<std::uint8_t>> Read(const std::string& id, bool temporary = false);
    // Replaces the whole file atomically (temporary file, flush, rename); nothing for an empty id.
    static void Write(const std::string& id, const std::vector<std::uint8_t>& bytes, bool temporary = false);
    // Deletes the file when it exists; nothing for an empty id.
    static void Remove(const std::string& id, bool temporary = false);

    // Forgets the default store, so that the next use reads its file again (each runtime opens
    // its own on first use).
    static void ResetDefaultPrefs();

private:
    // Decoded root of the file, null without a file; decode errors reach the caller.
    static Value LoadRoot(const std::string& id, bool temporary);
};

class Prefs::Data {
public:
    static constexpr int NoFileSize = 256;

    bool dirty = false;
    std::string id;
    bool temporary = false;
    TablePtr data;
    int initialSize = NoFileSize;

    // Reads and decodes the store's file. A missing file gives an empty table. So does a file that is
    // empty, shorter than 7 bytes, unreadable, does not decode or holds a root that is not a table:
    // that is logged, and a copy of it is written to "<file>.damaged" (the last one only); the file
    // itself stays as it is until the next save replaces it.
    Data(std::string id, bool temporary);

    // store["key"] reads the value (null when absent); store["key"] = v stores it and marks the store
    // dirty without saving.
    class Item {
    public:
        Item(Data& store, std::string_view key) : store_(store), key_(key) {}
        Item& operator=(Value v);
        operator Value() const;
        Value value() const { return *this; }

    private:
        Data& store_;
        std::string_view key_;
    };
    Item operator[](std::string_view key) { return Item(*this, key); }
    Value operator[](std::string_view key) const;

    // Stores, marks dirty and saves at once.
    void Set(std::string_view key, Value value);

    // Stores the value and appends the entry to the store's journal "<file>.journal" instead of
    // rewriting the file, so the cost does not grow with the store; once it returns, the entry
    // survives the process being killed. The journal is folded into the file by the next save and at
    // the next load (a torn last record is ignored). Any other change folds it first, so that a
    // replayed journal never undoes a later change. When the journal cannot be written, the store
    // saves in full instead.
    void Append(std::string_view key, Value value);
    // "<file>.journal"
    static std::string JournalPath(const std::string& id, bool temporary);

    // T{} when absent or null; a value of another kind is a ValueCastError.
    template <class T>
    T Get(std::string_view key) const {
        const Value* v = data->find(Key(key));
        if (!v || v->isNull()) return T{};
        if (!ValueTraits<T>::is(*v))
            throw ValueCastError(std::string("store ") + id + ": key " + std::string(key) + " holds a " +
                                 Value::KindName(v->kind()));
        return ValueTraits<T>::get(*v);
    }
    // The value when present and of kind T, else the default.
    template <class T>
    T Get(std::string_view key, const T& defaultValue) const {
        const Value* v = data->find(Key(key));
        if (!v || !ValueTraits<T>::is(*v)) return defaultValue;
        return ValueTraits<T>::get(*v);
    }

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void SetData(TablePtr table);
    TablePtr GetData() const { return data; }
    // Encodes and writes the table when dirty; clears dirty only after the file is written. A file
    // that cannot be written is logged (once until a save succeeds) and the store stays dirty; a value
    // that cannot be encoded throws EncodeError.
    void Save();

    Table::const_iterator begin() const { return data->begin(); }
    Table::const_iterator end() const { return data->end(); }

private:
    static Value Key(std::string_view key) { return Value(key); }
    void Store(std::string_view key, Value value);
    void KeepUnusableFile(const std::optional<std::vector<std::uint8_t>>& bytes, const std::string& why);
    void ReplayJournal();
    void FoldJournal();
    bool AppendToJournal(const Value& key, const Value& value);

    bool writeFailureLogged_ = false;
    bool journalPending_ = false;  // the journal file holds entries the store file may lack
    bool journalUsable_ = true;    // false after a failed or partial append: nothing more goes after it
};

template <class T>
T Prefs::Load(const std::string& id, bool temporary) {
    const Value root = LoadRoot(id, temporary);
    if (root.isNull()) return T{};
    if (!ValueTraits<T>::is(root))
        throw ValueCastError(std::string("store ") + id + " holds a " + Value::KindName(root.kind()));
    return ValueTraits<T>::get(root);
}

template <class T>
T Prefs::Get(std::string_view key) {
    return defaultPrefs().Get<T>(key);
}

template <class T>
T Prefs::Get(std::string_view key, const T& defaultValue) {
    return defaultPrefs().Get<T>(key, defaultValue);
}
