// Appends to a store's journal: replay at load, torn tails, folding before other changes, and a
// process killed at arbitrary points while it appends and removes entries.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Files.h"
#include "src/foundation/BinMsg.h"
#include "src/foundation/Prefs.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class PrefsJournalTest : public engine::test::EngineTest {
protected:
    static fs::path StoreFile(const std::string& id) { return Prefs::GetPath(id); }
    static fs::path JournalFile(const std::string& id) { return Prefs::Data::JournalPath(id, false); }
    static Bytes Read(const fs::path& p) { return engine::File::ReadAllBytes(p); }
    static void Write(const fs::path& p, const Bytes& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The keys of the store's file alone, without any journal.
    static std::set<std::string> FileKeys(const std::string& id) {
        std::set<std::string> keys;
        const Value root = BinMsg::Decode(Read(StoreFile(id)));
        for (const auto& [k, v] : root.table()) keys.insert(k.utf8());
        return keys;
    }
};

TEST_F(PrefsJournalTest, AppendedEntriesLeaveTheFileAloneUntilTheNextLoadFoldsThem) {
    {
        Prefs::Data store = Prefs::Load("queue");
        store.Set("kept", Value(1));
        const Bytes before = Read(StoreFile("queue"));
        store.Append("a", Value(2));
        store.Append("b", Value(u"two"));
        store.Append("a", Value(3));  // a later append of a key replaces it
        EXPECT_EQ(Read(StoreFile("queue")), before);
        EXPECT_TRUE(fs::exists(JournalFile("queue")));
        EXPECT_FALSE(store.dirty);
        EXPECT_EQ(store.Get<int>("a"), 3);
    }
    Prefs::Data again = Prefs::Load("queue");
    EXPECT_EQ(again.Get<int>("kept"), 1);
    EXPECT_EQ(again.Get<int>("a"), 3);
    EXPECT_EQ(again.Get<std::string>("b"), "two");
    EXPECT_EQ(again.GetData()->size(), 3u);
    // Folded at load: the file holds everything and the journal is gone.
    EXPECT_FALSE(fs::exists(JournalFile("queue")));
    EXPECT_EQ(FileKeys("queue"), (std::set<std::string>{"kept", "a", "b"}));
}

TEST_F(PrefsJournalTest, ADamagedOrTornTailIsIgnoredAndTheRecordsBeforeItLoad) {
    // A journal of three good records, written by the store itself.
    {
        Prefs::Data store = Prefs::Load("src");
        store.Append("one", Value(1));
        store.Append("two", Value(2));
        store.Append("three", Value(3));
    }
    const Bytes good = Read(JournalFile("src"));
    fs::remove(JournalFile("src"));
    Prefs::Remove("src");
    // Where each record starts: length (4 bytes) and checksum (4 bytes) before its payload.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < good.size();) {
        starts.push_back(at);
        at += 8 + (good[at] | good[at + 1] << 8 | good[at + 2] << 16 | std::size_t(good[at + 3]) << 24);
    }
    ASSERT_EQ(starts.size(), 3u);
    const std::size_t third = starts[2];

    struct Case {
        const char* name;
        Bytes journal;
        std::set<std::string> keys;
    };
    auto cut = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + static_cast<long>(n)); };
    auto flipped = [&](std::size_t at) {
        Bytes b = good;
        b[at] ^= 0x10;
        return b;
    };
    Bytes hugeLength = good;
    hugeLength[third + 3] = 0x7F;
    Bytes trailingZeros = good;
    trailingZeros.resize(good.size() + 5, 0);
    const std::vector<Case> cases = {
        {"whole", good, {"one", "two", "three"}},
        {"cut inside the last head", cut(third + 5), {"one", "two"}},
        {"cut inside the last payload", cut(good.size() - 1), {"one", "two"}},
        {"last payload damaged", flipped(good.size() - 2), {"one", "two"}},
        {"last checksum damaged", flipped(third + 5), {"one", "two"}},
        {"length beyond the file", hugeLength, {"one", "two"}},
        {"middle record damaged", flipped(starts[1] + 9), {"one"}},
        {"zeros after the last record", trailingZeros, {"one", "two", "three"}},
        {"empty journal", Bytes{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::Remove("torn");
        Write(JournalFile("torn"), c.journal);
        Prefs::Data store = Prefs::Load("torn");
        std::set<std::string> keys;
        for (const auto& [k, v] : store) keys.insert(k.utf8());
        EXPECT_EQ(keys, c.keys);
        EXPECT_FALSE(fs::exists(JournalFile("torn")));
        // New appends after a torn tail are not hidden behind it.
        store.Append("after", Value(4));
        EXPECT_EQ(Prefs::Load("torn").Get<int>("after"), 4);
        fs::remove(JournalFile("torn"));
    }
}

TEST_F(PrefsJournalTest, ChangesOtherThanAppendsFoldTheJournalFirstSoNothingComesBack) {
    Prefs::Data store = Prefs::Load("queue");
    store.Append("delivered", Value(1));
    store.Append("waiting", Value(2));
    store.DeleteKey("delivered");
    // The fold wrote both entries before the deletion; the deletion itself is not saved yet.
    EXPECT_FALSE(fs::exists(JournalFile("queue")));
    EXPECT_EQ(FileKeys("queue"), (std::set<std::string>{"delivered", "waiting"}));
    store.Append("later", Value(3));
    store.Save();
    EXPECT_FALSE(fs::exists(JournalFile("queue")));
    EXPECT_EQ(FileKeys("queue"), (std::set<std::string>{"waiting", "later"}));
    const Prefs::Data again = Prefs::Load("queue");
    EXPECT_EQ(again.GetData()->size(), 2u);
    EXPECT_FALSE(again.HasKey("delivered"));
}

// Messages from the child: what returned before it was killed.
struct Message {
    // 'A': the entry was appended; 'P': its delivery begins (the child may be killed before it
    // is saved); 'D': the entry was deleted and the store saved
    char kind;
    std::uint32_t number;
};

[[noreturn]] void AppendAndDeliverUntilKilled(int out) {
    Prefs::Data store = Prefs::Load("crash");
    std::vector<std::uint32_t> waiting;
    for (std::uint32_t i = 0;; ++i) {
        store.Append("e" + std::to_string(i), Value(static_cast<std::int32_t>(i)));
        waiting.push_back(i);
        Message m{'A', i};
        if (::write(out, &m, sizeof m) != sizeof m) ::_exit(3);
        if (i % 7 == 6) {  // an upload pass: the three oldest are delivered
            const std::vector<std::uint32_t> batch(waiting.begin(), waiting.begin() + 3);
            waiting.erase(waiting.begin(), waiting.begin() + 3);
            for (std::uint32_t n : batch) {
                Message p{'P', n};
                if (::write(out, &p, sizeof p) != sizeof p) ::_exit(3);
            }
            for (std::uint32_t n : batch) store.DeleteKey("e" + std::to_string(n));
            store.Save();
            for (std::uint32_t n : batch) {
                Message d{'D', n};
                if (::write(out, &d, sizeof d) != sizeof d) ::_exit(3);
            }
        }
    }
}

TEST_F(PrefsJournalTest, AProcessKilledWhileAppendingLosesNoReturnedEntryAndBringsNoDeliveredOneBack) {
    // Each round kills the writer after another number of returned appends, so the kill lands at
    // different points of appending, folding and saving.
    for (const int killAfter : {1, 13, 60, 157, 400}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " appends");
        Prefs::Remove("crash");
        fs::remove(JournalFile("crash"));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            AppendAndDeliverUntilKilled(fds[1]);
        }
        ::close(fds[1]);
        std::set<std::uint32_t> appended, delivering, delivered;
        bool killed = false;
        Message m;
        while (::read(fds[0], &m, sizeof m) == sizeof m) {
            (m.kind == 'A' ? appended : m.kind == 'P' ? delivering : delivered).insert(m.number);
            if (!killed && static_cast<int>(appended.size()) >= killAfter) {
                ::kill(child, SIGKILL);
                killed = true;
            }
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const Prefs::Data store = Prefs::Load("crash");
        const std::uint32_t attempted = *appended.rbegin() + 1;  // the child may have been inside one more
        for (std::uint32_t n : appended) {
            // A delivery cut off by the kill may or may not have been saved.
            if (delivered.count(n) || delivering.count(n)) continue;
            EXPECT_EQ(store.Get<int>("e" + std::to_string(n), -1), static_cast<int>(n));
        }
        for (std::uint32_t n : delivered) EXPECT_FALSE(store.HasKey("e" + std::to_string(n))) << n << " came back";
        for (const auto& [k, v] : store) {
            const int n = v.get<std::int32_t>();
            EXPECT_EQ(k.utf8(), "e" + std::to_string(n));
            EXPECT_LE(n, static_cast<int>(attempted));
        }
    }
}

} // namespace
