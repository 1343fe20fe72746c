// The account client against the local account server: start-up, the account round trip, the
// server's own errors and every fault mode.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/net/HttpClient.h"
#include "src/account/AccountManager.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/AppSettings.h"
#include "src/appstate/UserPreferences.h"
#include "src/foundation/NDebug.h"
#include "src/foundation/Prefs.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/HeadlessRuntime.h"
#include "tests/support/LogRecorder.h"
#include "tools/playroom-server/AccountEndpoint.h"
#include "tools/playroom-server/PlayroomServer.h"

using namespace account_test;
using playroom_server::Fault;
using playroom_server::FaultPlan;

namespace {

using AccountClientTest = AccountFixture;

// The calls of one data fetch, in the order the client puts them into the batch. The tests compare
// whole lists, so a reordered, missing or added method fails them.
const std::vector<std::string> kDataBatch{"book/all", "misc/server_time", "book/free_books", "misc/versions", "ab/all"};

// Takes the first list by value, so appending to it leaves the caller's list as it was.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Follows a start with an empty secret store from the registration to the data fetch. Settle comes
// after initialized() because requests may still be running when that flag turns true, and the
// server's log is compared as a whole.
TEST_F(AccountClientTest, FirstStartRegistersAnonymouslyThenFetchesTheData) {
    AccountManager* client = Launch();
    ASSERT_TRUE(RunUntil([&] { return client->initialized(); }));
    ASSERT_TRUE(Settle(client));
    EXPECT_EQ(initializeRaised, 1);

    EXPECT_EQ(endpoint->Methods(), Concat({"user/mobile_register"}, kDataBatch));
    const auto requests = endpoint->Requests();
    // Six methods arrive in two requests: the registration alone, then the five data calls as one
    // batch. The count is asserted because both entries are indexed below.
    ASSERT_EQ(requests.size(), 2u);
    // Registration goes without a user key; the data batch carries the one it returned.
    EXPECT_FALSE(requests[0].hadUserKey);
    EXPECT_TRUE(requests[1].hadUserKey);
    for (const auto& r : requests) {
        EXPECT_EQ(r.accessKey, kAccessKey);
        EXPECT_EQ(r.language, "ru");
    }
    const auto accounts = endpoint->Accounts();
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(requests[1].userKey, accounts[0].userKey);

    // The key is in the secret store, not in the preference file.
    EXPECT_EQ(StoredKey(), accounts[0].userKey);
    EXPECT_EQ(fakes.secrets->values["user_key"], accounts[0].userKey);
    EXPECT_EQ(PrefsFileText().find(accounts[0].userKey), std::string::npos);
    // The id is filled up to eight characters: 101, the @ and the first four characters of the
    // key.
    EXPECT_EQ(User().UserID(), "101@" + accounts[0].userKey.substr(0, 4));
    EXPECT_GT(User().ServerSyncTime(), 1700000000);
    EXPECT_FALSE(User().isSignedIn());

    // Request ids run on through the batches; parameters keep their wire types.
    const List& registration = requests[0].batch.list();
    EXPECT_EQ(registration[0].table().get(Value("id")), Value(1));
    const Table& registerParams = registration[0].table().get(Value("params")).table();
    EXPECT_EQ(registerParams.get(Value("merge")), Value(true));
    EXPECT_EQ(registerParams.get(Value("store")), Value("q4"));
    const List& data = requests[1].batch.list();
    ASSERT_EQ(data.size(), 5u);
    // The registration used id 1, so the five data calls carry 2 to 6; a new batch does not
    // restart the counter.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(data[i].table().get(Value("id")), Value(2 + i));
    EXPECT_EQ(data[0].table().get(Value("params")).table().get(Value("timestamp")), Value(0));
    EXPECT_TRUE(data[4].table().get(Value("params")).table().get(Value("experiments")).is<ListPtr>());

    EXPECT_EQ(AccountEvents(), std::vector<std::string>{"autorization_complete"});
}

// Restarts the app after a first registration. The key stays the same and the server still holds
// one account, so the second start has reused the stored key instead of registering again.
TEST_F(AccountClientTest, RegisteredDeviceOnlyFetchesAtTheNextStart) {
    AccountManager* client = Launch();
    ASSERT_TRUE(RunUntil([&] { return client->initialized(); }));
    ASSERT_TRUE(Settle(client));
    const std::string key = StoredKey();
    // Copied before the second launch, because Launch installs new fakes and fills their secret
    // store only from its argument.
    const auto secrets = fakes.secrets->values;

    // Same data folder and secrets, new run.
    client = Launch(true, secrets);
    ASSERT_TRUE(RunUntil([&] { return client->initialized(); }));
    ASSERT_TRUE(Settle(client));
    EXPECT_EQ(StoredKey(), key);
    EXPECT_EQ(endpoint->Accounts().size(), 1u);
    const auto methods = endpoint->Methods();
    // The endpoint's log covers both launches, so the second start's fetch is at its end.
    EXPECT_EQ(std::vector<std::string>(methods.end() - 5, methods.end()), kDataBatch);
}

// Takes one account through sign-up, logout and sign-in. The stored key tells the steps apart: key
// A from the start survives the sign-up, the registration after the logout gives a key B, and the
// sign-in brings key A back.
TEST_F(AccountClientTest, SignUpSignOutSignInRoundTrip) {
    NDebug::debugMode = true; // the client's own log lines are written, and must hold no secret
    // Created before Launch so that lines written during start-up are recorded too.
    engine::test::LogRecorder log;
    AccountManager* client = Launch();
    ASSERT_TRUE(RunUntil([&] { return client->initialized(); }));
    ASSERT_TRUE(Settle(client));
    const std::string anonymousKey = StoredKey();

    TextResult up = SignUp(client, "parent@example.com", "secret-pass");
    EXPECT_EQ(up.text, "");
    EXPECT_TRUE(up.ok);
    EXPECT_TRUE(User().isSignedIn());
    EXPECT_EQ(User().UserEmail(), "parent@example.com");
    EXPECT_EQ(StoredKey(), anonymousKey); // sign-up keeps the device's user

    bool loggedOut = false, logoutOk = false;
    client->Logout([&](bool ok) {
        loggedOut = true;
        logoutOk = ok;
    });
    // No frame has been stepped yet, so the signed-out state must be set inside the Logout call
    // itself and not by the server's reply.
    EXPECT_FALSE(User().isSignedIn()); // at once
    ASSERT_TRUE(RunUntil([&] { return loggedOut; }));
    // The logout callback alone does not tell that the new registration is done, so the key is
    // read only after all requests have ended.
    ASSERT_TRUE(Settle(client));
    EXPECT_TRUE(logoutOk);
    EXPECT_NE(StoredKey(), anonymousKey); // a new anonymous registration

    TextResult in = SignIn(client, "parent@example.com", "secret-pass");
    EXPECT_EQ(in.text, "");
    EXPECT_TRUE(in.ok);
    EXPECT_TRUE(User().isSignedIn());
    EXPECT_EQ(StoredKey(), anonymousKey); // the account's key again
    EXPECT_EQ(User().UserEmail(), "parent@example.com");
    const auto methods = endpoint->Methods();
    // A sign-in is followed by a full data fetch, which makes the last six methods the sign-in and
    // the five data calls.
    EXPECT_EQ(std::vector<std::string>(methods.end() - 6, methods.end()), Concat({"user/sign_in"}, kDataBatch));

    // The server keeps a salted hash, never the password.
    const auto accounts = endpoint->Accounts();
    // The first account is the one that signed up with the e-mail; the second comes from the
    // anonymous registration after the logout.
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0].email, "parent@example.com");
    EXPECT_FALSE(accounts[0].salt.empty());
    EXPECT_EQ(accounts[0].passwordHash.find("secret-pass"), std::string::npos);
    EXPECT_TRUE(AccountEndpoint::PasswordMatches(accounts[0], "secret-pass"));
    // Differs from the password only in the case of its last letter, so the check has to be exact.
    EXPECT_FALSE(AccountEndpoint::PasswordMatches(accounts[0], "secret-pasS"));

    // With an empty log the loop below would pass without looking at a single line.
    EXPECT_GT(log.entries().size(), 0u);
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.text.find("secret-pass"), std::string::npos) << entry.text;
        for (const auto& account : accounts) EXPECT_EQ(entry.text.find(account.userKey), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find(kAccessKey), std::string::npos) << entry.text;
    }
    // The comparison is exact and ordered, so a repeated or additional event fails it. Start,
    // sign-up, logout and sign-in together give just these three.
    EXPECT_EQ(AccountEvents(),
              (std::vector<std::string>{"autorization_complete", "autorization_complete", "login_user_success"}));
}

// Runs the cases in order on one signed-up account, so each starts from what the earlier ones
// left. The refused password change must keep the old password valid, because the later e-mail
// change relies on it.
TEST_F(AccountClientTest, ServerErrorsComeBackAsTexts) {
    AccountManager* client = Launch();
    ASSERT_TRUE(RunUntil([&] { return client->initialized(); }));
    ASSERT_TRUE(Settle(client));
    ASSERT_TRUE(SignUp(client, "parent@example.com", "secret-pass").ok);

    // For a success, text is empty or the result as JSON; for a failure it is the error code or a
    // sentence built from the server's error.
    struct Case {
        const char* name;
        std::function<void(AccountManager::TextCallback)> call;
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {"wrong password: the code", [&](auto cb) { client->SignIn("parent@example.com", "wrong-pass", cb); }, "401",
         false},
        {"unknown e-mail: the code", [&](auto cb) { client->SignIn("nobody@example.com", "secret-pass", cb); }, "401",
         false},
        {"short password", [&](auto cb) { client->ChangePassword("secret-pass", "abc", cb); },
         "new_password must be at least 6 characters", false},
        {"password reset for an unknown e-mail", [&](auto cb) { client->ForgotPassword("nobody@example.com", cb); },
         "email has no account", false},
        {"password reset", [&](auto cb) { client->ForgotPassword("parent@example.com", cb); }, "", true},
        {"e-mail change with a wrong password",
         [&](auto cb) { client->ChangeEmail("new@example.com", "wrong-pass", cb); }, "password is wrong", false},
        {"e-mail change", [&](auto cb) { client->ChangeEmail("new@example.com", "secret-pass", cb); }, "", true},
        {"favourite", [&](auto cb) { client->SetFavorite("12", true, cb); }, R"({"book":"12","favorite":true})", true},
        {"rating", [&](auto cb) { client->RateBook("12", 4.5f, cb); }, R"({"book":"12","rate":4.5})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new result for each case: has_value() must start out false, or RunUntil would return
        // at once with the previous answer.
        TextResult r;
        c.call(r.Callback());
        ASSERT_TRUE(RunUntil([&] { return r.text.has_value(); }));
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.ok, c.ok);
    }
    EXPECT_EQ(User().UserEmail(), "new@example.com");
    // Two resets were requested; the one for the unknown e-mail is not counted.
    EXPECT_EQ(endpoint->forgotPasswordRequests(), 1);

    // Another device cannot take the e-mail.
    TextResult taken;
    // The logout makes the client register a new anonymous user, which then plays the part of the
    // other device.
    client->Logout(nullptr);
    ASSERT_TRUE(Settle(client));
    taken = SignUp(client, "new@example.com", "other-pass");
    EXPECT_EQ(taken.text, "email new@example.com is already registered");
    EXPECT_FALSE(taken.ok);
}

// Tries sign-in and sign-up under six faults while a user is signed in. A failed attempt must
// change nothing, so the key, id, e-mail, partner and server time are saved first and compared
// after each run.
TEST_F(AccountClientTest, FaultsReportTheirTextAndKeepTheAccount) {
    AccountManager* client = Launch();
    ASSERT_TRUE(RunUntil([&] { return client->initialized(); }));
    ASSERT_TRUE(Settle(client));
    ASSERT_TRUE(SignUp(client, "parent@example.com", "secret-pass").ok);

    const std::string key = StoredKey(), id = User().UserID(), email = User().UserEmail();
    const int partner = User().PartnerID(), time = User().ServerSyncTime();

    struct Case {
        Fault fault;
        const char* signIn; // sign-in's report
        const char* signUp; // sign-up's report
    };
    // Error statuses, a closed connection and a held reply share one text; a body that cannot be
    // read has another. RpcError is the row where the calls differ: sign-in reports the error's
    // code as text, sign-up an empty text, and both still report failure.
    const Case cases[] = {
        {Fault::Status500, "error_request_time_out", "error_request_time_out"},
        {Fault::Status503, "error_request_time_out", "error_request_time_out"},
        {Fault::CloseConnection, "error_request_time_out", "error_request_time_out"},
        {Fault::LateReply, "error_request_time_out", "error_request_time_out"},
        {Fault::MalformedBody, "connection_error", "connection_error"},
        {Fault::RpcError, "-32000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(playroom_server::FaultName(c.fault));
        // Twelve runs in all, both calls for each of the six faults, on the same client.
        for (bool signIn : {true, false}) {
            // A late reply is held until the client gave up; every other reply has all the time a
            // busy machine needs.
            const bool late = c.fault == Fault::LateReply;
            server.faults().Set(FaultPlan(c.fault, 1, late ? FaultPlan::kHold : 3.0, "quentavor.bor"));
            // The limit is short only where it is meant to run out. For the other faults a short
            // limit could expire before the reply, and a malformed body would then give the
            // time-out text instead of connection_error.
            client->requestTimeout = late ? 3 : 30;
            TextResult r;
            if (signIn) client->SignIn("parent@example.com", "secret-pass", r.Callback());
            else client->SignUp("other@example.com", "secret-pass", r.Callback());
            ASSERT_TRUE(RunUntil([&] { return r.text.has_value(); }));
            // Waits for requests beyond the answered call too, so a late change to the account
            // shows in the checks below and nothing runs on into the next fault.
            ASSERT_TRUE(Settle(client));
            EXPECT_EQ(*r.text, signIn ? c.signIn : c.signUp);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(StoredKey(), key);
            EXPECT_EQ(User().UserID(), id);
            EXPECT_EQ(User().UserEmail(), email);
            EXPECT_TRUE(User().isSignedIn());
            EXPECT_EQ(User().PartnerID(), partner);
            EXPECT_EQ(User().ServerSyncTime(), time);
        }
    }
    // Ends the plan of the loop's last run before a new one is set.
    server.faults().Clear();

    // A data fetch that fails keeps the last server time.
    server.faults().Set(FaultPlan(Fault::Status503, 1, 0, "quentavor.bor"));
    // Empty means that the callback has not run yet; a plain bool starting at false would look
    // like the failure expected here.
    std::optional<bool> fetched;
    client->GetAllData([&](bool ok) { fetched = ok; });
    ASSERT_TRUE(RunUntil([&] { return fetched.has_value(); }));
    EXPECT_FALSE(*fetched);
    EXPECT_EQ(User().ServerSyncTime(), time);
}

// Asks for a sign-up while the network is unreachable and expects it to wait rather than fail.
// When the network returns, the registration has to go first because the sign-up needs the key it
// yields.
TEST_F(AccountClientTest, OfflineStartWaitsAndASignInWaitsForTheRegistration) {
    AccountManager* client = Launch(false);
    TextResult up;
    client->SignUp("parent@example.com", "secret-pass", up.Callback());
    runtime->StepSeconds(20, 0.1f);
    // Time has passed, yet no request has reached the server and the caller has no answer: being
    // offline is not reported as an error here.
    EXPECT_EQ(server.requestCount("quentavor.bor"), 0);
    EXPECT_FALSE(up.text.has_value());

    // No further call to the client follows, so it has to notice the change by itself and resume
    // both the registration and the waiting sign-up.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(RunUntil([&] { return up.text.has_value(); }));
    ASSERT_TRUE(Settle(client));
    EXPECT_EQ(up.text, "");
    EXPECT_TRUE(up.ok);
    // The first registration went first; the sign-up followed with the key it returned.
    const auto methods = endpoint->Methods();
    // Guards the index below; at least the registration and the sign-up must have arrived.
    ASSERT_GE(methods.size(), 2u);
    EXPECT_EQ(methods[0], "user/mobile_register");
    // One of each: the waiting sign-up must not start a second registration beside the one from
    // start-up.
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "user/mobile_register"), 1);
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "user/register"), 1);
    // The sign-up gave the anonymous account its e-mail instead of creating another account.
    EXPECT_EQ(endpoint->Accounts().size(), 1u);
}

// Covers a start whose registration fails. The next call that needs a key registers again, and if
// that fails as well, the call ends with an error.
TEST_F(AccountClientTest, AFailedFirstRegistrationIsRetriedByTheNextCallOnce) {
    server.faults().Set(FaultPlan(Fault::Status503, 1, 0, "quentavor.bor"));
    AccountManager* client = Launch();
    ASSERT_TRUE(RunUntil([&] { return client->initialized(); }));
    // Initialisation counts as finished although the registration failed, so initialized() does
    // not imply that there is a user key.
    EXPECT_EQ(initializeRaised, 1);
    EXPECT_FALSE(User().userKey().has_value());

    // The sign-up registers first instead of waiting for a key that no one fetches.
    TextResult up = SignUp(client, "parent@example.com", "secret-pass");
    EXPECT_TRUE(up.ok);
    EXPECT_TRUE(User().isSignedIn());

    // With the server down, a call that needs a key fails instead of hanging.
    Launch();
    // Here requests must go on failing, so the plan gets -1 where the single failure above gets 1.
    server.faults().Set(FaultPlan(Fault::Status503, -1, 0, "quentavor.bor"));
    fakes.secrets->values.clear();
    // A second client beside the one from Launch, created after the fault is set and the secret
    // store emptied, so there is no stored key to start from.
    AccountManager* offline = engine::GameObject::Create("Second")->AddComponent<AccountManager>();
    TextResult failed;
    offline->SignIn("parent@example.com", "secret-pass", failed.Callback());
    ASSERT_TRUE(RunUntil([&] { return failed.text.has_value(); }));
    EXPECT_EQ(failed.text, "connection_error");
    EXPECT_FALSE(failed.ok);
    server.faults().Clear();
}

TEST_F(AccountClientTest, AnAddressThatIsNotSecureIsRefused) {
    // Each entry fails in its own way: plain http to another host, the local host with another
    // scheme, no address, a host that merely begins like the local one, and a user name before the
    // host. The fixture's plain http address of the local machine is accepted, so the host has to
    // be compared whole and not by its beginning.
    for (const char* url : {"http://example.com", "ftp://127.0.0.1", "", "http://127.0.0.1.example.com",
                            "http://user@example.com"}) {
        SCOPED_TRACE(url);
        // Replaces the file from SetUp. Launch reloads the settings, so this has to come first.
        WriteSettings(url);
        // Must exist before Launch, since the client can already give its warning while it starts.
        engine::test::LogRecorder log;
        AccountManager* client = Launch();
        // True straight after Launch with no frame stepped, as there is no request to wait for.
        EXPECT_TRUE(client->initialized());
        EXPECT_TRUE(client->url.empty());
        TextResult r;
        client->SignIn("parent@example.com", "secret-pass", r.Callback());
        ASSERT_TRUE(RunUntil([&] { return r.text.has_value(); }));
        EXPECT_EQ(r.text, "connection_error");
        // The sign-in failed inside the client; the running server has seen nothing of it.
        EXPECT_EQ(server.requestCount("quentavor.bor"), 0);
        // An empty address is refused silently, the other four with exactly one warning.
        EXPECT_EQ(log.Count(engine::LogType::Warning, "AccountManager"), std::string(url).empty() ? 0 : 1);
    }
}

TEST_F(AccountClientTest, AWrongAccessKeyIsATransportError) {
    // Keeps the right address but gives a key other than the one the endpoint was built with. The
    // temporary stream is destroyed at the end of the statement, which flushes and closes the file
    // before Launch reads it.
    std::ofstream(root / "data" / "settings.json")
        << R"({"account_url": "http://127.0.0.1:)" << server.port() << R"(", "account_access_key": "other"})";
    AccountManager* client = Launch();
    ASSERT_TRUE(RunUntil([&] { return client->initialized(); }));
    EXPECT_FALSE(User().userKey().has_value());
    // By the time start-up ends there was one request: the refused registration is not repeated,
    // and no data fetch follows without a key.
    EXPECT_EQ(server.requestCount("quentavor.bor"), 1);
}

} // namespace
