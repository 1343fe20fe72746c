/*
 * Drives the menu's carousel, tiles and popups frame by frame and reads back positions, active
 * flags, stored marks and the active scene. The Menu fixture wires the objects by hand; a tap then
 * goes straight to a tile, which starts a scene or opens a popup. MenuDownload adds a content
 * server on the local machine, so that a download runs from the request to the cached bundle.
 * MenuSwipe keeps currentId and IsFromGames as static state, so a test that wants other starting
 * values sets them before it builds the carousel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/content/BundleArchive.h"
#include "engine/content/Content.h"
#include "engine/content/Sha256.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/device/DiskSpace.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/UserPreferences.h"
#include "src/shell/menu/AssetMaster.h"
#include "src/shell/menu/DownloadPopup.h"
#include "src/shell/menu/GamePlatform.h"
#include "src/shell/menu/MenuSwipe.h"
#include "src/shell/popups/UIController.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"
#include "src/shell/tween/TweenUI.h"
#include "tests/support/EngineTest.h"
#include "tools/playroom-server/PlayroomServer.h"

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

class Menu : public engine::test::EngineTest {
protected:
    // Popups are linked to the UIController here, so tests can read the same popup objects that
    // the controller shows.
    Menu() {
        engine::Content::RegisterLabel("shell", false);
        // Both scenes have an empty builder. A load therefore shows only as a change of the active
        // scene's name, which is what the tests look at.
        for (const char* name : {"Menu", "CarsStart"}) engine::Content::RegisterScene(name, "shell", [](engine::Scene) {});
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<engine::Camera>();
        managers = GameObject::Create("Managers");
        gsm = managers->AddComponent<GlobalSceneManager>();
        master = managers->AddComponent<AssetMaster>();
        ui = GameObject::Create("UI")->AddComponent<UIController>();
        connection = MakePopup<BasePopup>("Connection");
        diskAlert = MakePopup<BasePopup>("DiskSpace");
        download = MakePopup<DownloadPopup>("Download");
        download->progressText = GameObject::Create("Percent", download->transform())->AddComponent<engine::Text>();
        download->downloadButton = GameObject::Create("DownloadButton", download->transform());
        download->progressGo = GameObject::Create("Progress", download->transform());
        ui->connectionPopup = connection;
        ui->diskSpaceAlert = diskAlert;
        ui->downloadPopup = download;
    }
    // The free-space override is set through a static call and would outlive this fixture, so it
    // is cleared after each test.
    ~Menu() override {
        engine::DiskSpace::SetOverride(std::nullopt);
    }

    // Builds a closed popup. The root is switched off before the component is added, so fadeScreen
    // and content are already set when the popup first becomes active.
    template <class T>
    T* MakePopup(const std::string& name) {
        GameObject* root = GameObject::Create(name);
        GameObject* panel = GameObject::CreateWith<engine::RectTransform>("Panel", root->transform());
        root->SetActive(false);
        T* popup = root->AddComponent<T>();
        popup->fadeScreen = root->AddComponent<engine::CanvasGroup>();
        popup->content = static_cast<engine::RectTransform*>(panel->transform());
        return popup;
    }

    // Builds a carousel that has already been laid out once. The menu object stays inactive until
    // offsetPoint and all the tiles are in place; the frame stepped at the end lets it take its
    // first positions, so callers can read them at once.
    MenuSwipe* MakeCarousel(int tiles, float spacing) {
        GameObject* menuObject = GameObject::Create("Menu");
        menuObject->AddComponent<engine::BoxCollider2D>();
        GameObject* offset = GameObject::CreateWith<engine::RectTransform>("Offset");
        // The x of the offset point is the distance between neighbouring tiles: with spacing 2 the
        // tile to the right of the centre sits at x = 2.
        offset->transform()->SetPosition({spacing, 0, 0});
        menuObject->SetActive(false);
        auto* menu = menuObject->AddComponent<MenuSwipe>();
        menu->offsetPoint = static_cast<engine::RectTransform*>(offset->transform());
        for (int i = 0; i < tiles; ++i) menu->gamePlatforms.emplace_back(MakeTile("game" + std::to_string(i), menuObject));
        menuObject->SetActive(true);
        StepFrame();
        return menu;
    }

    // Builds a tile that is active on return. Label, scene key and buttons are filled in while it
    // is off, so a setting that must be there at activation cannot be added afterwards by the
    // caller. Each tile leads to CarsStart, whatever its label.
    GamePlatform* MakeTile(const std::string& label, GameObject* parent = nullptr) {
        GameObject* tile = GameObject::Create(label, parent ? parent->transform() : nullptr);
        tile->AddComponent<engine::BoxCollider2D>();
        tile->SetActive(false);
        auto* platform = tile->AddComponent<GamePlatform>();
        platform->labelReference.labelString = label;
        platform->sceneLoad.key = "CarsStart";
        platform->buttonsType.playButton = GameObject::Create("Play", tile->transform());
        platform->buttonsType.downloadButton = GameObject::Create("Get", tile->transform());
        tile->SetActive(true);
        return platform;
    }

    // Calls the click handler directly, without a ray cast, so the tile's collider and its place
    // on the screen have no part in the result.
    void Tap(GamePlatform* tile) {
        engine::PointerEventData data;
        tile->OnPointerClick(data);
    }

    // These point to objects created in the engine; the fixture itself deletes none of them.
    GameObject* managers;
    GlobalSceneManager* gsm;
    AssetMaster* master;
    UIController* ui;
    BasePopup* connection;
    BasePopup* diskAlert;
    DownloadPopup* download;
};

// Negative input must wrap too, where a plain % in C++ keeps the sign: -6 % 5 is -1, while the
// ring of five needs -6 + 10 = 4.
TEST_F(Menu, GetIdWrapsBothWays) {
    MenuSwipe* menu = MakeCarousel(5, 2);
    struct Case {
        int in, out;
    };
    for (Case c : {Case{0, 0}, Case{4, 4}, Case{5, 0}, Case{7, 2}, Case{-1, 4}, Case{-6, 4}, Case{-10, 0}})
        EXPECT_EQ(menu->GetId(c.in), c.out) << c.in;
}

TEST_F(Menu, LayoutPutsTheCurrentTileInTheMiddleOfTheRing) {
    MenuSwipe* menu = MakeCarousel(5, 2);
    // From left to right the ring is 2, 3, 4, 0, 1 at x = -6, -4, -2, 0, 2. Tile 2 is two steps
    // ahead of tile 0 but has been wrapped to the left end.
    const float expected[] = {0, 2, -6, -4, -2};  // tiles 0..4
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(menu->gamePlatforms[i]->transform()->position().x, expected[i], 1e-4f) << i;
    EXPECT_EQ(MenuSwipe::currentId, 0);
    // Tiles farther than 1.5 spacings are off; only the current tile's collider is on.
    EXPECT_TRUE(menu->gamePlatforms[0]->gameObject()->activeSelf());
    // With spacing 2 the limit is 3: tile 2 at distance 6 is off, while tile 1 at distance 2 stays
    // visible with its collider disabled.
    EXPECT_FALSE(menu->gamePlatforms[2]->gameObject()->activeSelf());
    StepFrame();
    EXPECT_TRUE(menu->gamePlatforms[0]->boxColider->enabled());
    EXPECT_FALSE(menu->gamePlatforms[1]->boxColider->enabled());
}

// Five moves of -2 add up to -10, the full length of a ring of five tiles. Tile 0 can only be back
// at x = 0 if tiles that leave on one side come in again on the other.
TEST_F(Menu, ScrollMovesTheRingAndMakesTheNextTileCurrent) {
    MenuSwipe* menu = MakeCarousel(5, 2);
    menu->ScrollMove(-2.0f, false);  // one spacing to the left
    StepFrame();
    EXPECT_EQ(MenuSwipe::currentId, 1);
    for (int i = 0; i < 4; ++i) {  // four more: round the ring back to tile 0
        menu->ScrollMove(-2.0f, false);
        StepFrame();
    }
    EXPECT_EQ(MenuSwipe::currentId, 0);
    EXPECT_NEAR(menu->gamePlatforms[0]->transform()->position().x, 0, 1e-3f);
}

TEST_F(Menu, SnapBringsTheTileToTheCentreWithAnOvershoot) {
    MenuSwipe* menu = MakeCarousel(5, 2);
    // Tile 1 starts at x = 2, so this leaves it at 0.8, short of the centre. ClampScroll(1) then
    // has to carry it the rest of the way.
    menu->ScrollMove(-1.2f, false);
    menu->ClampScroll(1);
    // Starts above every position the tile can take here, so the first frame replaces it. The
    // minimum is needed because the final position alone would not show the overshoot.
    float lowest = 10;
    for (int i = 0; i < 70; ++i) {
        StepFrame();
        lowest = std::min(lowest, menu->gamePlatforms[1]->transform()->position().x);
    }
    EXPECT_LT(lowest, -0.01f);  // out-back passes the centre
    EXPECT_NEAR(menu->gamePlatforms[1]->transform()->position().x, 0, 1e-3f);
}

TEST_F(Menu, ReturningFromAGameAdvancesOneTileAfterASecond) {
    // Both statics must be set before the carousel is built, since its first frame already runs
    // inside MakeCarousel.
    MenuSwipe::IsFromGames = true;
    MenuSwipe::currentId = 2;
    MenuSwipe* menu = MakeCarousel(5, 2);
    EXPECT_FALSE(menu->IsCanDrag());
    // At 0.9 seconds tile 2 must still be current. The next 1.3 seconds cover both the rest of the
    // wait and the slide, after which tile 3 is centred and dragging is allowed again.
    StepSeconds(0.9f);
    EXPECT_EQ(MenuSwipe::currentId, 2);
    StepSeconds(1.3f);
    EXPECT_EQ(MenuSwipe::currentId, 3);
    EXPECT_TRUE(menu->IsCanDrag());
    EXPECT_NEAR(menu->gamePlatforms[3]->transform()->position().x, 0, 1e-3f);
}

TEST_F(Menu, DragIsIgnoredWhileAPopupIsOpen) {
    MenuSwipe* menu = MakeCarousel(5, 2);
    connection->Show();
    float before = menu->gamePlatforms[0]->transform()->position().x;
    // The pointer is pressed at x = 640, goes left by 30 a frame to 370 and is released at 340.
    // Even a small part of that travel reaching the ring would exceed the tolerance below.
    engine.MouseDown({640, 360});
    StepFrame();
    for (int i = 0; i < 10; ++i) {
        engine.MouseDown({640.0f - 30 * i, 360});
        StepFrame();
    }
    engine.MouseUp({340, 360});
    StepFrame();
    EXPECT_NEAR(menu->gamePlatforms[0]->transform()->position().x, before, 1e-4f);
}

TEST_F(Menu, TapsWhileDraggingDoNothing) {
    MenuSwipe* menu = MakeCarousel(3, 2);
    // The mark makes game0 count as present, so an accepted tap loads the scene instead of asking
    // for a download. The first tap can then be stopped only by isDragging, and the second proves
    // that the tile does work.
    UserPreferences::Instance()->SetStatusOfAttraction("game0", true);
    menu->isDragging = true;
    Tap(menu->gamePlatforms[0]);
    StepFrames(3);
    EXPECT_NE(engine::SceneManager::GetActiveScene().name(), "CarsStart");
    EXPECT_FALSE(MenuSwipe::IsFromGames);
    menu->isDragging = false;
    Tap(menu->gamePlatforms[0]);
    StepFrames(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "CarsStart");
    EXPECT_TRUE(MenuSwipe::IsFromGames);
}

TEST_F(Menu, OfflineTapOnAMissingGameShowsTheConnectionPopup) {
    GamePlatform* tile = MakeTile("shapes");
    // Reachability is changed through a static call, so the test puts it back at the end. The tile
    // has no mark, which is why the tap needs the network at all.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Tap(tile);
    EXPECT_TRUE(connection->gameObject()->activeSelf());
    EXPECT_FALSE(download->gameObject()->activeSelf());
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(Menu, IncludedContentStartsOfflineFromTheFirstLaunch) {
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // MakeTile is no use here because it activates the tile before it returns, and
    // isContentIncluded has to be set before that. No mark is stored either, so the flag alone
    // lets the game start offline.
    GameObject* tileObject = GameObject::Create("coloring");
    tileObject->SetActive(false);
    auto* tile = tileObject->AddComponent<GamePlatform>();
    tile->labelReference.labelString = "coloring";
    tile->sceneLoad.key = "CarsStart";
    tile->isContentIncluded = true;
    tileObject->SetActive(true);
    Tap(tile);
    StepFrames(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "CarsStart");
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(Menu, ADoubleTapStartsTheGameOnce) {
    // The fakes record events, and analytics is switched on so that start_game is reported. The
    // scene name would be the same after one load or two; the event count tells them apart.
    engine::DeviceFakes sdk = engine::Device::InstallFakes();
    AnalyticsManager::Instance()->enableAnalytics = true;
    GamePlatform* tile = MakeTile("coloring");
    UserPreferences::Instance()->SetStatusOfAttraction("coloring", true);
    Tap(tile);
    Tap(tile);  // while the first load runs
    StepFrames(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "CarsStart");
    const auto events = sdk.appMetrica->events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "start_game"), 1);
    engine::Device::Reset();
}

TEST_F(Menu, TitleFadesAndSinksWithDistance) {
    GameObject* tileObject = GameObject::Create("tile");
    GameObject* title = GameObject::Create("Title", tileObject->transform());
    title->transform()->SetPosition({0, 2, 0});
    auto* canvas = title->AddComponent<engine::Canvas>();
    auto* group = title->AddComponent<engine::CanvasGroup>();
    tileObject->SetActive(false);
    auto* tile = tileObject->AddComponent<GamePlatform>();
    // Only the canvas is handed to the tile. The alpha is expected to change on the CanvasGroup
    // that sits on the same object.
    tile->titleCanvas = canvas;
    tileObject->SetActive(true);
    struct Case {
        float distance, alpha, y;
    };
    // Alpha falls by half for each unit and stays at 0 from distance 2 on. The title sinks by a
    // third of the distance: at 3 it is at 2 - 1 = 1. At 9 the same line would give 2 - 3 = -1,
    // but the height stops at 0.
    for (Case c : {Case{0, 1, 2}, Case{1, 0.5f, 2 - 1.0f / 3}, Case{2, 0, 2 - 2.0f / 3}, Case{3, 0, 1}, Case{9, 0, 0}}) {
        tile->MoveTitle(c.distance, 3, 2);
        EXPECT_NEAR(group->alpha, c.alpha, 1e-5f) << c.distance;
        EXPECT_NEAR(title->transform()->position().y, c.y, 1e-5f) << c.distance;
    }
}

TEST_F(Menu, SpaceCheckNeedsTheSizePlusTenMegabytes) {
    struct Case {
        double freeMb;
        bool starts;
        // The first two cases use this default: 95 + 10 = 105, so 105 free megabytes are just
        // enough and 104 are one short.
        std::int64_t sizeMb = 95;
    };
    // The last size is 2147483653000000 bytes: in 32 bits its megabytes wrapped negative and passed.
    for (Case c : {Case{105, true}, Case{104, false}, Case{1e6, false, 2147483653LL}}) {
        // An entry left by the case before would look like a started download, so the table is
        // emptied first.
        master->assetObjects.clear();
        engine::DiskSpace::SetOverride(c.freeMb);
        download->_downloadableReference.labelString = "cars";
        download->_sizeBundle = c.sizeMb;
        download->gameObject()->SetActive(true);
        download->Download();
        // Read with no frame in between: Download() must add its entry at once or not at all.
        EXPECT_EQ(master->assetObjects.count("cars") == 1, c.starts) << c.freeMb;
        StepSeconds(0.6f);
        EXPECT_EQ(diskAlert->gameObject()->activeSelf(), !c.starts) << c.freeMb;
        // Closes the alert again, since the next case expects it to be shown only by its own
        // check.
        diskAlert->gameObject()->SetActive(false);
    }
}

// The whole road of a game not yet on the device, against the local content server.
class MenuDownload : public Menu {
protected:
    // Lays out a server folder with one bundle and a catalog that names it. The server has to
    // start before Content::Configure, because the address contains the port that Start() returns.
    MenuDownload() {
        fs::path folder = engine.dataFolder() / "server";
        fs::create_directories(folder / "bundles");
        engine::BundleArchive archive;
        archive.Add("cars/title", std::vector<std::uint8_t>(200000, 7));
        auto bytes = archive.Encode();
        // The stream is a temporary and is closed at the end of the statement, so the bundle is
        // complete on disk before the server can read it. The same holds for the catalog.
        std::ofstream(folder / "bundles" / "cars_1.bundle", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Size and hash are taken from the very bytes written above, so the catalog keeps matching
        // if the archive's content is changed.
        std::ofstream(folder / "catalog.json") << R"({"bundles":[{"name":"cars_1","label":"cars","file":"cars_1.bundle","size":)"
                                               << bytes.size() << R"(,"sha256":")" << engine::Sha256Hex(bytes)
                                               << R"(","keys":["cars/title"]}]})";
        server.ServeContent(folder);
        int port = server.Start();
        engine::Content::Configure({"http://127.0.0.1:" + std::to_string(port), engine.dataFolder() / "cache", {}});
        engine::Content::RegisterLabel("cars", true);
        // A thousand free megabytes clear the space check with ease, whatever the disk of the test
        // machine has left.
        engine::DiskSpace::SetOverride(1000);
        engine.CreateScene("Menu");  // the progress view follows downloads only in the menu
    }
    // Runs before the base destructor, so the server has stopped by the time the rest of the menu
    // is taken down.
    ~MenuDownload() override { server.Stop(); }

    // Steps frames until the condition holds, for at most ten seconds of real time. The transfer
    // runs against a real server, so each round also sleeps a millisecond. A timeout is not
    // reported here; the caller's next expectation has to catch it.
    void StepUntil(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until) {
            StepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    playroom_server::PlayroomServer server;
};

TEST_F(MenuDownload, TapDownloadThenTheGameOpens) {
    GamePlatform* tile = MakeTile("cars");
    StepFrame();
    Tap(tile);
    EXPECT_TRUE(download->gameObject()->activeSelf());
    StepSeconds(0.5f);
    download->Download();
    EXPECT_TRUE(download->progressGo->activeSelf());
    StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "CarsStart"; });
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "CarsStart");
    EXPECT_TRUE(UserPreferences::Instance()->GetStatusOfAttraction("cars"));
}

TEST_F(MenuDownload, LostConnectionLeavesTheGameUnmarkedAndARetryWorks) {
    GamePlatform* tile = MakeTile("cars");
    auto size = engine::Content::GetDownloadSizeAsync("cars");
    // The size request is finished before the fault is set, so it cannot be the one that meets the
    // closed connection.
    StepUntil([&] { return size->isDone(); });
    server.faults().Set({playroom_server::Fault::CloseConnection, 1, 0, "content"});
    Tap(tile);
    StepSeconds(0.5f);
    download->Download();
    // The entry is there as soon as Download() returns, so an empty table means that the attempt
    // has ended, not that it has yet to begin.
    StepUntil([&] { return master->assetObjects.empty(); });
    StepFrames(2);
    EXPECT_FALSE(UserPreferences::Instance()->GetStatusOfAttraction("cars"));
    EXPECT_EQ(tile->Status(), AssetStatus::None);
    EXPECT_TRUE(download->downloadButton->activeSelf());  // the download view is offered again
    // The retry goes through the same open popup, without another tap on the tile.
    download->Download();
    StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "CarsStart"; });
    EXPECT_TRUE(UserPreferences::Instance()->GetStatusOfAttraction("cars"));
}

TEST_F(MenuDownload, DeleteRemovesTheCacheButKeepsTheMark) {
    master->DownloadAsset({"cars"}, nullptr);
    StepUntil([&] { return master->assetObjects.empty(); });
    // Without this the check after the deletion would also pass if nothing had ever been cached.
    ASSERT_TRUE(fs::exists(engine::Content::cacheRoot() / "cars_1"));
    AssetMaster::DeleteByPath({"cars"});
    EXPECT_FALSE(fs::exists(engine::Content::cacheRoot() / "cars_1"));
    // The status follows the stored mark, not the files: the game still counts as downloaded with
    // its bundle gone.
    EXPECT_EQ(master->CheckAsset({"cars"}), AssetStatus::Downloaded);
    AssetMaster::DeleteByPath({"../"});  // refused: nothing else goes
    // The cache folder lies next to the server folder, so a path that climbed out of the cache
    // would take this file with it.
    EXPECT_TRUE(fs::exists(engine.dataFolder() / "server" / "catalog.json"));
}

} // namespace

namespace {

// Eight tiles have no exact middle slot, so this guards against a layout that is right only for
// odd counts. Tile 3 must sit at 0 and tile 4 one spacing to its right.
TEST_F(Menu, EvenTileCountsAlsoCentreTheCurrentTile) {
    MenuSwipe::currentId = 3;
    MenuSwipe* menu = MakeCarousel(8, 2);
    StepFrames(2);
    EXPECT_EQ(MenuSwipe::currentId, 3);
    EXPECT_NEAR(menu->gamePlatforms[3]->transform()->position().x, 0, 1e-4f);
    EXPECT_NEAR(menu->gamePlatforms[4]->transform()->position().x, 2, 1e-4f);
}

} // namespace
