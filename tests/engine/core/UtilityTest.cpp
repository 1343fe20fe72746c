/*
 * Tests the helpers that surround the engine: text formatting, path joining, random numbers,
 * calendar time, files and folders, stored settings and the log. Several of them keep process-wide
 * state, such as the random seed source, the clock and zone, the echo settings and an environment
 * variable, so tests that change it put it back before they end. File tests work inside the
 * fixture's data folder or a temporary folder with a fresh name. Tests of startup and shutdown
 * create a Runtime in an inner scope, because leaving that scope is what ends it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/FileStream.h"
#include "engine/core/Files.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/WallClock.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace engine::test;
namespace fs = std::filesystem;

namespace {

TEST(FormatTest, ReplacesOnlyPositionalPlaceholders) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // The arguments are 3 and "five" for each pattern. {2} has no argument and stays as text, as
    // do {x}, {} and the unclosed {0. Doubled braces are no escape: in {{0}} the inner {0} becomes
    // 3 and the outer pair remains.
    const Case cases[] = {
        {"{0} of {1}", "3 of five"},
        {"{1}{0}{1}", "five3five"},
        {"%s {0} %d", "%s 3 %d"},
        {"{2} {x} {} {0", "{2} {x} {} {0"},
        {"{{0}}", "{3}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.pattern, 3, "five"), c.expected) << c.pattern;
    EXPECT_EQ(Format("{0}", true), "True");
}

TEST(SafeJoinTest, AcceptsOneComponentOnly) {
    const fs::path base = "/data/cache";
    EXPECT_EQ(SafeJoin(base, "cars_1a2b"), fs::path("/data/cache/cars_1a2b"));
    EXPECT_EQ(SafeJoin(base, "file.json"), fs::path("/data/cache/file.json"));
    // The name must be exactly one plain component. Empty and dot names would give the base folder
    // or its parent, separators would reach other folders, and a backslash counts as a separator
    // on each platform. Control characters such as a newline are refused as well.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc", "a\\b", "x\ny"})
        EXPECT_FALSE(SafeJoin(base, bad).has_value()) << bad;
    // The length is passed explicitly because a plain C string would end at the zero byte and
    // arrive as the acceptable name "a".
    EXPECT_FALSE(SafeJoin(base, std::string_view("a\0b", 3)).has_value());
}

TEST(GuidTest, LowerCaseHexEightFourFourFourTwelve) {
    // The fixed 4 and the choice of 8, 9, a or b are the version and variant digits of a random
    // GUID.
    const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        std::string g = NewGuid();
        EXPECT_TRUE(std::regex_match(g, shape)) << g;
        seen.insert(g);
    }
    // A set drops duplicates, so a size of 20 means that no two ids were equal.
    EXPECT_EQ(seen.size(), 20u);
}

TEST(RandomTest, RangesAndSeeding) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) {
        // Whole numbers exclude the upper bound, so 2, 3 and 4 can come up; the float range below
        // may include its upper bound.
        int v = Random::Range(2, 5);
        EXPECT_GE(v, 2);
        EXPECT_LT(v, 5);
        first.push_back(v);
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    Random::InitState(42);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(Random::Range(2, 5), first[i]);
        // The result is not needed. The call keeps this loop making the same draws in the same
        // order as the first one, so that the whole numbers line up.
        Random::Range(-1.0f, 1.0f);
    }
    // An empty range returns its lower bound.
    EXPECT_EQ(Random::Range(3, 3), 3);
    SystemRandom a(7), b(7);
    for (int i = 0; i < 10; ++i) {
        int v = a.Next(10, 20);
        EXPECT_EQ(v, b.Next(10, 20));
        EXPECT_GE(v, 10);
        EXPECT_LT(v, 20);
        double d = a.NextDouble();
        // Drawn and dropped so that b stays level with a; otherwise the next pair of numbers would
        // differ.
        b.NextDouble();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
    SeedSource::Set([] { return 99; });
    // Without an argument the seed comes from the source set above, so c must produce the same
    // numbers as d, which is given 99 directly.
    SystemRandom c, d(99);
    EXPECT_EQ(c.Next(), d.Next());
    SeedSource::Set(nullptr);
}

TEST(WallClockTest, CivilConversionsAndInjectableZone) {
    DateTime d = CivilFromUnix(951782400); // 2000-02-29 00:00:00 UTC, a Tuesday
    EXPECT_EQ(d.year, 2000);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);
    // Days of the week count from Sunday as 0, so Tuesday is 2.
    EXPECT_EQ(d.dayOfWeek, 2);
    EXPECT_EQ(UnixFromCivil(d), 951782400);
    // One second before the epoch is 1969-12-31 23:59:59, so the day has to be rounded down and
    // not towards zero.
    EXPECT_EQ(CivilFromUnix(-1).year, 1969);

    WallClock::SetTimeSource([] { return 1700000000.75; });
    EXPECT_EQ(WallClock::UtcNowSeconds(), 1700000000); // truncated
    // Central European rules: +1 h, +2 h from the last Sunday of March to the last of October, 01:00 UTC.
    WallClock::SetTimeZone(std::make_shared<LastSundayDstTimeZone>(3600, 3600, 3, 10, 1));
    const std::int64_t summer = UnixFromCivil({2023, 7, 1, 12, 0, 0});
    const std::int64_t winter = UnixFromCivil({2023, 1, 1, 12, 0, 0});
    // Noon UTC is 14:00 with both hours added in July and 13:00 with the base hour alone in
    // January.
    EXPECT_EQ(WallClock::ToLocal(summer).hour, 14);
    EXPECT_EQ(WallClock::ToLocal(winter).hour, 13);
    EXPECT_EQ(WallClock::LocalToUtc({2023, 7, 1, 14, 0, 0}), summer);
    // The switch: 2023-03-26 01:00 UTC.
    const std::int64_t change = UnixFromCivil({2023, 3, 26, 1, 0, 0});
    // A second before the switch it is 00:59:59 UTC, or 01:59:59 local. At the switch 01:00 UTC
    // becomes 03:00, so no local time with hour 2 exists that night.
    EXPECT_EQ(WallClock::ToLocal(change - 1).hour, 1);
    EXPECT_EQ(WallClock::ToLocal(change).hour, 3);
    WallClock::SetTimeZone(nullptr);
    WallClock::SetTimeSource(nullptr);
}

class FilesTest : public EngineTest {
protected:
    // The base fixture is constructed before this member, so its engine already exists when the
    // path is read. Exact file counts below rely on the folder starting empty.
    fs::path dir = engine.persistentDataPath();
};

TEST_F(FilesTest, WriteReadListAndAtomicReplace) {
    File::WriteAllText(dir / "a.txt", "one");
    File::WriteAtomic(dir / "a.txt", "two");
    EXPECT_EQ(File::ReadAllText(dir / "a.txt"), "two");
    File::WriteAllBytes(dir / "b.bin", {1, 2, 3});
    EXPECT_EQ(File::ReadAllBytes(dir / "b.bin"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(File::Length(dir / "b.bin"), 3);
    Directory::Create(dir / "sub" / "deeper");
    auto files = Directory::GetFiles(dir);
    ASSERT_EQ(files.size(), 2u); // no temporary file is left behind
    EXPECT_EQ(files[0].filename(), "a.txt");
    // Listing covers direct children: sub counts, the folder inside it does not. The true passed
    // to Delete is needed because sub is not empty.
    EXPECT_EQ(Directory::GetDirectories(dir).size(), 1u);
    Directory::Delete(dir / "sub", true);
    EXPECT_FALSE(Directory::Exists(dir / "sub"));
    File::Delete(dir / "missing"); // nothing
    EXPECT_THROW(File::ReadAllBytes(dir / "missing"), IoError);
    // An atomic write does not create missing parent folders; it throws.
    EXPECT_THROW(File::WriteAtomic(dir / "no" / "such" / "x", "y"), IoError);
}

TEST_F(FilesTest, StreamsWriteAndReadInChunks) {
    {
        FileStream out(dir / "s.bin", FileStream::Mode::Write);
        // Each byte holds its own offset, so what a read returns shows where it began: the first
        // four bytes end with a 3.
        for (std::uint8_t i = 0; i < 10; ++i) out.Write(&i, 1);
        out.Close();
    }
    FileStream in(dir / "s.bin", FileStream::Mode::Read);
    EXPECT_EQ(in.Length(), 10);
    std::uint8_t buf[4];
    EXPECT_EQ(in.Read(buf, 4), 4u);
    EXPECT_EQ(buf[3], 3);
    // Two of the ten bytes remain from offset 8, so a request for four returns 2. At the end of
    // the file a read returns 0 and does not throw.
    in.Seek(8);
    EXPECT_EQ(in.Read(buf, 4), 2u);
    EXPECT_EQ(in.Read(buf, 4), 0u);
    EXPECT_THROW(FileStream(dir / "none", FileStream::Mode::Read), IoError);
}

TEST_F(FilesTest, ApplicationFoldersComeFromTheRuntimeOptions) {
    EXPECT_EQ(fs::path(Application::persistentDataPath()), dir);
    EXPECT_TRUE(Directory::Exists(Application::temporaryCachePath()));
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
}

TEST_F(FilesTest, PrivateFoldersAreOwnerOnlyAndRefuseLinksAndOtherKinds) {
    Directory::CreatePrivate(dir / "new" / "cache");
    EXPECT_EQ(fs::status(dir / "new" / "cache").permissions() & fs::perms::all, fs::perms::owner_all);
    Directory::Create(dir / "open");
    fs::permissions(dir / "open", fs::perms::all);
    // An existing folder is accepted, but its open permissions must be narrowed to the owner's.
    Directory::CreatePrivate(dir / "open");
    EXPECT_EQ(fs::status(dir / "open").permissions() & fs::perms::all, fs::perms::owner_all);
    // The link points to a folder that already passed, so the refusal is due to the link itself
    // and not to the target's permissions.
    fs::create_directory_symlink(dir / "open", dir / "link");
    EXPECT_THROW(Directory::CreatePrivate(dir / "link"), IoError);
    File::WriteAllText(dir / "file", "x");
    EXPECT_THROW(Directory::CreatePrivate(dir / "file"), IoError);
}

TEST(ApplicationFoldersTest, DefaultCacheIsTheUsersOwnAndRefusesAPlantedLink) {
    const fs::path dir = fs::temp_directory_path() / ("playroom-xdg-" + NewGuid());
    Directory::Create(dir / "elsewhere");
    const char* old = std::getenv("XDG_CACHE_HOME");
    // Copied at once, because the setenv call below may invalidate the pointer from getenv.
    // Afterwards the pointer serves just to tell whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CACHE_HOME", (dir / "xdg").c_str(), 1);
    {
        RuntimeOptions options;
        options.application.persistentDataPath = dir / "data";
        options.echoLog = false;
        options.clock = std::make_shared<SimulatedClock>();
        Runtime rt(options);
        EXPECT_EQ(fs::path(Application::temporaryCachePath()), dir / "xdg" / "playroom");
        EXPECT_EQ(fs::status(dir / "xdg" / "playroom").permissions() & fs::perms::all, fs::perms::owner_all);
        // The folder is swapped for a link while the runtime is running. The next request for the
        // path must notice this and return a real, owner-only folder elsewhere, not the path it
        // gave before.
        fs::remove(dir / "xdg" / "playroom");
        fs::create_directory_symlink(dir / "elsewhere", dir / "xdg" / "playroom");
        const fs::path replaced = Application::temporaryCachePath();
        EXPECT_NE(replaced, dir / "xdg" / "playroom");
        EXPECT_FALSE(fs::is_symlink(replaced));
        EXPECT_EQ(fs::status(replaced).permissions() & fs::perms::all, fs::perms::owner_all);
        // Removed by its own path, since the test does not assume that the replacement lies under
        // dir.
        fs::remove_all(replaced);
    }
    if (old) ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CACHE_HOME");
    fs::remove_all(dir);
}

TEST(StoredSettingsTest, ValuesReadBackInANewRuntime) {
    const fs::path dir = fs::temp_directory_path() / ("playroom-settings-" + NewGuid());
    Directory::Create(dir);
    {
        RuntimeOptions options;
        options.application.persistentDataPath = dir;
        options.echoLog = false;
        options.clock = std::make_shared<SimulatedClock>();
        Runtime rt(options);
        // The key holds an equals sign and the value a newline and a backslash, characters that
        // could break a line-based file unless they are encoded when saved.
        StoredSettings::SetString("k=1", "a\nb\\c");
        StoredSettings::SetInt("n", 7);
        StoredSettings::SetFloat("f", 0.5f);
    } // saved at shutdown
    // Appended between the two runtimes, so the second one loads the file with a bad line at the
    // end. That line must be skipped without losing the values before it.
    File::WriteAllText(dir / "settings.txt", File::ReadAllText(dir / "settings.txt") + "damaged line\n");
    {
        RuntimeOptions options;
        options.application.persistentDataPath = dir;
        options.echoLog = false;
        options.clock = std::make_shared<SimulatedClock>();
        Runtime rt(options);
        EXPECT_EQ(StoredSettings::GetString("k=1"), "a\nb\\c");
        EXPECT_EQ(StoredSettings::GetInt("n"), 7);
        EXPECT_FLOAT_EQ(StoredSettings::GetFloat("f"), 0.5f);
        EXPECT_TRUE(StoredSettings::HasKey("n"));
        EXPECT_FALSE(StoredSettings::HasKey("damaged line"));
        EXPECT_EQ(StoredSettings::GetInt("k=1", -1), -1); // not a number: the default
        StoredSettings::DeleteKey("n");
        EXPECT_FALSE(StoredSettings::HasKey("n"));
    }
    fs::remove_all(dir);
}

} // namespace

namespace {

TEST(DebugLogTest, TheEchoShowsWarningsAndErrorsAndPlainMessagesOnlyWhenAsked) {
    struct Case {
        LogType level;
        bool plain, warning, error;
    };
    const Case cases[] = {
        {LogType::Warning, false, true, true}, // the default
        {LogType::Log, true, true, true},      // --verbose
        {LogType::Error, false, false, true},
    };
    Debug::SetEcho(true); // a runtime made without an echo may have switched it off
    for (const auto& c : cases) {
        // The level is a threshold: messages below it are left out of the echo. Exceptions are
        // printed at all three levels, which is why the table has no column for them.
        Debug::SetEchoLevel(c.level);
        ::testing::internal::CaptureStderr();
        Debug::Log("plain line");
        Debug::LogWarning("warning line");
        Debug::LogError("error line");
        Debug::LogException(std::runtime_error("exception line"));
        // Ends the capture in each round, because the test library allows one stderr capture at a
        // time.
        const std::string echoed = ::testing::internal::GetCapturedStderr();
        SCOPED_TRACE(LogTypeName(c.level));
        EXPECT_EQ(echoed.find("[Log] plain line") != std::string::npos, c.plain);
        EXPECT_EQ(echoed.find("[Warning] warning line") != std::string::npos, c.warning);
        EXPECT_EQ(echoed.find("[Error] error line") != std::string::npos, c.error);
        EXPECT_NE(echoed.find("[Exception] exception line"), std::string::npos);
    }
    Debug::SetEchoLevel(LogType::Warning);
}

TEST(DebugLogTest, SubscribersGetTextStackTraceAndTypeAsWritten) {
    std::vector<std::pair<std::string, LogType>> got;
    // The callback holds a reference to the local list, so it must be unsubscribed before the test
    // returns.
    EventToken t = Debug::Subscribe([&](const std::string& text, const std::string& stack, LogType type) {
        EXPECT_TRUE(stack.empty());
        got.emplace_back(text, type);
    });
    // Turning the echo off silences the console alone; subscribers still have to receive the four
    // messages.
    Debug::SetEcho(false);
    Object context("Ctx");
    Debug::Log("plain", &context);
    Debug::LogWarning("careful");
    Debug::LogError(Format("{0} failed", "load"));
    Debug::LogException(std::runtime_error("boom"));
    Debug::SetEcho(true);
    Debug::Unsubscribe(t);
    Debug::Log("after");
    // Four and not five: the message logged after Unsubscribe must not arrive.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], std::make_pair(std::string("plain"), LogType::Log));
    EXPECT_EQ(got[1].second, LogType::Warning);
    EXPECT_EQ(got[2].first, "load failed");
    EXPECT_EQ(got[3], std::make_pair(std::string("boom"), LogType::Exception));
    EXPECT_STREQ(LogTypeName(LogType::Assert), "Assert");
}

} // namespace
