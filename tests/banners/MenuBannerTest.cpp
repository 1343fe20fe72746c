// The menu's banner: list and pictures from a local server, cached files, the parental gate.
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "src/banners/BannerLoader.h"
#include "src/banners/LoadImageFromCache.h"
#include "src/shell/popups/ParentGateNumbers.h"
#include "src/shell/popups/UIController.h"
#include "tests/banners/BannerFixture.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWebServer.h"
#include "tools/playroom-server/PlayroomServer.h"

using banners_test::BannerList;
using engine::GameObject;

namespace {

// Runs the menu's banner against a web server inside the test. The handlers look up the list and
// the pictures at the time of each request, so a test can change what is served between two menu
// visits. SetUp launches the app but builds no menu; each test sets its content first and then
// calls BuildMenu, which brings in the loader.
class MenuBannerTest : public banners_test::BannerFixture {
protected:
    void SetUp() override {
        web->Get("/list.json", [this](const httplib::Request&, httplib::Response& res) {
            // Handlers run on the server's own threads while the test thread changes the same
            // fields, so both sides take the mutex.
            std::lock_guard lock(mutex);
            // Counted before the status is looked at, so failed answers count as requests too.
            ++listRequests;
            if (listStatus != 200) res.status = listStatus;
            else res.set_content(listBody, "application/json");
        });
        // The captured name is the key into pictures, without ".png". A name that was not set
        // gives 404, which is how tests make a picture missing.
        web->Get(R"(/img/(\w+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            auto found = pictures.find(req.matches[1]);
            if (found == pictures.end()) res.status = 404;
            else res.set_content(found->second, "image/png");
        });
        // The order matters: the port is known only once the server has started, the settings need
        // the port, and Launch reads the settings.
        ASSERT_GT(web.Start(), 0);
        base = "http://127.0.0.1:" + std::to_string(web.port());
        WriteSettings(R"({"menu_banner_url": ")" + base + R"(/list.json"})");
        Launch();
    }

    std::string Picture(const std::string& name) const { return base + "/img/" + name + ".png"; }
    void SetList(const std::string& body, int status = 200) {
        std::lock_guard lock(mutex);
        listBody = body;
        listStatus = status;
    }
    void SetPicture(const std::string& name, const std::string& bytes) {
        std::lock_guard lock(mutex);
        pictures[name] = bytes;
    }

    // The menu's banner objects, as the scene sets them up; the loader starts at the next frame.
    void BuildMenu() {
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        GameObject::Create("UI")->AddComponent<UIController>();
        GameObject* gateRoot = GameObject::Create("Gate");
        GameObject* fade = GameObject::Create("Fade", gateRoot->transform());
        GameObject* panel = GameObject::CreateWith<engine::RectTransform>("Panel", gateRoot->transform());
        // The gate starts closed. Its fields are filled in while the root is inactive, and Answer
        // later checks that a tap has made it active.
        gateRoot->SetActive(false);
        gate = gateRoot->AddComponent<ParentGateNumbers>();
        gate->fadeScreen = fade->AddComponent<engine::CanvasGroup>();
        gate->content = static_cast<engine::RectTransform*>(panel->transform());
        gate->_questionText = GameObject::Create("Question", gateRoot->transform())->AddComponent<engine::Text>();
        for (int i = 0; i < 3; ++i)
            gate->_answerTexts.emplace_back(
                GameObject::Create("Answer" + std::to_string(i), gateRoot->transform())->AddComponent<engine::Text>());

        GameObject* frame = GameObject::CreateWith<engine::RectTransform>("Banner");
        // Hidden at first, so Shown stays false until something activates the frame.
        frame->SetActive(false);
        view = GameObject::Create("BannerView")->AddComponent<LoadImageFromCache>();
        view->banner = frame->AddComponent<engine::Button>();
        // The picture lies inside the frame and has a button of its own. The view thus holds two
        // buttons, `banner` for the frame and `image` for the picture, and the tap test shows that
        // they differ in the event they send.
        GameObject* picture = GameObject::CreateWith<engine::RectTransform>("Picture", frame->transform());
        view->rawImage = picture->AddComponent<engine::RawImage>();
        view->image = picture->AddComponent<engine::Button>();
        view->parentalGate = gate;
        // Created last, when the view already has its buttons, its image and its gate.
        loader = GameObject::Create("BannerLoader")->AddComponent<BannerLoader>();
        loader->banner = view;
    }
    // Both parts are needed: an active frame without a texture does not count as shown, nor does a
    // texture in a hidden frame.
    bool Shown() const { return view->banner->gameObject()->activeSelf() && view->rawImage->texture(); }
    int ShownWidth() const { return view->rawImage->texture() ? view->rawImage->texture()->width() : 0; }

    // Answers the open gate with a right or a wrong number. The half seconds before and after
    // leave time for the gate to open and to close.
    void Answer(bool right) {
        runtime->StepSeconds(0.5f);
        ASSERT_TRUE(gate->gameObject()->activeSelf());
        // The right answer is worked out from the gate's two numbers and then looked for among the
        // labels. With 3 + 4 and labels 5, 7 and 9, Answer(true) picks 7 and Answer(false) picks
        // 5, the first label that is not the sum.
        const std::string sum = std::to_string(gate->_number1 + gate->_number2);
        for (auto& label : gate->_answerTexts)
            if ((label->text() == sum) == right) {
                gate->CheckAnswer(label.get());
                // One answer per opening: without the break, Answer(false) would go on to the
                // other wrong label.
                break;
            }
        runtime->StepSeconds(0.5f);
    }
    std::vector<std::string> TapEvents() const {
        std::vector<std::string> tags;
        // An event without a value is kept as an empty tag, so the size of the result is still the
        // number of taps reported.
        for (const auto& call : fakes.appMetrica->calls)
            if (call.name == "tapon_ads") tags.push_back(call.value ? (*call.value)["tag"].get<std::string>() : "");
        return tags;
    }

    engine::test::TestWebServer web;
    std::string base;
    std::mutex mutex;
    std::string listBody;
    int listStatus = 200;
    int listRequests = 0;
    std::map<std::string, std::string> pictures;
    // These point to components owned by their scene objects. BuildMenu sets them anew, so it has
    // to be called again after CreateScene or Launch before they are used.
    ParentGateNumbers* gate = nullptr;
    LoadImageFromCache* view = nullptr;
    BannerLoader* loader = nullptr;
};

TEST_F(MenuBannerTest, GroupsWithItemsBecomeBannersCachedAsNumberedFiles) {
    const std::string sun = Png(40, 20), moon = Png(30, 10);
    SetPicture("sun", sun);
    SetPicture("moon", moon);
    // Only the first item of a group is used, so the link ending in /x must not turn up. The empty
    // group takes no number: the third group becomes banner 1 and the blank entry ends up last, as
    // banner 2.
    SetList(BannerList({{{Picture("sun"), "https://example.com/sun"}, {Picture("moon"), "https://example.com/x"}},
                        {},
                        {{Picture("moon"), "https://example.com/moon"}}}));
    BuildMenu();
    // Settle alone would not do: before the loader's first frame nothing is in flight, and it
    // would return at once.
    ASSERT_TRUE(RunUntil([&] { return BannerLoader::Run().isJsonDownloaded; }));
    ASSERT_TRUE(Settle());

    const auto& banners = BannerLoader::Run().banners;
    ASSERT_EQ(banners.size(), 3u);
    EXPECT_TRUE(banners[0].isDownloaded);
    EXPECT_EQ(banners[0].localImagePath, Data("banner_0.png"));
    EXPECT_EQ(banners[0].linkUrl, "https://example.com/sun");
    EXPECT_TRUE(banners[1].isDownloaded);
    EXPECT_EQ(banners[1].localImagePath, Data("banner_1.png"));
    EXPECT_EQ(banners[1].linkUrl, "https://example.com/moon");
    EXPECT_FALSE(banners[2].isDownloaded);
    // There are as many entries as groups, so the empty group leaves one without a picture address
    // or a download.
    EXPECT_TRUE(banners[2].urlToImage.empty());
    EXPECT_EQ(ReadFile(Data("banner_0.png")), sun);
    EXPECT_EQ(ReadFile(Data("banner_1.png")), moon);

    // The first picture written is shown, sized to its pixels.
    EXPECT_TRUE(BannerLoader::Run().isShowingBanner);
    EXPECT_TRUE(Shown());
    // The two downloads can finish in either order, so the size is checked against whichever
    // banner is current: 40 pixels for the first, 30 for the second.
    const int shown = BannerLoader::Run().currentBanner;
    EXPECT_EQ(ShownWidth(), shown == 0 ? 40 : 30);
    EXPECT_EQ(view->rawImage->rectTransform()->sizeDelta().x, shown == 0 ? 40 : 30);
    // The index can differ from call to call, so it is drawn repeatedly; the blank entry 2 must
    // not come up.
    for (int i = 0; i < 20; ++i) {
        const int index = BannerLoader::GetBannerIndex();
        EXPECT_TRUE(index == 0 || index == 1) << index;
    }
}

TEST_F(MenuBannerTest, NarrowOrDamagedPicturesAreSkippedAndNeverShown) {
    // This one is a valid PNG, rejected for its width of 3 pixels; the next starts like a PNG but
    // can't be decoded.
    SetPicture("tiny", Png(3, 30));
    SetPicture("broken", "\x89PNG not really");
    SetPicture("good", Png(64, 16));
    SetList(BannerList({{{Picture("tiny"), "https://example.com/a"}},
                        {{Picture("broken"), "https://example.com/b"}},
                        {{Picture("good"), "https://example.com/c"}}}));
    engine::test::LogRecorder log;
    BuildMenu();
    ASSERT_TRUE(RunUntil([&] { return BannerLoader::Run().isJsonDownloaded; }));
    ASSERT_TRUE(Settle());
    const auto& banners = BannerLoader::Run().banners;
    EXPECT_FALSE(banners[0].isDownloaded);
    EXPECT_FALSE(banners[1].isDownloaded);
    EXPECT_TRUE(banners[2].isDownloaded);
    // A rejected picture must leave no file behind, or a later visit could take it for a cached
    // one.
    EXPECT_FALSE(std::filesystem::exists(Data("banner_0.png")));
    EXPECT_FALSE(std::filesystem::exists(Data("banner_1.png")));
    // Rejected banners keep their places, so the good picture stays number 2 and does not move up
    // to 0.
    EXPECT_EQ(BannerLoader::Run().currentBanner, 2);
    EXPECT_EQ(ShownWidth(), 64);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "not a usable image"), 2);
}

TEST_F(MenuBannerTest, WithoutADownloadedBannerNothingIsShown) {
    SetList(BannerList({{{Picture("missing"), "https://example.com/a"}}}));
    BuildMenu();
    ASSERT_TRUE(RunUntil([&] { return BannerLoader::Run().isJsonDownloaded; }));
    ASSERT_TRUE(Settle());
    // The server has no such picture, so no banner qualifies and the index is -1. The next call
    // passes that value on, and ShowBanner has to accept it and leave the frame hidden.
    EXPECT_EQ(BannerLoader::GetBannerIndex(), -1);
    view->ShowBanner(BannerLoader::GetBannerIndex());
    EXPECT_FALSE(Shown());
}

TEST_F(MenuBannerTest, ADamagedListIsLoggedAndAskedForAgainAtTheNextVisit) {
    // The text is cut off in the middle of a key, so the request succeeds but the list can't be
    // parsed.
    SetList(R"({"marketingBannersLocolized": [{"bannersLoc)");
    SetPicture("sun", Png(40, 20));
    engine::test::LogRecorder log;
    BuildMenu();
    // isJsonDownloaded stays false here and can't be waited for. Two frames let the loader start
    // its request before Settle looks for open ones.
    runtime->StepFrames(2);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(BannerLoader::Run().isJsonDownloaded);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(log.Contains("banner list"));

    // The next menu visit in the same run.
    SetList(BannerList({{{Picture("sun"), "https://example.com/sun"}}}));
    // A new scene without a Launch is another visit in the same run, so the state behind
    // BannerLoader::Run() carries over.
    runtime->CreateScene("Menu");
    BuildMenu();
    ASSERT_TRUE(RunUntil([&] { return BannerLoader::Run().isShowingBanner; }));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(listRequests, 2);
}

TEST_F(MenuBannerTest, LaterVisitsRetryMissingPicturesAndShowARandomOne) {
    SetPicture("sun", Png(40, 20));
    SetList(BannerList({{{Picture("sun"), "https://example.com/sun"}}, {{Picture("moon"), "https://example.com/moon"}}}));
    BuildMenu();
    ASSERT_TRUE(RunUntil([&] { return BannerLoader::Run().isShowingBanner; }));
    ASSERT_TRUE(Settle());
    // No picture called moon is served yet, so its download failed while the list itself was
    // accepted.
    EXPECT_FALSE(BannerLoader::Run().banners[1].isDownloaded);

    SetPicture("moon", Png(30, 10));
    runtime->CreateScene("Menu");
    BuildMenu();
    // A single frame, too short to rely on a new download.
    runtime->StepFrame();
    EXPECT_TRUE(Shown()); // at once, from the cached file
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(BannerLoader::Run().banners[1].isDownloaded);
    EXPECT_EQ(listRequests, 1); // the list is fetched once per run
    EXPECT_EQ(ReadFile(Data("banner_1.png")), Png(30, 10));
}

TEST_F(MenuBannerTest, ARestartShowsCachedPicturesOnlyAfterTheListCameAgain) {
    SetPicture("sun", Png(40, 20));
    SetList(BannerList({{{Picture("sun"), "https://example.com/sun"}}}));
    BuildMenu();
    ASSERT_TRUE(RunUntil([&] { return BannerLoader::Run().isShowingBanner; }));

    // The picture file outlives the restart but the run's state does not. Offline the list can't
    // be fetched, so the cached file alone must not bring the banner up.
    Launch(false);
    BuildMenu();
    runtime->StepFrames(5);
    EXPECT_TRUE(std::filesystem::exists(Data("banner_0.png")));
    EXPECT_FALSE(BannerLoader::Run().isJsonDownloaded);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(listRequests, 1);
}

TEST_F(MenuBannerTest, TapsOpenTheLinkOnlyBehindTheGate) {
    SetPicture("sun", Png(40, 20));
    SetList(BannerList({{{Picture("sun"), "https://example.com/sun"}}}));
    BuildMenu();
    ASSERT_TRUE(RunUntil([&] { return BannerLoader::Run().isShowingBanner; }));
    const std::string tag = BannerLoader::Run().banners[0].name;
    // Compared with BannerName and not with a fixed text, because the tag depends on the length of
    // the address. With a five-digit port, the part up to and including /img/ has 27 characters,
    // so dropping 28 also takes the "s" and leaves "un".
    EXPECT_EQ(tag, BannerLoader::BannerName(Picture("sun")).value());

    view->image->onClick.Invoke();
    // A wrong answer must stop both effects, the link and the event.
    Answer(false);
    EXPECT_TRUE(platform.links->opened().empty());
    EXPECT_TRUE(TapEvents().empty());

    view->image->onClick.Invoke();
    Answer(true);
    EXPECT_EQ(platform.links->opened(), std::vector<std::string>{"https://example.com/sun"});
    EXPECT_EQ(TapEvents(), std::vector<std::string>{tag});

    view->banner->onClick.Invoke();
    Answer(true);
    EXPECT_EQ(platform.links->opened().size(), 2u);
    EXPECT_EQ(TapEvents().size(), 1u); // the frame opens the link without an event
}

TEST_F(MenuBannerTest, OfflineOrAnAddressThatIsNotSecureAsksForNothing) {
    SetList(BannerList({{{Picture("sun"), "https://example.com/sun"}}}));
    // Replaces the online run from SetUp, which had no menu and so sent no request.
    Launch(false);
    BuildMenu();
    runtime->StepFrames(5);
    EXPECT_EQ(listRequests, 0);

    // Plain http is refused for this host with a warning, while the other tests use it with
    // 127.0.0.1.
    WriteSettings(R"({"menu_banner_url": "http://example.com/list.json"})");
    engine::test::LogRecorder log;
    Launch(true);
    BuildMenu();
    runtime->StepFrames(5);
    EXPECT_EQ(engine::HttpClient::inFlight(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "must be https"), 1);
}

// BannerName drops 28 characters and cuts the rest at its first dot, so "a.b.png" gives "a".
// Exactly 28 characters give an empty tag; 27 are too short and give no value at all.
TEST(MenuBannerName, TheTagFollowsTheFirst28Characters) {
    const std::string prefix = "https://banners.example.com/"; // 28 characters
    ASSERT_EQ(prefix.size(), 28u);
    EXPECT_EQ(BannerLoader::BannerName(prefix), "");
    EXPECT_EQ(BannerLoader::BannerName(prefix + "summer_sale.png"), "summer_sale");
    EXPECT_EQ(BannerLoader::BannerName(prefix + "a.b.png"), "a");
    EXPECT_EQ(BannerLoader::BannerName(prefix + "noextension"), "noextension");
    EXPECT_EQ(BannerLoader::BannerName(prefix.substr(0, 27)), std::nullopt);
}

TEST_F(MenuBannerTest, TheLocalServersDemoBannersLoad) {
    playroom_server::PlayroomServer server;
    server.ServeBanners();
    ASSERT_GT(server.Start(), 0);
    WriteSettings(R"({"menu_banner_url": "http://127.0.0.1:)" + std::to_string(server.port()) + R"(/banners/menu.json"})");
    // The second launch is needed for the new address, since SetUp has already loaded the settings
    // for the other server.
    Launch();
    BuildMenu();
    ASSERT_TRUE(RunUntil([&] { return BannerLoader::Run().isShowingBanner; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(BannerLoader::Run().banners.size(), 2u);
    EXPECT_TRUE(BannerLoader::Run().banners[0].isDownloaded);
    EXPECT_TRUE(BannerLoader::Run().banners[1].isDownloaded);
    EXPECT_EQ(ShownWidth(), 360);

    // A fault on the pictures leaves them to the next visit.
    Launch();
    // Set before BuildMenu, so the loader's first request already meets it. The list request fails
    // too: isJsonDownloaded stays false, and the pictures saved by the earlier launch are not
    // shown.
    server.faults().Set(playroom_server::FaultPlan(playroom_server::Fault::Status503, -1, 0, "banners"));
    BuildMenu();
    runtime->StepFrames(3);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(BannerLoader::Run().isJsonDownloaded);
    EXPECT_FALSE(Shown());
}

} // namespace
