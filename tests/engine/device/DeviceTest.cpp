#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/device/Device.h"
#include "engine/device/DeviceId.h"
#include "engine/device/JsonLinesAnalytics.h"
#include "engine/device/SecretStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"

using namespace engine;

namespace {

class DeviceTest : public test::EngineTest {
protected:
    std::filesystem::path data() const { return engine.persistentDataPath(); }
    // Parses each line by itself; a malformed line makes parse throw and so fails the calling
    // test.
    std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(DeviceTest, DesktopAnalyticsAppendOneJsonLinePerCall) {
    Device::InstallDesktop(data());
    Device::appMetrica().ReportEvent("start_game", SdkParams{{"game_type", "Cars"}});
    Device::amplitude().init("secret-project-key");
    Device::amplitude().logEvent("tut_complete");
    Device::amplitude().setUserProperty("Sessions", 3);
    auto lines = Lines(data() / "analytics-sdk.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["sdk"], "appmetrica");
    EXPECT_EQ(lines[0]["name"], "start_game");
    EXPECT_EQ(lines[0]["params"]["game_type"], "Cars");
    EXPECT_EQ(lines[1]["call"], "init");
    EXPECT_EQ(lines[2]["name"], "tut_complete");
    EXPECT_FALSE(lines[2].contains("params"));
    EXPECT_EQ(lines[3]["value"], 3);
    // Searches the raw text instead of parsed fields, so the key passed to init would be found
    // under whatever name it had been written.
    std::ifstream in(data() / "analytics-sdk.jsonl");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("secret-project-key"), std::string::npos);
}

TEST_F(DeviceTest, DeviceIdIsKeptAcrossLaunches) {
    const auto file = data() / "device-id.txt";
    const std::string first = DesktopDeviceId::LoadOrCreate(file);
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(DesktopDeviceId::LoadOrCreate(file), first);
    // Content that is not an id must be replaced and the new one saved, which the third load
    // proves by returning it again. The 36 characters are 32 hex digits and 4 dashes.
    std::ofstream(file) << "garbage";
    const std::string replaced = DesktopDeviceId::LoadOrCreate(file);
    EXPECT_NE(replaced, first);
    EXPECT_EQ(DesktopDeviceId::LoadOrCreate(file), replaced);
}

TEST_F(DeviceTest, InstallDesktopFillsTheUniqueIdentifierOnce) {
    // Emptied first so that the install has to supply the id; the second install must then leave
    // it alone.
    SystemInfo::info().deviceUniqueIdentifier.clear();
    Device::InstallDesktop(data());
    const std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 36u);
    Device::InstallDesktop(data());
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
}

TEST_F(DeviceTest, SecretsAreOwnerOnlyAndSurviveAReload) {
    const auto file = data() / "secrets.json";
    {
        FileSecretStore store(file);
        EXPECT_FALSE(store.Get("user_key"));
        store.Set("user_key", "k1");
    }
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits, leaving read and write for the owner and nothing for
    // anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    FileSecretStore again(file);
    EXPECT_EQ(again.Get("user_key"), std::optional<std::string>("k1"));
    again.Remove("user_key");
    // A new store reads from disk, so this shows that Remove was saved and not merely applied in
    // memory.
    EXPECT_FALSE(FileSecretStore(file).Get("user_key"));
}

TEST_F(DeviceTest, ADamagedSecretFileStartsEmpty) {
    const auto file = data() / "secrets.json";
    std::ofstream(file) << "{not json";
    FileSecretStore store(file);
    EXPECT_FALSE(store.Get("user_key"));
    // The unreadable file must not block later writes: this one replaces it with valid content.
    store.Set("a", "b");
    EXPECT_EQ(FileSecretStore(file).Get("a"), std::optional<std::string>("b"));
}

TEST_F(DeviceTest, AFailedSecretWriteLeavesNoTemporaryCopy) {
    const auto file = data() / "secrets.json";
    std::filesystem::create_directories(file / "in-the-way"); // the rename over it fails
    FileSecretStore store(file);
    EXPECT_THROW(store.Set("user_key", "k1"), IoError);
    // Throwing is not enough: a temporary file left behind would still hold the secret.
    EXPECT_FALSE(std::filesystem::exists(data() / "secrets.json.tmp"));
}

TEST_F(DeviceTest, ADeviceIdThatCannotBeKeptLivesForTheSession) {
    std::ofstream(data() / "a-file") << "x";
    std::filesystem::create_directories(data() / "dir-in-place" / "device-id.txt" / "child");
    const std::filesystem::path cases[] = {
        data() / "dir-in-place" / "device-id.txt", // a folder where the file belongs
        data() / "a-file" / "device-id.txt",       // the data folder cannot be created
    };
    for (const auto& path : cases) {
        SCOPED_TRACE(path.string());
        test::LogRecorder log;
        std::string id;
        // Either obstacle must still yield a usable id, with one logged error in place of an
        // exception.
        EXPECT_NO_THROW(id = DesktopDeviceId::LoadOrCreate(path));
        EXPECT_EQ(id.size(), 36u);
        EXPECT_EQ(log.Count(LogType::Error, "device id"), 1);
    }
}

TEST_F(DeviceTest, AnalyticsLogWarnsOfAFailedWriteAndStartsAfterATornLine) {
    {
        // On Linux this device can be opened, but writes to it fail as if the disk were full.
        JsonLinesLog full("/dev/full");
        test::LogRecorder log;
        full.Append({{"sdk", "appmetrica"}});
        full.Append({{"sdk", "appmetrica"}});
        EXPECT_EQ(log.Count(LogType::Warning, "analytics log"), 1); // once per run of failures
    }
    const auto file = data() / "analytics-sdk.jsonl";
    std::ofstream(file) << "{\"sdk\":\"appmetrica\"}\n{\"sdk\":\"ampl"; // torn by a full disk
    JsonLinesLog log(file);
    // The torn line has no newline, so the log must start a new one first; otherwise this record
    // would be glued to the fragment. The file then holds three lines: whole, torn and new.
    log.Append({{"sdk", "amplitude"}, {"call", "init"}});
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"sdk\":\"ampl");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["call"], "init");
}

TEST_F(DeviceTest, WithoutAnInstallTheDesktopStandInsAreUsed) {
    SystemInfo::info().deviceUniqueIdentifier.clear();
    EXPECT_EQ(Device::deviceUniqueIdentifier().size(), 36u);
    EXPECT_EQ(Device::country().getCountry(), "");
    EXPECT_EQ(Device::android().sdkLevel(), 0);
    EXPECT_THROW(Device::android().androidId(), std::runtime_error);
    // With nothing installed, the first use still has to write to the default log in the
    // persistent data folder.
    Device::appMetrica().ReportEvent("x");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Application::persistentDataPath()) / "analytics-sdk.jsonl"));
}

TEST_F(DeviceTest, FakesRecordAndCanFail) {
    // The returned handles refer to the same fakes that Device now uses, so calls made through
    // Device can be inspected here.
    auto fakes = Device::InstallFakes();
    Device::amplitude().setUserProperty("tut_is_complete", true);
    ASSERT_EQ(fakes.amplitude->calls.size(), 1u);
    EXPECT_EQ(*fakes.amplitude->calls[0].value, true);
    fakes.country->fail = true;
    EXPECT_THROW(Device::country().getCountry(), std::runtime_error);
    // The failed call is counted too, so the fake records it before throwing.
    EXPECT_EQ(fakes.country->calls, 1);
}

} // namespace
