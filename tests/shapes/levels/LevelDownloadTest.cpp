/*
 * Drives the start-up pass over the level files against a local web server and checks whose text
 * each file holds afterwards. Every document names its origin in the Type attribute, so comparing
 * whole files shows whether the old, the downloaded or the built-in copy won. The fixture owns the
 * scheduler, the download manager and the config, and a pass moves on only while a test ticks
 * them. Replies, old files and config must therefore be in place before a pass begins. Later tests
 * check the restorer alone, a development server with faults, and the setting that picks the
 * server.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "src/appstate/AppSettings.h"
#include "src/framework/core/CoroutineManager.h"
#include "src/framework/io/DownloadManager.h"
#include "src/framework/io/FileEx.h"
#include "src/shapes/levels/LevelDownloader.h"
#include "src/shapes/levels/LevelFiles.h"
#include "src/shapes/levels/LevelsRestorer.h"
#include "src/shapes/settings/Config.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWebServer.h"
#include "tools/playroom-server/PlayroomServer.h"

namespace {

using namespace Game::Shapes::Levels;
using Game::Shapes::Engine::Common::CoroutineManager;
using Game::Shapes::Engine::Common::DownloadManager;
using Game::Shapes::Engine::IO::PathEx;
using Game::Shapes::Settings::Config;

// The tag is the mark of origin: LevelsDoc("old-sizes") in sizes.xml after a pass means that the
// file on disk was left alone.
std::string LevelsDoc(const std::string& tag) {
    return "<Levels><Level Id=\"1\" Type=\"" + tag + "\"><Step Id=\"1\" /></Level></Levels>";
}

// Ok comes first and so has the value 0, which is what a map lookup creates for a file without an
// entry. A test that sets no reply therefore gets good documents.
enum class Reply { Ok, Fail, Damaged };

class LevelDownloadTest : public engine::test::EngineTest {
protected:
    // The routes are registered before the server starts, and the config comes last because its
    // address needs the port that Start returns.
    void SetUp() override {
        for (const char* name : {"colors", "sizes", "names"}) {
            engine::Resources::RegisterText(std::string("Reserve/") + name, LevelsDoc(std::string("reserve-") + name));
            // The name is captured as a pointer to a string literal, so it stays valid for
            // requests that arrive long after this loop has ended.
            web->Get(std::string("/shapes/") + name + ".xml", [this, name](const httplib::Request&, httplib::Response& res) {
                // Requests are answered while the test thread goes on ticking, so the reply table
                // is read under the same mutex that SetReply takes.
                std::lock_guard lock(mutex);
                switch (replies[name]) {
                case Reply::Ok: res.set_content(LevelsDoc(std::string("server-") + name), "application/xml"); break;
                case Reply::Fail: res.status = 500; break;
                // No error status is set here, so the transfer itself goes through and only a look
                // at the content can tell that the document is cut off.
                case Reply::Damaged: res.set_content("<Levels><Level Id=\"1\"><Step", "application/xml"); break;
                }
            });
        }
        port = web.Start();
        ASSERT_GT(port, 0);
        config = Config::ForLevelServer("http://127.0.0.1:" + std::to_string(port) + "/");
    }

    std::string Level(const std::string& file) { return PathEx::Combine(LevelsPath(), file); }
    // A file that cannot be opened reads as "<missing>", so a failed comparison tells an absent
    // file from an empty one. Binary mode keeps the bytes as they are on disk.
    std::string Read(const std::string& file) {
        std::ifstream in(Level(file), std::ios::binary);
        return in ? std::string((std::istreambuf_iterator<char>(in)), {}) : std::string("<missing>");
    }
    // The folder is made first because StartupTable removes it before each case. An existing file
    // is cut to nothing and written anew.
    void Put(const std::string& file, const std::string& text) {
        std::filesystem::create_directories(LevelsPath());
        std::ofstream(Level(file), std::ios::binary) << text;
    }
    void SetReply(const char* name, Reply reply) {
        std::lock_guard lock(mutex);
        replies[name] = reply;
    }
    // Ticks like the game's start-up object: frame, scheduler, downloads.
    void Tick() {
        StepFrame();
        scheduler.Update(1.0f / 60);
        downloads.Update(1.0f / 60);
    }
    // The condition is tested before the first tick, so one that already holds costs no frame. The
    // limit is 20 seconds of real time on a clock that never jumps, and false means that it ran
    // out.
    bool TickUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Tick();
            // The pause gives the server and the transfers real time to work. Without it the loop
            // would mostly spin, while each tick still tells the scheduler that 1/60 s has passed.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Runs the start-up pass and returns how often the ready action ran.
    int RunStartup(bool online) {
        // The downloader and the counter are locals that the pass refers to, so this method keeps
        // ticking until the ready action has run before it lets them go.
        LevelDownloader downloader(&scheduler, &downloads, &config);
        int ready = 0;
        UpdateLevelFiles(downloader, config, online, scheduler, [&] { ++ready; });
        // EXPECT is used because ASSERT cannot leave a method that returns a value. After a
        // timeout the result is 0, which also fails the caller's comparison with 1.
        EXPECT_TRUE(TickUntil([&] { return ready > 0; }));
        // A few more ticks show that it runs once.
        for (int i = 0; i < 3; ++i) Tick();
        return ready;
    }

    engine::test::TestWebServer web;
    int port = -1;
    std::mutex mutex;
    std::map<std::string, Reply> replies;
    CoroutineManager scheduler;
    DownloadManager downloads;
    Config config;
};

TEST_F(LevelDownloadTest, StartupTable) {
    struct Case {
        const char* name;
        bool online;
        bool downloadOn;
        Reply colors, sizes, names;
        // Only sizes.xml varies here; colors.xml and names.xml start with their old text in every
        // case.
        bool sizesExistedBefore;
        const char *colorsAfter, *sizesAfter, *namesAfter;
    };
    // Two rules meet in this table. A failed or damaged download keeps the old file and falls back
    // to the built-in copy only if there was none. Offline, or with downloads switched off, the
    // built-in copies replace even old files: colors.xml starts as old-colors in the last two rows
    // and ends as reserve-colors.
    const Case cases[] = {
        {"all succeed", true, true, Reply::Ok, Reply::Ok, Reply::Ok, true, "server-colors", "server-sizes", "server-names"},
        {"one fails, its old file stays", true, true, Reply::Ok, Reply::Fail, Reply::Ok, true, "server-colors", "old-sizes",
         "server-names"},
        {"one fails, its missing file is restored", true, true, Reply::Ok, Reply::Fail, Reply::Ok, false, "server-colors",
         "reserve-sizes", "server-names"},
        {"damaged body is kept out", true, true, Reply::Ok, Reply::Damaged, Reply::Ok, true, "server-colors", "old-sizes",
         "server-names"},
        {"all fail", true, true, Reply::Fail, Reply::Fail, Reply::Fail, true, "old-colors", "old-sizes", "old-names"},
        {"offline restores every built-in copy", false, true, Reply::Ok, Reply::Ok, Reply::Ok, true, "reserve-colors",
         "reserve-sizes", "reserve-names"},
        {"download switched off", true, false, Reply::Ok, Reply::Ok, Reply::Ok, false, "reserve-colors", "reserve-sizes",
         "reserve-names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder. Otherwise the sizes.xml of the case before would
        // remain, and the row that needs it missing would not test a restore.
        std::filesystem::remove_all(LevelsPath());
        Put("colors.xml", LevelsDoc("old-colors"));
        Put("names.xml", LevelsDoc("old-names"));
        if (c.sizesExistedBefore) Put("sizes.xml", LevelsDoc("old-sizes"));
        SetReply("colors", c.colors);
        SetReply("sizes", c.sizes);
        SetReply("names", c.names);
        config.DownloadLevels = c.downloadOn;
        EXPECT_EQ(RunStartup(c.online), 1);
        EXPECT_EQ(Read("colors.xml"), LevelsDoc(c.colorsAfter));
        EXPECT_EQ(Read("sizes.xml"), LevelsDoc(c.sizesAfter));
        EXPECT_EQ(Read("names.xml"), LevelsDoc(c.namesAfter));
        EXPECT_FALSE(std::filesystem::exists(Level("colors.tmp")));
        EXPECT_FALSE(std::filesystem::exists(Level("names.tmp")));
        // The table makes no claim about the temporary file of sizes.xml when its reply failed or
        // was damaged.
        if (c.sizes == Reply::Ok) {
            EXPECT_FALSE(std::filesystem::exists(Level("sizes.tmp")));
        }
    }
}

TEST_F(LevelDownloadTest, OfflineWithAnEmptyDataFolderMakesTheFolder) {
    engine::test::LogRecorder log;
    // The folder must be absent at the start, or the pass would not show that it creates one.
    ASSERT_FALSE(std::filesystem::exists(LevelsPath()));
    EXPECT_EQ(RunStartup(false), 1);
    EXPECT_EQ(Read("colors.xml"), LevelsDoc("reserve-colors"));
    EXPECT_EQ(Read("sizes.xml"), LevelsDoc("reserve-sizes"));
    EXPECT_EQ(Read("names.xml"), LevelsDoc("reserve-names"));
    EXPECT_EQ(log.Count(engine::LogType::Log, "Restore levels from reserve"), 1);
    // The text contains True only if the folder exists by the time the line is logged, so this
    // also fixes the order: make the folder, then report it.
    EXPECT_EQ(log.Count(engine::LogType::Log, "Levels Directory '" + LevelsPath() + "' Exist = True"), 1);
}

TEST_F(LevelDownloadTest, LeftoverTemporaryFileIsDeletedBeforeTheDownload) {
    Put("colors.tmp", "half a file");
    Put("colors.xml", LevelsDoc("old-colors"));
    // The download has to fail here. After a successful one the leftover could have been
    // overwritten and moved into place, and its absence would not prove that it was deleted first.
    SetReply("colors", Reply::Fail);
    EXPECT_EQ(RunStartup(true), 1);
    EXPECT_FALSE(std::filesystem::exists(Level("colors.tmp")));
    EXPECT_EQ(Read("colors.xml"), LevelsDoc("old-colors"));
}

TEST_F(LevelDownloadTest, CompletionRunsOnceAfterTheLastDownload) {
    LevelDownloader downloader(&scheduler, &downloads, &config);
    int done = 0;
    downloader.DownloadFiles().OnDone([&] {
        ++done;
        // Every file is in place when the action runs.
        EXPECT_EQ(Read("names.xml"), LevelsDoc("server-names"));
        // The counter has already dropped to zero when the action runs, so an action may rely on
        // it.
        EXPECT_EQ(downloader.DownloadingFileCount(), 0);
    });
    // The three downloads need not have begun when DownloadFiles returns, so the test ticks until
    // the first shows up. A timeout is not checked here because the next line would report it as a
    // wrong count.
    TickUntil([&] { return downloader.DownloadingFileCount() > 0; });
    EXPECT_EQ(downloader.DownloadingFileCount(), 3);
    ASSERT_TRUE(TickUntil([&] { return done > 0; }));
    // Ticking until the scheduler is empty gives a second call its chance to happen before the
    // count is compared.
    TickUntil([&] { return scheduler.Count() == 0; });
    EXPECT_EQ(done, 1);
}

TEST_F(LevelDownloadTest, TryRestoreCopiesOnlyMissingFiles) {
    engine::test::LogRecorder log;
    // The tag is neither old nor reserve, so the later comparison proves that an existing readable
    // file is not touched.
    Put("colors.xml", LevelsDoc("kept"));
    LevelsRestorer::TryRestoreFiles();
    EXPECT_EQ(Read("colors.xml"), LevelsDoc("kept"));
    EXPECT_EQ(Read("sizes.xml"), LevelsDoc("reserve-sizes"));
    EXPECT_EQ(Read("names.xml"), LevelsDoc("reserve-names"));
    EXPECT_EQ(log.Count(engine::LogType::Log, "Try Restore colors.xml"), 0);
    EXPECT_EQ(log.Count(engine::LogType::Log, "Try Restore sizes.xml"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Log, "Restore names.xml"), 1);
}

TEST_F(LevelDownloadTest, TryRestoreReplacesALevelFileThatDoesNotRead) {
    Put("colors.xml", "<Levels><Level Id=\"1\"><Step Id=");
    Put("sizes.xml", LevelsDoc("kept"));
    // The length is given because the text begins with a zero byte, at which the plain constructor
    // would stop and give an empty string. The 20 bytes are the 19 written in the literal and its
    // closing zero.
    Put("names.xml", std::string("\x00\x01 not a level file", 20));
    LevelsRestorer::TryRestoreFiles();
    EXPECT_EQ(Read("colors.xml"), LevelsDoc("reserve-colors"));
    EXPECT_EQ(Read("sizes.xml"), LevelsDoc("kept"));
    EXPECT_EQ(Read("names.xml"), LevelsDoc("reserve-names"));
}

// The development server's level routes, with its fault switch on one file each.
TEST_F(LevelDownloadTest, PlayroomServerLevelsWithFaults) {
    using playroom_server::Fault;
    // The server reads from a folder of its own, so the files it offers are not the ones that the
    // pass writes.
    const std::filesystem::path folder = std::filesystem::path(engine::Application::persistentDataPath()) / "served";
    std::filesystem::create_directories(folder);
    for (const char* name : {"colors", "sizes", "names"})
        std::ofstream(folder / (std::string(name) + ".xml"), std::ios::binary) << LevelsDoc(std::string("served-") + name);
    playroom_server::PlayroomServer server;
    server.ServeLevels(folder);
    const int served = server.Start();
    ASSERT_GT(served, 0);
    // This address has no slash at the end, while SetUp passes one. Both forms must lead to the
    // same routes.
    config = Config::ForLevelServer("http://127.0.0.1:" + std::to_string(served));
    struct Case {
        const char* name;
        Fault fault;
        // The file that the fault applies to. An empty path stands for all three, as the last row
        // shows.
        const char* path;
        const char *colors, *sizes, *names;
    };
    const Case cases[] = {
        {"all succeed", Fault::None, "", "served-colors", "served-sizes", "served-names"},
        {"sizes answers 500", Fault::Status500, "sizes.xml", "served-colors", "old-sizes", "served-names"},
        {"names sends half a document", Fault::MalformedBody, "names.xml", "served-colors", "served-sizes", "old-names"},
        {"colors drops the connection", Fault::CloseConnection, "colors.xml", "old-colors", "served-sizes", "served-names"},
        {"every file fails", Fault::Status503, "", "old-colors", "old-sizes", "old-names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three old files are put back for each case, so a fault shows as old text and not as
        // a result left from the case before.
        Put("colors.xml", LevelsDoc("old-colors"));
        Put("sizes.xml", LevelsDoc("old-sizes"));
        Put("names.xml", LevelsDoc("old-names"));
        server.faults().Set({c.fault, -1, 2, c.path});
        EXPECT_EQ(RunStartup(true), 1);
        EXPECT_EQ(Read("colors.xml"), LevelsDoc(c.colors));
        EXPECT_EQ(Read("sizes.xml"), LevelsDoc(c.sizes));
        EXPECT_EQ(Read("names.xml"), LevelsDoc(c.names));
    }
    // Five cases ask for three files each, which makes 15. Requests that met a fault are counted
    // too, and a retry would push the number higher.
    EXPECT_EQ(server.requestCount("levels"), 15);
}

TEST_F(LevelDownloadTest, LevelServerIsASetting) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Reload reads it.
    std::ofstream(PathEx::Combine(engine::Application::persistentDataPath(), "settings.json"))
        << R"({"shapes_level_server": "https://levels.test.example/"})";
    AppSettings::Reload();
    const Config fromSettings = Config::FromAppSettings();
    // The setting ends in a slash, yet the address has just one before "shapes".
    EXPECT_EQ(fromSettings.ColorGameUrl, "https://levels.test.example/shapes/colors.xml");
    EXPECT_EQ(fromSettings.SizeGameUrl, "https://levels.test.example/shapes/sizes.xml");
    EXPECT_EQ(fromSettings.NameGameUrl, "https://levels.test.example/shapes/names.xml");
    // The settings text does not mention downloads, so this is the value used when nothing is
    // said.
    EXPECT_TRUE(fromSettings.DownloadLevels);
    // Removing the file and reloading checks the default server, and also keeps the test address
    // out of the settings that later tests see.
    std::filesystem::remove(PathEx::Combine(engine::Application::persistentDataPath(), "settings.json"));
    AppSettings::Reload();
    EXPECT_EQ(Config::FromAppSettings().ColorGameUrl, std::string(Config::kDefaultLevelServer) + "/shapes/colors.xml");
}

} // namespace
