/*
 * Builds the menu scene in code: scenery, sounds, the ring of game tiles, corner buttons and
 * popups. BuildMenu runs the helpers in a fixed order because later parts take pointers to earlier
 * ones: the day and night switch needs the scenery's renderers, the sky's material and the
 * finished tiles. UIController receives the popups as they are made, apart from the settings
 * popup, which its button opens directly. Several components are added to an inactive object, get
 * their fields and are switched on last, so new fields belong inside that window.
 */
#include "content/scenes/MenuScene.h"

#include <string>
#include <vector>

#include "content/account/AccountContent.h"
#include "content/kit/Art.h"
#include "content/kit/SceneKit.h"
#include "content/kit/UiKit.h"
#include "content/scenes/MenuButtons.h"
#include "content/scenes/MenuPopups.h"
#include "content/scenes/PlayroomContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingGroup.h"
#include "engine/ui/CanvasGroup.h"
#include "src/minigames/lullaby/SheepController.h"
#include "src/minigames/lullaby/SheepsPool.h"
#include "src/shell/buttons/BtnSound.h"
#include "src/shell/menu/ColoringAttraction.h"
#include "src/shell/menu/GamePlatform.h"
#include "src/shell/menu/MenuSwipe.h"
#include "src/shell/popups/UIController.h"
#include "src/shell/rate/RateBtn.h"
#include "src/shell/scenery/MenuRingFollower.h"
#include "src/shell/scenery/MovingObjects.h"
#include "src/shell/scenery/NightMode.h"
#include "src/shell/scenery/PointerParticleMenu.h"
#include "src/shell/screen/SafeArea.h"
#include "src/shell/sounds/MusicPlayer.h"
#include "src/shell/sounds/SoundController.h"
#include "src/shell/sounds/SoundsPlayer.h"

namespace playroom::content {

namespace {

using engine::Color;
using engine::GameObject;

// Becomes the x of the OffsetPoint given to MenuSwipe. Tile colliders are 3 units wide, so
// neighbours 4.2 apart leave a gap of 1.2.
constexpr float kTileSpacing = 4.2f;
// The title is 70 canvas units high at a scale of 0.01, so 0.7 in the tile's space. Centred on
// 1.95, its lower edge is at 1.6, just clear of the card's collider, which ends at 1.5.
constexpr float kTitleY = 1.95f;  // above the card, in the tile's space

// Day and night colours of the scenery.
constexpr Color kDayTint{1, 1, 1, 1};
constexpr Color kNightTint{0.30f, 0.32f, 0.55f, 1};
constexpr Color kDayHills{0.45f, 0.78f, 0.38f, 1};
constexpr Color kNightHills{0.16f, 0.26f, 0.30f, 1};
constexpr Color kDayTrees{0.20f, 0.58f, 0.28f, 1};
constexpr Color kNightTrees{0.08f, 0.20f, 0.22f, 1};
constexpr Color kDayCloud{1, 1, 1, 0.95f};
constexpr Color kNightCloud{0.55f, 0.58f, 0.75f, 0.8f};
// Day and night differ only in alpha, so the stars fade in and out without changing hue.
constexpr Color kDayStar{1, 1, 0.8f, 0};
constexpr Color kNightStar{1, 1, 0.8f, 1};

// The tile's idle animation: it rests in "Default" and, once switched on at the centre, plays
// "Idle" in a loop whose events play the tile's sounds (and send the lullaby's sheep walking, or
// shake the coloring book's cat on its own layer and bounce its buttons).
enum class TileKind { Plain, Sheep, Coloring };

// A negative argument means the event calls its function without a parameter, so 0 is a real value
// and is passed on, as PlayMenuSound needs.
engine::AnimationEvent Event(float time, const char* function, int argument = -1) {
    engine::AnimationEvent e;
    e.time = time;
    e.functionName = function;
    if (argument >= 0) {
        e.argument = engine::AnimationEvent::Argument::Int;
        e.intParameter = argument;
    }
    return e;
}

// Builds the controller for a kind on first request and hands the same one to later tiles of that
// kind, so a change to it reaches all of them. The array is indexed by the value of TileKind: a
// fourth kind needs a fourth slot.
engine::AnimatorController* TileController(TileKind kind) {
    static engine::Ref<engine::AnimatorController> kept[3];
    engine::Ref<engine::AnimatorController>& slot = kept[static_cast<int>(kind)];
    if (engine::AnimatorController* c = slot.get()) return c;
    auto* controller = engine::Object::New<engine::AnimatorController>();
    engine::AnimatorControllerLayer layer;
    engine::AnimatorState rest;
    rest.name = "Default";
    rest.length = 0.5f;
    engine::AnimatorState idle;
    idle.name = "Idle";
    idle.loop = true;
    // Since the state loops, its length is also the time between two plays of the tile's sound: 6
    // seconds, or 18 on the lullaby card, where the same loop sends out the sheep.
    idle.length = kind == TileKind::Sheep ? 18.0f : 6.0f;
    idle.events.push_back(Event(0.2f, "PlayMenuSound", 0));
    if (kind == TileKind::Sheep) idle.events.push_back(Event(0.1f, "LullabyShowSheeps"));
    layer.states = {rest, idle};
    engine::AnimatorTransition start;
    start.from = "Default";
    start.to = "Idle";
    start.hasExitTime = true;
    // Exit time is a fraction of the state's length, so 1 lets Default play out in full: 0.5
    // seconds of rest before Idle begins.
    start.exitTime = 1;
    layer.transitions = {start};
    if (kind == TileKind::Coloring) {
        // The first two events are 2.0 seconds apart, exactly the length of CatShakingHead-1
        // below. If that length changes, these times have to move with it.
        idle.events.push_back(Event(1.0f, "SetLayerWeightOne"));
        idle.events.push_back(Event(3.0f, "SetLayerWeightZero"));
        idle.events.push_back(Event(4.5f, "PlayButtonAnimation"));
        engine::AnimatorState bounce;
        // No transition leads into this state, so it has to be played by name. The one added below
        // returns to Idle after the full 0.6 seconds.
        bounce.name = "ButtonsScale";
        bounce.length = 0.6f;
        // The first assignment copied idle before the three events above were added, so the list
        // is set again with the completed state.
        layer.states = {rest, idle, bounce};
        engine::AnimatorTransition back;
        back.from = "ButtonsScale";
        back.to = "Idle";
        back.hasExitTime = true;
        back.exitTime = 1;
        layer.transitions.push_back(back);
    }
    controller->layers.push_back(layer);
    if (kind == TileKind::Coloring) {
        // Pushed second, so its index is 1, the number MakeTile gives ColoringAttraction as
        // layerId. With a weight of 0 it has no effect on the tile until the weight is raised.
        engine::AnimatorControllerLayer cat;
        cat.name = "Cat";
        cat.defaultWeight = 0;
        engine::AnimatorState still;
        still.name = "Still";
        still.loop = true;
        engine::AnimatorState shake;
        shake.name = "CatShakingHead-1";
        shake.length = 2.0f;
        cat.states = {still, shake};
        engine::AnimatorTransition settle;
        settle.from = "CatShakingHead-1";
        settle.to = "Still";
        settle.hasExitTime = true;
        settle.exitTime = 1;
        cat.transitions = {settle};
        controller->layers.push_back(cat);
    }
    // The static slot outlives the menu scene, so the controller has to survive scene changes too.
    engine::DontDestroyOnLoad(controller);
    slot = controller;
    return controller;
}

// Makes a new material on each call, so one menu's sky colours do not carry over to the next.
engine::Material* GradientMaterial() {
    auto* material = engine::Object::New<engine::Material>(engine::Shader::Find("Custom/Gradient"));
    material->name = "MenuSkyGradient";
    return material;
}

// The menu's sheep walk across the lullaby card; they have no collider, so a tap on them
// still reaches the tile.
void MakeTileSheep(engine::Transform* tile) {
    GameObject* poolObject = GameObject::Create("SheepPool", tile);
    poolObject->SetActive(false);
    auto* pool = poolObject->AddComponent<SheepsPool>();
    pool->isMenu = true;
    // Four points from left to right, with y alternating between -0.95 and -0.75 for a wavy walk.
    // The ends at -1.9 and 1.9 lie 0.4 beyond the sides of the tile's collider, and the small
    // negative z puts the sheep in front of the card.
    pool->paths = {{-1.9f, -0.95f, -0.02f}, {-0.6f, -0.75f, -0.02f}, {0.6f, -0.95f, -0.02f}, {1.9f, -0.75f, -0.02f}};
    pool->timeTween = 5.0f;
    for (int i = 0; i < 3; ++i) {
        engine::SpriteRenderer* sheep =
            MakeSprite("Sheep" + std::to_string(i), poolObject->transform(), "minigames/sheep", 220, pool->paths.front(), 10);
        // Fully transparent at first, because all three sheep wait on the same first point of the
        // path.
        sheep->color = {1, 1, 1, 0};
        pool->sheepController.emplace_back(sheep->gameObject()->AddComponent<SheepController>());
    }
    poolObject->SetActive(true);
}

// Builds one card of the ring. The game's label is the key to everything on it: for "cars" the
// picture is tiles/cars, the sound sounds/tile_cars and the title's term game_cars, so assets and
// catalogue must share one spelling. The labels "lullaby" and "coloring" also select extra
// behaviour.
GamePlatform* MakeTile(const GameInfo& game, engine::Transform* parent, engine::Camera* camera) {
    GameObject* tile = GameObject::Create(game.label, parent);
    auto* renderer = tile->AddComponent<engine::SpriteRenderer>();
    // 320 pixels over 3 units: a picture 320 pixels wide comes out exactly as wide as the collider
    // below.
    renderer->SetSprite(Art::Sprite("tiles/" + game.label, 320.0f / 3.0f));
    renderer->sortingOrder = 8;
    // Makes the card, its badges and its sheep sort against the scene as one item at 8. The orders
    // 9 and 10 of the sprites inside count only within the tile.
    tile->AddComponent<engine::SortingGroup>()->sortingOrder = 8;
    tile->AddComponent<engine::BoxCollider2D>()->SetSize({3, 3});
    auto* sound = tile->AddComponent<engine::AudioSource>();
    sound->playOnAwake = false;
    // The source starts disabled and does not play on awake, so a tile stays silent until other
    // code enables it.
    sound->SetEnabled(false);
    const bool sheep = game.label == "lullaby";
    const bool coloring = game.label == "coloring";
    const TileKind kind = sheep ? TileKind::Sheep : coloring ? TileKind::Coloring : TileKind::Plain;
    tile->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(TileController(kind));
    if (coloring) tile->AddComponent<ColoringAttraction>()->layerId = 1;
    // A tap answers with the game's own sound.
    tile->AddComponent<BtnSound>()->clickSound = Art::Clip("sounds/tile_" + game.label);
    // 96 pixels over 0.8 units makes a 96-pixel icon 0.8 wide. Centred on 1.1 it reaches 1.5,
    // flush with the collider's edge. The download badge takes the same spot, so the two would
    // overlap if both were shown.
    auto* play = MakeSprite("Play", tile->transform(), "ui/icon_play", 96 / 0.8f, {1.1f, -1.1f, -0.01f}, 9);
    play->color = {0.2f, 0.75f, 0.3f, 1};
    auto* get = MakeSprite("Download", tile->transform(), "ui/icon_download", 96 / 0.8f, {1.1f, -1.1f, -0.01f}, 9);
    get->color = {0.2f, 0.5f, 0.9f, 1};
    if (sheep) MakeTileSheep(tile->transform());

    // The title above the card: a world-space canvas that fades and sinks away from the centre.
    GameObject* titleObject = GameObject::CreateWith<engine::RectTransform>("Title", tile->transform());
    auto* titleRect = static_cast<engine::RectTransform*>(titleObject->transform());
    titleRect->SetSizeDelta({300, 70});
    titleRect->SetLocalPosition({0, kTitleY, -0.02f});
    // Turns canvas units into world units: 300 by 70 becomes 3 by 0.7, as wide as the card.
    titleRect->SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* title = titleObject->AddComponent<engine::Canvas>();
    title->renderMode = engine::RenderMode::WorldSpace;
    title->SetWorldCamera(camera);
    title->sortingOrder = 9;
    titleObject->AddComponent<engine::CanvasGroup>();
    engine::Image* plate = MakeImage("Plate", titleRect, {}, "ui/button", {1, 1, 1, 0.9f});
    Stretch(plate->rectTransform());
    plate->raycastTarget = false;
    engine::Text* name = MakeText("Name", titleRect, {}, "game_" + game.label, 40, {0.25f, 0.25f, 0.4f, 1});
    Stretch(name->rectTransform());

    // GamePlatform is added last, with the tile switched off, because it takes pointers to the
    // badges, the sorting group and the title made above.
    tile->SetActive(false);
    auto* platform = tile->AddComponent<GamePlatform>();
    platform->labelReference.labelString = game.label;
    platform->sceneLoad.key = game.firstScene;
    platform->isContentIncluded = game.included;
    platform->buttonsType.playButton = play->gameObject();
    platform->buttonsType.downloadButton = get->gameObject();
    // The same clip that BtnSound plays on a tap, so a new sound for a game has to be set in both
    // places.
    platform->MenuSoundClip = {Art::Clip("sounds/tile_" + game.label)};
    platform->sortingGroup = tile->GetComponent<engine::SortingGroup>();
    platform->titleCanvas = title;
    tile->SetActive(true);
    return platform;
}

// What MakeScenery hands over to NightMode: groups of renderers with their day and night colours,
// and the sky's material.
struct Scenery {
    std::vector<NightMode::ChangeableSprites> sprites;
    std::vector<NightMode::ChangeableSpriteShapes> shapes;
    engine::Ref<engine::Material> sky;
};

// Paints the renderers in their day colour at once, so the scene opens in daylight, and records
// both colours for the switch. One pair serves the whole group; renderers must not be null.
void AddGroup(Scenery& scenery, std::vector<engine::SpriteRenderer*> renderers, Color day, Color night) {
    NightMode::ChangeableSprites group;
    for (engine::SpriteRenderer* r : renderers) {
        r->color = day;
        group.sprites.emplace_back(r);
    }
    group.day = day;
    group.night = night;
    scenery.sprites.push_back(std::move(group));
}

// Layers the scenery from back to front by sorting order: night sky -11, day sky -10, stars -9,
// clouds and hills -8, ground -7, trees -6. Clouds and hills share an order and differ in depth, 8
// against 8.5. A new layer needs both a free order and a fitting z.
Scenery MakeScenery(engine::Camera* camera) {
    Scenery scenery;
    // The night sky waits under the day sky, which darkens through its two-colour gradient and
    // fades out at night.
    MakeSprite("NightSky", nullptr, "menu/sky_night", 72, {0, 0, 10.5f}, -11);
    engine::SpriteRenderer* sky = MakeSprite("Sky", nullptr, "menu/sky_day", 72, {0, 0, 10}, -10);
    engine::Material* gradient = GradientMaterial();
    // The renderer and scenery.sky must refer to this one material, or the colours NightMode sets
    // would not reach the sky.
    sky->SetSharedMaterial(gradient);
    scenery.sky = gradient;
    AddGroup(scenery, {sky}, kDayTint, {1, 1, 1, 0});

    // Stars that only show at night.
    std::vector<engine::SpriteRenderer*> stars;
    const engine::Vector3 starAt[] = {{-7.5f, 4.2f, 9}, {-4.2f, 3.4f, 9}, {-1.2f, 4.4f, 9}, {2.3f, 3.7f, 9},
                                      {5.4f, 4.3f, 9},  {7.8f, 3.3f, 9},  {-6.1f, 2.6f, 9}, {4.1f, 2.5f, 9}};
    int index = 0;
    for (engine::Vector3 p : starAt) stars.push_back(MakeSprite("Star" + std::to_string(index++), nullptr, "minigames/star", 500, p, -9));
    AddGroup(scenery, stars, kDayStar, kNightStar);

    // Clouds drifting sideways, pushed by the finger's last swipe. Their row starts at x -10.
    GameObject* cloudRow = GameObject::Create("Clouds");
    cloudRow->transform()->SetPosition({-10, 0, 8});
    auto* drift = cloudRow->AddComponent<MovingObjects>();
    std::vector<engine::SpriteRenderer*> clouds;
    // Positions are relative to the row at x -10, so 2, 7.5, 12.5 and 17 put the clouds at -8,
    // -2.5, 2.5 and 7 in the world.
    const float cloudX[] = {2, 7.5f, 12.5f, 17};
    const float cloudY[] = {3.6f, 2.7f, 3.9f, 3.0f};
    for (int i = 0; i < 4; ++i) {
        engine::SpriteRenderer* cloud = MakeSprite("Cloud" + std::to_string(i), cloudRow->transform(), "minigames/cloud",
                                                   130, {cloudX[i], cloudY[i], 0}, -8);
        clouds.push_back(cloud);
        // The second value runs 0.25, 0.35, 0.45 and then 0.25 again, so clouds next to each other
        // in the list never move alike.
        drift->objects.push_back({cloud->gameObject(), 0.25f + 0.1f * static_cast<float>(i % 3)});
    }
    AddGroup(scenery, clouds, kDayCloud, kNightCloud);

    // Far hills follow the ring slowly; the ground does not move.
    GameObject* hillRow = GameObject::Create("Hills");
    hillRow->transform()->SetPosition({0, -2.7f, 8.5f});
    hillRow->SetActive(false);
    // The hills get no x of their own here; they are all created at the row's origin and handed to
    // FollowOnSwipe for placing.
    auto* hills = hillRow->AddComponent<FollowOnSwipe>();
    hills->distance = 5.5f;
    hills->speed = 24;
    // Hills use a different renderer type from the other scenery, so AddGroup cannot take them and
    // their colours are set and recorded by hand.
    NightMode::ChangeableSpriteShapes hillShapes;
    for (int i = 0; i < 5; ++i) {
        GameObject* hill = GameObject::Create("Hill" + std::to_string(i), hillRow->transform());
        auto* shape = hill->AddComponent<engine::SpriteShapeRenderer>();
        shape->SetSprite(Art::Sprite("minigames/disc", 40));
        shape->sortingOrder = -8;
        shape->color = kDayHills;
        // Squashes the disc to 55 percent of its height, which turns it into a low hill.
        hill->transform()->SetLocalScale({1.0f, 0.55f, 1});
        hills->followingObjects.emplace_back(hill);
        hillShapes.spriteShapeRenderers.emplace_back(shape);
    }
    hillShapes.day = kDayHills;
    hillShapes.night = kNightHills;
    scenery.shapes.push_back(std::move(hillShapes));
    hillRow->SetActive(true);

    engine::SpriteRenderer* ground = MakeSprite("Ground", nullptr, "menu/ground", 72, {0, -3.35f, 7.5f}, -7);
    AddGroup(scenery, {ground}, kDayTint, kNightTint);

    // Trees in front move with the ring, one per pair of tiles.
    GameObject* treeRow = GameObject::Create("Trees");
    treeRow->transform()->SetPosition({0, -3.2f, 7});
    treeRow->SetActive(false);
    auto* trees = treeRow->AddComponent<AttractionObjects>();
    std::vector<engine::SpriteRenderer*> treeSprites;
    // The count is written out, not taken from Games(): four trees for eight tiles. A larger
    // catalogue needs it raised to keep one tree per pair.
    for (int i = 0; i < 4; ++i) {
        engine::SpriteRenderer* tree =
            MakeSprite("Tree" + std::to_string(i), treeRow->transform(), "minigames/triangle", 110, {0, 0, 0}, -6);
        trees->attractionObjects.emplace_back(tree->gameObject());
        treeSprites.push_back(tree);
    }
    AddGroup(scenery, treeSprites, kDayTrees, kNightTrees);
    treeRow->SetActive(true);

    // Sparkles under the finger, and a burst on a short tap.
    GameObject* sparkles = GameObject::Create("FingerSparkles");
    sparkles->SetActive(false);
    auto* pointer = sparkles->AddComponent<Game::Menu::PointerParticleMenu>();
    pointer->targetCamera = camera;
    // Makes either emitter. The looping one emits 30 particles a second that live 0.5 seconds, so
    // about 15 are visible at a time; the burst emits 120 a second for 0.2 seconds, about 24 in
    // all, and throws them up to 1.5 units instead of 0.25.
    auto particles = [&](const std::string& name, bool loop) {
        GameObject* go = GameObject::Create(name, sparkles->transform());
        auto* system = go->AddComponent<engine::ParticleSystem>();
        system->main.loop = loop;
        system->main.playOnAwake = false;
        system->main.duration = loop ? 1.0f : 0.2f;
        system->main.startLifetime = engine::MinMaxCurve(0.5f);
        system->main.startSpeed = engine::MinMaxCurve(loop ? 0.5f : 3.0f);
        system->main.startSize = engine::MinMaxCurve(0.15f);
        system->main.startColor = engine::MinMaxGradient({1, 0.95f, 0.6f, 1});
        // In world space, particles stay where they were born while the emitter moves on, which
        // leaves a trail behind the finger.
        system->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
        system->emission.rateOverTime = engine::MinMaxCurve(loop ? 30.0f : 120.0f);
        system->shape.shapeType = engine::ParticleSystemShapeType::Circle;
        system->shape.radius = 0.1f;
        return system;
    };
    pointer->followParticle = particles("Follow", true);
    pointer->pressParticle = particles("Press", false);
    sparkles->SetActive(true);
    return scenery;
}

// Sets up three separate audio sources, for effects, interface taps and music, so that the music
// can run at its own volume of 0.4 and a tap does not have to interrupt another sound.
void MakeSounds(GameObject* managers) {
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
}

// The anchor is a corner of the parent in 0 to 1 and the offset leads from there to the button's
// centre. With a size of 100, an offset of 70 leaves 20 to the edge. A second button at 190 starts
// 20 after the first, which ends at 120.
engine::Button* MakeCornerButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                                 engine::Vector2 offset, const std::string& icon, Color iconColour) {
    engine::Button* button =
        MakeButton(name, parent, {anchor, offset, {100, 100}}, "ui/button_round", {1, 1, 1, 0.95f}, nullptr);
    engine::Image* image =
        MakeImage("Icon", button->transform(), {{0.5f, 0.5f}, {0, 0}, {64, 64}}, icon, iconColour);
    // The icon lies over the button, so it must let touches through to it.
    image->raycastTarget = false;
    AddPressFeedback(button);
    AddPressColours(button, image);
    return button;
}

} // namespace

void BuildMenu(engine::Scene) {
    engine::Camera* camera = MakeCamera({0.55f, 0.80f, 0.95f, 1});
    MakeEventSystem();
    MakeTweenHost();
    Scenery scenery = MakeScenery(camera);

    GameObject* managers = GameObject::Create("MenuManagers");
    auto* ui = managers->AddComponent<UIController>();
    ui->clickSound = Art::Clip("sounds/click");
    MakeSounds(managers);

    GameObject* menuObject = GameObject::Create("MenuSwipe");
    menuObject->transform()->SetPosition({0, 0.4f, 0});
    // With the object at y 0.4, this covers -2.6 to 3.4 in height and 20 units to each side, so
    // touches between and beside the tiles land on it too.
    menuObject->AddComponent<engine::BoxCollider2D>()->SetSize({40, 6});
    // Stands outside the ring's hierarchy, so moving the ring does not move this reference point.
    GameObject* offset = GameObject::CreateWith<engine::RectTransform>("OffsetPoint");
    offset->transform()->SetPosition({kTileSpacing, 0, 0});
    // The tiles are created under this inactive parent, so the SetActive(true) at the end of
    // MakeTile takes effect only when the whole ring is switched on.
    menuObject->SetActive(false);
    auto* menu = menuObject->AddComponent<MenuSwipe>();
    menu->offsetPoint = static_cast<engine::RectTransform*>(offset->transform());
    std::vector<engine::Ref<GamePlatform>> tiles;
    for (const GameInfo& game : Games()) tiles.emplace_back(MakeTile(game, menuObject->transform(), camera));
    menu->gamePlatforms = tiles;
    menuObject->SetActive(true);

    // The corner controls, kept inside the screen's safe area.
    engine::Canvas* hud = MakeCanvas("MenuCanvas", 5);
    engine::RectTransform* safe = MakeFullRect("SafeArea", hud->transform());
    hud->gameObject()->AddComponent<UISafeAreaResizer>()->panels = {safe};
    engine::Text* heading = MakeText("Title", safe, {{0.5f, 1}, {0, -60}, {900, 90}}, "menu_title", 54, {1, 1, 1, 1});
    // On very wide screens the heading moves up out of the tiles' way.
    heading->gameObject()->AddComponent<DockSafeArea>()->upY = -40;

    engine::Button* dayNight =
        MakeCornerButton("DayNight", safe, {0, 1}, {70, -70}, "minigames/disc", {1, 0.8f, 0.2f, 1});
    // Found by the name MakeCornerButton gives it; renaming the icon there would make this lookup
    // fail. NightMode sits on the icon itself, beside the Image whose picture goes with the mode.
    engine::Image* modeIcon = dayNight->transform()->Find("Icon")->gameObject()->GetComponent<engine::Image>();
    GameObject* modeObject = modeIcon->gameObject();
    modeObject->SetActive(false);
    auto* night = modeObject->AddComponent<NightMode>();
    night->dayModeSprite = Art::Sprite("minigames/disc");
    night->nightModeSprite = Art::Sprite("minigames/star");
    // Copies the groups, but the entries still refer to the same renderers. Anything added to
    // scenery after this line would not follow the switch.
    night->spriteObjects = scenery.sprites;
    night->spriteShapes = scenery.shapes;
    night->attractions.gamePlatforms = tiles;
    // The day colours repeat those MakeTile gives the title's plate and text. Keep them equal, or
    // the titles would change colour after switching to night and back.
    night->attractions.dayBg = {1, 1, 1, 0.9f};
    night->attractions.dayText = {0.25f, 0.25f, 0.4f, 1};
    night->attractions.nightBg = {0.16f, 0.18f, 0.38f, 0.9f};
    night->attractions.nightText = {0.95f, 0.92f, 0.7f, 1};
    night->background.background = scenery.sky;
    // Top and bottom are equal by day, so the gradient is flat; only the night colours differ
    // between the two.
    night->background.dayTop = kDayTint;
    night->background.dayBottom = kDayTint;
    night->background.nightTop = {0.10f, 0.12f, 0.32f, 1};
    night->background.nightBottom = {0.32f, 0.30f, 0.55f, 1};
    modeObject->SetActive(true);
    // The handler is named by a string, so renaming the method means changing it here as well. The
    // same goes for OnPress and Show below.
    dayNight->onClick.AddPersistent(night, "ChangeState");

    engine::Button* rate = MakeCornerButton("RateButton", safe, {0, 1}, {190, -70}, "minigames/star", {1, 0.75f, 0.1f, 1});
    AddPulse(rate);
    GameObject* rateObject = rate->gameObject();
    auto* rateButton = rateObject->AddComponent<RateBtn>();  // hides itself until the rate manager shows it
    rate->onClick.AddPersistent(rateButton, "OnPress");

    engine::Button* settingsButton =
        MakeCornerButton("Settings", safe, {1, 1}, {-70, -70}, "ui/icon_settings", {0.3f, 0.3f, 0.45f, 1});

    // Order 10 puts the popups above the corner controls, whose canvas has order 5.
    engine::Canvas* canvas = MakeCanvas("PopupCanvas", 10);
    ui->connectionPopup = MakeMessagePopup("ConnectionPopup", canvas->transform(), "no_connection");
    ui->diskSpaceAlert = MakeMessagePopup("DiskSpaceAlert", canvas->transform(), "no_space");
    ui->downloadPopup = MakeDownloadPopup(canvas->transform());
    ui->exitPopup = MakeExitPopup(canvas->transform());
    ui->deletePopup = MakeDeletePopup(canvas->transform());
    ui->ratePopup = MakeRatePopup(canvas->transform());
    SettingsPopup* settings = MakeSettingsPopup(canvas->transform());
    settingsButton->onClick.AddPersistent(settings, "Show");
    // The gate is drawn above every popup that asks for it.
    ui->parentGateNumber = MakeParentGate(canvas->transform());
    ui->privacyPolicyAlert = MakePrivacyNotice();
    // Comes last, when ui already holds all its popups from above.
    AddAccountAndBanner(canvas->transform(), ui);
}

} // namespace playroom::content
