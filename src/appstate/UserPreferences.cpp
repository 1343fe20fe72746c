/*
 * Keeps the user's persistent state and reports sessions, versions, tutorial steps and user
 * properties to analytics. Most values go through prefs() into the "user-prefs" store; the account
 * key lives in the device's secret store and the rating flag in the default Prefs store. Many
 * setters leave writing to a later Save(), while those whose value must last save at once. Awake()
 * compares the running version with the stored history and then starts a session, and OnEnable()
 * starts another after a long pause. Properties sent with SetUserProperty or AddUserProperty are
 * also kept locally in two parallel arrays.
 */
#include "src/appstate/UserPreferences.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"
#include "engine/device/Device.h"
#include "engine/text/Localization.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/ConstantsQ4.h"

namespace {
// Names the account key in both stores: its present place is the secret store, its former one the
// preference store.
constexpr const char* kUserKey = "user_key";

// Lists of strings are stored as UTF-16, so they are converted on the way in; GetStrings does the
// reverse.
std::vector<std::u16string> ToU16(const std::vector<std::string>& values) {
    std::vector<std::u16string> out;
    out.reserve(values.size());
    for (const auto& v : values) out.push_back(Utf8ToUtf16(v));
    return out;
}

// Asked again at each call, so a change of the switch takes effect with the next property.
bool AnalyticsEnabled() { return AnalyticsManager::Instance()->enableAnalytics; }

// Runs one call on the Amplitude SDK and logs an exception from it instead of passing it on. The
// steps after it, such as the local copy of a property or the start of the session in Awake(),
// still run when the SDK fails. The property name is used only for the log.
template <class F>
void ToAmplitude(const std::string& prop, F&& call) {
    try {
        call(engine::Device::amplitude());
    } catch (const std::exception& e) {
        engine::Debug::LogError("Amplitude user property " + prop + " failed: " + e.what());
    }
}
} // namespace

// ---- store --------------------------------------------------------------------------------

Prefs::Data& UserPreferences::prefs() {
    // The store is opened at first use. It has to exist before the key is moved, because
    // MoveUserKeyToSecrets works on *_prefs directly.
    if (!_prefs) {
        _prefs.emplace("user-prefs", false);
        MoveUserKeyToSecrets();
    }
    return *_prefs;
}

// Copies first and deletes afterwards. If the app stops between the two, the key is in both stores
// and the next start repeats the copy; in the other order it could be lost.
void UserPreferences::MoveUserKeyToSecrets() {
    Prefs::Data& store = *_prefs;
    if (!store.HasKey(kUserKey)) return;
    const Value old = store[kUserKey];
    // A stored value that is not text is not copied, only deleted below.
    if (old.is<std::u16string>()) {
        try {
            engine::Device::secrets().Set(kUserKey, old.utf8());
        } catch (const engine::IoError& e) {
            // Nothing is lost: the key stays where it was until the secret store can be written.
            engine::Debug::LogError(std::string("user model: the account key stays in the preference store: ") + e.what());
            return;
        }
    }
    // Reached only when the secret store took the key or there was no text to move. The save makes
    // the deletion last.
    store.DeleteKey(kUserKey);
    store.Save();
}

void UserPreferences::Save() { prefs().Save(); }

bool UserPreferences::GetBool(const char* key, bool def) { return prefs().Get<bool>(key, def); }
void UserPreferences::SetBool(const std::string& key, bool value) { prefs().Set(key, Value(value)); }
int UserPreferences::GetInt(const char* key, int def) { return prefs().Get<std::int32_t>(key, def); }
// Stored as a 32-bit integer, the same type GetInt asks for.
void UserPreferences::SetInt(const char* key, int value) { prefs().Set(key, Value(static_cast<std::int32_t>(value))); }
std::string UserPreferences::GetString(const char* key, const std::string& def) {
    return prefs().Get<std::string>(key, def);
}
void UserPreferences::SetString(const char* key, const std::string& value) { prefs().Set(key, Value(value)); }

// Gives the strings in stored order, or an empty list when the key is missing.
std::vector<std::string> UserPreferences::GetStrings(const char* key) {
    const auto stored = prefs().Get<std::vector<std::u16string>>(key, {});
    std::vector<std::string> out;
    out.reserve(stored.size());
    for (const auto& s : stored) out.push_back(Utf16ToUtf8(s));
    return out;
}

void UserPreferences::SetStrings(const char* key, const std::vector<std::string>& values) {
    prefs().Set(key, ValueTraits<std::vector<std::u16string>>::make(ToU16(values)));
}

// ---- account ------------------------------------------------------------------------------

std::string UserPreferences::UserID() { return GetString("user_id", ""); }
void UserPreferences::SetUserID(const std::string& v) { SetString("user_id", v); }

// The secret store comes first. The preference store is read only if that has no key, which covers
// a move that failed; nullopt means that neither holds one.
std::optional<std::string> UserPreferences::userKey() {
    Prefs::Data& store = prefs(); // moves a key of an earlier build first
    if (std::optional<std::string> key = engine::Device::secrets().Get(kUserKey)) return key;
    const Value unmoved = store[kUserKey]; // the secret store could not take it yet
    if (unmoved.is<std::u16string>()) return unmoved.utf8();
    return std::nullopt;
}

void UserPreferences::SetuserKey(const std::optional<std::string>& value) {
    // Called for its side effect: it opens the store and moves an old key now. If the store were
    // first opened after the new key is written, the move would put the old key over the new one.
    prefs();
    // nullopt removes the key, while an empty string is stored as a value.
    if (value) engine::Device::secrets().Set(kUserKey, *value);
    else engine::Device::secrets().Remove(kUserKey);
}

std::string UserPreferences::UserEmail() { return GetString("user_email", ""); }
void UserPreferences::SetUserEmail(const std::string& v) { SetString("user_email", v); }
int UserPreferences::PartnerID() { return GetInt("partner_id", 0); }
void UserPreferences::SetPartnerID(int v) { SetInt("partner_id", v); }
bool UserPreferences::isSignedIn() { return GetBool("user_sign_in", false); }
void UserPreferences::SetisSignedIn(bool v) { SetBool("user_sign_in", v); }
int UserPreferences::ServerSyncTime() { return GetInt("server_time", 0); }
// Writes the same "server_time" entry as SetserverSyncTime, whose name differs only in case, but
// saves at once and leaves device_sync_time as it was.
void UserPreferences::SetServerSyncTime(int v) {
    SetInt("server_time", v);
    Save();
}
int UserPreferences::serverSyncTime() { return GetInt("server_time", 0); }
// Records the device's clock along with the server's time, so the two readings belong to the same
// moment. It does not save by itself.
void UserPreferences::SetserverSyncTime(int v) {
    SetInt("server_time", v);
    SetInt("device_sync_time", UnixTimeNow());
}

// ---- rating, privacy, progress ------------------------------------------------------------

int UserPreferences::rateShowCount() { return GetInt("rate_show_count", 0); }
void UserPreferences::SetrateShowCount(int v) { SetInt("rate_show_count", v); }
// Defaults to true, unlike the other flags in this class: a user who has not answered yet counts
// as liking the app.
bool UserPreferences::likeApp() { return GetBool("like_app", true); }
void UserPreferences::SetlikeApp(bool v) { SetBool("like_app", v); }
bool UserPreferences::privacyPolicyAccepted() { return GetBool("privacy_Policy_Accepted", false); }
void UserPreferences::SetprivacyPolicyAccepted(bool v) { SetBool("privacy_Policy_Accepted", v); }
int UserPreferences::trackFinishCount() { return GetInt("track_finish_count", 0); }
void UserPreferences::SettrackFinishCount(int v) { SetInt("track_finish_count", v); }

// Uses the static Prefs functions and so the default store, not "user-prefs". GetBool("is_rated",
// ...) would look in the wrong place.
bool UserPreferences::isRated() { return Prefs::Get<bool>("is_rated", false); }
void UserPreferences::SetisRated(bool v) {
    Prefs::Set("is_rated", Value(v));
    // Saved now: the app is often ended in the background right after leaving for the store.
    Prefs::Save();
}

// One flag per scene, with the name as part of the key: "Garage" is stored as
// "is_pass_tutorial_Garage".
bool UserPreferences::GetTutorialPass(const std::string& scene) {
    return prefs().Get<bool>("is_pass_tutorial_" + scene, false);
}
void UserPreferences::SetTutorialPass(const std::string& scene, bool value) {
    SetBool("is_pass_tutorial_" + scene, value);
    Save();
}
bool UserPreferences::GetStatusOfAttraction(const std::string& label) {
    return prefs().Get<bool>("is_downloaded_" + label, false);
}
// Saved at once, so the flag for a downloaded attraction does not depend on a later save.
void UserPreferences::SetStatusOfAttraction(const std::string& label, bool value) {
    SetBool("is_downloaded_" + label, value);
    Save();
}

// ---- sessions and versions ----------------------------------------------------------------

int UserPreferences::Session() { return GetInt("app-session", 0); }

// Gives the number of the running session even before it is stored. With 4 stored, it gives 5
// until SetSession has run in this instance, and after that the stored 5 itself.
int UserPreferences::SessionWithIncrement() { return Session() + (_sessionIncrement ? 0 : 1); }

// Stores the number before any event goes out, so code that reads Session() during a send sees the
// new one. The events of the first session come next, then start_session for each session, and one
// save at the end.
void UserPreferences::SetSession(int n) {
    SetInt("app-session", n);
    _sessionIncrement = true;
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    // The callers here pass Session() + 1, so this is 1 only when no session had been counted
    // before.
    if (n == 1) {
        // The parameter names must equal those in ConstantsQ4::app_install_params, or their
        // columns are not found.
        analytics->SendEvent(ConstantsQ4::app_install,
                             EventParams{{"Screen.width", Value(engine::Screen::width())},
                                         {"Screen.height", Value(engine::Screen::height())},
                                         {"systemMemorySize", Value(engine::SystemInfo::systemMemorySize())},
                                         {"graphicsDeviceName", Value(engine::SystemInfo::graphicsDeviceName())},
                                         {"graphicsMemorySize", Value(engine::SystemInfo::graphicsMemorySize())},
                                         {"deviceModel", Value(engine::SystemInfo::deviceModel())},
                                         {"operatingSystem", Value(engine::SystemInfo::operatingSystem())}});
        // Read once, so that day, month and week come from the same date even around midnight.
        const engine::DateTime local = engine::WallClock::LocalNow();
        analytics->SendEventAppMetrica(ConstantsQ4::cohort,
                                       EventParams{{"cohort_day", Value(local.dayOfYear)},
                                                   {"cohort_month", Value(local.month)},
                                                   {"cohort_week", Value(CohortWeek(local.dayOfWeek, local.dayOfYear))}});
        analytics->SendEventAppMetrica(ConstantsQ4::start_Version,
                                       EventParams{{"version", Value(engine::Application::version())}});
        // The setter sends the launch_first_time event as well as storing the time.
        Setlaunch_first_time(UnixTimeNow());
    }
    analytics->SendEventAppMetrica(ConstantsQ4::start_session, EventParams{{"session", Value(n)}});
    Save();
}

// Defaults to the running version, so on a new install Awake() sees no change of version and no
// Current_Version event is sent.
std::string UserPreferences::lastAppVersion() { return GetString("last_version", engine::Application::version()); }

void UserPreferences::SetlastAppVersion(const std::string& v) {
    // Read before the new version is written; afterwards both would be equal and no update would
    // be noticed.
    const std::string old = lastAppVersion();
    SetString("last_version", v);
    if (old != v) {
        AnalyticsManager::Instance()->SendEvent(ConstantsQ4::current_Version,
                                                EventParams{{"min_version", Value(MinAppVersion())}, {"version", Value(v)}});
        // Awake() raises the session count only later, so 1 or more here means an earlier launch.
        if (Session() >= 1) SetIsOldUser(true);
    }
    // Turns tutorial events on one time only. The second flag remembers that this was done, so
    // CanTutorialMetrica stays off if it is switched off later. This runs even when the version
    // did not change.
    if (!IsCanTutorialMetrica()) {
        SetCanTutorialMetrica(true);
        SetIsCanTutorialMetrica(true);
    }
}

std::vector<std::string> UserPreferences::appAllVersions() { return GetStrings("appAllVersions"); }
void UserPreferences::SetappAllVersions(const std::vector<std::string>& v) { SetStrings("appAllVersions", v); }
bool UserPreferences::isOnVersionUpdated() { return GetBool("isOnVersionUpdated", false); }
void UserPreferences::SetisOnVersionUpdated(bool v) { SetBool("isOnVersionUpdated", v); }
bool UserPreferences::IsOldUser() { return GetBool("IsOldUser", false); }
void UserPreferences::SetIsOldUser(bool v) { SetBool("IsOldUser", v); }

// Gives the first version this install is known to have run. The list grows at the end, so that is
// its front: {"1.3", "1.4"} gives "1.3". With {"1.4"} alone and an old user, the list does not
// reach back far enough and the answer is "old_version". An empty list gives "" for a user who is
// not old.
std::string UserPreferences::MinAppVersion() {
    const auto versions = appAllVersions();
    if (versions.size() < 2 && IsOldUser()) return "old_version";
    return versions.empty() ? std::string() : versions.front();
}

// Until a first launch is stored this gives the current time, so two calls can differ.
int UserPreferences::launch_first_time() { return GetInt("launch_first_time", UnixTimeNow()); }
void UserPreferences::Setlaunch_first_time(int v) {
    SetInt("launch_first_time", v);
    AnalyticsManager::Instance()->SendEvent(ConstantsQ4::launch_first_time);
}

bool UserPreferences::setUserProperties() { return GetBool("setUserProperties", false); }
void UserPreferences::SetsetUserProperties(bool v) { SetBool("setUserProperties", v); }
bool UserPreferences::CanTutorialMetrica() { return GetBool("can_tutorial_metrica", false); }
void UserPreferences::SetCanTutorialMetrica(bool v) { SetBool("can_tutorial_metrica", v); }
bool UserPreferences::IsCanTutorialMetrica() { return GetBool("is_can_tutorial_metrica", false); }
void UserPreferences::SetIsCanTutorialMetrica(bool v) { SetBool("is_can_tutorial_metrica", v); }

void UserPreferences::OnVersionUpdatedForSession() {
    // Works once per install. Awake() calls it only if sessions were counted earlier and then sets
    // the flag itself, so a new install never gets marked as an old user by this path.
    if (isOnVersionUpdated()) return;
    if (Session() >= 1) SetIsOldUser(true);
    SetisOnVersionUpdated(true);
}

// Counts weeks from the weekday of January 1st, which it works out from today's weekday and the
// day of the year counted from 1. For weekday 3 on day 10, (3 - 9) is -6 and gives weekday 1 for
// January 1st; (1 + 10) / 7 + 1 is then week 2.
int UserPreferences::CohortWeek(int dayOfWeek, int dayOfYear) {
    // In C++ the remainder of a negative number is not positive, so 7 is added and the remainder
    // taken again to bring the result into 0 to 6.
    const int firstOfYear = ((dayOfWeek - (dayOfYear - 1)) % 7 + 7) % 7;
    return (firstOfYear + dayOfYear) / 7 + 1;
}

// Sends the starting set of properties in one call. While analytics is off it returns before the
// flag is set, so a later launch tries again.
void UserPreferences::InitUserProps(const std::string& lastVersion) {
    if (!AnalyticsEnabled()) return;
    const engine::DateTime local = engine::WallClock::LocalNow();
    engine::SdkParams props = engine::SdkParams::object();
    props["Start_Version"] = {{"version", lastVersion}};
    props["Current_Version"] = {{"version", engine::Application::version()}};
    props["Country"] = {{"country", ""}};
    // The property takes the date's day field, while the cohort event in SetSession sends
    // dayOfYear under the same name.
    props["cohort_day"] = {{"day", local.day}};
    props["cohort_week"] = {{"week", CohortWeek(local.dayOfWeek, local.dayOfYear)}};
    props["cohort_month"] = {{"month", local.month}};
    // Awake() calls this before it raises the count, so this is the number of earlier sessions.
    // Awake() sends the new count right after SetSession.
    props["Sessions"] = {{"count", Session()}};
    ToAmplitude("setUserProperties", [&](engine::AmplitudeSdk& a) { a.setUserProperties(props); });
    // Set even if the SDK call failed, because ToAmplitude swallows the exception; the set is not
    // sent a second time.
    SetsetUserProperties(true);
}

// ---- life cycle ---------------------------------------------------------------------------

void UserPreferences::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    // OnEnable() measures from this time. Set here, an OnEnable() that follows directly sees
    // almost no gap and does not count a second session.
    timeStamp = UnixTimeNow();
    // Kept for InitUserProps, since SetlastAppVersion below overwrites the stored value.
    const std::string lastVersion = lastAppVersion();
    // The count still stands at the previous launch here; 0 means a new install, which is not to
    // be marked as an old user.
    if (Session() >= 1) OnVersionUpdatedForSession();
    const std::string current = engine::Application::version();
    auto versions = appAllVersions();
    // True once for each version. Going back to a version that is already listed adds nothing, so
    // the list keeps the order in which versions were first run.
    if (std::find(versions.begin(), versions.end(), current) == versions.end()) {
        versions.push_back(current);
        SetappAllVersions(versions);
        Save();
        SetUserProperty("Current_Version", EventParams{{"version", Value(current)}});
    }
    SetisOnVersionUpdated(true);
    // Has to follow the update of the version list and the old-user mark, because the event it may
    // send takes min_version from both. With {"1.3"} stored and 1.4 running, the list is {"1.3",
    // "1.4"} by now and min_version is "1.3".
    SetlastAppVersion(current);
    if (!setUserProperties()) InitUserProps(lastVersion);
    // The steps above rely on the count of earlier sessions, so it is raised only here.
    SetSession(Session() + 1);
    engine::Debug::Log(engine::Format("Current Session: {0}", Session()));
    // Sent after SetSession, so the count includes this session.
    SetUserProperty_Only_Amplitude("Sessions", Session());
}

void UserPreferences::OnEnable() {
    const int now = UnixTimeNow();
    // A pause of more than 60 seconds since OnDisable() starts a new session: disabled at 1000,
    // enabling at 1060 continues the old one and at 1061 begins another. The absolute value makes
    // a clock set back by over a minute count as well.
    if (std::abs(now - timeStamp) <= 60) return;
    SetSession(Session() + 1);
    engine::Debug::Log(engine::Format("Current Session: {0}", Session()));
}

void UserPreferences::OnDisable() {
    Save();
    // The default store holds the rating flag and is separate from the one saved above, so each
    // needs its own save.
    Prefs::Save(false);
    // The start of the pause that OnEnable() measures.
    timeStamp = UnixTimeNow();
}

void UserPreferences::OnApplicationQuit() {
    Save();
    Prefs::Save(false);
}

// ---- tutorial events ----------------------------------------------------------------------

bool UserPreferences::tut_complete() { return GetBool("tut_complete", false); }

void UserPreferences::Settut_complete(bool value) {
    // Does nothing while tutorial events are off. Once the flag is true, later calls end here, so
    // the property and the event are not repeated.
    if (tut_complete() || !CanTutorialMetrica()) return;
    SetBool("tut_complete", value);
    SetUserProperty_Only_Amplitude("tut_is_complete", true);
    AnalyticsManager::Instance()->SendEvent(ConstantsQ4::tut_complete);
}

// The event's name is also the key of its sent flag, so each event goes out at most once per
// install. While tutorial events are off no flag is set, and the event can still be sent later.
void UserPreferences::TutorialSendEvent(const std::string& eventName, const std::optional<EventParams>& eventParams) {
    if (!CanTutorialMetrica() || prefs().Get<bool>(eventName, false)) return;
    // Set before the send, so an event whose send fails is not tried again.
    SetBool(eventName, true);
    AnalyticsManager::Instance()->SendEvent(eventName, eventParams);
    Update_tut_complete();
}

// The tutorial is complete when both menu events have been sent, in either order. This runs after
// each tutorial event, so the second of the two triggers it.
void UserPreferences::Update_tut_complete() {
    if (prefs().Get<bool>(ConstantsQ4::tut_Main_menu_slide, false) &&
        prefs().Get<bool>(ConstantsQ4::tut_Main_menu_tap_button, false))
        Settut_complete(true);
}

// ---- optional user properties -------------------------------------------------------------

std::vector<std::string> UserPreferences::UserOptionalProperty_Keys() { return GetStrings("UserOptionalProperty_Keys"); }
void UserPreferences::SetUserOptionalProperty_Keys(const std::vector<std::string>& keys) {
    SetStrings("UserOptionalProperty_Keys", keys);
}
std::vector<Value> UserPreferences::UserOptionalProperty_Values() {
    return prefs().Get<std::vector<Value>>("UserOptionalProperty_Values", {});
}
void UserPreferences::SetUserOptionalProperty_Values(const std::vector<Value>& values) {
    prefs().Set("UserOptionalProperty_Values", ValueTraits<std::vector<Value>>::make(values));
}

namespace {
// Replaces the value of a known key in place, or appends a new pair at the end. The arrays belong
// together by position, so any change has to be made to both.
void Upsert(std::vector<std::string>& keys, std::vector<Value>& values, const std::string& key, const Value& value) {
    // A key without a value (or a value without a key) has no pair; drop it so both arrays
    // have the same length from here on.
    const size_t paired = std::min(keys.size(), values.size());
    // With keys {a, b, c} and values {1, 2}, the pair count is 2 and c is dropped.
    keys.resize(paired);
    values.resize(paired);
    auto at = std::find(keys.begin(), keys.end(), key);
    if (at != keys.end()) {
        // The key's position is the value's position; the cut above guarantees that it exists.
        values[static_cast<size_t>(at - keys.begin())] = value;
    } else {
        keys.push_back(key);
        values.push_back(value);
    }
}
} // namespace

// Reads both arrays, changes one pair and writes them back, so each call costs a save of the
// store.
void UserPreferences::AddOrUpdate_in_UserOptionalProperty(const std::string& key, const Value& value) {
    auto keys = UserOptionalProperty_Keys();
    auto values = UserOptionalProperty_Values();
    Upsert(keys, values, key, value);
    // Both arrays reach the file in one write, so a stop in between never splits them.
    prefs()["UserOptionalProperty_Keys"] = ValueTraits<std::vector<std::u16string>>::make(ToU16(keys));
    SetUserOptionalProperty_Values(values);
    Save();
}

void UserPreferences::AddOrUpdate_in_UserOptionalProperty(const std::string&, const Table& hashtable) {
    auto keys = UserOptionalProperty_Keys();
    auto values = UserOptionalProperty_Values();
    // Each entry is stored under its own key, and the arrays are written back once after the loop
    // rather than once per entry.
    for (const auto& [key, value] : hashtable) {
        // The key list holds only text, so a key of another kind is stored as the text of its JSON
        // form. If two keys give the same text, the one visited later wins.
        const std::string text = key.is<std::u16string>() ? key.utf8() : event_params::ToSdk(key).dump();
        Upsert(keys, values, text, value);
    }
    prefs()["UserOptionalProperty_Keys"] = ValueTraits<std::vector<std::u16string>>::make(ToU16(keys));
    SetUserOptionalProperty_Values(values);
    Save();
}

// ---- Amplitude user properties ------------------------------------------------------------

void UserPreferences::SetUserProperty(const std::string& prop, const EventParams& values) {
    if (!AnalyticsEnabled()) return;
    const auto sdk = event_params::ToSdk(values);
    ToAmplitude(prop, [&](engine::AmplitudeSdk& a) { a.setUserProperty(prop, sdk); });
    // Amplitude gets one object under prop, but the local copy files each entry under its own key
    // without prop. {"version": ...} sent as "Current_Version" is kept as "version", and a later
    // property with an entry of that name replaces it.
    for (const auto& [key, value] : values) AddOrUpdate_in_UserOptionalProperty(key, value);
}

void UserPreferences::SetUserProperty(const std::string& prop, int value) {
    if (!AnalyticsEnabled()) return;
    ToAmplitude(prop, [&](engine::AmplitudeSdk& a) { a.setUserProperty(prop, value); });
    // A plain number has no inner key, so here prop itself is the local key.
    AddOrUpdate_in_UserOptionalProperty(prop, Value(value));
}

void UserPreferences::AddUserProperty(const std::string& prop, const EventParams& values) {
    if (!AnalyticsEnabled()) return;
    const auto sdk = event_params::ToSdk(values);
    ToAmplitude(prop, [&](engine::AmplitudeSdk& a) { a.addUserProperty(prop, sdk); });
    for (const auto& [key, value] : values) AddOrUpdate_in_UserOptionalProperty(key, value);
}

void UserPreferences::AddUserProperty(const std::string& prop, int value) {
    if (!AnalyticsEnabled()) return;
    ToAmplitude(prop, [&](engine::AmplitudeSdk& a) { a.addUserProperty(prop, value); });
    // The local copy holds the last value passed, not a sum: after calls with 5 and then 2 it is
    // 2.
    AddOrUpdate_in_UserOptionalProperty(prop, Value(value));
}

// The three Only_Amplitude overloads leave the local arrays alone, so they cause no write to the
// store.
void UserPreferences::SetUserProperty_Only_Amplitude(const std::string& prop, int value) {
    if (!AnalyticsEnabled()) return;
    ToAmplitude(prop, [&](engine::AmplitudeSdk& a) { a.setUserProperty(prop, value); });
}

// A separate overload keeps true and false from being turned into the int 1 and 0.
void UserPreferences::SetUserProperty_Only_Amplitude(const std::string& prop, bool value) {
    if (!AnalyticsEnabled()) return;
    ToAmplitude(prop, [&](engine::AmplitudeSdk& a) { a.setUserProperty(prop, value); });
}

void UserPreferences::SetUserProperty_Only_Amplitude(const std::string& prop, const EventParams& values) {
    if (!AnalyticsEnabled()) return;
    const auto sdk = event_params::ToSdk(values);
    ToAmplitude(prop, [&](engine::AmplitudeSdk& a) { a.setUserProperty(prop, sdk); });
}

namespace {
// Flattens a value into updates. A table yields none of its own: its entries are added under their
// own keys, at any depth, and the outer name is dropped. "Sessions" with {"count": 3} becomes one
// numeric update named "count" with 3. An entry whose key is not text gets an empty name.
void AddProfileUpdates(std::vector<UserPreferences::ProfileUpdate>& out, const std::string& name, const Value& value) {
    using K = Value::Kind;
    UserPreferences::ProfileUpdate update;
    update.name = name;
    switch (value.kind()) {
    // Only 32-bit integers and floats become numeric; other numbers and flags go out as text
    // through the default case.
    case K::Int32: update.numeric = true, update.number = value.get<std::int32_t>(); break;
    case K::Float32: update.numeric = true, update.number = value.get<float>(); break;
    case K::Table:
        for (const auto& [key, item] : value.table())
            AddProfileUpdates(out, key.is<std::u16string>() ? key.utf8() : std::string(), item);
        // Returns instead of breaking out, because the push below would add an empty update for
        // the table itself.
        return;
    case K::String: update.text = value.utf8(); break;
    // ToSdk falls back to the name of the kind when a value has no JSON form, so such a value
    // still gives an update.
    default: update.text = event_params::ToSdk(value).dump(); break;
    }
    out.push_back(std::move(update));
}
} // namespace

// The updates follow the order of userParams, with each table's entries standing where the table
// was.
std::vector<UserPreferences::ProfileUpdate> UserPreferences::GetYandexAppMetricaUserProfileUpdate(const EventParams& userParams) {
    std::vector<ProfileUpdate> updates;
    for (const auto& [key, value] : userParams) AddProfileUpdates(updates, key, value);
    return updates;
}

// ---- A/B groups and unread flags ----------------------------------------------------------

std::vector<std::string> UserPreferences::Active_ABTest() { return GetStrings("Active_ABTest"); }
void UserPreferences::SetActive_ABTest(const std::vector<std::string>& g) { SetStrings("Active_ABTest", g); }
std::vector<std::string> UserPreferences::Active_PreviousABTest() { return GetStrings("Active_PreviousABTest"); }
void UserPreferences::SetActive_PreviousABTest(const std::vector<std::string>& g) { SetStrings("Active_PreviousABTest", g); }
// The stored key differs from the method's name. Existing installs have their value under this
// text, so it must not be changed to match.
bool UserPreferences::isHavePreviousAbTests() { return GetBool("isHaveOldAbTests", false); }
void UserPreferences::SetisHavePreviousAbTests(bool v) { SetBool("isHaveOldAbTests", v); }
bool UserPreferences::needTakeABTest() { return GetBool("needTakeABTest", false); }
void UserPreferences::SetneedTakeABTest(bool v) { SetBool("needTakeABTest", v); }
bool UserPreferences::needSendAnalytics() { return GetBool("needSendAnalytics", false); }
void UserPreferences::SetneedSendAnalytics(bool v) { SetBool("needSendAnalytics", v); }
bool UserPreferences::NeedToUpdateApp() { return GetBool("need_to_update_app", false); }
// Saves at once, unlike the flags around it, so the request to update outlasts a sudden end of the
// app.
void UserPreferences::SetNeedToUpdateApp(bool v) {
    SetBool("need_to_update_app", v);
    Save();
}
bool UserPreferences::scrolledToStandart1() { return GetBool("scrolled_To_Standart1", false); }
void UserPreferences::SetscrolledToStandart1(bool v) { SetBool("scrolled_To_Standart1", v); }
std::string UserPreferences::useLastBrush() { return GetString("use_Last_Brush", ""); }
void UserPreferences::SetuseLastBrush(const std::string& v) { SetString("use_Last_Brush", v); }
bool UserPreferences::EndOfRace() { return GetBool("EndOfRace", false); }
void UserPreferences::SetEndOfRace(bool v) { SetBool("EndOfRace", v); }

// ---- language, time, device ---------------------------------------------------------------

std::string UserPreferences::Language() { return engine::Localization::currentLanguageCode(); }

void UserPreferences::SetLanguage(const std::string& language) {
    // An unknown language leaves the current one in place, yet the event below is raised in either
    // case. Listeners should read Language() and not assume that it changed.
    if (engine::Localization::HasLanguage(language, true, true, true)) engine::Localization::SetLanguage(language);
    onLanguageChange.Raise();
}

int UserPreferences::UnixTime(const DateTime& date) {
    // Only a date marked as local is converted. Any other kind is read as it stands, so a date
    // without a kind counts as UTC.
    const DateTime utc = date.kind == DateTimeKind::Local ? date.ToUniversalTime() : date;
    return static_cast<int>(utc.UnixSecondsOfReading());
}

int UserPreferences::UnixTimeNow() { return static_cast<int>(engine::WallClock::UtcNowSeconds()); }

std::string UserPreferences::GetDeviceID() {
    // Checked before the platform, so the editor gives the same fixed id whichever platform it
    // reports.
    if (engine::Application::isEditor()) return "74-37-9761";
    if (engine::Application::platform() == engine::RuntimePlatform::Android) return engine::Device::android().androidId();
    return engine::Device::deviceUniqueIdentifier();
}

// Cuts the text before the slash and drops the character in front of it, taken to be a space:
// "Android OS 9 / API-28" gives "Android OS 9".
std::string UserPreferences::GetOperationSystemInfo() {
    const std::string os = engine::SystemInfo::operatingSystem();
    const size_t slash = os.find('/');
    // Without a slash the text is returned whole. A slash at position 0 would make slash - 1 wrap
    // around to a huge length, and one at position 1 would leave nothing, so these two also return
    // the whole text.
    if (slash == std::string::npos || slash < 2) return os;
    return os.substr(0, slash - 1);
}
