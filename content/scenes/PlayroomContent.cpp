/*
 * Registers all of the app's content with the engine and builds the screens that come before the
 * menu. RegisterPlayroomContent is the entry point: it sets the data folder, loads the texts and
 * installs the decoders, then registers the scenes and each game of the catalogue. The scene
 * builders are only handed over there and run when their scene is loaded, so registration has to
 * come first. The menu's list from Games() and the registration loop read the same catalogue, and
 * a compile-time check keeps the table of game functions in step with it.
 */
#include "content/scenes/PlayroomContent.h"

#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/catalogue/GameCatalogue.h"
#include "content/games/animals/AnimalsContent.h"
#include "content/games/cars/CarsContent.h"
#include "content/games/coloring/ColoringContent.h"
#include "content/games/lullaby/LullabyContent.h"
#include "content/games/robot/RobotContent.h"
#include "content/games/shapes/ShapesContent.h"
#include "content/games/sizes/SizesContent.h"
#include "content/games/transport/TransportContent.h"
#include "content/kit/Art.h"
#include "content/kit/SceneKit.h"
#include "content/kit/UiKit.h"
#include "content/scenes/MenuButtons.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/StartupComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "src/appstate/AmplitudeAnalytics.h"
#include "src/appstate/ConstantsQ4.h"
#include "src/shell/rate/RateManager.h"
#include "src/shell/sceneloading/LoadingScreen.h"
#include "src/shell/menu/AssetMaster.h"
#include "src/shell/menu/DownloadPopup.h"
#include "src/shell/menu/GamePlatform.h"
#include "src/shell/menu/MenuSwipe.h"
#include "src/shell/permissions/AndroidPermissionsResolver.h"
#include "src/shell/popups/ExitPopup.h"
#include "src/shell/popups/ParentGateNumbers.h"
#include "src/shell/popups/SettingsPopup.h"
#include "src/shell/popups/UIController.h"
#include "src/shell/sceneloading/BackButtonHandler.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"
#include "src/shell/sounds/MusicPlayer.h"
#include "src/shell/sounds/SoundController.h"
#include "src/shell/sounds/SoundsPlayer.h"
#include "src/shell/tween/TweenUiSecond.h"

namespace playroom::content {

namespace {

// Label for what comes with the app itself: the four startup and menu scenes, and the previews of
// all games.
constexpr const char* kBuiltInLabel = "menu";

using engine::Color;
using engine::GameObject;
using engine::Vector2;


// ---- Splash -----------------------------------------------------------------------------

void BuildSplash(engine::Scene) {
    MakeCamera({0.55f, 0.80f, 0.95f, 1});
    MakeSprite("Sky", nullptr, "menu/sky_day", 72, {0, 0, 10}, -10);
    engine::Canvas* canvas = MakeCanvas("Canvas", 0);
    MakeText("Title", canvas->transform(), {{0.5f, 0.55f}, {0, 0}, {900, 160}}, "app_title", 96, {1, 1, 1, 1});
    MakeText("Subtitle", canvas->transform(), {{0.5f, 0.40f}, {0, 0}, {900, 80}}, "app_subtitle", 36, {1, 1, 1, 0.9f});
    GameObject* splash = GameObject::Create("Splash");
    splash->AddComponent<StartUpServices>();
    splash->AddComponent<AmplitudeAnalytics>();
    // A fixed delay of one second. Nothing here ties it to the services above having finished
    // their work.
    splash->AddComponent<AdvanceAfter>()->seconds = 1.0f;
}

// ---- Permissions --------------------------------------------------------------------------

void BuildPermissions(engine::Scene) {
    MakeCamera({0.55f, 0.80f, 0.95f, 1});
    MakeSprite("Sky", nullptr, "menu/sky_day", 72, {0, 0, 10}, -10);
    // Saving pictures needs storage; the desktop grants it (unless the settings file says otherwise).
    GameObject* host = GameObject::Create("Permissions");
    // Kept inactive until the request is filled in, so the resolver does not start with empty
    // terms. The terms are localization keys, not the text shown.
    host->SetActive(false);
    auto* resolver = host->AddComponent<AndroidPermissionsResolver>();
    resolver->externalStorageWritePermission.request = true;
    resolver->externalStorageWritePermission.permissionID = "android.permission.WRITE_EXTERNAL_STORAGE";
    resolver->externalStorageWritePermission.askTitleTerm = "permission_storage_title";
    resolver->externalStorageWritePermission.askMessageTerm = "permission_storage_ask";
    resolver->externalStorageWritePermission.askYesTextTerm = "ok";
    resolver->externalStorageWritePermission.titleTerm = "permission_storage_title";
    resolver->externalStorageWritePermission.messageTerm = "permission_storage_denied";
    resolver->externalStorageWritePermission.yesTextTerm = "permission_settings";
    host->SetActive(true);
}

// ---- Entry: the managers that live for the whole run ---------------------------------------

// The overlay the scene manager switches on for a load. Its visible part has a canvas of its
// own that the loading screen shows after hiding every other canvas.
engine::GameObject* MakeLoadingOverlay(engine::Transform* parent) {
    // As a child of the managers the overlay lives as long as they do and can serve every load.
    GameObject* overlay = GameObject::Create("LoadingScreen", parent);
    overlay->SetActive(false);
    // Order 100 lies well above the menu's canvases at 5 and 10.
    engine::Canvas* canvas = MakeCanvas("Content", 100, overlay->transform());
    Stretch(MakeImage("Shade", canvas->transform(), {}, "ui/backdrop", {0.10f, 0.12f, 0.25f, 1})->rectTransform());
    MakeText("Loading", canvas->transform(), {{0.5f, 0.5f}, {0, 0}, {600, 100}}, "loading", 48, {1, 1, 1, 1});
    MakePreloader(canvas->transform(), {{0.5f, 0.4f}, {0, 0}, {200, 40}});
    // There are two switches: the overlay and, inside it, this content. Both start off, and the
    // content shows only while both are on.
    canvas->gameObject()->SetActive(false);
    auto* screen = overlay->AddComponent<LoadingScreen>();
    screen->content = canvas->gameObject();
    overlay->AddComponent<LoadingOverlaySwitch>()->screen = screen;
    return overlay;
}

// Builds the managers first and the EnterMenu object last, so that the scene manager and its
// loading overlay are in place before the menu is asked for. EnterMenu stands outside the managers
// and does not share their lifetime.
void BuildEntry(engine::Scene) {
    MakeCamera({0.10f, 0.12f, 0.25f, 1});
    GameObject* managers = GameObject::Create("Managers");
    auto* gsm = managers->AddComponent<GlobalSceneManager>();
    gsm->loadingScreen = MakeLoadingOverlay(managers->transform());
    managers->AddComponent<AssetMaster>();
    managers->AddComponent<BackButtonHandler>();
    // Lives for the whole run: the rate prompt opens at most once per run.
    managers->AddComponent<RateManager>();
    GameObject::Create("Entry")->AddComponent<EnterMenu>();
}

// ---- The games' content ------------------------------------------------------------------

using RegisterGame = void (*)(const games::GameEntry&);

// Each game's registration function, by label. A game replaces its placeholder scene inside its
// own function (content/games/<game>/), so this table only grows with a new game.
constexpr std::pair<std::string_view, RegisterGame> kGameRegistrations[] = {
    {"cars", RegisterCarsContent},       {"shapes", RegisterShapesContent},   {"coloring", RegisterColoringContent},
    {"robot", RegisterRobotContent},     {"sizes", RegisterSizesContent},     {"lullaby", RegisterLullabyContent},
    {"animals", RegisterAnimalsContent}, {"transport", RegisterTransportContent},
};

// Returns null for an unknown label. The caller does not check for that, because the static_assert
// below guarantees a match for every label of the catalogue.
RegisterGame RegistrationOf(std::string_view label) {
    for (const auto& [name, registration] : kGameRegistrations)
        if (name == label) return registration;
    return nullptr;
}

// Compares labels only: a function's address is no constant in every build (sanitizers).
constexpr bool EveryGameRegisters() {
    // Each game must be found exactly once: a missing row counts 0 and a doubled one 2, and both
    // stop the build.
    for (const games::GameEntry& game : games::kGames) {
        int found = 0;
        for (const auto& registration : kGameRegistrations) found += registration.first == game.label ? 1 : 0;
        if (found != 1) return false;
    }
    // Equal sizes rule out the opposite case, a row left over for a game that is no longer in the
    // catalogue.
    return std::size(kGameRegistrations) == games::kGames.size();
}
static_assert(EveryGameRegisters(), "every game of the catalogue has exactly one registration function");

} // namespace

// The list is built on the first call and then kept, so the reference stays valid for the whole
// run. Its order is that of the catalogue, and the menu creates its tiles in that order.
const std::vector<GameInfo>& Games() {
    static const std::vector<GameInfo> all = [] {
        std::vector<GameInfo> list;
        for (const games::GameEntry& game : games::kGames)
            list.push_back({std::string(game.label), std::string(game.firstScene), game.shipsWithApp});
        return list;
    }();
    return all;
}

// Meant to run once at startup, before a scene is loaded. The data folder comes first because the
// prefetch right after it already reads pictures; labels come before the scenes and assets filed
// under them.
void RegisterPlayroomContent(const ContentOptions& options) {
    Art::SetDataFolder(options.dataFolder);
    // The menu's biggest pictures decode while the splash and the first screens play.
    std::vector<std::string> menuArt{"menu/sky_night", "menu/ground", "ui/panel"};
    for (const games::GameEntry& entry : games::kGames) menuArt.push_back("tiles/" + std::string(entry.label));
    // These names must match the ones the menu asks for, or the early decoding gains nothing.
    Art::Prefetch(menuArt);
    if (!engine::Localization::LoadTable(options.dataFolder / "localization.json"))
        engine::Debug::LogWarning("content: no localization table; terms show as keys");

    // Starts from the current settings and changes the server address alone, so the other values
    // are kept.
    engine::ContentSettings settings = engine::Content::settings();
    settings.serverUrl = options.contentServerUrl;
    engine::Content::Configure(settings);

    engine::Content::RegisterDecoder<engine::Sprite>(
        [](std::span<const std::uint8_t> bytes, const std::string& key) { return DecodeSprite(bytes, key); });
    // Wraps a single picture in a list for callers that load a SpriteList. A picture that cannot
    // be decoded gives null rather than an empty list. The cast is needed because both returns of
    // the lambda must have the same type.
    engine::Content::RegisterDecoder<engine::SpriteList>([](std::span<const std::uint8_t> bytes, const std::string& key) {
        engine::Sprite* sprite = DecodeSprite(bytes, key);
        if (!sprite) return static_cast<engine::SpriteList*>(nullptr);
        auto* list = engine::Object::New<engine::SpriteList>();
        list->name = key;
        list->sprites.emplace_back(sprite);
        return list;
    });
    engine::Content::RegisterDecoder<engine::AudioClip>([](std::span<const std::uint8_t> bytes, const std::string& key) {
        // Decoding reports bad data by throwing. Catching it here turns one broken sound into a
        // warning and a null clip instead of ending the load with an exception.
        try {
            return engine::AudioClip::Decode(key, std::as_bytes(bytes));
        } catch (const std::exception& e) {
            engine::Debug::LogWarning("content: " + key + ": " + e.what());
            return static_cast<engine::AudioClip*>(nullptr);
        }
    });

    engine::Content::RegisterLabel(kBuiltInLabel, false);
    engine::Content::RegisterScene(ConstantsQ4::SplashScene, kBuiltInLabel, BuildSplash, true);
    engine::Content::RegisterScene(ConstantsQ4::PermissionsScene, kBuiltInLabel, BuildPermissions, true);
    engine::Content::RegisterScene(ConstantsQ4::EntryMenuScene, kBuiltInLabel, BuildEntry, true);
    engine::Content::RegisterScene(ConstantsQ4::MenuScene, kBuiltInLabel, BuildMenu, true);

    for (const games::GameEntry& entry : games::kGames) {
        const GameInfo game{std::string(entry.label), std::string(entry.firstScene), entry.shipsWithApp};
        // The flag is the reverse of included: a game that ships with the app is registered with
        // false, like the built-in label, and one that has to be downloaded with true.
        engine::Content::RegisterLabel(game.label, !game.included);
        RegistrationOf(entry.label)(entry);
        // The download popup shows the preview before anything is downloaded.
        std::string label = game.label;
        // For "cars" this registers cars_preview, drawn from tiles/cars. It goes under the
        // built-in label, not the game's own, which is what makes it available before the
        // download. The label is captured by value because the function runs long after this loop
        // has ended.
        engine::Content::RegisterAsset(label + "_preview", kBuiltInLabel, [label]() -> engine::Object* {
            engine::Sprite* sprite = Art::Sprite("tiles/" + label);
            // Without the picture there is no preview at all, so callers get null and not a list
            // with an empty entry.
            if (!sprite) return nullptr;
            auto* list = engine::Object::New<engine::SpriteList>();
            list->name = label + "_preview";
            list->sprites.emplace_back(sprite);
            return list;
        });
    }
}

} // namespace playroom::content
