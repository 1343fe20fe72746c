#include "content/scenes/PlayroomContent.h"

#include <iterator>
#include <string_view>
#include <utility>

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
#include "src/appstate/ConstantsQ4.h"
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

constexpr const char* kBuiltInLabel = "menu";
constexpr float kTileSpacing = 4.2f;

using engine::Color;
using engine::GameObject;
using engine::Vector2;

Color GameColour(const std::string& label) {
    const games::GameEntry* game = games::FindGame(label);
    return game ? ToColor(game->colour) : Color{1, 1, 1, 1};
}

// ---- Splash -----------------------------------------------------------------------------

void BuildSplash(engine::Scene) {
    MakeCamera({0.55f, 0.80f, 0.95f, 1});
    MakeSprite("Sky", nullptr, "menu/sky_day", 72, {0, 0, 10}, -10);
    engine::Canvas* canvas = MakeCanvas("Canvas", 0);
    MakeText("Title", canvas->transform(), {{0.5f, 0.55f}, {0, 0}, {900, 160}}, "app_title", 96, {1, 1, 1, 1});
    MakeText("Subtitle", canvas->transform(), {{0.5f, 0.40f}, {0, 0}, {900, 80}}, "app_subtitle", 36, {1, 1, 1, 0.9f});
    GameObject::Create("Splash")->AddComponent<AdvanceAfter>()->seconds = 1.0f;
}

// ---- Permissions --------------------------------------------------------------------------

void BuildPermissions(engine::Scene) {
    MakeCamera({0.55f, 0.80f, 0.95f, 1});
    MakeSprite("Sky", nullptr, "menu/sky_day", 72, {0, 0, 10}, -10);
    // Saving pictures needs storage; the desktop grants it (unless the settings file says otherwise).
    GameObject* host = GameObject::Create("Permissions");
    host->SetActive(false);
    auto* resolver = host->AddComponent<AndroidPermissionsResolver>();
    resolver->externalStorageWritePermission.request = true;
    resolver->externalStorageWritePermission.permissionID = "android.permission.WRITE_EXTERNAL_STORAGE";
    host->SetActive(true);
}

// ---- Entry: the managers that live for the whole run ---------------------------------------

engine::GameObject* MakeLoadingOverlay(engine::Transform* parent) {
    engine::Canvas* canvas = MakeCanvas("LoadingScreen", 100, parent);
    Stretch(MakeImage("Shade", canvas->transform(), {}, "ui/backdrop", {0.10f, 0.12f, 0.25f, 1})->rectTransform());
    MakeText("Loading", canvas->transform(), {{0.5f, 0.5f}, {0, 0}, {600, 100}}, "loading", 48, {1, 1, 1, 1});
    canvas->gameObject()->SetActive(false);
    return canvas->gameObject();
}

void BuildEntry(engine::Scene) {
    MakeCamera({0.10f, 0.12f, 0.25f, 1});
    GameObject* managers = GameObject::Create("Managers");
    auto* gsm = managers->AddComponent<GlobalSceneManager>();
    gsm->loadingScreen = MakeLoadingOverlay(managers->transform());
    managers->AddComponent<AssetMaster>();
    managers->AddComponent<BackButtonHandler>();
    GameObject::Create("Entry")->AddComponent<EnterMenu>();
}

// ---- Menu -------------------------------------------------------------------------------------

GamePlatform* MakeTile(const GameInfo& game, engine::Transform* parent) {
    GameObject* tile = GameObject::Create(game.label, parent);
    auto* renderer = tile->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(Art::Sprite("tiles/" + game.label, 320.0f / 3.0f));
    renderer->sortingOrder = 8;
    tile->AddComponent<engine::BoxCollider2D>()->SetSize({3, 3});
    auto* sound = tile->AddComponent<engine::AudioSource>();
    sound->playOnAwake = false;
    sound->SetEnabled(false);
    auto* play = MakeSprite("Play", tile->transform(), "ui/icon_play", 96 / 0.8f, {1.1f, -1.1f, -0.01f}, 9);
    play->color = {0.2f, 0.75f, 0.3f, 1};
    auto* get = MakeSprite("Download", tile->transform(), "ui/icon_download", 96 / 0.8f, {1.1f, -1.1f, -0.01f}, 9);
    get->color = {0.2f, 0.5f, 0.9f, 1};
    tile->SetActive(false);
    auto* platform = tile->AddComponent<GamePlatform>();
    platform->labelReference.labelString = game.label;
    platform->sceneLoad.key = game.firstScene;
    platform->isContentIncluded = game.included;
    platform->buttonsType.playButton = play->gameObject();
    platform->buttonsType.downloadButton = get->gameObject();
    platform->MenuSoundClip = {Art::Clip("sounds/tile_" + game.label)};
    tile->SetActive(true);
    return platform;
}

BasePopup* MakeMessagePopup(const std::string& name, engine::Transform* canvas, const std::string& message) {
    auto* popup = MakePopup<BasePopup>(name, canvas);
    engine::Transform* panel = popup->content.get();
    MakeText("Message", panel, {{0.5f, 0.62f}, {0, 0}, {560, 200}}, message, 36);
    engine::Ref<BasePopup> ref(popup);
    MakeButton("Ok", panel, {{0.5f, 0.2f}, {0, 0}, {260, 96}}, "ui/button", {0.2f, 0.6f, 0.95f, 1},
               [ref] {
                   if (BasePopup* p = ref.get()) p->Hide();
               },
               "ok");
    return popup;
}

DownloadPopup* MakeDownloadPopup(engine::Transform* canvas) {
    auto* popup = MakePopup<DownloadPopup>("DownloadPopup", canvas, {720, 520});
    engine::Transform* panel = popup->content.get();
    popup->backgroundImage = MakeImage("Preview", panel, {{0.5f, 0.62f}, {0, 0}, {440, 330}}, "");
    popup->downloadText.downloadText =
        MakeText("Size", panel, {{0.5f, 0.17f}, {-130, 0}, {300, 60}}, "", 30);
    popup->downloadText.localizedString = "download_size";
    engine::Ref<DownloadPopup> ref(popup);
    popup->downloadButton = MakeButton("Download", panel, {{0.5f, 0.15f}, {150, 0}, {260, 96}}, "ui/button",
                                       {0.2f, 0.7f, 0.3f, 1},
                                       [ref] {
                                           if (DownloadPopup* p = ref.get()) p->Download();
                                       },
                                       "download")
                                ->gameObject();
    engine::RectTransform* progress = MakeRect("Progress", panel, {{0.5f, 0.15f}, {0, 0}, {560, 90}});
    popup->progressGo = progress->gameObject();
    popup->progressText = MakeText("Percent", progress, {{0.5f, 0.75f}, {0, 0}, {300, 50}}, "0%", 30);
    auto* sliderBack = MakeImage("Bar", progress, {{0.5f, 0.25f}, {0, 0}, {520, 28}}, "ui/button", {0.85f, 0.87f, 0.92f, 1});
    auto* slider = sliderBack->gameObject()->AddComponent<engine::Slider>();
    engine::Image* fill = MakeImage("Fill", sliderBack->transform(), {}, "ui/button", {0.2f, 0.7f, 0.3f, 1});
    fill->rectTransform()->SetAnchorMin({0, 0});
    fill->rectTransform()->SetAnchorMax({0, 1});
    fill->rectTransform()->SetSizeDelta({0, 0});
    slider->SetFillRect(fill->rectTransform());
    popup->progressSlider = slider;
    progress->gameObject()->SetActive(false);
    MakeButton("Close", panel, {{1, 1}, {-20, -20}, {80, 80}}, "ui/icon_close", {0.5f, 0.5f, 0.6f, 1}, [ref] {
        if (DownloadPopup* p = ref.get()) p->Hide();
    });
    return popup;
}

ParentGateNumbers* MakeParentGate(engine::Transform* canvas) {
    auto* gate = MakePopup<ParentGateNumbers>("ParentGate", canvas, {760, 440});
    engine::Transform* panel = gate->content.get();
    gate->_questionText = MakeText("Question", panel, {{0.5f, 0.72f}, {0, 0}, {600, 100}}, "", 64);
    engine::Ref<ParentGateNumbers> ref(gate);
    for (int i = 0; i < 3; ++i) {
        engine::Button* button = MakeButton("Answer" + std::to_string(i), panel, {{0.5f, 0.28f}, {0, 0}, {200, 110}},
                                            "ui/button", {0.98f, 0.66f, 0.16f, 1}, nullptr);
        engine::Text* label = MakeText("Label", button->transform(), {{0.5f, 0.5f}, {0, 0}, {200, 110}}, "", 52,
                                       {1, 1, 1, 1});
        engine::Ref<engine::Text> labelRef(label);
        button->onClick.AddListener([ref, labelRef] {
            if (ParentGateNumbers* g = ref.get()) g->CheckAnswer(labelRef.get());
        });
        gate->_answerTexts.emplace_back(label);
    }
    MakeButton("Close", panel, {{1, 1}, {-20, -20}, {80, 80}}, "ui/icon_close", {0.5f, 0.5f, 0.6f, 1}, [ref] {
        if (ParentGateNumbers* g = ref.get()) g->HideFromClose();
    });
    return gate;
}

ExitPopup* MakeExitPopup(engine::Transform* canvas) {
    auto* popup = MakePopup<ExitPopup>("ExitPopup", canvas);
    engine::Transform* panel = popup->content.get();
    MakeText("Question", panel, {{0.5f, 0.65f}, {0, 0}, {560, 120}}, "exit_question", 40);
    engine::Ref<ExitPopup> ref(popup);
    MakeButton("Yes", panel, {{0.5f, 0.22f}, {-140, 0}, {240, 96}}, "ui/button", {0.93f, 0.30f, 0.26f, 1}, [ref] {
        if (ExitPopup* p = ref.get()) p->Quit();
    }, "yes");
    MakeButton("No", panel, {{0.5f, 0.22f}, {140, 0}, {240, 96}}, "ui/button", {0.2f, 0.7f, 0.3f, 1}, [ref] {
        if (ExitPopup* p = ref.get()) p->Hide();
    }, "no");
    return popup;
}

DeletePopup* MakeDeletePopup(engine::Transform* canvas) {
    auto* popup = MakePopup<DeletePopup>("DeletePopup", canvas, {760, 600});
    engine::Transform* panel = popup->content.get();
    MakeText("Title", panel, {{0.5f, 0.9f}, {0, 0}, {700, 70}}, "delete_content", 36);
    int row = 0;
    for (const GameInfo& game : Games()) {
        if (game.included) continue;
        const float x = (row % 2 == 0) ? -175.0f : 175.0f;
        const float y = 0.74f - 0.16f * static_cast<float>(row / 2);
        std::string label = game.label;
        MakeButton("Delete_" + label, panel, {{0.5f, y}, {x, 0}, {320, 80}}, "ui/button", GameColour(label), [label] {
            if (AssetMaster* master = AssetMaster::Instance.get()) master->DeleteAsset({label});
        }, "game_" + label);
        ++row;
    }
    engine::Ref<DeletePopup> ref(popup);
    MakeButton("Close", panel, {{1, 1}, {-20, -20}, {80, 80}}, "ui/icon_close", {0.5f, 0.5f, 0.6f, 1}, [ref] {
        if (DeletePopup* p = ref.get()) p->Hide();
    });
    return popup;
}

SettingsPopup* MakeSettingsPopup(engine::Transform* canvas) {
    auto* popup = MakePopup<SettingsPopup>("SettingsPopup", canvas, {720, 520});
    // Settings lead to the store, mail and deletes: the parental gate comes first.
    popup->canShowParentalGateBeforeShow = true;
    engine::Transform* panel = popup->content.get();
    MakeText("Title", panel, {{0.5f, 0.88f}, {0, 0}, {600, 80}}, "settings", 44);
    engine::Ref<SettingsPopup> ref(popup);
    MakeButton("Delete", panel, {{0.5f, 0.62f}, {0, 0}, {460, 90}}, "ui/button", {0.93f, 0.30f, 0.26f, 1}, [ref] {
        if (SettingsPopup* p = ref.get()) p->ShowDeletePopup();
    }, "delete_content");
    MakeButton("Privacy", panel, {{0.5f, 0.40f}, {0, 0}, {460, 90}}, "ui/button", {0.32f, 0.55f, 0.85f, 1}, [ref] {
        if (SettingsPopup* p = ref.get()) p->PrivacyPolicyClicked();
    }, "privacy_policy");
    MakeButton("Close", panel, {{1, 1}, {-20, -20}, {80, 80}}, "ui/icon_close", {0.5f, 0.5f, 0.6f, 1}, [ref] {
        if (SettingsPopup* p = ref.get()) p->Hide();
    });
    return popup;
}

void BuildMenu(engine::Scene) {
    MakeCamera({0.55f, 0.80f, 0.95f, 1});
    MakeEventSystem();
    MakeTweenHost();
    MakeSprite("Sky", nullptr, "menu/sky_day", 72, {0, 0, 10}, -10);
    MakeSprite("Ground", nullptr, "menu/ground", 72, {0, -3.35f, 9}, -9);

    GameObject* managers = GameObject::Create("MenuManagers");
    auto* ui = managers->AddComponent<UIController>();
    ui->clickSound = Art::Clip("sounds/click");
    auto* effects = managers->AddComponent<engine::AudioSource>();
    effects->playOnAwake = false;
    managers->AddComponent<SoundsPlayer>();
    GameObject* uiVoice = GameObject::Create("UiSounds", managers->transform());
    auto* voice = uiVoice->AddComponent<engine::AudioSource>();
    voice->playOnAwake = false;
    auto* controller = uiVoice->AddComponent<Coloring::Scripts::SoundController>();
    controller->player = voice;
    controller->defaultTapSound = Art::Clip("sounds/click");
    GameObject* musicObject = GameObject::Create("Music", managers->transform());
    musicObject->AddComponent<engine::AudioSource>()->SetVolume(0.4f);
    musicObject->AddComponent<MusicPlayer>()->musicSongs = {Art::Clip("sounds/music")};

    GameObject* menuObject = GameObject::Create("MenuSwipe");
    menuObject->transform()->SetPosition({0, 0.4f, 0});
    menuObject->AddComponent<engine::BoxCollider2D>()->SetSize({40, 6});
    GameObject* offset = GameObject::CreateWith<engine::RectTransform>("OffsetPoint");
    offset->transform()->SetPosition({kTileSpacing, 0, 0});
    menuObject->SetActive(false);
    auto* menu = menuObject->AddComponent<MenuSwipe>();
    menu->offsetPoint = static_cast<engine::RectTransform*>(offset->transform());
    for (const GameInfo& game : Games()) menu->gamePlatforms.emplace_back(MakeTile(game, menuObject->transform()));
    menuObject->SetActive(true);

    engine::Canvas* canvas = MakeCanvas("PopupCanvas", 10);
    MakeText("Title", canvas->transform(), {{0.5f, 1}, {0, -60}, {900, 90}}, "menu_title", 54, {1, 1, 1, 1});
    ui->connectionPopup = MakeMessagePopup("ConnectionPopup", canvas->transform(), "no_connection");
    ui->diskSpaceAlert = MakeMessagePopup("DiskSpaceAlert", canvas->transform(), "no_space");
    ui->downloadPopup = MakeDownloadPopup(canvas->transform());
    ui->exitPopup = MakeExitPopup(canvas->transform());
    ui->deletePopup = MakeDeletePopup(canvas->transform());
    SettingsPopup* settings = MakeSettingsPopup(canvas->transform());
    engine::Ref<SettingsPopup> settingsRef(settings);
    engine::Button* settingsButton =
        MakeButton("Settings", canvas->transform(), {{1, 1}, {-70, -70}, {100, 100}}, "ui/button_round",
                   {1, 1, 1, 0.95f}, [settingsRef] {
                       if (SettingsPopup* p = settingsRef.get()) p->Show();
                   });
    MakeImage("SettingsIcon", settingsButton->transform(), {{0.5f, 0.5f}, {0, 0}, {64, 64}}, "ui/icon_settings",
              {0.3f, 0.3f, 0.45f, 1})
        ->raycastTarget = false;
    // The gate is drawn above every popup that asks for it.
    ui->parentGateNumber = MakeParentGate(canvas->transform());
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

RegisterGame RegistrationOf(std::string_view label) {
    for (const auto& [name, registration] : kGameRegistrations)
        if (name == label) return registration;
    return nullptr;
}

// Compares labels only: a function's address is no constant in every build (sanitizers).
constexpr bool EveryGameRegisters() {
    for (const games::GameEntry& game : games::kGames) {
        int found = 0;
        for (const auto& registration : kGameRegistrations) found += registration.first == game.label ? 1 : 0;
        if (found != 1) return false;
    }
    return std::size(kGameRegistrations) == games::kGames.size();
}
static_assert(EveryGameRegisters(), "every game of the catalogue has exactly one registration function");

} // namespace

const std::vector<GameInfo>& Games() {
    static const std::vector<GameInfo> all = [] {
        std::vector<GameInfo> list;
        for (const games::GameEntry& game : games::kGames)
            list.push_back({std::string(game.label), std::string(game.firstScene), game.shipsWithApp});
        return list;
    }();
    return all;
}

void RegisterPlayroomContent(const ContentOptions& options) {
    Art::SetDataFolder(options.dataFolder);
    if (!engine::Localization::LoadTable(options.dataFolder / "localization.json"))
        engine::Debug::LogWarning("content: no localization table; terms show as keys");

    engine::ContentSettings settings = engine::Content::settings();
    settings.serverUrl = options.contentServerUrl;
    engine::Content::Configure(settings);

    engine::Content::RegisterDecoder<engine::Sprite>(
        [](std::span<const std::uint8_t> bytes, const std::string& key) { return DecodeSprite(bytes, key); });
    engine::Content::RegisterDecoder<engine::SpriteList>([](std::span<const std::uint8_t> bytes, const std::string& key) {
        engine::Sprite* sprite = DecodeSprite(bytes, key);
        if (!sprite) return static_cast<engine::SpriteList*>(nullptr);
        auto* list = engine::Object::New<engine::SpriteList>();
        list->name = key;
        list->sprites.emplace_back(sprite);
        return list;
    });
    engine::Content::RegisterDecoder<engine::AudioClip>([](std::span<const std::uint8_t> bytes, const std::string& key) {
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
        engine::Content::RegisterLabel(game.label, !game.included);
        RegistrationOf(entry.label)(entry);
        // The download popup shows the preview before anything is downloaded.
        std::string label = game.label;
        engine::Content::RegisterAsset(label + "_preview", kBuiltInLabel, [label]() -> engine::Object* {
            engine::Sprite* sprite = Art::Sprite("tiles/" + label);
            if (!sprite) return nullptr;
            auto* list = engine::Object::New<engine::SpriteList>();
            list->name = label + "_preview";
            list->sprites.emplace_back(sprite);
            return list;
        });
    }
}

} // namespace playroom::content
