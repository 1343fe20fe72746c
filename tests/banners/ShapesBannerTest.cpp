// The shapes game's banners: list and picture files in the banner folder, the load event, the view.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/ui/RawImage.h"
#include "src/banners/ShapesBanner.h"
#include "src/framework/core/IoC.h"
#include "src/framework/io/DownloadManager.h"
#include "tests/banners/BannerFixture.h"
#include "tests/support/TestWebServer.h"
#include "tools/playroom-server/PlayroomServer.h"

using banners_test::BannerList;
using engine::GameObject;
using Game::Shapes::Banner::BannerManager;
using Game::Shapes::Banner::BannerView;
using Game::Shapes::Engine::Common::DownloadManager;
using Game::Shapes::Engine::Common::IoC;

namespace {

// Runs BannerManager and BannerView against a web server inside the test, with a DownloadManager
// that the tests tick by hand. A plain RunUntil would not move the downloads on, so waiting goes
// through TickUntil or TickSettled. The served content can change at any time under the mutex, and
// `loaded` counts how often the manager's load event fired.
class ShapesBannerTest : public banners_test::BannerFixture {
protected:
    void SetUp() override {
        web->Get("/adv/zovra/json.txt", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            if (listStatus != 200) res.status = listStatus;
            else res.set_content(listBody, "application/json");
        });
        // The query is not part of the matched path, so c.png?size=2 is served and counted as
        // c.png. Requests that end in 404 are counted as well.
        web->Get(R"(/img/([\w.-]+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            ++pictureRequests[req.matches[1]];
            auto found = pictures.find(req.matches[1]);
            if (found == pictures.end()) res.status = 404;
            else res.set_content(found->second, "image/png");
        });
        ASSERT_GT(web.Start(), 0);
        base = "http://127.0.0.1:" + std::to_string(web.port());
        WriteSettings(R"({"shapes_banner_url": ")" + base + R"(/adv/zovra/json.txt"})");
        Launch();
        IoC::Init();
        // The container gets the same DownloadManager that TickUntil updates. A test that calls
        // Launch again repeats Init and AddInstance.
        IoC::AddInstance(downloads);
    }
    void TearDown() override { IoC::Init(); }

    std::string Picture(const std::string& name) const { return base + "/img/" + name; }
    void SetList(const std::string& body, int status = 200) {
        std::lock_guard lock(mutex);
        listBody = body;
        listStatus = status;
    }
    void SetPicture(const std::string& name, const std::string& bytes) {
        std::lock_guard lock(mutex);
        pictures[name] = bytes;
    }
    int PictureRequests(const std::string& name) {
        std::lock_guard lock(mutex);
        // A name that was not asked for gives 0, because the lookup adds it with that value.
        return pictureRequests[name];
    }
    std::string Folder(const std::string& file = "") const { return Data("Banner") + (file.empty() ? "" : "/" + file); }

    BannerManager* CreateManager() {
        auto* manager = GameObject::Create("Banners")->AddComponent<BannerManager>();
        // Added right after creation and before a frame is stepped, so the load event can't fire
        // unheard.
        manager->mLoadEvent.Add([this] { ++loaded; });
        return manager;
    }
    // Frames with the download manager ticked, as the shapes start-up object does.
    bool TickUntil(const std::function<bool()>& done) {
        // The update sits inside the condition, so it runs before each frame and at least once
        // even if no frame is needed.
        return RunUntil([&] {
            downloads->Update(0.02f);
            return done();
        });
    }
    bool TickSettled() {
        // Both counts have to be zero: one covers the manager's downloads, the other the HTTP
        // client's requests.
        if (!TickUntil([&] { return downloads->RunningCount() == 0 && engine::HttpClient::inFlight() == 0; }))
            return false;
        // Five more rounds let the banner code act on the last finished download, such as removing
        // the temporary file.
        for (int i = 0; i < 5; ++i) {
            downloads->Update(0.02f);
            runtime->StepFrame(0.02f);
        }
        return true;
    }

    engine::test::TestWebServer web;
    std::string base;
    std::mutex mutex;
    std::string listBody;
    int listStatus = 200;
    std::map<std::string, std::string> pictures;
    std::map<std::string, int> pictureRequests;
    // Shared with the container, so a test can register it again after a new Init.
    std::shared_ptr<DownloadManager> downloads = std::make_shared<DownloadManager>();
    int loaded = 0;
};

TEST_F(ShapesBannerTest, EveryItemOfEveryGroupBecomesABannerAndThePicturesLoad) {
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) SetPicture(name, Png(20, 10));
    // Unlike the menu, each item of a group becomes a banner here. The query on c.png and the
    // fragment on d.png must not end up in the file names.
    SetList(BannerList({{{Picture("a.png"), "https://example.com/a"},
                         {Picture("b.png"), "https://example.com/b"},
                         {Picture("c.png?size=2"), "https://example.com/c"}},
                        {{Picture("d.png#top"), "https://example.com/d"}}}));
    BannerManager* manager = CreateManager();
    // The event is the signal that pictures are ready, so the textures are checked without further
    // frames.
    ASSERT_TRUE(TickUntil([&] { return loaded > 0; }));
    ASSERT_EQ(manager->BannerCount(), 4);
    const char* links[] = {"https://example.com/a", "https://example.com/b", "https://example.com/c",
                           "https://example.com/d"};
    const char* files[] = {"a.png", "b.png", "c.png", "d.png"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(manager->GetBanner(i)->LinkUrl(), links[i]);
        EXPECT_EQ(manager->GetBanner(i)->IconPath(), Folder(files[i]));
        ASSERT_NE(manager->GetBanner(i)->IconTexture(), nullptr);
        EXPECT_EQ(manager->GetBanner(i)->IconTexture()->width(), 20);
    }
    // An index just outside either end gives null and not an error.
    EXPECT_EQ(manager->GetBanner(-1), nullptr);
    EXPECT_EQ(manager->GetBanner(4), nullptr);
    // One event for the whole list, not one for each of the four pictures.
    EXPECT_EQ(loaded, 1);
    // The list was copied whole over the kept copy.
    EXPECT_EQ(ReadFile(Folder("bannners.json")), listBody);
    EXPECT_EQ(ReadFile(Folder("bannners.tmp")), listBody);
}

TEST_F(ShapesBannerTest, AFailedListDownloadKeepsTheOldListUnusedAndRemovesTheTemporaryFile) {
    std::filesystem::create_directories(Folder());
    const std::string old = BannerList({{{Picture("a.png"), "https://example.com/old"}}});
    std::ofstream(Folder("bannners.json")) << old;
    // Stands for a download that an earlier run left half done. It must be gone after the failure,
    // while the kept list stays byte for byte the same.
    std::ofstream(Folder("bannners.tmp")) << "stale";
    SetList("", 500);
    BannerManager* manager = CreateManager();
    ASSERT_TRUE(TickSettled());
    // The kept list on disk is valid and holds one banner, so a count of 0 shows that it was not
    // used in place of the failed download.
    EXPECT_EQ(manager->BannerCount(), 0);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(std::filesystem::exists(Folder("bannners.tmp")));
    EXPECT_EQ(ReadFile(Folder("bannners.json")), old);
}

TEST_F(ShapesBannerTest, OfflineShowsNoBannerFromAnEarlierList) {
    std::filesystem::create_directories(Folder());
    std::ofstream(Folder("bannners.json")) << BannerList({{{Picture("a.png"), "https://example.com/old"}}});
    // SetUp launched online, so the app is started again without a network and the container is
    // filled again.
    Launch(false);
    IoC::Init();
    IoC::AddInstance(downloads);
    // With the server stopped, a request sent in spite of being offline could not bring in a list
    // either.
    web.Stop();
    BannerManager* manager = CreateManager();
    ASSERT_TRUE(TickSettled());
    EXPECT_EQ(manager->BannerCount(), 0);
    EXPECT_EQ(loaded, 0);
}

TEST_F(ShapesBannerTest, BannersSharingAPictureNameShareOneDownload) {
    SetPicture("same.png", Png(12, 12));
    // Without the query both addresses end in same.png, so they have one file path between them
    // and need one request.
    SetList(BannerList({{{Picture("same.png"), "https://example.com/1"}, {Picture("same.png?v=2"), "https://example.com/2"}}}));
    BannerManager* manager = CreateManager();
    ASSERT_TRUE(TickUntil([&] { return loaded > 0; }));
    ASSERT_EQ(manager->BannerCount(), 2);
    EXPECT_EQ(manager->GetBanner(0)->IconPath(), manager->GetBanner(1)->IconPath());
    EXPECT_EQ(PictureRequests("same.png"), 1);
    EXPECT_NE(manager->GetBanner(1)->IconTexture(), nullptr);
}

TEST_F(ShapesBannerTest, PictureNamesThatCouldReachOtherFilesAreSkipped) {
    SetPicture("ok.png", Png(12, 12));
    // The rejected names are an encoded slash, the name of the kept list, an empty name and a
    // parent folder. Accepting bannners.json would let a picture overwrite the list, which is why
    // the file is compared at the end.
    SetList(BannerList({{{Picture("ok.png"), "https://example.com/ok"},
                         {Picture("..%2Fbannners.json"), "https://example.com/1"},
                         {Picture("bannners.json"), "https://example.com/2"},
                         {base + "/img/", "https://example.com/3"},
                         {base + "/img/..", "https://example.com/4"}}}));
    BannerManager* manager = CreateManager();
    ASSERT_TRUE(TickUntil([&] { return loaded > 0; }));
    ASSERT_EQ(manager->BannerCount(), 1);
    EXPECT_EQ(manager->GetBanner(0)->LinkUrl(), "https://example.com/ok");
    EXPECT_EQ(ReadFile(Folder("bannners.json")), listBody);
}

TEST_F(ShapesBannerTest, AMissingPictureLeavesItsBannerWithoutOne) {
    SetPicture("a.png", Png(12, 12));
    SetList(BannerList({{{Picture("a.png"), "https://example.com/a"}, {Picture("gone.png"), "https://example.com/g"}}}));
    BannerManager* manager = CreateManager();
    // The event still fires when one download fails; otherwise a single missing picture would hold
    // back all the banners.
    ASSERT_TRUE(TickUntil([&] { return loaded > 0; }));
    EXPECT_NE(manager->GetBanner(0)->IconTexture(), nullptr);
    // The banner stays in the list and keeps its index, but code that uses it has to expect a null
    // texture.
    EXPECT_EQ(manager->GetBanner(1)->IconTexture(), nullptr);
}

TEST_F(ShapesBannerTest, TheViewSlidesInWithABannerAndItsLinkWaitsForTheGate) {
    SetPicture("a.png", Png(12, 12));
    SetList(BannerList({{{Picture("a.png"), "https://example.com/a"}}}));
    GameObject* viewObject = GameObject::CreateWith<engine::RectTransform>("BannerView");
    auto* rect = static_cast<engine::RectTransform*>(viewObject->transform());
    // Size and position are set before the view is added, because adding it already moves the
    // object: -20 plus the width of 300 gives 280.
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 300);
    rect->SetAnchoredPosition({-20, 40});
    BannerView* view = viewObject->AddComponent<BannerView>();
    EXPECT_EQ(rect->anchoredPosition().x, 280); // out of view to the right
    view->mIconImage = GameObject::CreateWith<engine::RectTransform>("Icon", viewObject->transform())
                           ->AddComponent<engine::RawImage>();
    BannerManager* manager = CreateManager();
    view->mBannerManager = manager;
    // Show runs from the load event, after the listener that counts, so the slide has only just
    // begun when TickUntil returns.
    manager->mLoadEvent.Add(view, &BannerView::Show);
    ASSERT_TRUE(TickUntil([&] { return loaded > 0; }));
    // Long enough for the slide to end, which must bring the view back to exactly its starting
    // place.
    runtime->StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -20);
    EXPECT_EQ(view->mIconImage->texture(), manager->GetBanner(0)->IconTexture());
    EXPECT_EQ(view->LinkUrl(), "https://example.com/a");

    view->OnBannerButton(); // no gate in this game yet: nothing opens
    EXPECT_TRUE(platform.links->opened().empty());
    std::function<void()> granted;
    // The gate is replaced by a function that only keeps the action, so the test decides when
    // permission is given.
    BannerView::sAskParentalGate = [&](std::function<void()> action) { granted = std::move(action); };
    view->OnBannerButton();
    // Asking is not enough: the link may open only once the kept action has been called.
    EXPECT_TRUE(platform.links->opened().empty());
    ASSERT_TRUE(granted);
    granted();
    EXPECT_EQ(platform.links->opened(), std::vector<std::string>{"https://example.com/a"});
    // The hook is static and refers to the local `granted`, so it must be cleared before that
    // variable goes out of scope.
    BannerView::sAskParentalGate = nullptr;
}

TEST(ShapesBannerNames, PictureFileNames) {
    // The name is the last part of the path, without query or fragment. An address with no path
    // gives nothing, not its host, and so do dot names, percent signs, spaces, backslashes and the
    // two names the list files use.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"https://cdn.example.com/adv/summer.png", "summer.png"},
        {"https://cdn.example.com/adv/summer.png?x=1#y", "summer.png"},
        {"https://cdn.example.com/a-b_c.9.jpg", "a-b_c.9.jpg"},
        {"https://cdn.example.com/adv/..", std::nullopt},
        {"https://cdn.example.com/adv/.", std::nullopt},
        {"https://cdn.example.com/adv/", std::nullopt},
        {"https://cdn.example.com", std::nullopt},
        {"https://cdn.example.com/%2e%2e%2fx", std::nullopt},
        {"https://cdn.example.com/bannners.json", std::nullopt},
        {"https://cdn.example.com/bannners.tmp", std::nullopt},
        {"https://cdn.example.com/a b.png", std::nullopt},
        {"https://cdn.example.com/a\\..\\b.png", std::nullopt},
    };
    for (const auto& [url, name] : cases) EXPECT_EQ(BannerManager::IconFileName(url), name) << url;
    // A name may have 100 characters; one of 101 is refused as a whole and not shortened.
    EXPECT_EQ(BannerManager::IconFileName("https://cdn.example.com/" + std::string(100, 'a')), std::string(100, 'a'));
    EXPECT_EQ(BannerManager::IconFileName("https://cdn.example.com/" + std::string(101, 'a')), std::nullopt);
}

TEST_F(ShapesBannerTest, TheLocalServersDemoBannersLoad) {
    playroom_server::PlayroomServer server;
    server.ServeBanners();
    ASSERT_GT(server.Start(), 0);
    WriteSettings(R"({"shapes_banner_url": "http://127.0.0.1:)" + std::to_string(server.port()) +
                  R"(/adv/zovra/json.txt"})");
    // Reloading the settings is enough for the new address: the runtime from SetUp keeps running,
    // so the container needs no second registration.
    AppSettings::Reload();
    BannerManager* manager = CreateManager();
    ASSERT_TRUE(TickUntil([&] { return loaded > 0; }));
    ASSERT_EQ(manager->BannerCount(), 2);
    EXPECT_EQ(manager->GetBanner(0)->IconTexture()->width(), 400);
}

} // namespace
