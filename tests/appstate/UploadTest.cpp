// Batched upload of queued events against the local analytics server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "tests/appstate/AppLaunch.h"
#include "tests/support/LogRecorder.h"
#include "tools/playroom-server/EventsEndpoint.h"
#include "tools/playroom-server/PlayroomServer.h"

using namespace appstate_test;
using playroom_server::Fault;

namespace {

// Time enough for any request on a busy machine: the bound only ends a hang.
constexpr double kRequestTimeout = 30;
// For a request whose reply the server holds: the client gives up long after the request reached
// the server, however busy the machine, and the held reply can never beat it.
constexpr double kGiveUpTimeout = 3;

class UploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        events = server.Add(std::make_unique<playroom_server::EventsEndpoint>(install.root / "server-events.jsonl"));
        ASSERT_GT(server.Start(), 0);
        WriteTimeout(kRequestTimeout);
    }

    // The settings file with `seconds` per upload request; a running launch reads it on Reload.
    void WriteTimeout(double seconds) const {
        install.WriteSettings(R"({"analytics_url": ")" + server.baseUrl() + R"(", "analytics_request_timeout": )" +
                              std::to_string(seconds) + "}");
    }
    void UseTimeout(double seconds) const {
        WriteTimeout(seconds);
        AppSettings::Reload();
    }
    // Steps 0.1 s frames until a request is in flight (at most `limit` simulated seconds), so
    // that the test acts while it is, whatever the time a frame takes.
    static bool StepUntilInFlight(Launch& l, float limit = 30) {
        for (float t = 0; t < limit; t += 0.1f) {
            l.StepSeconds(0.1f);
            if (engine::HttpClient::inFlight() > 0) return true;
        }
        return false;
    }

    // Queues `n` events named "test_event" with a "n" parameter 0..n-1 (no user model events:
    // analytics stays off while the user model wakes).
    static void Queue(Launch& l, int n, int from = 0) {
        for (int i = from; i < from + n; ++i) l.client().SendEvent("test_event", EventParams{{"n", Value(i)}});
    }
    std::multiset<int> Delivered() const {
        std::multiset<int> ns;
        for (const auto& r : events->Received())
            if (r.value("event", "") == "test_event") ns.insert(r["n"].get<int>());
        return ns;
    }
    static std::multiset<int> Range(int from, int to) {
        std::multiset<int> s;
        for (int i = from; i < to; ++i) s.insert(i);
        return s;
    }
    // A launch whose user model woke with analytics off, then analytics on.
    std::unique_ptr<Launch> Start(bool online = true) {
        LaunchOptions o;
        o.analytics = false;
        o.online = online;
        auto l = std::make_unique<Launch>(install, o);
        l->client().enableAnalytics = true;
        return l;
    }

    Install install;
    playroom_server::PlayroomServer server;
    playroom_server::EventsEndpoint* events = nullptr;
};

TEST_F(UploadTest, TwoHundredFiftyEventsGoOutInThreePasses) {
    auto l = Start();
    ASSERT_TRUE(l->SettleRequests()); // the first pass ran at enable, with an empty queue
    Queue(*l, 250);
    std::vector<size_t> perPass;
    for (int pass = 0; pass < 3; ++pass) {
        const size_t before = events->Received().size();
        l->StepSeconds(10);
        ASSERT_TRUE(l->SettleRequests());
        perPass.push_back(events->Received().size() - before);
    }
    EXPECT_EQ(perPass, (std::vector<size_t>{101, 101, 48}));
    EXPECT_EQ(Delivered(), Range(0, 250));
    EXPECT_EQ(l->QueueSize(), 0u);
    EXPECT_EQ(server.requestCount("events"), 3);
}

TEST_F(UploadTest, RecordsAreFlattenedIntoServerColumns) {
    auto l = Start();
    l->client().SendEvent("start_session", EventParams{{"session", Value(3)}, {"extra", Value("x")}, {"event", Value("clash")}});
    l->StepSeconds(10);
    ASSERT_TRUE(l->SettleRequests());
    auto received = events->Received();
    ASSERT_EQ(received.size(), 1u);
    const auto& r = received[0];
    EXPECT_EQ(r["param_int_0"], 3);
    EXPECT_EQ(r["extra"], "x");
    EXPECT_EQ(r["event"], "start_session"); // a parameter never replaces a field of the record
    EXPECT_EQ(r["index"], 1);
    EXPECT_FALSE(r.contains("params"));
    EXPECT_FALSE(r.contains("session_param"));
}

TEST_F(UploadTest, BatchBodyCarriesTheDeviceAndSession) {
    auto l = Start();
    engine::SystemInfo::info().deviceUniqueIdentifier = "device-1";
    Queue(*l, 1);
    l->StepSeconds(10);
    ASSERT_TRUE(l->SettleRequests());
    // The batch fields as the server received them.
    const auto batches = events->Batches();
    ASSERT_EQ(batches.size(), 1u);
    const auto& json = batches[0];
    EXPECT_EQ(json["jsonrpc"], "2.0");
    EXPECT_FALSE(json.contains("method"));
    EXPECT_EQ(json["params"]["deviceid"], "device-1");
    EXPECT_EQ(json["params"]["platform"], "ios");
    EXPECT_EQ(json["params"]["session"], 1);
    EXPECT_EQ(json["params"]["application"], engine::Application::identifier());
    EXPECT_EQ(json["params"]["events"].size(), 1u);
}

struct FaultCase {
    Fault fault;
    bool deliveredAtOnce; // the faulty reply still counts as delivered
    bool serverKeepsFirstCopy; // the server stored the batch although the client sees a failure
};

TEST_F(UploadTest, FaultsKeepTheEventsForALaterPass) {
    const FaultCase cases[] = {
        {Fault::Status500, false, false},
        {Fault::Status503, false, false},
        {Fault::CloseConnection, false, false},
        {Fault::LateReply, false, true},
        {Fault::MalformedBody, true, false},
        {Fault::RpcError, true, false},
    };
    auto l = Start();
    ASSERT_TRUE(l->SettleRequests());
    int next = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(playroom_server::FaultName(c.fault));
        const auto before = Delivered();
        Queue(*l, 5, next);
        const bool late = c.fault == Fault::LateReply;
        server.faults().Set({c.fault, 1, playroom_server::FaultPlan::kHold});
        if (late) UseTimeout(kGiveUpTimeout);
        l->StepSeconds(10);
        ASSERT_TRUE(l->SettleRequests());
        if (late) UseTimeout(kRequestTimeout);
        EXPECT_EQ(l->QueueSize(), c.deliveredAtOnce ? 0u : 5u);
        l->StepSeconds(10);
        ASSERT_TRUE(l->SettleRequests());
        EXPECT_EQ(l->QueueSize(), 0u);
        auto now = Delivered();
        for (int n : before) now.erase(now.find(n));
        std::multiset<int> expected = c.fault == Fault::RpcError ? std::multiset<int>{} : Range(next, next + 5);
        if (c.serverKeepsFirstCopy) expected.merge(Range(next, next + 5));
        EXPECT_EQ(now, expected);
        next += 5;
    }
}

TEST_F(UploadTest, AnEventQueuedDuringARequestSurvivesItsReply) {
    auto l = Start();
    ASSERT_TRUE(l->SettleRequests());
    Queue(*l, 3);
    server.faults().Set({Fault::LateReply, 1, playroom_server::FaultPlan::kHold});
    UseTimeout(kGiveUpTimeout);
    ASSERT_TRUE(StepUntilInFlight(*l));
    Queue(*l, 1, 100);
    // The request times out and fails, later the next pass delivers everything.
    ASSERT_TRUE(l->SettleRequests());
    EXPECT_EQ(l->QueueSize(), 4u);
    server.faults().Clear();
    UseTimeout(kRequestTimeout);
    l->StepSeconds(10);
    ASSERT_TRUE(l->SettleRequests());
    EXPECT_EQ(l->QueueSize(), 0u);

    // A successful reply removes only its own batch.
    Queue(*l, 2, 200);
    server.faults().Set({Fault::LateReply, 1, playroom_server::FaultPlan::kHold});
    ASSERT_TRUE(StepUntilInFlight(*l));
    Queue(*l, 1, 300);
    server.faults().ReleaseHeld();
    ASSERT_TRUE(l->SettleRequests());
    EXPECT_EQ(l->QueuedEvents(), (std::vector<std::string>{"test_event"}));
    l->StepSeconds(10);
    ASSERT_TRUE(l->SettleRequests());
    EXPECT_EQ(l->QueueSize(), 0u);
    auto delivered = Delivered();
    for (int n : {0, 1, 2, 100, 200, 201, 300}) EXPECT_GE(delivered.count(n), 1u) << n;
}

TEST_F(UploadTest, AKilledProcessDeliversItsQueueInTheNextRun) {
    {
        auto l = Start();
        server.faults().Set({Fault::Status503, -1});
        Queue(*l, 7);
        l->StepSeconds(10);
        ASSERT_TRUE(l->SettleRequests());
        EXPECT_EQ(l->QueueSize(), 7u);
        // A request in flight when the process ends.
        server.faults().Set({Fault::LateReply, -1, playroom_server::FaultPlan::kHold});
        ASSERT_TRUE(StepUntilInFlight(*l));
    } // the runtime goes away without a clean disable
    server.faults().Clear();
    LaunchOptions o;
    o.analytics = false; // records of an earlier run are still uploaded
    Launch next(install, o);
    ASSERT_TRUE(next.SettleRequests());
    EXPECT_EQ(next.QueueSize(), 0u);
    auto delivered = Delivered();
    for (int n = 0; n < 7; ++n) EXPECT_GE(delivered.count(n), 1u) << n;
}

TEST_F(UploadTest, SessionEventsReachTheQueueWhenAnEarlierSessionLeftRecords) {
    // Only the services the first scene wakes: switching analytics on creates the queue, whose
    // first pass (records are waiting) wakes the user model and its session events.
    {
        auto seeding = Start(false);
        Queue(*seeding, 3);
    }
    const Fault faults[] = {Fault::Status500, Fault::Status503, Fault::CloseConnection, Fault::LateReply};
    int version = 1;
    for (const Fault fault : faults) {
        SCOPED_TRACE(playroom_server::FaultName(fault));
        // A held reply outlasts the client's patience: the records stay queued.
        server.faults().Set({fault, -1, playroom_server::FaultPlan::kHold});
        WriteTimeout(fault == Fault::LateReply ? kGiveUpTimeout : kRequestTimeout);
        LaunchOptions o;
        o.version = "1." + std::to_string(version++);
        o.wakeUser = false;
        o.wakeAnalytics = false;
        Launch l(install, o);
        ASSERT_GT(Prefs::Load("user-prefs-sync").GetData()->size(), 0u) << "records of an earlier session";
        AnalyticsManager::SwitchOn();
        ASSERT_TRUE(l.SettleRequests());
        const auto queued = l.QueuedEvents();
        EXPECT_EQ(std::count(queued.begin(), queued.end(), "start_session"), version - 1);
        EXPECT_EQ(std::count(queued.begin(), queued.end(), "Current_Version"), version - 1);
    }
    server.faults().Clear();
}

TEST_F(UploadTest, NonFiniteParametersGoOutAsNullWithTheRestOfTheBatch) {
    auto l = Start();
    ASSERT_TRUE(l->SettleRequests());
    Queue(*l, 1, 0);
    l->client().SendEvent("test_event", EventParams{{"n", Value(1)}, {"score", Value(std::nan(""))}});
    l->client().SendEvent("test_event", EventParams{{"n", Value(2)}, {"speed", Value(-std::numeric_limits<float>::infinity())},
                                                    {"at", Value(engine::Vector2{1, std::numeric_limits<float>::quiet_NaN()})}});
    Queue(*l, 1, 3);
    for (int pass = 0; pass < 3 && l->QueueSize() > 0; ++pass) {
        l->StepSeconds(10);
        ASSERT_TRUE(l->SettleRequests());
    }
    EXPECT_EQ(server.requestCount("events"), 1);
    EXPECT_EQ(l->QueueSize(), 0u);
    EXPECT_EQ(Delivered(), Range(0, 4));
    for (const auto& r : events->Received()) {
        if (r["n"] == 1) {
            EXPECT_TRUE(r["score"].is_null());
        }
        if (r["n"] == 2) {
            EXPECT_TRUE(r["speed"].is_null());
            EXPECT_EQ(r["at"], nlohmann::json::parse("[1.0, null]"));
        }
    }
}

TEST_F(UploadTest, OfflineAtStartTheFirstPassWaitsFiveSeconds) {
    auto l = Start(false);
    Queue(*l, 2);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    l->StepSeconds(4.9f);
    ASSERT_TRUE(l->SettleRequests());
    EXPECT_EQ(server.requestCount("events"), 0);
    l->StepSeconds(0.2f);
    ASSERT_TRUE(l->SettleRequests());
    EXPECT_EQ(server.requestCount("events"), 1);
    EXPECT_EQ(l->QueueSize(), 0u);
    Queue(*l, 1);
    l->StepSeconds(9.8f);
    EXPECT_EQ(server.requestCount("events"), 1);
    l->StepSeconds(0.2f);
    ASSERT_TRUE(l->SettleRequests());
    EXPECT_EQ(server.requestCount("events"), 2);
}

TEST_F(UploadTest, OfflinePassesSendNothingAndLoseNothing) {
    auto l = Start(false);
    Queue(*l, 3);
    l->StepSeconds(30);
    EXPECT_EQ(server.requestCount("events"), 0);
    EXPECT_EQ(l->QueueSize(), 3u);
}

TEST_F(UploadTest, WithAnalyticsOffNothingIsQueued) {
    LaunchOptions o;
    o.analytics = false;
    Launch l(install, o);
    Queue(l, 3);
    EXPECT_EQ(l.QueueSize(), 0u);
}

TEST_F(UploadTest, IndexRestartsWithEveryProcess) {
    server.faults().Set({Fault::Status500, -1});
    for (int run = 0; run < 2; ++run) {
        auto l = Start();
        Queue(*l, 10, run * 10);
        std::vector<int> indexes;
        for (const auto& [k, record] : l->client().prefsToSync()) {
            const Value* params = record.table().find(Value("params"));
            indexes.push_back((params ? params->table() : record.table()).get(Value("index")).get<std::int32_t>());
        }
        ASSERT_EQ(indexes.size(), static_cast<size_t>(10 * (run + 1)));
        EXPECT_EQ(std::vector<int>(indexes.end() - 10, indexes.end()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }
}

} // namespace
