/*
 * Exercises the user model that keeps account data, flags, tutorial progress and optional
 * properties in preference stores and passes some of them on to analytics. Each test creates its
 * own Install, a data folder, and starts one or more launches on it; a launch in an inner block
 * ends before the next one reads what it left behind. Results are checked through the model's
 * getters, through stores opened again by name, and through the calls recorded by the fake
 * services. Some tests start with wakeUser off, so that stored data or the secret store can be put
 * in place before the model is first used.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "engine/device/SecretStore.h"
#include "tests/appstate/AppLaunch.h"
#include "tests/support/LogRecorder.h"

using namespace appstate_test;

namespace {

// Casts the signed difference type of std::count to int, so the results compare directly with int
// literals.
int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

TEST(UserModelTest, FreshInstallDefaults) {
    Install install;
    Launch l(install);
    UserPreferences& u = l.user();
    EXPECT_EQ(u.UserID(), "");
    EXPECT_EQ(u.UserEmail(), "");
    // The account key is an optional, so a missing key can be told apart from an empty one, while
    // the ID and the e-mail fall back to an empty string.
    EXPECT_FALSE(u.userKey().has_value());
    // This flag starts as true, unlike isRated below, so the defaults of the flags cannot be
    // merged into a single false.
    EXPECT_TRUE(u.likeApp());
    EXPECT_FALSE(u.isRated());
    EXPECT_EQ(u.PartnerID(), 0);
    EXPECT_EQ(u.trackFinishCount(), 0);
}

TEST(UserModelTest, AValueOfAnotherKindReadsAsTheDefault) {
    Install install;
    Launch l(install);
    // Puts a number under a key that the getter reads as text. The mismatch has to end in the
    // default, without a conversion to "5" and without an exception.
    l.user().prefs().Set("user_id", Value(5));
    EXPECT_EQ(l.user().UserID(), "");
}

TEST(UserModelTest, FlagsByNameSurviveARestart) {
    Install install;
    {
        Launch l(install);
        l.user().SetTutorialPass("Sizes", true);
        l.user().SetStatusOfAttraction("Cars", true);
        l.user().SetServerSyncTime(77);
    }
    Launch l(install);
    EXPECT_TRUE(l.user().GetTutorialPass("Sizes"));
    EXPECT_FALSE(l.user().GetTutorialPass("Lullaby"));
    EXPECT_TRUE(l.user().GetStatusOfAttraction("Cars"));
    // The stored key is a fixed prefix plus the name passed in. Changing the prefix would lose the
    // flags that existing installs have already saved.
    EXPECT_TRUE(l.user().prefs().HasKey("is_pass_tutorial_Sizes"));
    EXPECT_EQ(l.user().serverSyncTime(), 77);
    // Two pairs of accessors differ only in letter case and must share one value: 77 was written
    // by SetServerSyncTime and read by serverSyncTime, and now 5 goes in and out through the other
    // spellings.
    l.user().SetserverSyncTime(5);
    EXPECT_EQ(l.user().ServerSyncTime(), 5);
}

TEST(UserModelTest, RatedFlagIsSavedAtOnce) {
    Install install;
    Launch l(install);
    l.user().SetisRated(true);
    // This flag lives in the store named defaults, not in user-prefs. It is read back while the
    // launch is still running, so the setter itself has to save it.
    EXPECT_EQ(Prefs::Load("defaults").Get<bool>("is_rated", false), true);
}

// The second slide event is dropped because the first one left a flag behind. The tap on the main
// menu button then completes the tutorial, which sends tut_complete and sets the tut_is_complete
// property once each.
TEST(UserModelTest, TutorialEventsGoOutOncePerInstall) {
    Install install;
    Launch l(install);
    UserPreferences& u = l.user();
    const EventParams tile{{"game_type", Value("Cars")}};
    u.TutorialSendEvent("tut_Main_menu_slide", tile);
    u.TutorialSendEvent("tut_Main_menu_slide", tile);
    EXPECT_EQ(Count(l.fakes.amplitude->events(), "tut_Main_menu_slide"), 1);
    EXPECT_FALSE(u.tut_complete());

    u.TutorialSendEvent("tut_Main_menu_tap_button", tile);
    EXPECT_TRUE(u.tut_complete());
    EXPECT_EQ(Count(l.fakes.amplitude->events(), "tut_complete"), 1);
    auto prop = l.fakes.amplitude->Find("setUserProperty", "tut_is_complete");
    ASSERT_EQ(prop.size(), 1u);
    EXPECT_EQ(*prop[0].value, true);

    // Clears the stored flag of the tap, so the tap no longer counts as sent. tut_complete must
    // still stay at one, which means that completion cannot rest on the tap's flag alone.
    u.prefs().Set("tut_Main_menu_tap_button", Value(false));
    u.TutorialSendEvent("tut_Main_menu_tap_button", tile);
    EXPECT_EQ(Count(l.fakes.amplitude->events(), "tut_complete"), 1);
}

TEST(UserModelTest, TutorialEventsWaitForPermission) {
    Install install;
    Launch l(install);
    UserPreferences& u = l.user();
    u.SetCanTutorialMetrica(false);
    u.TutorialSendEvent("tut_Main_menu_slide", std::nullopt);
    EXPECT_EQ(Count(l.fakes.amplitude->events(), "tut_Main_menu_slide"), 0);
    // The flag is stored under the event's own name. An event held back for lack of permission
    // must not set it, or the event would count as sent and be lost once permission is given.
    EXPECT_FALSE(u.prefs().HasKey("tut_Main_menu_slide"));
}

TEST(UserModelTest, OptionalPropertiesReplaceByKey) {
    Install install;
    LaunchOptions o;
    o.analytics = false; // the first launch then stores no "version" of its own
    Launch l(install, o);
    UserPreferences& u = l.user();
    u.AddOrUpdate_in_UserOptionalProperty("version", Value("1.0"));
    u.AddOrUpdate_in_UserOptionalProperty("version", Value("2.0"));
    EXPECT_EQ(u.UserOptionalProperty_Keys(), (std::vector<std::string>{"version"}));
    ASSERT_EQ(u.UserOptionalProperty_Values().size(), 1u);
    // Keys and values are two parallel arrays matched by position. Updating an existing key
    // replaces the value at its index, so one entry remains and it holds 2.0.
    EXPECT_EQ(u.UserOptionalProperty_Values()[0], Value("2.0"));

    Table more;
    more.set(Value("a"), Value(1));
    more.set(Value("version"), Value("3.0"));
    // When the value is a table, its entries are merged one by one and the key passed beside it is
    // not stored. Here version is replaced at index 0 with 3.0 and a is appended at index 1.
    u.AddOrUpdate_in_UserOptionalProperty("ignored", more);
    EXPECT_EQ(u.UserOptionalProperty_Keys(), (std::vector<std::string>{"version", "a"}));
    EXPECT_EQ(u.UserOptionalProperty_Values()[0], Value("3.0"));
    // Both arrays are on disk after every change.
    auto reopened = Prefs::Load("user-prefs");
    EXPECT_EQ(reopened.Get<std::vector<Value>>("UserOptionalProperty_Values", {}).size(), 2u);
}

TEST(UserModelTest, UnpairedOptionalPropertiesNeverTravel) {
    Install install;
    Launch l(install);
    UserPreferences& u = l.user();
    // The launch stored a value for version alone, so orphan at index 1 has no partner in the
    // values array. Code that pairs the arrays has to stop at the shorter one.
    u.SetUserOptionalProperty_Keys({"version", "orphan"}); // as an interrupted older build could leave them
    l.client().SendEvent("start_game", EventParams{{"game_type", Value("Cars")}});
    Value last;
    // Ends up with the last record of the queue. This works because the queue is walked in the
    // order records were added, which puts the start_game just sent at the end.
    for (const auto& [k, record] : l.client().prefsToSync()) last = record;
    EXPECT_TRUE(last.table().contains(Value("version")));
    EXPECT_FALSE(last.table().contains(Value("orphan")));
}

TEST(UserModelTest, UserPropertiesDoNothingWhileAnalyticsIsOff) {
    Install install;
    LaunchOptions o;
    o.analytics = false;
    Launch l(install, o);
    l.user().SetUserProperty("Current_Version", EventParams{{"version", Value("9")}});
    EXPECT_TRUE(l.fakes.amplitude->calls.empty());
    // The property is not kept for later either: with analytics off, neither the service nor the
    // stored arrays may change.
    EXPECT_TRUE(l.user().UserOptionalProperty_Keys().empty());
}

TEST(UserModelTest, AccountKeyLivesInTheSecretStoreOnly) {
    Install install;
    {
        // An earlier build kept the key in the preference file.
        Launch l(install, {.wakeUser = false});
        auto store = Prefs::Load("user-prefs");
        store.Set("user_key", Value("k-123"));
    }
    Launch l(install, {.wakeUser = false});
    // The secret store has to be in place before l.user() is first called, because the key left in
    // the preference file is moved into whichever store is installed. The fakes are passed along
    // again since Install takes the whole set of services.
    auto secrets = std::make_shared<engine::FileSecretStore>(install.data() / "secrets.json");
    engine::Device::Install({l.fakes.appMetrica, l.fakes.amplitude, l.fakes.country, l.fakes.android, secrets});
    UserPreferences& u = l.user();
    EXPECT_EQ(u.userKey(), std::optional<std::string>("k-123"));
    // Checked after the key has been read: by then it must have left the preference file, so that
    // it exists in one place.
    EXPECT_FALSE(Prefs::Load("user-prefs").HasKey("user_key"));
    struct stat st {};
    ASSERT_EQ(::stat((install.data() / "secrets.json").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions; 0600 means that the owner
    // alone can read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    u.SetuserKey("k-456");
    // A second store object on the same path reads the file afresh, which proves that the new key
    // reached the disk and not just the memory of the first object.
    EXPECT_EQ(engine::FileSecretStore(install.data() / "secrets.json").Get("user_key"), std::optional<std::string>("k-456"));
    u.SetuserKey(std::nullopt);
    EXPECT_FALSE(u.userKey().has_value());
}

TEST(UserModelTest, AnAccountKeyThatCannotMoveStaysInThePreferenceStore) {
    Install install;
    {
        Launch l(install, {.wakeUser = false});
        Prefs::Load("user-prefs").Set("user_key", Value("k-123"));
    }
    // A regular file takes the name of the folder, so secrets.json cannot be created beneath it.
    // The temporary stream closes at the end of the statement, before the store is used.
    std::ofstream(install.data() / "blocked") << "a file where the secrets' folder should be";
    Launch l(install, {.wakeUser = false});
    auto secrets = std::make_shared<engine::FileSecretStore>(install.data() / "blocked" / "secrets.json");
    engine::Device::Install({l.fakes.appMetrica, l.fakes.amplitude, l.fakes.country, l.fakes.android, secrets});
    // Has to exist before the key is read, since it counts the error logged by the failed move.
    engine::test::LogRecorder log;
    std::optional<std::string> key;
    EXPECT_NO_THROW(key = l.user().userKey());
    EXPECT_EQ(key, std::optional<std::string>("k-123"));
    // The old copy may be erased only after the new one is stored. Here the move fails, so the key
    // stays where it was, is still returned, and one error is logged.
    EXPECT_TRUE(Prefs::Load("user-prefs").HasKey("user_key"));
    EXPECT_EQ(log.Count(engine::LogType::Error, "account key"), 1);
}

TEST(UserModelTest, OperatingSystemTextIsCutBeforeTheSlash) {
    struct Case {
        const char* os;
        const char* info;
    };
    // The cut falls one character before the slash, to drop the space that normally stands there.
    // In the first row the slash is at index 14 and 13 characters remain. In "ab/x" it is at index
    // 2, so one letter is left even though there is no space. At index 0 or 1 nothing would
    // remain, so the text is kept whole.
    const Case cases[] = {
        {"Android OS 11 / API-30 (RP1A)", "Android OS 11"},
        {"Linux", "Linux"},
        {"/x", "/x"},
        {"a/x", "a/x"},
        {"ab/x", "a"},
    };
    Install install;
    Launch l(install, {.wakeUser = false});
    for (const auto& c : cases) {
        engine::SystemInfo::info().operatingSystem = c.os;
        EXPECT_EQ(UserPreferences::OperationSystemInfo(), c.info) << c.os;
    }
}

TEST(UserModelTest, DeviceIdByPlatform) {
    Install install;
    Launch l(install, {.wakeUser = false});
    // Set after the launch has started and read at the time of the call, so GetDeviceID must not
    // depend on a value remembered from startup.
    engine::SystemInfo::info().deviceUniqueIdentifier = "desktop-id";
    EXPECT_EQ(UserPreferences::GetDeviceID(), "desktop-id");
}

} // namespace
