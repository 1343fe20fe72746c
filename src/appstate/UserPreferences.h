#pragma once
// The persistent user model, kept in the preference store "user-prefs" (and "is_rated" in the
// default store). Every setter saves at once. Waking counts a session and keeps the version
// history; a re-enable more than 60 seconds after a disable counts another session.
//
// The account key ("user_key") is kept in the device's secret store, not in the preference
// file; a key left in "user-prefs" by an earlier build moves there when the store is opened.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "src/appstate/EventParams.h"
#include "src/foundation/DateTime.h"
#include "src/foundation/Prefs.h"
#include "src/foundation/Singleton.h"

class UserPreferences : public Singleton<UserPreferences> {
public:
    engine::Event<> onLanguageChange;
    int timeStamp = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

    Prefs::Data& prefs();
    void Save();

    // Account.
    std::string UserID();
    void SetUserID(const std::string& value);
    std::optional<std::string> userKey();
    void SetuserKey(const std::optional<std::string>& value);
    std::string UserEmail();
    void SetUserEmail(const std::string& value);
    int PartnerID();
    void SetPartnerID(int value);
    bool isSignedIn();
    void SetisSignedIn(bool value);
    int ServerSyncTime();
    void SetServerSyncTime(int value);
    int serverSyncTime();
    void SetserverSyncTime(int value); // also stores the device's time under "device_sync_time"

    // Rating, privacy, progress.
    int rateShowCount();
    void SetrateShowCount(int value);
    bool likeApp();
    void SetlikeApp(bool value);
    bool privacyPolicyAccepted();
    void SetprivacyPolicyAccepted(bool value);
    int trackFinishCount();
    void SettrackFinishCount(int value);
    bool isRated();
    void SetisRated(bool value);

    bool GetTutorialPass(const std::string& scene);
    void SetTutorialPass(const std::string& scene, bool value);
    bool GetStatusOfAttraction(const std::string& attractionName);
    void SetStatusOfAttraction(const std::string& attractionName, bool value);

    // Sessions and versions.
    int Session();
    void SetSession(int n);
    int SessionWithIncrement();
    std::string lastAppVersion();
    void SetlastAppVersion(const std::string& v);
    std::vector<std::string> appAllVersions();
    void SetappAllVersions(const std::vector<std::string>& versions);
    bool isOnVersionUpdated();
    void SetisOnVersionUpdated(bool value);
    bool IsOldUser();
    void SetIsOldUser(bool value);
    std::string MinAppVersion();
    int launch_first_time();
    void Setlaunch_first_time(int value);
    bool setUserProperties();
    void SetsetUserProperties(bool value);
    bool CanTutorialMetrica();
    void SetCanTutorialMetrica(bool value);
    bool IsCanTutorialMetrica();
    void SetIsCanTutorialMetrica(bool value);
    void OnVersionUpdatedForSession();
    void InitUserProps(const std::string& lastVersion);

    // Tutorial events, once per install.
    bool tut_complete();
    void Settut_complete(bool value);
    void TutorialSendEvent(const std::string& eventName, const std::optional<EventParams>& eventParams);
    void Update_tut_complete();

    // Optional user properties sent with every queued event.
    std::vector<std::string> UserOptionalProperty_Keys();
    void SetUserOptionalProperty_Keys(const std::vector<std::string>& keys);
    std::vector<Value> UserOptionalProperty_Values();
    void SetUserOptionalProperty_Values(const std::vector<Value>& values);
    void AddOrUpdate_in_UserOptionalProperty(const std::string& key, const Value& value);
    void AddOrUpdate_in_UserOptionalProperty(const std::string& eventName, const Table& hashtable);

    // Amplitude user properties; nothing while analytics is disabled.
    void SetUserProperty(const std::string& prop, const EventParams& values);
    void SetUserProperty(const std::string& prop, int value);
    void AddUserProperty(const std::string& prop, const EventParams& values);
    void AddUserProperty(const std::string& prop, int value);
    void SetUserProperty_Only_Amplitude(const std::string& prop, int value);
    void SetUserProperty_Only_Amplitude(const std::string& prop, bool value);
    void SetUserProperty_Only_Amplitude(const std::string& prop, const EventParams& values);

    struct ProfileUpdate {
        std::string name;
        bool numeric = false;
        double number = 0;
        std::string text;
    };
    // AppMetrica user-profile updates of a property table (int and float values as numbers,
    // nested tables entry by entry, other values as text).
    std::vector<ProfileUpdate> GetYandexAppMetricaUserProfileUpdate(const EventParams& userParams);

    // A/B groups.
    std::vector<std::string> Active_ABTest();
    void SetActive_ABTest(const std::vector<std::string>& groups);
    std::vector<std::string> Active_PreviousABTest();
    void SetActive_PreviousABTest(const std::vector<std::string>& groups);
    bool isHavePreviousAbTests();
    void SetisHavePreviousAbTests(bool value);

    // Flags nothing in the app reads.
    bool needTakeABTest();
    void SetneedTakeABTest(bool value);
    bool needSendAnalytics();
    void SetneedSendAnalytics(bool value);
    bool NeedToUpdateApp();
    void SetNeedToUpdateApp(bool value);
    bool scrolledToStandart1();
    void SetscrolledToStandart1(bool value);
    std::string useLastBrush();
    void SetuseLastBrush(const std::string& value);
    bool EndOfRace();
    void SetEndOfRace(bool value);

    // Language of the localization table.
    std::string Language();
    void SetLanguage(const std::string& language);

    // Time and device.
    static int UnixTime(const DateTime& date);
    static int UnixTimeNow();
    static std::string GetDeviceID();
    static std::string OperationSystemInfo() { return GetOperationSystemInfo(); }
    static std::string GetOperationSystemInfo();

    // Cohort week of a local date: (weekday of 1 January, Sunday 0, + day of the year) / 7 + 1.
    static int CohortWeek(int dayOfWeek, int dayOfYear);

private:
    bool GetBool(const char* key, bool def);
    void SetBool(const std::string& key, bool value);
    int GetInt(const char* key, int def);
    void SetInt(const char* key, int value);
    std::string GetString(const char* key, const std::string& def);
    void SetString(const char* key, const std::string& value);
    std::vector<std::string> GetStrings(const char* key);
    void SetStrings(const char* key, const std::vector<std::string>& values);
    void MoveUserKeyToSecrets();

    std::optional<Prefs::Data> _prefs;
    bool _sessionIncrement = false;
};
