/*
 * Runs HttpClient against real servers on loopback and checks what a finished operation reports,
 * then tests UrlPolicy and UrlEncode on their own. The fixture starts two servers: one with fixed
 * routes for ordinary replies, and a playroom server that can be told to fail or stall on the
 * events endpoint. Replies reach an operation only while frames are stepped, so a test sends,
 * steps the engine until a condition holds, and only then reads results. The shutdown test builds
 * its own runtimes instead of using the fixture, because it needs one to go away while a request
 * is still open.
 */
#include <httplib.h>

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlPolicy.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestWebServer.h"
#include "tools/playroom-server/EventsEndpoint.h"
#include "tools/playroom-server/PlayroomServer.h"

using namespace engine;
using playroom_server::Fault;
using playroom_server::FaultPlan;

namespace {

// zlib stream with one stored deflate block: what a server sends as "Content-Encoding: deflate".
std::string DeflateStored(const std::string& data) {
    // The two-byte zlib header is followed by a byte that marks a final, stored block. Next come
    // the length and its bitwise complement, low byte first: the 13 bytes of "inflated text" give
    // 0D 00 F2 FF. The length field has 16 bits, so data must stay within 65535 bytes.
    std::string out = "\x78\x01";
    out += '\x01';
    const auto len = static_cast<uint16_t>(data.size());
    out += static_cast<char>(len & 0xff);
    out += static_cast<char>(len >> 8);
    out += static_cast<char>(~len & 0xff);
    out += static_cast<char>((~len >> 8) & 0xff);
    out += data;
    // Adler-32 over the uncompressed data: a starts at 1 and b at 0, both modulo 65521. Reading
    // each byte as unsigned char keeps values above 127 from being added as negative numbers.
    uint32_t a = 1, b = 0;
    for (unsigned char c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t adler = (b << 16) | a;
    // The checksum goes out high byte first, unlike the block length above.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((adler >> shift) & 0xff);
    return out;
}

// Fixture with both servers running. An ASSERT that fails in SetUp skips the test body, so tests
// can rely on webPort and events being set.
class HttpClientTest : public test::EngineTest {
protected:
    void SetUp() override {
        web->Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        web->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        // The handler reads the fixture's own string when a request comes in, so big has to
        // outlive the web server.
        web->Get("/big", [this](const httplib::Request&, httplib::Response& res) { res.set_content(big, "application/octet-stream"); });
        web->Get("/deflated", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "deflate");
            res.set_content(DeflateStored("inflated text"), "text/plain");
        });
        web->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Joins the two headers and the body with "|". A header that was not sent shows up as
            // an empty field.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Order") + "|" + req.body,
                            "text/plain");
        });
        webPort = web.Start();
        ASSERT_GT(webPort, 0);

        // The server takes ownership of the endpoint; events is only a borrowed pointer for
        // looking at what was stored.
        events = server.Add(std::make_unique<playroom_server::EventsEndpoint>(engine.dataFolder() / "events.jsonl"));
        ASSERT_GT(server.Start(), 0);
    }
    void TearDown() override { web.Stop(); }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(webPort) + path; }

    // Steps frames until the operation is done, for at most the 20 real seconds StepUntil allows
    // by default. The check is an EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value; after a timeout the unfinished operation is still returned.
    std::shared_ptr<HttpOperation> Wait(std::shared_ptr<HttpOperation> op) {
        EXPECT_TRUE(net_test::StepUntil(engine, [&] { return op->isDone(); }));
        return op;
    }

    // Holds a single event, so each batch the server processes adds one entry to Received().
    static std::string Batch() { return R"({"params":{"events":[{"event":"start_session","index":1}]},"jsonrpc":"2.0","id":1})"; }

    std::string big = std::string(300000, 'x');
    test::TestWebServer web;
    int webPort = 0;
    playroom_server::PlayroomServer server;
    playroom_server::EventsEndpoint* events = nullptr;
};

TEST_F(HttpClientTest, GetKeepsTheBodyInMemory) {
    auto op = Wait(HttpClient::Send(HttpRequest::Get(Url("/hello"))));
    EXPECT_EQ(op->result(), HttpResult::Success);
    EXPECT_EQ(op->responseCode(), 200);
    EXPECT_EQ(op->text(), "hello");
    EXPECT_EQ(op->error(), "");
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

// Sleeping without stepping a frame gives the local server time to answer, yet the operation must
// stay open. The final Wait finishes the request before the fixture is torn down.
TEST_F(HttpClientTest, NeverDoneInsideSend) {
    auto op = HttpClient::Send(HttpRequest::Get(Url("/hello")));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(op->isDone()); // replies are handed over in the frame's queue phase only
    Wait(op);
}

TEST_F(HttpClientTest, ErrorStatusIsAProtocolErrorWithTheBody) {
    auto op = Wait(HttpClient::Send(HttpRequest::Get(Url("/missing"))));
    EXPECT_EQ(op->result(), HttpResult::ProtocolError);
    EXPECT_EQ(op->responseCode(), 404);
    EXPECT_EQ(op->error(), "HTTP 404");
    EXPECT_EQ(op->text(), "no such thing");
}

TEST_F(HttpClientTest, StreamsIntoAFileThatAppearsOnlyWhenComplete) {
    const auto path = engine.dataFolder() / "downloads" / "big.bin";
    HttpRequest request = HttpRequest::Get(Url("/big"));
    request.downloadPath = path;
    auto op = Wait(HttpClient::Send(request));
    ASSERT_EQ(op->result(), HttpResult::Success);
    EXPECT_EQ(std::filesystem::file_size(path), big.size());
    EXPECT_EQ(op->downloadedBytes(), big.size());
    EXPECT_TRUE(op->text().empty());
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));

    const auto failed = engine.dataFolder() / "downloads" / "missing.bin";
    // Assigning a fresh request drops the earlier downloadPath, so it is set again. An error reply
    // must leave neither the target nor its ".part" file behind.
    request = HttpRequest::Get(Url("/missing"));
    request.downloadPath = failed;
    op = Wait(HttpClient::Send(request));
    EXPECT_EQ(op->result(), HttpResult::ProtocolError);
    EXPECT_FALSE(std::filesystem::exists(failed));
    EXPECT_FALSE(std::filesystem::exists(failed.string() + ".part"));
}

TEST_F(HttpClientTest, DeflateRepliesAreDecoded) {
    auto op = Wait(HttpClient::Send(HttpRequest::Get(Url("/deflated"))));
    ASSERT_EQ(op->result(), HttpResult::Success);
    EXPECT_EQ(op->text(), "inflated text");
}

TEST_F(HttpClientTest, PostSendsBodyAndHeadersAndDefaultsTheContentType) {
    auto op = Wait(HttpClient::Send(HttpRequest::Post(
        Url("/echo"), "{\"a\":1}", {{"Content-Type", "application/json; charset=utf8"}, {"X-Order", "first"}})));
    EXPECT_EQ(op->text(), "application/json; charset=utf8|first|{\"a\":1}");

    // The length is passed explicitly because the body starts with a zero byte, which would end a
    // C string. The expected 28 bytes are 24 for the default content type, two separators for the
    // empty X-Order, and the two body bytes.
    op = Wait(HttpClient::Send(HttpRequest::Post(Url("/echo"), std::string("\0\1", 2))));
    EXPECT_EQ(op->text(), std::string("application/octet-stream||\0\1", 28));
}

// One fault and what the client must report for it. The status is checked apart from the result:
// CloseConnection expects 200 although the exchange ends as a connection error, and MalformedBody
// is still a Success because the client does not judge the content of a body.
struct FaultCase {
    Fault fault;
    HttpResult result;
    long status;
    bool processed; // the server stored the batch
};

TEST_F(HttpClientTest, FaultsOfARealPeer) {
    const FaultCase cases[] = {
        {Fault::None, HttpResult::Success, 200, true},
        {Fault::Status500, HttpResult::ProtocolError, 500, false},
        {Fault::Status503, HttpResult::ProtocolError, 503, false},
        {Fault::CloseConnection, HttpResult::ConnectionError, 200, false},
        {Fault::LateReply, HttpResult::ConnectionError, 0, true},
        {Fault::MalformedBody, HttpResult::Success, 200, true},
    };
    // Running total over the whole table, since the server keeps its batches between cases: 1
    // after None, 2 after LateReply, 3 after MalformedBody.
    size_t stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(playroom_server::FaultName(c.fault));
        // A late reply is held until the client gave up; every other reply has all the time a
        // busy machine needs.
        const bool late = c.fault == Fault::LateReply;
        server.faults().Set({c.fault, 1, late ? playroom_server::FaultPlan::kHold : 1.0});
        HttpRequest request = HttpRequest::Post(server.baseUrl() + "events", Batch());
        request.timeoutSeconds = late ? 3 : 30;
        auto op = Wait(HttpClient::Send(request));
        EXPECT_EQ(op->result(), c.result);
        EXPECT_EQ(op->responseCode(), c.status);
        if (c.result == HttpResult::Success) {
            EXPECT_EQ(op->error(), "");
        } else {
            EXPECT_NE(op->error(), "");
        }
        if (c.processed) ++stored;
        if (c.fault == Fault::LateReply) { // the handler stores before it stalls
            ASSERT_TRUE(net_test::StepUntil(engine, [&] { return events->Received().size() == stored; }));
        }
        EXPECT_EQ(events->Received().size(), stored);
    }
}

TEST_F(HttpClientTest, RefusedPortIsAConnectionError) {
    playroom_server::PlayroomServer closed;
    // Starting and stopping a server yields a port number that was free to bind a moment ago,
    // rather than a fixed one that something else might be using.
    const int port = closed.Start();
    closed.Stop(); // nothing listens on the port any more
    auto op = Wait(HttpClient::Send(HttpRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/")));
    EXPECT_EQ(op->result(), HttpResult::ConnectionError);
    EXPECT_EQ(op->responseCode(), 0);
}

TEST_F(HttpClientTest, PlainHttpToAnotherHostIsRefusedWithoutARequest) {
    // Names under .invalid never resolve, so a connection error alone could also come from a
    // failed lookup. Looking for "refused" in the message shows that the policy stopped the
    // request.
    auto op = Wait(HttpClient::Send(HttpRequest::Get("http://example.invalid/x")));
    EXPECT_EQ(op->result(), HttpResult::ConnectionError);
    EXPECT_NE(op->error().find("refused"), std::string::npos);
}

TEST_F(HttpClientTest, AbortEndsAtOnceAndTheLateReplyIsDropped) {
    server.faults().Set({Fault::LateReply, 1, playroom_server::FaultPlan::kHold});
    auto op = HttpClient::Send(HttpRequest::Post(server.baseUrl() + "events", Batch()));
    int completions = 0;
    op->OnCompleted([&](AsyncOperation&) { ++completions; });
    // Waits until the server has counted the request, so that the abort hits one that is really
    // under way.
    ASSERT_TRUE(net_test::StepUntil(engine, [&] { return server.requestCount("events") == 1; }));
    op->Abort();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->error(), "aborted");
    EXPECT_EQ(completions, 1);
    server.faults().ReleaseHeld(); // the reply comes after the abort
    // The in-flight count reaches zero only after the released reply has been dealt with. The
    // extra frames then give a wrong second completion the chance to show up.
    ASSERT_TRUE(net_test::StepUntil(engine, [&] { return HttpClient::inFlight() == 0; }));
    StepFrames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(op->error(), "aborted");
}

class Fetcher : public Behaviour {
public:
    std::string url;
    std::string got;
    bool finished = false;
    Routine Fetch() {
        auto op = HttpClient::Send(HttpRequest::Get(url));
        // Suspends the routine until the operation completes. got is filled before finished is
        // set, so a test that polls finished can read got straight away.
        co_yield op;
        got = op->text();
        finished = true;
    }
};

TEST_F(HttpClientTest, RoutinesWaitForTheReply) {
    auto* go = GameObject::Create("fetcher");
    auto* fetcher = go->AddComponent<Fetcher>();
    fetcher->url = Url("/hello");
    fetcher->StartCoroutine(fetcher->Fetch());
    ASSERT_TRUE(net_test::StepUntil(engine, [&] { return fetcher->finished; }));
    EXPECT_EQ(fetcher->got, "hello");
}

// Destroys the first runtime with a request still open, then steps a second one after the reply is
// due: the 500 ms sleep outlasts the 0.3 s delay. The callback must not run in the new runtime.
TEST(HttpClientShutdown, ARuntimeGoingAwayDropsItsReplies) {
    playroom_server::PlayroomServer server;
    auto dir = std::filesystem::temp_directory_path() / ("net-shutdown-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    server.Add(std::make_unique<playroom_server::EventsEndpoint>(dir / "events.jsonl"));
    ASSERT_GT(server.Start(), 0);
    server.faults().Set({Fault::LateReply, 1, 0.3});
    bool called = false;
    {
        test::HeadlessRuntime first;
        auto op = HttpClient::Send(HttpRequest::Post(server.baseUrl() + "events", "{}"));
        op->OnCompleted([&](AsyncOperation&) { called = true; });
        first.StepFrame();
    }
    test::HeadlessRuntime second;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    second.StepFrames(3);
    EXPECT_FALSE(called);
    server.Stop();
    std::filesystem::remove_all(dir);
}

struct PolicyCase {
    const char* url;
    bool allowed;
};

TEST(UrlPolicyTest, HttpsAlwaysPlainHttpOnlyToLoopback) {
    const PolicyCase cases[] = {
        {"https://analytics.example.com/api/events", true},
        {"http://127.0.0.1:8080/api/", true},
        {"http://127.1.2.3/x", true},
        {"http://localhost/x", true},
        {"http://[::1]:99/x", true},
        {"http://LOCALHOST/x", true},
        {"file:///tmp/list.json", true},
        {"http://example.com/x", false},
        {"http://127.0.0.1.example.com/x", false},
        {"http://user@example.com/x", false},
        {"http://127.0.0.1@example.com/x", false},
        {"ftp://127.0.0.1/x", false},
        {"https://", false},
        {"no scheme", false},
        {"https://example.com/a\nb", false},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlPolicy::Check(c.url).ok(), c.allowed) << c.url;

    // The switch is static and outlives this test, so it is turned off again for the tests that
    // expect plain HTTP to be refused. The check between is an EXPECT, which lets the reset run
    // even when it fails.
    UrlPolicy::SetAllowPlainHttp(true);
    EXPECT_EQ(UrlPolicy::Check("http://example.com/x").error(), "");
    UrlPolicy::SetAllowPlainHttp(false);
}

TEST(UrlEncodeTest, KeepsUnreservedCharactersOnly) {
    EXPECT_EQ(UrlEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(UrlEncode("a b&c/ü"), "a%20b%26c%2F%C3%BC");
    // Bytes that a Latin-1 locale calls letters are still encoded.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    // The earlier locale name was copied into a string because a later setlocale call may
    // overwrite the buffer it returned.
    std::setlocale(LC_CTYPE, "de_DE.ISO-8859-1");
    EXPECT_EQ(UrlEncode("\xe9\xfc"), "%E9%FC");
    std::setlocale(LC_CTYPE, previous.c_str());
}

} // namespace
