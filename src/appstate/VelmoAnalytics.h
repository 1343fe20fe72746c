#pragma once
// The maker's own usage-event client. Every event becomes a record in the persistent queue
// "user-prefs-sync" under a new GUID (appended to the queue's journal, which the next upload
// pass or launch folds into the queue's file); a routine takes up to 101 records every 10 seconds,
// flattens their parameters into the server's columns and posts them as one JSON-RPC batch
// to the analytics server's "events" path.
//
// Only a reply with a success status removes the batch's records (whatever its body): a
// transport error, an error status, a time-out or a process that ends mid-upload leave them
// queued for a later pass, also across launches.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "src/appstate/EventParams.h"
#include "src/foundation/Prefs.h"
#include "src/foundation/Singleton.h"

class VelmoAnalytics : public Singleton<VelmoAnalytics> {
public:
    static constexpr int kBatchSize = 101;
    static constexpr float kPassInterval = 10;
    static constexpr float kOfflineFirstDelay = 5;

    bool enableAnalytics = false; // set by the first scene
    std::string platform = "ios";
    int id = 0;
    // Which log types a log report would carry (designer settings); log reports are not sent.
    bool asserts = false, errors = false, exceptions = true, logs = false, warnings = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Copies the parameters into a new table, then queues.
    void SendEvent(const std::string& eventName, const EventParams& eventParams);
    void SendEvent(const std::string& eventName);
    // Uses the caller's table: "index" is added to it.
    void SendEvent(const std::string& eventName, const TablePtr& eventParams);
    void SetEvent(const std::string& eventName, TablePtr eventParams);

    // Fills the batch store from the queue (at most 101 records) and returns the batch.
    TablePtr GetSyncEvents();
    void RemoveSyncedEvents(const std::vector<Value>& keys);
    void Save();

    engine::Routine SendDataRequest(TablePtr param, std::function<void(const std::string&)> onComplete,
                                    std::function<void(const std::string&)> onError);

    static std::string GetDeviceID();
    static int UnixTimeNow();
    static std::string Url();

    Prefs::Data& prefsToSync();
    Prefs::Data& tmpPrefs();

    struct Error {
        int code = 0;
        std::string message;
        Value data;
    };
    struct ServerResponce {
        int id = 0;
        std::string jsonrpc;
        std::vector<std::string> result;
        Error error;
    };

private:
    engine::Routine UploadRoutine();
    void RunPass();
    TablePtr MainProperties();

    std::optional<Prefs::Data> _prefsToSync;
    std::optional<Prefs::Data> _tmpPrefs;
    TablePtr _userMainProperty;
    engine::RoutineHandle _upload;
};
