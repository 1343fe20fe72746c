/*
 * Builds the objects of the start, main menu and level scenes and connects their components by
 * assigning fields. The start scene holds the kernel with its scene keys, level configuration,
 * forms, audio channel templates and services. The level scene joins walls, object pools, trails
 * and touch input to one game field, with the starter that links the field to the game manager.
 * The layers given to walls, shapes and holes decide what can collide and what can be touched, so
 * they must agree across the builders.
 */
#include "content/games/shapes/ShapesScenes.h"

#include "content/games/shapes/ShapesAssets.h"
#include "content/games/shapes/ShapesExtensions.h"
#include "content/kit/SceneKit.h"
#include "engine/content/Content.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "src/appstate/AppSettings.h"
#include "src/appstate/ConstantsQ4.h"
#include "src/shapes/kernel/BackToMenu.h"
#include "src/shapes/kernel/Kernel.h"
#include "src/shapes/kernel/Scenes.h"
#include "src/shapes/maingame/GameField.h"
#include "src/shapes/maingame/GameStarter.h"
#include "src/shapes/maingame/ShapeAudio.h"
#include "src/shapes/maingame/TouchManager.h"
#include "src/shapes/maingame/Trail.h"

namespace playroom::content::shapes_content {

namespace {

using namespace Game::Shapes;
using engine::GameObject;

constexpr engine::Color kSky{0.80f, 0.90f, 1.0f, 1};

// The level server named in the settings, else the content server (the demo server serves both).
Settings::Config LevelConfig() {
    // Starts from the app settings and replaces just the three game addresses, so the other values
    // of the configuration are kept. The replacement needs both an empty "shapes_level_server"
    // setting and a non-empty content server address.
    Settings::Config config = Settings::Config::FromAppSettings();
    const std::string content = engine::Content::settings().serverUrl;
    if (AppSettings::GetString("shapes_level_server").empty() && !content.empty()) {
        const Settings::Config levels = Settings::Config::ForLevelServer(content);
        config.ColorGameUrl = levels.ColorGameUrl;
        config.SizeGameUrl = levels.SizeGameUrl;
        config.NameGameUrl = levels.NameGameUrl;
    }
    return config;
}

// Makes a collider of the given size on the wall layer. No position is set here; the walls are
// handed to the BoundController together with the camera.
GameObject* Wall(const std::string& name, engine::Transform* parent, engine::Vector2 size) {
    GameObject* wall = GameObject::Create(name, parent);
    wall->layer = kWallLayer;
    wall->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return wall;
}

} // namespace

void BuildStart() {
    MakeCamera(kSky);
    MakeEventSystem();
    // Inactive until its scene values are set: the kernel starts up when it wakes.
    GameObject* go = GameObject::Create("Kernel");
    go->SetActive(false);
    go->AddComponent<Engine::Common::SceneLoader>();
    go->AddComponent<BackToMenu>();
    auto* kernel = go->AddComponent<Kernel>();
    // These keys name the scenes to switch to; the level form's back key passes kernel->MainMenu
    // to the scene loader, for example.
    kernel->MainMenu.key = Scenes::MainMenu;
    kernel->MainGame.key = Scenes::MainGame;
    kernel->ExtraGame.key = Scenes::ExtraGame;
    kernel->Menu.key = ConstantsQ4::MenuScene;
    kernel->mConfig = LevelConfig();
    kernel->mFormSettings = Forms();
    kernel->mSfxTemplate = ChannelTemplate("Sfx");
    kernel->mVoiceTemplate = ChannelTemplate("Voice");
    kernel->mMusicTemplate = ChannelTemplate("Music");
    kernel->mServices = MakeKernelServices();
    go->SetActive(true);
}

// Only the camera is made here, since the menu's widgets belong to the form named "MainMenu".
void BuildMainMenu() { MakeCamera(kSky); }

void BuildMainGame() {
    engine::Camera* camera = MakeCamera(kSky);
    // Shapes pass through one another and through holes, and holes through holes. Wall pairs are
    // not listed, so these calls leave collisions with the walls as they are.
    engine::Physics2D::IgnoreLayerCollision(kShapeLayer, kShapeLayer);
    engine::Physics2D::IgnoreLayerCollision(kShapeLayer, kHoleLayer);
    engine::Physics2D::IgnoreLayerCollision(kHoleLayer, kHoleLayer);

    GameObject* bounds = GameObject::Create("Bounds");
    auto* walls = bounds->AddComponent<MainGame::BoundController>();
    // The side walls are 1 wide and 30 high, the top and bottom ones 40 wide and 1 high.
    walls->mLeft = Wall("Left", bounds->transform(), {1, 30});
    walls->mRight = Wall("Right", bounds->transform(), {1, 30});
    walls->mTop = Wall("Top", bounds->transform(), {40, 1});
    walls->mBottom = Wall("Bottom", bounds->transform(), {40, 1});
    walls->mCamera = camera;

    // Each pool gets its own object and prefab container, so shapes, holes and trails are kept
    // apart.
    auto pool = [](const std::string& name, Common::PrefabContainer* prefabs) {
        auto* p = GameObject::Create(name)->AddComponent<Common::ObjectPool>();
        p->mPrefabs = prefabs;
        return p;
    };
    Common::ObjectPool* shapes = pool("Shapes", ShapeTemplates());
    Common::ObjectPool* holes = pool("Holes", HoleTemplates());
    auto* trails = GameObject::Create("Trails")->AddComponent<Trails::TrailManager>();
    trails->mPool = pool("TrailPool", TrailTemplates());

    auto* touches = GameObject::Create("Touches")->AddComponent<Input::TouchManager>();
    touches->mCamera = camera;
    // The mask holds one bit per layer, so the layer number has to be shifted: layer 3 would give
    // 8. Only the shapes' bit is set, which leaves holes and walls out of the mask.
    touches->mLayerMask = 1u << kShapeLayer;

    GameObject* fieldObject = GameObject::Create("GameField");
    auto* audio = fieldObject->AddComponent<MainGame::ShapeAudio>();
    auto* field = fieldObject->AddComponent<MainGame::GameField>();
    // Sound, field and starter sit on one object. The sound component and the starter each hold a
    // reference to the field, so both are assigned after the field is added.
    audio->mGameField = field;
    audio->mShapeSounds = Sounds();
    audio->mShapeDescriptions = Descriptions();
    field->mShapePool = shapes;
    field->mHolePool = holes;
    field->mTrails = trails;
    field->mShapeColors = Colors();
    field->mShapeSizes = Sizes();
    field->mShapeSpeeds = Speeds();
    field->mShowShapeClip = ShapesClip("show");
    field->mShowHoleClip = ShapesClip("show");
    auto* starter = fieldObject->AddComponent<MainGame::GameStarter>();
    starter->mGameManager = ShapesGameManager();
    starter->mGameField = field;
}

} // namespace playroom::content::shapes_content
