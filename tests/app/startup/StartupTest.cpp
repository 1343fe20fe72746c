// The real app starting on a hostile installation: no built-in content, a data folder it cannot
// write, and a damaged file in place of each of its data files. It must reach the menu each time.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "app/StartScene.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/RenderModule.h"
#include "src/foundation/Prefs.h"
#include "src/appstate/ConstantsQ4.h"
#include "tests/support/HeadlessRuntime.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBuiltin = PLAYROOM_BUILTIN_DATA;

// Every file the app keeps in its data folder, and the one in its cache folder.
const char* const kDataFiles[] = {
    "prefs-defaults.txt", "prefs-user-prefs.txt", "prefs-user-prefs-sync.txt", "prefs-user.txt",
    "device-id.txt",      "secrets.json",         "settings.json",             "settings.txt",
    "analytics-sdk.jsonl", "files/ContentCache/catalog.json",
};

class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("playroom-startup-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(path / "data", fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
    fs::path path;
};

void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A scratch environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (saved_) ::setenv(name_, saved_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// Runs the start-up path in this process on `data` (the app's data folder) and reports whether
// the menu scene became active.
bool ReachesTheMenu(const fs::path& data, const fs::path& builtin) {
    ScopedEnv builtinData("PLAYROOM_DATA_DIR", builtin.string());
    ScopedEnv server("PLAYROOM_CONTENT_URL", "http://127.0.0.1:9"); // nothing listens there
    engine::RuntimeOptions options;
    options.application.persistentDataPath = data;
    options.echoLog = false;
    engine::test::HeadlessRuntime app(options);
    engine::InstallRenderModule(app.runtime(), std::make_unique<engine::HeadlessBackend>(1280, 720));
    // What an earlier start in this process left behind (the device stand-ins and the stores
    // belong to the runtime).
    engine::SystemInfo::info().deviceUniqueIdentifier.clear();
    playroom::LoadStartScene();
    for (int frame = 0; frame < 600; ++frame) {
        app.StepFrame();
        if (engine::SceneManager::GetActiveScene().name() == ConstantsQ4::MenuScene) {
            app.StepFrames(120); // the menu keeps running
            return engine::SceneManager::GetActiveScene().name() == ConstantsQ4::MenuScene;
        }
    }
    return false;
}

struct AppRun {
    int status = -1; // exit code, or 128 + signal
    std::string errors;
};

// The app binary itself, headless, with its data and cache under `home`.
AppRun RunApp(const fs::path& home, const fs::path& builtin, int frames, const std::string& extra = "") {
    const fs::path errors = home / "stderr.txt";
    const std::string command = "env XDG_DATA_HOME='" + (home / "share").string() + "' XDG_CACHE_HOME='" +
                                (home / "cache").string() + "' PLAYROOM_DATA_DIR='" + builtin.string() +
                                "' PLAYROOM_CONTENT_URL=http://127.0.0.1:9 '" PLAYROOM_APP_BINARY "' --headless --frames " +
                                std::to_string(frames) + " " + extra + " 2>'" + errors.string() + "' >/dev/null";
    const int raw = std::system(command.c_str());
    AppRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
    std::ifstream in(errors);
    run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

TEST(AppStartup, ReachesTheMenuWithAnEmptyContentFolder) {
    TempFolder t;
    fs::create_directories(t.path / "builtin");
    EXPECT_TRUE(ReachesTheMenu(t.path / "data", t.path / "builtin"));
    // The process as shipped: no crash, and the missing sounds are reported once each.
    const AppRun run = RunApp(t.path, t.path / "builtin", 300);
    EXPECT_EQ(run.status, 0) << run.errors.substr(0, 4000);
}

TEST(AppStartup, ReachesTheMenuWithADataFolderItCannotWrite) {
    TempFolder t;
    // A file where the data folder's parent should be: the folder can be neither made nor written,
    // also for a privileged user.
    WriteBytes(t.path / "blocked", "not a folder");
    EXPECT_TRUE(ReachesTheMenu(t.path / "blocked" / "data", kBuiltin));
    // A read-only folder (0555) without a device id.
    fs::create_directories(t.path / "data");
    fs::permissions(t.path / "data", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_TRUE(ReachesTheMenu(t.path / "data", kBuiltin));
    // The device id's file replaced by a folder.
    fs::permissions(t.path / "data", fs::perms::owner_all);
    fs::remove(t.path / "data" / "device-id.txt"); // a privileged user could write it above
    fs::create_directories(t.path / "data" / "device-id.txt" / "inside");
    EXPECT_TRUE(ReachesTheMenu(t.path / "data", kBuiltin));
}

TEST(AppStartup, ReachesTheMenuWithADamagedFileInPlaceOfEachDataFile) {
    const std::string damage[] = {
        std::string(),                                   // empty
        std::string(64, '\0'),                           // zeroed
        std::string("\x00\xb4\x00\x00\x90\x04\x7f\xff\xff", 9), // cut short
        std::string("{\"bundles\": [", 13),              // torn text
    };
    for (const std::string& bytes : damage) {
        SCOPED_TRACE(bytes.size());
        TempFolder t;
        for (const char* file : kDataFiles) WriteBytes(t.path / "data" / file, bytes);
        EXPECT_TRUE(ReachesTheMenu(t.path / "data", kBuiltin));
    }
}

TEST(AppStartup, ErrorsReachStandardErrorByDefault) {
    TempFolder t;
    WriteBytes(t.path / "share" / "playroom" / "prefs-user-prefs.txt", std::string(64, '\0'));
    const AppRun run = RunApp(t.path, kBuiltin, 300);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.errors.find("[Error] Prefs: store file"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("[Log]"), std::string::npos); // plain messages only with --verbose
    // The damaged store was kept beside the new one.
    EXPECT_TRUE(fs::exists(t.path / "share" / "playroom" / "prefs-user-prefs.txt.damaged"));
    const AppRun verbose = RunApp(t.path, kBuiltin, 300, "--verbose");
    EXPECT_EQ(verbose.status, 0);
    EXPECT_NE(verbose.errors.find("[Log] "), std::string::npos) << verbose.errors;
}

} // namespace
