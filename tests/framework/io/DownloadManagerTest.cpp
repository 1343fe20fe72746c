/*
 * Runs the download manager, its pooled downloaders and the download queue against a web server
 * started inside the test on the loopback address. Nothing finishes by itself: a test starts a
 * download, attaches handlers, then ticks frames and the manager until the outcome is seen or
 * twenty seconds have passed. Handlers write to locals of the test body, so they must stay in
 * scope while the manager is ticked. The tests cover success, HTTP errors, refusal, abort, reuse
 * of downloaders, waiting from a routine and ordered queues.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "src/framework/core/CoroutineManager.h"
#include "src/framework/io/DownloadManager.h"
#include "src/framework/io/FileEx.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestWebServer.h"

namespace {

using namespace Game::Shapes::Engine::Common;
using Game::Shapes::Engine::IO::PathEx;

class DownloadTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        web->Get("/file", [this](const httplib::Request& req, httplib::Response& res) {
            // The server answers on its own thread, so the recorded headers are shared with the
            // test thread and need the lock on both sides.
            std::lock_guard lock(mutex);
            // Starts afresh for each request, so the text describes only the latest one.
            lastHeaders.clear();
            for (const char* h : {"Accept", "Accept-Language", "Content-Language", "Accept-Encoding", "User-Agent"})
                lastHeaders += std::string(h) + "=" + req.get_header_value(h) + ";";
            res.set_content(std::string(100000, 'z'), "application/octet-stream");
        });
        web->Get("/small", [](const httplib::Request&, httplib::Response& res) { res.set_content("abc", "text/plain"); });
        web->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        port = web.Start();
        // Without a port no address below could work, so the test stops here instead of waiting
        // for the timeout.
        ASSERT_GT(port, 0);
    }
    std::string Url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(port) + path; }
    std::string Data(const std::string& name) { return PathEx::Combine(engine::Application::persistentDataPath(), name); }
    // Ticks like the game's start-up object: frame, then the manager.
    bool TickUntil(const std::function<bool()>& done) {
        // A steady clock does not jump when the system time is changed. The limit turns a download
        // that never ends into a failed assertion rather than a hung run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            StepFrame();
            manager.Update(1.0f / 60);
            // Gives the server and the transfer time to work between ticks.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    engine::test::TestWebServer web;
    int port = -1;
    std::mutex mutex;
    std::string lastHeaders;
    // Declared last and therefore destroyed first, while the web server still exists.
    DownloadManager manager;
};

TEST_F(DownloadTest, DownloadsIntoTheFileWithFixedHeaders) {
    DownLoader* loader = manager.Download(Url("/file"), Data("level.xml"));
    ASSERT_NE(loader, nullptr);
    int dones = 0, progresses = 0;
    float last = 0;
    // The handlers are attached after Download has returned, so the test relies on events being
    // raised by later ticks and not within that call.
    loader->DoneEvent().Add([&](DownLoader*) { ++dones; });
    loader->ProgressEvent().Add([&](DownLoader* d) {
        ++progresses;
        // Since last starts at 0 and must strictly grow, neither a report of 0 nor a repeated
        // value is allowed.
        EXPECT_GT(d->Progress(), last); // only on change
        last = d->Progress();
    });
    ASSERT_TRUE(TickUntil([&] { return dones > 0; }));
    EXPECT_EQ(dones, 1);
    EXPECT_GE(progresses, 1);
    EXPECT_EQ(last, 1.0f);
    // A freed downloader keeps its result for a routine that waited on it.
    EXPECT_TRUE(loader->IsComplete());
    EXPECT_EQ(loader->FileName(), "level.xml");
    // The downloader is already back in the pool, yet its result stays readable until it is handed
    // out again.
    EXPECT_EQ(manager.SpareCount(), 1);
    EXPECT_EQ(engine::File::ReadAllText(Data("level.xml")), std::string(100000, 'z'));
    // Taken again because lastHeaders was written on the server thread.
    std::lock_guard lock(mutex);
    EXPECT_EQ(lastHeaders, "Accept=*/*;Accept-Language=en-US;Content-Language=en-US;Accept-Encoding=deflate;"
                           "User-Agent=runscope/0.1;");
}

TEST_F(DownloadTest, HttpErrorEndsFailedOnceAndLeavesNoFile) {
    engine::test::LogRecorder log;
    DownLoader* loader = manager.Download(Url("/missing"), Data("gone.xml"));
    int dones = 0;
    loader->DoneEvent().Add([&](DownLoader*) { ++dones; });
    ASSERT_TRUE(TickUntil([&] { return dones > 0; }));
    // One more round after the end, so that a second done event would be counted.
    StepFrame();
    manager.Update(0);
    EXPECT_EQ(dones, 1);
    EXPECT_TRUE(loader->IsDone());
    EXPECT_TRUE(loader->IsFail());
    EXPECT_FALSE(loader->IsComplete());
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Url=" + Url("/missing") + " Error="), 1);
    EXPECT_FALSE(std::filesystem::exists(Data("gone.xml")));
    // The partly written file must not be left behind either.
    EXPECT_FALSE(std::filesystem::exists(Data("gone.xml.part")));
}

TEST_F(DownloadTest, RefusedAddressesAndAbortEndFailed) {
    engine::test::LogRecorder log;
    // Plain http to a host other than loopback is refused by the URL policy.
    DownLoader* refused = manager.Download("http://example.invalid/x", Data("x"));
    // A refused address still yields a downloader. The failure arrives through ticking, as with
    // any other error, so callers need no separate path.
    ASSERT_NE(refused, nullptr);
    ASSERT_TRUE(TickUntil([&] { return refused->IsDone(); }));
    EXPECT_TRUE(refused->IsFail());

    DownLoader* aborted = manager.Download(Url("/file"), Data("y"));
    // Aborted before the first tick. The call reports success, but the end is still awaited
    // through ticks.
    EXPECT_TRUE(aborted->Abort());
    ASSERT_TRUE(TickUntil([&] { return aborted->IsDone(); }));
    EXPECT_TRUE(aborted->IsFail());
    EXPECT_FALSE(std::filesystem::exists(Data("y")));
}

TEST_F(DownloadTest, DoneHandlerStartsTheNextDownloadAndPoolIsReused) {
    std::string order;
    DownLoader* first = manager.Download(Url("/small"), Data("a"));
    // The first downloader is still in use while its done handler runs, so the pool has to make a
    // second one: two made in total.
    first->DoneEvent().Add([&](DownLoader*) {
        order += "a";
        DownLoader* second = manager.Download(Url("/small"), Data("b"));
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, first); // the finished one is freed after the handler returns
        second->DoneEvent().Add([&](DownLoader*) { order += "b"; });
    });
    ASSERT_TRUE(TickUntil([&] { return order == "ab"; }));
    EXPECT_EQ(manager.MadeCount(), 2);
    DownLoader* third = manager.Download(Url("/small"), Data("c"));
    // Both are spare by now, so the third download reuses one and the count stays at 2.
    EXPECT_EQ(manager.MadeCount(), 2);
    ASSERT_TRUE(TickUntil([&] { return third->IsDone(); }));
}

TEST_F(DownloadTest, RoutineWaitsForTheDownload) {
    CoroutineManager routines;
    bool complete = false;
    // A coroutine lambda reads its captures from the lambda object, so it is kept in a named
    // variable that outlives the routine. Calling a temporary lambda would leave the captures
    // dangling after the first suspension.
    auto routine = [&]() -> Enumerator {
        DownLoader* loader = manager.Download(Url("/small"), Data("r"));
        // Suspends until the downloader is done. The result is read afterwards, when the
        // downloader may already have been freed to the pool.
        co_yield loader->WaitWhenDone();
        complete = loader->IsComplete();
    };
    routines.Start(routine());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // TickUntil does not update the routines, so this loop ticks both managers itself. On timeout
    // complete stays false and the check below fails.
    while (routines.Count() > 0 && std::chrono::steady_clock::now() < until) {
        StepFrame();
        routines.Update(0);
        manager.Update(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(complete);
}

TEST_F(DownloadTest, QueueDownloadsInOrderAndStopsAtAFailure) {
    DownloadQueue queue(&manager);
    EXPECT_FALSE(queue.Download()); // empty
    for (const char* name : {"q1", "q2", "q3"}) queue.Add(Url("/small"), Data(name));
    int dones = 0;
    float last = 0;
    queue.DoneEvent().Add([&](DownloadQueue*) { ++dones; });
    queue.ProgressEvent().Add([&](DownloadQueue* q) {
        // Equal values are accepted here, unlike for a single downloader.
        EXPECT_GE(q->Progress(), last);
        last = q->Progress();
    });
    ASSERT_TRUE(queue.Download());
    EXPECT_FALSE(queue.Download()); // running
    ASSERT_TRUE(TickUntil([&] { return dones > 0; }));
    EXPECT_FALSE(queue.IsFail());
    EXPECT_FLOAT_EQ(last, 1.0f);
    for (const char* name : {"q1", "q2", "q3"}) EXPECT_EQ(engine::File::ReadAllText(Data(name)), "abc");

    DownloadQueue failing(&manager);
    failing.Add(Url("/small"), Data("f1"));
    failing.Add(Url("/missing"), Data("f2"));
    failing.Add(Url("/small"), Data("f3"));
    // An older file stands at the target of the failing download, to show that failure removes it
    // as well and does not leave stale content.
    engine::File::WriteAllText(Data("f2"), "old");
    int failDones = 0;
    failing.DoneEvent().Add([&](DownloadQueue*) { ++failDones; });
    ASSERT_TRUE(failing.Download());
    ASSERT_TRUE(TickUntil([&] { return failDones > 0; }));
    // f1 succeeds, f2 gets the 404 and f3 is never started, yet the queue still raises its done
    // event once the failure is known.
    EXPECT_TRUE(failing.IsFail());
    EXPECT_FALSE(std::filesystem::exists(Data("f2")));
    EXPECT_FALSE(std::filesystem::exists(Data("f3"))); // the rest is not downloaded
}

} // namespace
