// Preference stores on a temporary data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "src/foundation/BinMsg.h"
#include "src/foundation/Prefs.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Gives the tests raw access to a store's file, so they can check what is on disk without going
// through the store they examine, or plant contents that no store would write.
class PrefsTest : public engine::test::EngineTest {
protected:
    // Builds the path by hand instead of calling GetPath, so a change in naming or folder shows up
    // as a failing test.
    static fs::path DataFile(const std::string& id) {
        return fs::path(engine::Application::persistentDataPath()) / ("prefs-" + id + ".txt");
    }
    static void WriteFile(const fs::path& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes ReadFile(const fs::path& path) { return engine::File::ReadAllBytes(path); }
    // Writes a finished file without keeping a store open, so a later Load starts from disk.
    static void Seed(const std::string& id, std::initializer_list<std::pair<const char*, Value>> entries) {
        Value t = Value::NewTable();
        for (const auto& [k, v] : entries) t.table().set(Value(k), v);
        Prefs::Save(id, t);
    }
};

TEST_F(PrefsTest, FilePathsJoinFolderPrefsAndId) {
    EXPECT_EQ(Prefs::GetPath("user-prefs"), engine::Application::persistentDataPath() + "/prefs-user-prefs.txt");
    // The second argument selects the cache folder in place of the persistent one; the file name
    // follows the same pattern.
    EXPECT_EQ(Prefs::GetPath("user-prefs-tmp", true), engine::Application::temporaryCachePath() + "/prefs-user-prefs-tmp.txt");
    EXPECT_EQ(Prefs::GetPath(""), engine::Application::persistentDataPath() + "/prefs.txt");
}

TEST_F(PrefsTest, AbsentFileGivesAnEmptyCleanStore) {
    Prefs::Data store = Prefs::Load("user-prefs");
    EXPECT_TRUE(store.data->empty());
    // With no file to measure, the size falls back to 256. Where a file exists, it is the file's
    // length, even if the contents are unusable.
    EXPECT_EQ(store.initialSize, 256);
    EXPECT_FALSE(store.dirty);
    // Saving a clean store is a no-op, so merely opening and closing a store does not create its
    // file.
    store.Save();
    EXPECT_FALSE(fs::exists(DataFile("user-prefs")));
}

TEST_F(PrefsTest, DirtyAndSaveRules) {
    struct Case {
        const char* name;
        bool seeded;                           // the store's file holds {"a": 1}
        std::function<void(Prefs::Data&)> act;
        bool dirty;                            // after the action
        bool written;                          // the action itself wrote the file
    };
    // Two rules stand out. Set writes immediately and leaves the store clean, while the indexer
    // only marks it dirty. Deleting from an empty store changes nothing, but on a filled store
    // DeleteKey marks it dirty even when the key is absent. Changes made through the table from
    // GetData bypass the flag, so a caller must not expect Save to write them.
    const std::vector<Case> cases = {
        {"indexer set", false, [](Prefs::Data& s) { s["k"] = 5; }, true, false},
        {"indexer get", true, [](Prefs::Data& s) { (void)s["a"].value(); }, false, false},
        {"Set saves at once", false, [](Prefs::Data& s) { s.Set("k", 5); }, false, true},
        {"DeleteKey on an empty store", false, [](Prefs::Data& s) { s.DeleteKey("a"); }, false, false},
        {"DeleteKey of an absent key", true, [](Prefs::Data& s) { s.DeleteKey("zz"); }, true, false},
        {"DeleteKey of a present key", true, [](Prefs::Data& s) { s.DeleteKey("a"); }, true, false},
        {"DeleteAll on an empty store", false, [](Prefs::Data& s) { s.DeleteAll(); }, false, false},
        {"DeleteAll", true, [](Prefs::Data& s) { s.DeleteAll(); }, true, false},
        {"SetData empty on empty", false, [](Prefs::Data& s) { s.SetData(std::make_shared<Table>()); }, false, false},
        {"SetData empty on non-empty", true, [](Prefs::Data& s) { s.SetData(std::make_shared<Table>()); }, true, false},
        {"SetData non-empty on empty", false,
         [](Prefs::Data& s) { auto t = std::make_shared<Table>(); t->set(u"x", 1); s.SetData(t); }, true, false},
        {"GetData changes are not tracked", true, [](Prefs::Data& s) { s.GetData()->set(u"x", 1); }, false, false},
        {"Save after a change writes and cleans", false, [](Prefs::Data& s) { s["k"] = 1; s.Save(); }, false, true},
        {"Save without a change writes nothing", true, [](Prefs::Data& s) { s.Save(); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one id, so the file of the previous case has to go first; otherwise an
        // unseeded case would start with data.
        Prefs::Remove("case");
        if (c.seeded) Seed("case", {{"a", 1}});
        // Taken after seeding and before loading, so a write by the load itself would be noticed
        // as well.
        const auto before = fs::exists(DataFile("case")) ? fs::last_write_time(DataFile("case")) : fs::file_time_type{};
        const Bytes oldBytes = c.seeded ? ReadFile(DataFile("case")) : Bytes{};
        Prefs::Data store = Prefs::Load("case");
        ASSERT_FALSE(store.dirty);
        c.act(store);
        EXPECT_EQ(store.dirty, c.dirty);
        const bool exists = fs::exists(DataFile("case"));
        // For an unseeded case the file's existence is proof enough of a write. For a seeded one,
        // either different bytes or a different modification time counts, since a rewrite could
        // produce the same bytes.
        const bool changed = exists && (!c.seeded || ReadFile(DataFile("case")) != oldBytes ||
                                        fs::last_write_time(DataFile("case")) != before);
        EXPECT_EQ(changed, c.written);
    }
}

TEST_F(PrefsTest, SetThenReopenReadsTheValueBack) {
    Prefs::Data store = Prefs::Load("user-prefs");
    store.Set("launches", 1);
    // The first store is still open and Save was never called, so the value can only have come
    // from the file that Set wrote.
    Prefs::Data reopened = Prefs::Load("user-prefs");
    EXPECT_EQ(reopened.Get<int>("launches", 0), 1);
    EXPECT_EQ(reopened.initialSize, static_cast<int>(fs::file_size(DataFile("user-prefs"))));
    // Asking for a TablePtr returns the bare table instead of a store around it.
    EXPECT_EQ(Prefs::Load<TablePtr>("user-prefs")->get(u"launches"), Value(1));
}

TEST_F(PrefsTest, TypedReads) {
    Prefs::Data store = Prefs::Load("typed");
    // Assignments through the indexer stay in memory, so the reads below see the values as they
    // were put in, without a pass through the file.
    store["int"] = 7;
    store["string"] = u"text";
    store["null"] = Value();
    store["strings"] = ValueTraits<std::vector<std::u16string>>::make({u"a", u"b"});
    store["objects"] = ValueTraits<std::vector<Value>>::make({1, u"x"});

    // Without a default, an absent key and a stored null both give the type's empty value, but a
    // value of another type throws. Even int to int64 is refused, so no widening takes place.
    EXPECT_EQ(store.Get<int>("absent"), 0);
    EXPECT_EQ(store.Get<bool>("null"), false);
    EXPECT_EQ(store.Get<std::u16string>("null"), u"");
    EXPECT_EQ(store.Get<int>("int"), 7);
    EXPECT_THROW(store.Get<std::u16string>("int"), ValueCastError);
    EXPECT_THROW(store.Get<std::int64_t>("int"), ValueCastError);

    // With a default, a mismatch no longer throws: the default replaces a wrong type, a null and
    // an absent key alike.
    EXPECT_EQ(store.Get<std::u16string>("int", u"default"), u"default");
    EXPECT_EQ(store.Get<int>("null", 3), 3);
    EXPECT_EQ(store.Get<int>("absent", 4), 4);
    EXPECT_EQ(store.Get<bool>("int", true), true);
    // The text is stored as UTF-16 and converted for a std::string read, so this counts as a match
    // and not as a fallback.
    EXPECT_EQ(store.Get<std::string>("string", "default"), "text");
    EXPECT_EQ(store.Get<std::vector<std::u16string>>("strings", {}), (std::vector<std::u16string>{u"a", u"b"}));
    // One element of the wrong type rejects the list as a whole. The result is the default, not
    // the elements that would have fitted.
    EXPECT_EQ(store.Get<std::vector<std::u16string>>("objects", {u"d"}), std::vector<std::u16string>{u"d"});
    EXPECT_EQ(store.Get<std::vector<Value>>("objects", {}).size(), 2u);

    // A null is a stored entry, so HasKey tells it apart from an absent key although Get treats
    // both the same.
    EXPECT_TRUE(store.HasKey("null"));
    EXPECT_FALSE(store.HasKey("absent"));
}

TEST_F(PrefsTest, TemporaryStoreLivesInTheCacheFolderOnly) {
    Prefs::Data store = Prefs::Load("user-prefs-tmp", true);
    store.Set("batch", 3);
    const fs::path cacheFile = fs::path(engine::Application::temporaryCachePath()) / "prefs-user-prefs-tmp.txt";
    EXPECT_TRUE(fs::exists(cacheFile));
    EXPECT_FALSE(fs::exists(DataFile("user-prefs-tmp")));
    EXPECT_EQ(Prefs::Load("user-prefs-tmp", true).Get<int>("batch"), 3);
    // The same id in the other folder is a separate store, so the flag must match between saving,
    // loading and removing.
    EXPECT_TRUE(Prefs::Load("user-prefs-tmp", false).data->empty());
    Prefs::Remove("user-prefs-tmp", true);
    EXPECT_FALSE(fs::exists(cacheFile));
}

TEST_F(PrefsTest, DefaultStoreShortcuts) {
    Prefs::Set("is_rated", true);
    // The static Set only marks the shared default store dirty, unlike Set on a store object,
    // which writes at once. Callers have to follow it with Save.
    EXPECT_TRUE(Prefs::defaultPrefs().dirty);
    EXPECT_FALSE(fs::exists(DataFile("defaults")));
    EXPECT_TRUE(Prefs::Get<bool>("is_rated"));
    Prefs::Save();
    EXPECT_TRUE(Prefs::Load("defaults").Get<bool>("is_rated", false));

    // Deletes the file behind the store's back, so that its reappearance shows whether the next
    // Save really wrote.
    fs::remove(DataFile("defaults"));
    Prefs::Save(false);  // clean: nothing written
    EXPECT_FALSE(fs::exists(DataFile("defaults")));
    Prefs::Save(true);   // forced: written although nothing changed
    EXPECT_TRUE(fs::exists(DataFile("defaults")));
}

TEST_F(PrefsTest, EmptyIdNeverTouchesTheFileSystem) {
    Prefs::Write("", Bytes{1, 2, 3});
    // GetPath does return a name for this id, so the missing file shows that Write skipped the
    // work.
    EXPECT_FALSE(fs::exists(Prefs::GetPath("")));
    EXPECT_FALSE(Prefs::Read("").has_value());
    Prefs::Data store("", false);
    // The store still works as a purely memory-based one; the save that Set triggers has no effect
    // on disk.
    store.Set("k", 1);
    EXPECT_FALSE(fs::exists(Prefs::GetPath("")));
}

TEST_F(PrefsTest, UnusableFilesGiveAnEmptyStoreAndStayUntilTheNextSave) {
    // This encodes correctly but has a list at the root, so it tests the check on the root's type
    // and not the decoder.
    auto list = BinMsg::Encode(Value(std::make_shared<List>(3)));
    Bytes truncated = BinMsg::Encode([] { Value t = Value::NewTable(); t.table().set(u"key", u"value"); return t; }());
    // Two bytes are missing from the end, so the only string value is cut short.
    truncated.resize(truncated.size() - 2);
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"shorter than 7 bytes", Bytes{0, 0, 0, 0, 0, 0}},
        {"root is a list", list},
        {"truncated", truncated},
        {"garbage", Bytes{0, 0, 0, 0, 0, 0, 0x1C, 0x09}},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        WriteFile(DataFile("broken"), bytes);
        engine::test::LogRecorder log;
        Prefs::Data store = Prefs::Load("broken");
        EXPECT_TRUE(store.data->empty());
        EXPECT_FALSE(store.dirty);
        EXPECT_EQ(store.initialSize, static_cast<int>(bytes.size()));
        store.Save();
        // Loading replaced the contents in memory only. As the store is clean, Save leaves the
        // unreadable bytes where they are, and only the next real change overwrites them.
        EXPECT_EQ(ReadFile(DataFile("broken")), bytes);
        store.Set("fresh", 1);
        EXPECT_EQ(Prefs::Load("broken").Get<int>("fresh"), 1);
    }
    // The last case ended with a good file, so the damage has to be planted again before the log
    // is counted.
    WriteFile(DataFile("broken"), truncated);
    engine::test::LogRecorder log;
    (void)Prefs::Load("broken");
    EXPECT_EQ(log.Count(engine::LogType::Error, "prefs-broken.txt"), 1);
}

TEST_F(PrefsTest, AnUnusableFileIsLoggedAndKeptBesideTheStoreBeforeTheFirstSave) {
    Seed("user-prefs", {{"is_downloaded_cars", true}, {"app-session", 7}});
    Bytes flipped = ReadFile(DataFile("user-prefs"));
    // Inverts all eight bits of one byte and leaves the length unchanged, so only decoding can
    // reveal the damage.
    flipped[6] ^= 0xFF; // the table head
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"byte flipped", flipped},
        {"empty", Bytes{}},
        {"all zero", Bytes(64, 0)},
        {"short", Bytes{0, 0, 0}},
    };
    // The += operator appends to the file name itself, giving prefs-user-prefs.txt.damaged in the
    // same folder; the / operator would have named an entry below it.
    const fs::path kept = fs::path(DataFile("user-prefs")) += ".damaged";
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        WriteFile(DataFile("user-prefs"), bytes);
        engine::test::LogRecorder log;
        Prefs::Data store = Prefs::Load("user-prefs");
        EXPECT_TRUE(store.data->empty());
        // The error is reported at load, exactly once, before anything has been written.
        EXPECT_EQ(log.Count(engine::LogType::Error, "prefs-user-prefs.txt"), 1);
        store.Set("fresh", 1);
        ASSERT_TRUE(fs::exists(kept));
        // There is one kept copy per store, and a newer damaged file replaces it. An empty file
        // counts as damaged too, unlike a missing one.
        EXPECT_EQ(ReadFile(kept), bytes); // the last damaged file only
        EXPECT_EQ(Prefs::Load("user-prefs").Get<int>("fresh"), 1);
    }
    // A missing file is no damage: nothing logged, nothing kept.
    fs::remove(kept);
    // A fresh recorder is needed here, because the assertion below expects no entries at all from
    // loading an absent store.
    engine::test::LogRecorder log;
    (void)Prefs::Load("absent");
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FALSE(fs::exists(fs::path(DataFile("absent")) += ".damaged"));
}

TEST_F(PrefsTest, AStoreThatCannotBeWrittenStaysInMemoryAndDirty) {
    // Makes the store's own path a directory with something in it, so no file can be written or
    // moved there.
    fs::create_directories(fs::path(DataFile("user")) / "in-the-way"); // a folder where the file belongs
    engine::test::LogRecorder log;
    Prefs::Data store = Prefs::Load("user");
    // A failed write is not passed on to the caller. The value stays readable, and the dirty flag
    // remembers that it still has to be saved.
    EXPECT_NO_THROW(store.Set("level", 4));
    EXPECT_NO_THROW(store.Set("level", 5));
    EXPECT_TRUE(store.dirty);
    EXPECT_EQ(store.Get<int>("level"), 5);
    EXPECT_EQ(log.Count(engine::LogType::Error, "kept in memory"), 1); // once, not at every change
    fs::remove_all(DataFile("user"));
    // With the path free again, the dirty flag makes this Save write the latest value, 5, so the
    // earlier failures lose nothing.
    store.Save();
    EXPECT_FALSE(store.dirty);
    EXPECT_EQ(Prefs::Load("user").Get<int>("level"), 5);
}

TEST_F(PrefsTest, ACrashBeforeTheRenameLeavesTheOldFile) {
    Seed("user", {{"level", 4}});
    const Bytes old = ReadFile(DataFile("user"));
    // What an interrupted save leaves behind: a temporary file next to the intact store file.
    WriteFile(fs::path(DataFile("user")) += ".tmp123456", Bytes{0, 0, 0, 0, 0, 0, 0xC1});
    // The leftover has a longer name than the store's file, so loading does not pick it up and the
    // old value is still found.
    Prefs::Data store = Prefs::Load("user");
    EXPECT_EQ(store.Get<int>("level"), 4);
    store.Set("level", 5);
    EXPECT_EQ(Prefs::Load("user").Get<int>("level"), 5);
    EXPECT_NE(ReadFile(DataFile("user")), old);
}

TEST_F(PrefsTest, AValueThatCannotBeEncodedFailsTheSaveAndKeepsTheOldFile) {
    Seed("user", {{"level", 4}});
    const Bytes old = ReadFile(DataFile("user"));
    Prefs::Data store = Prefs::Load("user");
    // Set through the indexer because Set would try to write at once; this way the failure belongs
    // to the explicit Save below.
    store["when"] = DateTime::FromParts(2100, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    // Unlike a disk that refuses the write, a value that cannot be encoded is reported to the
    // caller, and the store stays dirty.
    EXPECT_THROW(store.Save(), EncodeError);
    EXPECT_TRUE(store.dirty);
    EXPECT_EQ(ReadFile(DataFile("user")), old);
    // The failed save must not leave a temporary file beside the store, so the folder is searched
    // for one.
    for (const auto& entry : fs::directory_iterator(DataFile("user").parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(PrefsTest, EnumeratesItsEntriesInInsertionOrder) {
    Prefs::Data store = Prefs::Load("order");
    // The keys are deliberately out of alphabetical order, so a sorted table would give a, b, c
    // and fail.
    store["b"] = 1;
    store["a"] = 2;
    store["c"] = 3;
    std::vector<std::u16string> keys;
    for (const auto& [k, v] : store) keys.push_back(k.string());
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"b", u"a", u"c"}));
    // Needed before the second half, since the indexer alone does not write. The reload then shows
    // that the order survives encoding and decoding.
    store.Save();
    keys.clear();
    for (const auto& [k, v] : Prefs::Load("order")) keys.push_back(k.string());
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"b", u"a", u"c"}));
}

} // namespace
