/*
 * Builds usage-event records, keeps them in a persistent queue and uploads them in batches from a
 * repeating coroutine. SetEvent merges cached device properties, optional user properties and the
 * event's parameters into one record and appends it to the queue. Each pass copies part of the
 * queue into a second store, flattens the records there and starts a separate request. The queue
 * itself is trimmed from that request's completion callback, so the keys noted at the start of a
 * pass link the two steps.
 */
#include "src/appstate/VelmoAnalytics.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/net/HttpClient.h"
#include "src/appstate/AppSettings.h"
#include "src/appstate/ConstantsQ4.h"
#include "src/appstate/CountryName.h"
#include "src/appstate/UserPreferences.h"
#include "src/appstate/ValueJson.h"
#include "src/foundation/Misc.h"

namespace {

// Works on UTF-16 units, so a character outside the basic plane, stored as a surrogate pair, turns
// into two question marks, while an accented letter turns into one.
std::u16string Ascii(const std::u16string& text) {
    std::u16string out = text;
    for (auto& c : out)
        if (c > 0x7f) c = u'?';
    return out;
}

const char* PlatformName(engine::RuntimePlatform p) {
    using P = engine::RuntimePlatform;
    switch (p) {
    case P::Android: return "Android";
    case P::IPhonePlayer: return "IPhonePlayer";
    case P::OSXPlayer: return "OSXPlayer";
    case P::WindowsPlayer: return "WindowsPlayer";
    case P::LinuxPlayer: return "LinuxPlayer";
    case P::OSXEditor: return "OSXEditor";
    case P::WindowsEditor: return "WindowsEditor";
    case P::LinuxEditor: return "LinuxEditor";
    }
    // Reached for a platform the switch does not list, so a new enum value still gives a printable
    // name.
    return "Unknown";
}

void Put(Table& table, const char* key, Value value) { table.set(Value(key), std::move(value)); }

} // namespace

void VelmoAnalytics::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    // There are just two outcomes: a desktop or editor run also reports "ios", because everything
    // but Android takes the second branch.
    platform = engine::Application::platform() == engine::RuntimePlatform::Android ? "android" : "ios";
}

// The handle is kept so that OnDisable can stop this very loop; enabling the component again
// starts a fresh one.
void VelmoAnalytics::OnEnable() { _upload = StartCoroutine(UploadRoutine()); }

void VelmoAnalytics::OnDisable() { StopCoroutine(_upload); }

Prefs::Data& VelmoAnalytics::prefsToSync() {
    // Opened on first use and kept for the life of the object, so SetEvent, the upload pass and
    // the removal all work on the same queue instance.
    if (!_prefsToSync) _prefsToSync.emplace("user-prefs-sync", false);
    return *_prefsToSync;
}

Prefs::Data& VelmoAnalytics::tmpPrefs() {
    if (!_tmpPrefs) _tmpPrefs.emplace("user-prefs-tmp", true);
    return *_tmpPrefs;
}

TablePtr VelmoAnalytics::MainProperties() {
    // Built at the first event and reused afterwards, so later records carry the language, country
    // and versions as they were read then.
    if (_userMainProperty) return _userMainProperty;
    UserPreferences* user = UserPreferences::Instance();
    auto props = std::make_shared<Table>(9);
    Put(*props, "app_language", Value(user->Language()));
    Put(*props, "country", Value(CountryName::GetCountry()));
    Put(*props, "device_model", Value(engine::SystemInfo::deviceModel()));
    Put(*props, "device_type", Value("device_type"));
    Put(*props, "os_version", Value(engine::SystemInfo::operatingSystem()));
    Put(*props, "first_launch_date", Value(user->launch_first_time()));
    Put(*props, "min_app_version", Value(user->MinAppVersion()));
    Put(*props, "current_app_version", Value(user->lastAppVersion()));
    std::string all;
    // The separator goes in front of a version once the text is non-empty: 1.0 and 1.1 become
    // "1.0, 1.1", with nothing trailing.
    for (const auto& v : user->appAllVersions()) all += (all.empty() ? "" : ", ") + v;
    Put(*props, "all_app_versions", Value(all));
    _userMainProperty = props;
    return props;
}

void VelmoAnalytics::SendEvent(const std::string& eventName, const EventParams& eventParams) {
    SetEvent(eventName, event_params::ToTable(eventParams));
}

void VelmoAnalytics::SendEvent(const std::string& eventName) { SetEvent(eventName, nullptr); }

void VelmoAnalytics::SendEvent(const std::string& eventName, const TablePtr& eventParams) { SetEvent(eventName, eventParams); }

void VelmoAnalytics::SetEvent(const std::string& eventName, TablePtr eventParams) {
    // With analytics off the event is dropped, not queued for later, and neither the session call
    // nor the index counter is touched.
    if (!enableAnalytics) return;
    UserPreferences* user = UserPreferences::Instance();
    TablePtr main = MainProperties();
    auto record = std::make_shared<Table>(main->size() + 8);
    // The shared properties are copied entry by entry because the cached table serves every event;
    // writing the event's own fields into it would leak them into the next record.
    for (const auto& [key, value] : *main) record->set(key, value);
    Put(*record, "event", Value(eventName));
    Put(*record, "session", Value(user->SessionWithIncrement()));
    Put(*record, "timestamp", Value(UnixTimeNow()));
    // An event without parameters still needs a table, since the running index is stored inside
    // it.
    if (!eventParams) eventParams = std::make_shared<Table>();
    const auto keys = user->UserOptionalProperty_Keys();
    const auto values = user->UserOptionalProperty_Values();
    // Keys and values are two parallel lists matched by position. The loop ends with the shorter
    // one, so three keys with two values add two properties.
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i) record->set(Value(keys[i]), values[i]);
    // Incremented before use, so with the initial id of 0 the first event gets index 1, the next
    // one 2.
    ++id;
    eventParams->set(Value("index"), Value(id));
    record->set(Value("params"), Value(eventParams));
    // Appended to the queue's journal: the cost stays the same however many records wait.
    prefsToSync().Append(engine::NewGuid(), Value(record));
}

TablePtr VelmoAnalytics::GetSyncEvents() {
    Prefs::Data& batch = tmpPrefs();
    // Emptied first, so that the batch holds nothing but this pass's records.
    batch.DeleteAll();
    int copied = 0;
    // Copy first: Set on the batch store must not run while the queue is being walked.
    std::vector<std::pair<Value, Value>> entries;
    for (const auto& entry : prefsToSync()) {
        // The counter is compared before it is raised: entries 1 to 101 see 0 to 100 and are
        // copied, and the 102nd sees 101 and ends the walk. The rest wait in the queue for a later
        // pass.
        if (copied++ == kBatchSize) break;
        entries.push_back(entry);
    }
    for (auto& [key, value] : entries) {
        if (value.is<std::u16string>()) value = Value(Ascii(value.string()));
        // The batch store is keyed by text, so a key of another type is written as its JSON form.
        batch[key.is<std::u16string>() ? key.utf8() : event_params::ToSdk(key).dump()] = value;
    }
    batch.Save();  // once for the whole batch
    return batch.GetData();
}

void VelmoAnalytics::RemoveSyncedEvents(const std::vector<Value>& keys) {
    Prefs::Data& queue = prefsToSync();
    for (const auto& key : keys) queue.DeleteKey(key.utf8());
    // Deletes first and saves once at the end, so a full batch costs one save instead of 101; the
    // save is skipped when the queue is not marked dirty.
    if (queue.dirty) queue.Save();
}

void VelmoAnalytics::Save() {
    // Tests the optional itself instead of calling prefsToSync(), which would open the queue
    // merely to find nothing to save.
    if (_prefsToSync && _prefsToSync->dirty) _prefsToSync->Save();
}

engine::Routine VelmoAnalytics::UploadRoutine() {
    // Happens once, before the loop. Later passes run at the fixed interval, online or not, and
    // SendDataRequest does its own connectivity check.
    if (!Misc::InternetAvailable()) co_yield engine::WaitForSeconds(kOfflineFirstDelay);
    for (;;) {
        // An exception leaving the coroutine would end uploading until the component is enabled
        // again. Catching it per pass, with the wait placed after the handler, keeps the loop
        // going at its normal pace.
        try {
            RunPass();
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("event upload pass failed: ") + e.what());
        }
        co_yield engine::WaitForSeconds(kPassInterval);
    }
}

void VelmoAnalytics::RunPass() {
    TablePtr batch = GetSyncEvents();
    // Taken before records are skipped below, so the list covers the whole batch, including
    // entries that never enter the request. It also limits the later removal to these keys: events
    // queued while the request is running are not touched.
    std::vector<Value> snapshot;
    snapshot.reserve(batch->size());
    for (const auto& [key, value] : *batch) snapshot.push_back(key);
    if (snapshot.empty()) return;

    Value events = Value::NewList(batch->size());
    for (const auto& [key, value] : *batch) {
        if (!value.is<TablePtr>()) continue;
        Table& record = value.table();
        const Value* eventName = record.find(Value("event"));
        if (!eventName) continue;
        const std::string event = eventName->is<std::u16string>() ? eventName->utf8() : std::string();
        if (const Value* params = record.find(Value("params")); params && params->is<TablePtr>()) {
            // Holds its own shared pointer to the parameters, because the loop adds fields to the
            // record that contains them.
            const TablePtr paramTable = params->get<TablePtr>();
            for (const auto& [param, paramValue] : *paramTable) {
                const std::string paramName = param.is<std::u16string>() ? param.utf8() : std::string();
                // A parameter with a known column for this event is written under that column. One
                // without a column keeps its own name, but only if the record has no such field:
                // an unmapped "country" parameter leaves the record's country as it is.
                const std::string column = ConstantsQ4::GetColumnsNameFromEventParams(event, paramName);
                if (!column.empty()) record.set(Value(column), paramValue);
                else if (!record.contains(param)) record.set(param, paramValue);
            }
        }
        // Must follow the loop, which reads the nested table; from here on the parameters exist
        // only as flat fields of the record.
        record.erase(Value("params"));
        // A record the batch cannot carry (a key that is not text, say) would fail the whole
        // body on every pass; it is left out and goes with the batch's records on success.
        try {
            (void)ValueJson::ToJson(value, ValueJson::NonFinite::AsNull);
        } catch (const std::exception& e) {
            engine::Debug::LogWarning("event " + event + " cannot be sent and is dropped: " + e.what());
            continue;
        }
        events.list().push_back(value);
    }

    UserPreferences* user = UserPreferences::Instance();
    auto param = std::make_shared<Table>(7);
    Put(*param, "timestamp", Value(UnixTimeNow()));
    Put(*param, "platform", Value(platform));
    Put(*param, "deviceid", Value(GetDeviceID()));
    Put(*param, "session", Value(user->SessionWithIncrement()));
    Put(*param, "application", Value(engine::Application::identifier()));
    Put(*param, "version", Value(user->lastAppVersion()));
    Put(*param, "events", events);

    // The reply can come after this object is gone, so the callback tests the reference first. If
    // the object no longer exists, nothing is removed from the queue. The key list is captured by
    // value because RunPass returns before the reply arrives.
    engine::Ref<VelmoAnalytics> self(this);
    StartCoroutine(SendDataRequest(
        param,
        [self, snapshot](const std::string&) {
            if (self) self->RemoveSyncedEvents(snapshot);
        },
        nullptr));
}

engine::Routine VelmoAnalytics::SendDataRequest(TablePtr param, std::function<void(const std::string&)> onComplete,
                                                std::function<void(const std::string&)> onError) {
    if (!Misc::InternetAvailable()) {
        if (onError) onError("connection_error");
        co_return;
    }
    // Copies the entries into a table of its own; a null param simply gives an empty "params"
    // object.
    auto params = std::make_shared<Table>();
    if (param)
        for (const auto& [key, value] : *param) params->set(key, value);
    auto body = std::make_shared<Table>(3);
    Put(*body, "params", Value(params));
    Put(*body, "jsonrpc", Value("2.0"));
    Put(*body, "id", Value(UnixTimeNow()));
    // NaN and infinity go out as null: one such parameter must not hold back the whole queue.
    const std::string json = ValueJson::Write(Value(body), ValueJson::NonFinite::AsNull);
    engine::Debug::Log("\t *** SendDataRequest: " + json);
    if (json.empty()) {
        if (onError) onError("json_error");
        co_return;
    }

    // The path is joined without a separator, so the configured address has to end with its slash.
    engine::HttpRequest request =
        engine::HttpRequest::Post(Url() + "events", json, {{"Content-Type", "application/json; charset=utf8"}});
    request.timeoutSeconds = AppSettings::analyticsRequestTimeout();
    auto op = engine::HttpClient::Send(std::move(request));
    co_yield op;

    engine::Debug::Log(op->text());
    // An error status is not a delivery: the records stay queued, as for a lost connection.
    if (op->result() != engine::HttpResult::Success) {
        engine::Debug::Log("SendDataRequest_Error: " + op->error());
        if (onError) onError("connection_error");
        co_return;
    }
    engine::Debug::Log("SendDataRequest_Result: " + op->text());
    if (onComplete) onComplete(op->text());
}

std::string VelmoAnalytics::GetDeviceID() {
    // In the editor the identifier is composed as user, platform and engine version joined by
    // underscores, so it changes with the engine version. Outside the editor the one from
    // UserPreferences is used.
    if (engine::Application::isEditor())
        return engine::SystemInfo::userName() + "_" + PlatformName(engine::Application::platform()) + "_" +
               engine::Application::engineVersion();
    return UserPreferences::GetDeviceID();
}

int VelmoAnalytics::UnixTimeNow() { return static_cast<int>(engine::WallClock::UtcNowSeconds()); }

std::string VelmoAnalytics::Url() { return AppSettings::analyticsUrl(); }
