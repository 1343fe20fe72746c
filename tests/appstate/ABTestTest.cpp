// The A/B-test request against the local server's "device_groups".
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "src/appstate/VelmoABTest.h"
#include "tests/appstate/AppLaunch.h"
#include "tools/playroom-server/DeviceGroupsEndpoint.h"
#include "tools/playroom-server/PlayroomServer.h"

using namespace appstate_test;
using playroom_server::Fault;

namespace {

class ABTestTest : public ::testing::Test {
protected:
    // The order matters: the server must be running before its address is written, and the
    // settings must be on disk before the launch that uses them.
    void SetUp() override {
        groups = server.Add(std::make_unique<playroom_server::DeviceGroupsEndpoint>());
        ASSERT_GT(server.Start(), 0);
        install.WriteSettings(R"({"analytics_url": ")" + server.baseUrl() + R"("})");
        launch = std::make_unique<Launch>(install);
        launch->engine().StepFrame();
    }

    struct Outcome {
        bool done = false;
        // Both stay empty when the routine ends without calling back.
        std::optional<std::string> success, error;
    };
    // Runs one request to its end (or to the routine's end without a callback).
    Outcome Request() {
        // Shared with both callbacks, so the outcome stays valid for as long as the routine holds
        // them, even after this function has returned.
        auto outcome = std::make_shared<Outcome>();
        VelmoABTest* ab = VelmoABTest::Instance();
        auto handle = ab->StartCoroutine(ab->SendDataRequest([outcome](const std::string& t) { outcome->success = t; },
                                                             [outcome](const std::string& t) { outcome->error = t; }));
        launch->SettleRequests();
        // One more frame lets the routine run to its end, which the next check demands.
        launch->engine().StepFrame();
        EXPECT_FALSE(handle.running());
        return *outcome;
    }
    // Sets the whole server configuration, replacing the previous one. The device's groups go
    // under "*", so a test need not know the device id.
    void Serve(std::vector<std::string> available, std::vector<std::string> mine) {
        groups->SetConfig({{"available_groups", available}, {"device_groups", {{"*", mine}}}});
    }

    // Members are destroyed in reverse order: the launch ends first, then the server stops, and
    // the data folder is removed last.
    Install install;
    playroom_server::PlayroomServer server;
    // Owned by the server; valid only while the server lives.
    playroom_server::DeviceGroupsEndpoint* groups = nullptr;
    std::unique_ptr<Launch> launch;
};

using Groups = std::vector<std::string>;

// The device is listed in B and C, but only A and B are available, so C is dropped and B alone is
// stored.
TEST_F(ABTestTest, StoresAvailableGroupsAndTheDevicesGroupsAmongThem) {
    Serve({"A", "B"}, {"B", "C"});
    auto outcome = Request();
    ASSERT_TRUE(outcome.success);
    UserPreferences& u = launch->user();
    EXPECT_EQ(u.Active_ABTest(), (Groups{"A", "B"}));
    EXPECT_EQ(u.Active_PreviousABTest(), (Groups{"B"}));
    EXPECT_TRUE(u.isHavePreviousAbTests());
    EXPECT_TRUE(VelmoABTest::Instance()->isInitialized());
    EXPECT_NE(outcome.success->find("device_groups"), std::string::npos);
}

// With no available groups in the second reply, the device's groups are filtered against the
// stored A and B: of A and Z only A remains.
TEST_F(ABTestTest, EmptyAvailableGroupsKeepTheStoredOnes) {
    Serve({"A", "B"}, {});
    Request();
    Serve({}, {"A", "Z"});
    Request();
    UserPreferences& u = launch->user();
    EXPECT_EQ(u.Active_ABTest(), (Groups{"A", "B"}));
    EXPECT_EQ(u.Active_PreviousABTest(), (Groups{"A"}));
}

// An empty device list does not erase what is stored. The available groups are still updated in
// the same reply, from A to A and B.
TEST_F(ABTestTest, NoDeviceGroupsLeaveThePreviousOnesAlone) {
    Serve({"A"}, {"A"});
    Request();
    Serve({"A", "B"}, {});
    Request();
    EXPECT_EQ(launch->user().Active_PreviousABTest(), (Groups{"A"}));
    EXPECT_TRUE(launch->user().isHavePreviousAbTests());
    EXPECT_EQ(launch->user().Active_ABTest(), (Groups{"A", "B"}));
}

// All cases share one launch, so a group stored by mistake in one case would also fail the cases
// after it.
TEST_F(ABTestTest, FailuresStoreNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::optional<std::string> error; // nullopt: the routine ends without a callback
    };
    const Case cases[] = {
        {"error in a group name", [&] { Serve({"error_group"}, {}); }, std::string()},
        {"HTTP 500", [&] { server.faults().Set({Fault::Status500, 1}); }, std::string("connection_error")},
        {"closed connection", [&] { server.faults().Set({Fault::CloseConnection, 1}); }, std::string("connection_error")},
        {"malformed reply", [&] { server.faults().Set({Fault::MalformedBody, 1}); }, std::nullopt},
        {"offline",
         [&] { engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable); },
         std::string("connection_error")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A valid configuration comes first. Without the failure arranged next, group A would be
        // stored, so an empty list at the end is due to that failure.
        Serve({"A"}, {"A"});
        c.arrange();
        auto outcome = Request();
        EXPECT_FALSE(outcome.success);
        // An error that is present but empty marks the case where the callback gets the server's
        // reply, recognised by the group name in it.
        if (c.error && c.error->empty()) {
            ASSERT_TRUE(outcome.error);
            EXPECT_NE(outcome.error->find("error_group"), std::string::npos); // the reply text itself
        } else {
            // Compares optionals, so a case with nullopt passes only if the error callback was
            // never called.
            EXPECT_EQ(outcome.error, c.error);
        }
        EXPECT_TRUE(launch->user().Active_ABTest().empty());
        // Puts the network back so that the offline case can stand anywhere in the table.
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
}

TEST_F(ABTestTest, StartSendDataRunsWithoutBlockingTheFrame) {
    Serve({"A"}, {});
    server.faults().Set({Fault::LateReply, 1, 0.3});
    VelmoABTest::Instance()->StartSendData();
    // SettleRequests steps one frame even with nothing in flight. Only a count above frame + 1
    // shows that frames also passed while the reply, held back by 0.3 s, was pending.
    const int frame = engine::Time::frameCount();
    launch->SettleRequests();
    EXPECT_GT(engine::Time::frameCount(), frame + 1); // frames kept running during the request
    EXPECT_EQ(launch->user().Active_ABTest(), (Groups{"A"}));
}

} // namespace
