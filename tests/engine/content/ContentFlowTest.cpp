/*
 * Runs the content system against a real local HTTP server, from the catalog request to decoded
 * assets. The fixture publishes one bundle, starts the server and points Content at it; a test
 * then starts an operation and steps frames until it is done. Several tests change the published
 * files or set a server fault first, then check both the status and what is left in the cache
 * folder. The order matters there, since a catalog fetched earlier is not hit by a later fault.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "engine/content/BundleArchive.h"
#include "engine/content/BundleCache.h"
#include "engine/content/Content.h"
#include "engine/content/RemoteCatalog.h"
#include "engine/content/Sha256.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineTest.h"
#include "tools/playroom-server/PlayroomServer.h"

namespace fs = std::filesystem;
using engine::Content;
using engine::ContentHandle;
using engine::ContentStatus;

namespace {

// A decoded bundle entry.
class TextAsset : public engine::Object {
public:
    explicit TextAsset(std::string t) : text(std::move(t)) {}
    std::string text;
};

class ContentFlow : public engine::test::EngineTest {
protected:
    // The bundle is published before the server starts, and the server starts before Configure
    // because the URL needs the port that Start returns.
    ContentFlow() {
        serverFolder_ = engine.dataFolder() / "server";
        fs::create_directories(serverFolder_ / "bundles");
        PublishBundle("cars", "cars_1a2b", {{"cars/preview", "PREVIEW"}, {"cars/title", "Cars"}});
        server_.ServeContent(serverFolder_);
        port_ = server_.Start();
        Content::Configure({"http://127.0.0.1:" + std::to_string(port_), engine.dataFolder() / "cache" / "Shared", {}});
        // The flag tells whether a label is downloaded: "menu" is built in, "cars" comes from the
        // server.
        Content::RegisterLabel("menu", false);
        Content::RegisterLabel("cars", true);
        // Bundle entries are raw bytes, so loading one as a TextAsset needs this decoder.
        Content::RegisterDecoder<TextAsset>([](std::span<const std::uint8_t> b, const std::string&) {
            return engine::Object::New<TextAsset>(std::string(b.begin(), b.end()));
        });
    }
    // Stops the server while the fixture's members and the engine in the base class still exist.
    ~ContentFlow() override { server_.Stop(); }

    // Writes the bundle file and a catalog that lists only this bundle, replacing the earlier
    // catalog. Both streams are temporaries, so the files are closed and complete when this
    // returns.
    void PublishBundle(const std::string& label, const std::string& name,
                       std::vector<std::pair<std::string, std::string>> entries, bool corruptHash = false) {
        engine::BundleArchive archive;
        std::string keys;
        for (auto& [k, v] : entries) {
            archive.Add(k, {v.begin(), v.end()});
            // Builds the inside of a JSON array, for example "cars/preview","cars/title", with a
            // comma before every key but the first.
            keys += (keys.empty() ? "\"" : ",\"") + k + "\"";
        }
        auto bytes = archive.Encode();
        std::ofstream(serverFolder_ / "bundles" / (name + ".bundle"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::string hash = engine::Sha256Hex(bytes);
        // Swaps the first digit for another valid one. The hash keeps its length and form, so the
        // catalog still parses and the mismatch shows only once the bundle's bytes are hashed.
        if (corruptHash) hash[0] = hash[0] == 'a' ? 'b' : 'a';
        // Tests compare reported download sizes with this, so it follows the last published
        // bundle.
        bundleSize_ = static_cast<std::int64_t>(bytes.size());
        std::ofstream(serverFolder_ / "catalog.json")
            << R"({"bundles":[{"name":")" << name << R"(","label":")" << label << R"(","file":")" << name
            << R"(.bundle","size":)" << bytes.size() << R"(,"sha256":")" << hash << R"(","keys":[)" << keys << "]}]}";
    }

    // Steps frames until the operation is done (HTTP runs on worker threads).
    // Steps frames until the operation ends; the bound only ends a hang (a sanitized build on a
    // busy machine moves megabytes slowly).
    void WaitFor(const ContentHandle& op) {
        // The limit uses real time, not game time, because the transfer does not depend on how far
        // the frames advance the clock.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!op->isDone() && std::chrono::steady_clock::now() < until) {
            StepFrame();
            // Gives the worker threads time to run instead of spinning through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed assertion leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(op->isDone()) << op->debugName();
    }

    fs::path serverFolder_;
    playroom_server::PlayroomServer server_;
    int port_ = -1;
    std::int64_t bundleSize_ = 0;
};

TEST_F(ContentFlow, SizeThenDownloadThenLoadFromTheCache) {
    auto size = Content::GetDownloadSizeAsync("cars");
    EXPECT_FALSE(size->isDone());  // never inside the call
    WaitFor(size);
    EXPECT_EQ(size->status(), ContentStatus::Succeeded);
    EXPECT_EQ(size->downloadSize(), bundleSize_);

    auto download = Content::DownloadDependenciesAsync("cars");
    float seenProgress = 0;
    // Starts at 0 and is set only in the callback, so the value 1 below proves both that the
    // callback ran and that progress was complete by then.
    download->OnCompleted([&](engine::AsyncOperation& op) { seenProgress = op.progress(); });
    WaitFor(download);
    EXPECT_EQ(download->status(), ContentStatus::Succeeded);
    EXPECT_EQ(download->debugName(), "cars");
    EXPECT_EQ(seenProgress, 1.0f);
    // A cached bundle lies in a folder named after the bundle, always as bundle.dat.
    EXPECT_TRUE(fs::exists(Content::cacheRoot() / "cars_1a2b" / "bundle.dat"));

    auto again = Content::GetDownloadSizeAsync("cars");
    WaitFor(again);
    // Nothing is left to fetch once the label's only bundle is cached.
    EXPECT_EQ(again->downloadSize(), 0);

    // Loads by the key of an entry; the cache finds the bundle that holds it.
    auto asset = Content::LoadAssetAsync<TextAsset>("cars/title");
    WaitFor(asset);
    ASSERT_EQ(asset->status(), ContentStatus::Succeeded);
    EXPECT_EQ(asset->Result<TextAsset>()->text, "Cars");
}

TEST_F(ContentFlow, HashMismatchIsNeverTakenAsDownloadedAndARetryWorks) {
    PublishBundle("cars", "cars_1a2b", {{"cars/title", "Cars"}}, /*corruptHash=*/true);
    auto bad = Content::DownloadDependenciesAsync("cars");
    WaitFor(bad);
    EXPECT_EQ(bad->status(), ContentStatus::Failed);
    // Even the bundle's folder must be absent, since its presence could be taken for a finished
    // download.
    EXPECT_FALSE(fs::exists(Content::cacheRoot() / "cars_1a2b"));

    PublishBundle("cars", "cars_1a2b", {{"cars/title", "Cars"}});
    engine.Restart();  // a new session reads the corrected catalog
    engine.CreateScene("Test");
    // The restarted session is set up again. The decoder is left out because this test downloads
    // and never loads an asset.
    Content::Configure({"http://127.0.0.1:" + std::to_string(port_), engine.dataFolder() / "cache" / "Shared", {}});
    Content::RegisterLabel("cars", true);
    auto good = Content::DownloadDependenciesAsync("cars");
    WaitFor(good);
    EXPECT_EQ(good->status(), ContentStatus::Succeeded);
}

TEST_F(ContentFlow, ConnectionLostMidDownloadLeavesNothingAndCanBeRetried) {
    auto size = Content::GetDownloadSizeAsync("cars");  // fetch the catalog first
    WaitFor(size);
    // With the catalog already fetched, the fault strikes the bundle's transfer. It is used up by
    // that one request, which lets the retry below succeed.
    server_.faults().Set({playroom_server::Fault::CloseConnection, 1, 0, "content"});
    auto broken = Content::DownloadDependenciesAsync("cars");
    WaitFor(broken);
    EXPECT_EQ(broken->status(), ContentStatus::Failed);
    EXPECT_FALSE(fs::exists(Content::cacheRoot() / "cars_1a2b"));

    auto retry = Content::DownloadDependenciesAsync("cars");
    WaitFor(retry);
    EXPECT_EQ(retry->status(), ContentStatus::Succeeded);
    EXPECT_TRUE(fs::exists(Content::cacheRoot() / "cars_1a2b" / "bundle.dat"));
}

TEST_F(ContentFlow, ServerErrorOnTheCatalogFailsTheRequest) {
    // No catalog has been fetched yet, so here the fault strikes the catalog request itself.
    server_.faults().Set({playroom_server::Fault::Status503, 1, 0, "content"});
    auto size = Content::GetDownloadSizeAsync("cars");
    WaitFor(size);
    EXPECT_EQ(size->status(), ContentStatus::Failed);
    EXPECT_EQ(size->downloadSize(), 0);
    // A failed fetch must not be remembered: the same call asks the server again and gets its
    // answer.
    auto later = Content::GetDownloadSizeAsync("cars");
    WaitFor(later);
    EXPECT_EQ(later->status(), ContentStatus::Succeeded);
}

// Nothing is downloaded beforehand, so the builder can find its title only if loading the scene
// fetched the "cars" label first.
TEST_F(ContentFlow, RemoteSceneDownloadsItsLabelBeforeLoading) {
    bool built = false;
    Content::RegisterScene("CarsStart", "cars", [&](engine::Scene) {
        built = true;
        // The builder reads the label's content synchronously from the cache.
        auto* title = Content::LoadAssetNow<TextAsset>("cars/title");
        // The text of the asset becomes the object's name. If the load returned null, the object
        // would be called "missing" and the search for "Cars" below would fail.
        engine::GameObject::Create(title ? title->text : "missing");
    });
    auto load = Content::LoadSceneAsync("CarsStart");
    WaitFor(load);
    EXPECT_EQ(load->status(), ContentStatus::Succeeded);
    EXPECT_TRUE(built);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "CarsStart");
    EXPECT_NE(engine::GameObject::Find("Cars"), nullptr);
}

TEST_F(ContentFlow, BuiltInContentCompletesInALaterFrameAndReleasesByCount) {
    int made = 0;
    // The factory counts its calls to show that two loads of one key share a single object.
    Content::RegisterAsset("menu/logo", "menu", [&]() -> engine::Object* {
        ++made;
        return engine::Object::New<TextAsset>("logo");
    });
    auto a = Content::LoadAssetAsync<TextAsset>("menu/logo");
    auto b = Content::LoadAssetAsync<TextAsset>("menu/logo");
    // Built-in content needs no transfer, but still must not complete inside the call.
    EXPECT_FALSE(a->isDone());
    WaitFor(a);
    WaitFor(b);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(a->result(), b->result());
    // This reference does not keep the asset alive. It turns false once the object is destroyed,
    // which makes the release visible.
    engine::Ref<engine::Object> asset(a->result());
    Content::Release(a);
    // If the second release counted, it would use up the share of b and the asset would be gone
    // after the next frame.
    Content::Release(a);  // a released handle does nothing
    StepFrame();
    EXPECT_TRUE(asset);
    // The last share is given back here, and the asset is gone after one more frame.
    Content::Release(b);
    StepFrame();
    EXPECT_FALSE(asset);

    // The key exists but its object is not a GameObject, so the load fails instead of handing out
    // a wrong type.
    auto wrongType = Content::LoadAssetAsync<engine::GameObject>("menu/logo");
    WaitFor(wrongType);
    EXPECT_EQ(wrongType->status(), ContentStatus::Failed);
    auto unknown = Content::LoadAssetAsync<TextAsset>("nothing/here");
    WaitFor(unknown);
    EXPECT_EQ(unknown->status(), ContentStatus::Failed);
}

TEST_F(ContentFlow, ResourceLocationsNameTheLabelsBundles) {
    Content::RegisterScene("CarsStart", "cars", [](engine::Scene) {});
    auto locations = Content::LoadResourceLocationsAsync("cars");
    WaitFor(locations);
    // Without this check an empty list would pass the loop below without testing anything.
    ASSERT_FALSE(locations->locations().empty());
    for (const auto& loc : locations->locations()) {
        ASSERT_EQ(loc.dependencies.size(), 1u) << loc.primaryKey;
        EXPECT_EQ(loc.dependencies[0], "cars_1a2b");
    }
}

TEST_F(ContentFlow, TheCatalogCopyIsKeptOnAFreshDataFolder) {
    // Starts from the current settings so that the server's URL stays, and changes only the cache
    // folder.
    engine::ContentSettings settings = Content::settings();
    settings.cacheRoot = engine.dataFolder() / "fresh" / "files" / "ContentCache";
    Content::Configure(settings);
    // Neither the cache root nor its parent exists yet. The catalog copy goes into the parent, so
    // saving it has to create the folders first.
    ASSERT_FALSE(fs::exists(Content::cacheRoot().parent_path()));
    auto size = Content::GetDownloadSizeAsync("cars");
    WaitFor(size);
    EXPECT_EQ(size->status(), ContentStatus::Succeeded);
    EXPECT_TRUE(fs::exists(Content::cacheRoot().parent_path() / "catalog.json"));
}

TEST_F(ContentFlow, SizesBeyondWhatABundleCanBeAreRefused) {
    // A well-formed hash, so that the size is the only thing wrong with these entries.
    const std::string hash(64, 'a');
    std::ofstream catalog(serverFolder_ / "catalog.json");
    catalog << R"({"bundles":[)";
    for (int i = 0; i < 3; ++i) // 2^62 bytes each: their sum overflows 64 bits
        catalog << (i ? "," : "") << R"({"name":"cars_)" << i << R"(","label":"cars","file":"c)" << i
                << R"(.bundle","size":4611686018427387904,"sha256":")" << hash << R"(","keys":[]})";
    catalog << "]}";
    // The stream is a named variable, so it has to be closed here; otherwise the server could read
    // a catalog that is still partly in the buffer.
    catalog.close();
    auto size = Content::GetDownloadSizeAsync("cars");
    WaitFor(size);
    EXPECT_EQ(size->status(), ContentStatus::Failed);
    auto download = Content::DownloadDependenciesAsync("cars");
    WaitFor(download);
    EXPECT_EQ(download->status(), ContentStatus::Failed);
    // One byte over the limit is refused for a single bundle too, where no sum is involved.
    EXPECT_THROW(engine::RemoteCatalog::Parse(R"({"bundles":[{"name":"cars","label":"cars","file":"c.bundle","size":)" +
                                              std::to_string(engine::RemoteCatalog::kMaxBundleBytes + 1) +
                                              R"(,"sha256":")" + hash + R"("}]})"),
                 std::runtime_error);
}

TEST_F(ContentFlow, ATransferStopsOnceItIsLongerThanTheCatalogSays) {
    // The catalog promises the first bundle's size; the server has a much longer file. A busy
    // machine may pause the transfer for a while: that is not the stall this test is about.
    engine::ContentSettings settings = Content::settings();
    settings.stallSeconds = 120;
    Content::Configure(settings);
    PublishBundle("cars", "cars_1a2b", {{"cars/title", "Cars"}});
    // Replaces the bundle after the catalog was written: 8 << 20 is 8388608 bytes, while the
    // catalog still states the few bytes of the real archive.
    std::ofstream(serverFolder_ / "bundles" / "cars_1a2b.bundle", std::ios::binary) << std::string(8 << 20, 'x');
    auto download = Content::DownloadDependenciesAsync("cars");
    WaitFor(download);
    EXPECT_EQ(download->status(), ContentStatus::Failed);
    // The wording tells this failure from a hash mismatch, which would be found only after taking
    // the whole file.
    EXPECT_NE(download->error().find("larger"), std::string::npos) << download->error();
    EXPECT_FALSE(fs::exists(Content::cacheRoot() / "cars_1a2b"));
    // The folder may not have been created at all. If it was, no file in it may have grown past
    // the promised size.
    if (fs::exists(Content::cacheRoot())) {
        for (const auto& entry : fs::recursive_directory_iterator(Content::cacheRoot()))
            EXPECT_LE(entry.is_regular_file() ? entry.file_size() : 0u, static_cast<std::uintmax_t>(bundleSize_)) << entry.path();
    }
}

TEST_F(ContentFlow, AStalledTransferFailsSoThatItCanBeRetried) {
    engine::ContentSettings settings = Content::settings();
    // One second keeps the test short, as the server will stay silent for longer than that.
    settings.stallSeconds = 1;
    Content::Configure(settings);
    // Fetches the catalog first, so that the late reply hits the bundle.
    auto size = Content::GetDownloadSizeAsync("cars");
    WaitFor(size);
    // Headers, then nothing for longer than the stall limit (but less than the wait below).
    server_.faults().Set({playroom_server::Fault::LateReply, 1, 6, "content"});
    auto stalled = Content::DownloadDependenciesAsync("cars");
    WaitFor(stalled);
    EXPECT_EQ(stalled->status(), ContentStatus::Failed);
    auto retry = Content::DownloadDependenciesAsync("cars");
    WaitFor(retry);
    EXPECT_EQ(retry->status(), ContentStatus::Succeeded);
}

TEST_F(ContentFlow, ADamagedCachedBundleIsDroppedAndDownloadedAgain) {
    auto download = Content::DownloadDependenciesAsync("cars");
    WaitFor(download);
    ASSERT_EQ(download->status(), ContentStatus::Succeeded);
    const fs::path cached = Content::cacheRoot() / "cars_1a2b" / "bundle.dat";
    // Keeping the size means that comparing sizes cannot reveal the damage; it has to be found in
    // the content.
    std::string bytes(static_cast<size_t>(fs::file_size(cached)), '\xA5'); // same size, other bytes
    std::ofstream(cached, std::ios::binary | std::ios::trunc) << bytes;
    auto broken = Content::LoadAssetAsync<TextAsset>("cars/title");
    WaitFor(broken);
    // The load that finds the damage fails and does not download again by itself. It only drops
    // the bundle, and the next load fetches it.
    EXPECT_EQ(broken->status(), ContentStatus::Failed);
    auto size = Content::GetDownloadSizeAsync("cars");
    WaitFor(size);
    EXPECT_EQ(size->downloadSize(), bundleSize_); // it counts as missing again
    auto again = Content::LoadAssetAsync<TextAsset>("cars/title");
    WaitFor(again);
    ASSERT_EQ(again->status(), ContentStatus::Succeeded);
    EXPECT_EQ(again->Result<TextAsset>()->text, "Cars");
}

} // namespace
