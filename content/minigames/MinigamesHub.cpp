/*
 * Builds the scene that several small games share. Game files store a builder for their label with
 * AddHubGame; when a scene registered by RegisterHubScene is built, BuildHub creates the shared
 * camera, drag control, effects, finale and finger, runs the builders under one root per game, and
 * leaves only the chosen game's root active. The list from HubLabels gives roots, buttons and
 * indices one common order. The helpers at the end are what the game builders use to place
 * pictures, sounds and drop areas.
 */
#include "content/minigames/MinigamesHub.h"

#include <map>
#include <memory>
#include <vector>

#include "content/kit/Art.h"
#include "content/kit/SceneKit.h"
#include "content/kit/UiKit.h"
#include "content/minigames/PuffEffect.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "src/appstate/ConstantsQ4.h"
#include "src/minigames/drag/ColliderSwitcher.h"
#include "src/minigames/drag/DragController.h"
#include "src/minigames/drag/PoolObject.h"
#include "src/minigames/drag/TutorialDrag.h"
#include "src/minigames/hub/ChangeGames.h"
#include "src/minigames/hub/FinalParticlesController.h"
#include "src/minigames/hub/SelecterMove.h"
#include "src/minigames/hub/SwitchSceneComplete.h"
#include "src/minigames/transport/MoveCloud.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace playroom::content::minigames {

namespace {

using engine::GameObject;

// Used both as the length of the finale state and as the time of its event, so the event falls
// exactly at the end.
constexpr float kFinaleSeconds = 3.0f;

// A static inside a function exists from the first call on, whichever file registers first.
// std::less<> lets the map be searched by label without building a std::string.
std::map<std::string, HubGameBuilder, std::less<>>& Builders() {
    static std::map<std::string, HubGameBuilder, std::less<>> builders;
    return builders;
}

// The hub's games in catalogue order.
std::vector<std::string> HubLabels() {
    // Catalogue games without a builder are skipped, so a position here is not a catalogue
    // position: if only the first and third games have builders, the third gets index 1.
    std::vector<std::string> labels;
    for (const games::GameEntry& game : games::kGames)
        if (Builders().count(game.label)) labels.emplace_back(game.label);
    return labels;
}

engine::AnimatorController* FinaleController() {
    // One controller serves the finales of successive scenes. It is marked to survive scene loads,
    // and is built again if the reference has become empty.
    static engine::Ref<engine::AnimatorController> kept;
    if (engine::AnimatorController* c = kept.get()) return c;
    auto* controller = engine::Object::New<engine::AnimatorController>();
    engine::AnimatorControllerLayer layer;
    engine::AnimatorState show;
    show.name = "Show";
    show.length = kFinaleSeconds;
    engine::AnimationEvent end;
    end.time = kFinaleSeconds;
    // The event names its method as text, so the compiler does not notice if the method is
    // renamed.
    end.functionName = "SwitchScene";
    show.events.push_back(end);
    layer.states.push_back(show);
    controller->layers.push_back(layer);
    engine::DontDestroyOnLoad(controller);
    kept = controller;
    return controller;
}

void MakeFinale() {
    GameObject* finale = GameObject::Create("Finale");
    finale->transform()->SetPosition({0, 0, -1});
    // Sorting orders from 290 to 301 put the finale above the game pieces and the effects at 250;
    // the shade is lowest, then the raccoon, then the sparks.
    Picture("Shade", finale->transform(), "minigames/block", {0, 0, 0, 0.35f}, {0, 0, 1}, 40, 290);
    engine::SpriteRenderer* raccoon =
        Picture("Raccoon", finale->transform(), "minigames/raccoon", {1, 1, 1, 1}, {0, -0.3f, 0}, 4.5f, 300);
    raccoon->gameObject()->AddComponent<PopIn>();
    const engine::Color colours[] = {{1, 0.85f, 0.2f, 1}, {1, 0.45f, 0.6f, 1}, {0.4f, 0.8f, 1, 1}, {0.6f, 1, 0.5f, 1}};
    for (int i = 0; i < 8; ++i) {
        // The eight sparks run from x -6.0 to 5.9, alternate between y 3.0 and -3.2, and repeat
        // the four colours. Their durations grow from 0.4 to 0.96, so they finish popping in one
        // after another.
        const float x = -6.0f + 1.7f * static_cast<float>(i);
        const float y = (i % 2 == 0) ? 3.0f : -3.2f;
        Picture("Spark", finale->transform(), "minigames/star", colours[i % 4], {x, y, 0}, 0.9f, 301)
            ->gameObject()
            ->AddComponent<PopIn>()
            ->duration = 0.4f + 0.08f * static_cast<float>(i);
    }
    auto* animator = finale->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(FinaleController());
    finale->AddComponent<SwitchSceneComplete>();
    finale->AddComponent<FinalParticlesController>();
}

void MakeFinger() {
    engine::SpriteRenderer* sprite =
        Picture("Finger", nullptr, "minigames/finger", {1, 1, 1, 0}, {0, 0, -2}, 1.4f, 400);
    auto* tutorial = sprite->gameObject()->AddComponent<TutorialDrag>();
    tutorial->finger = sprite->transform();
    tutorial->fingerSprite = sprite;
    tutorial->beginOffset = {0.4f, -0.6f};
    tutorial->end = {0, 2.5f};
}

GameObject* EffectTemplate(const std::string& name, const std::string& art, engine::Color colour, float size) {
    GameObject* effect = GameObject::CreateTemplate(name);
    auto* sprite = effect->AddComponent<engine::SpriteRenderer>();
    engine::Texture2D* texture = Art::Texture(art);
    // Works like Picture(): pixels per unit is width / size, so a texture 256 pixels wide at size
    // 2 gets 128 and appears 2 units wide.
    sprite->SetSprite(Art::Sprite(art, (texture ? static_cast<float>(texture->width()) : 128.0f) / size));
    sprite->color = colour;
    sprite->sortingOrder = 250;
    effect->AddComponent<PuffEffect>();
    return effect;
}

void MakePools() {
    GameObject* host = GameObject::Create("Pools");
    // The host is off while the list is filled, so PoolObject becomes active with its three pools
    // already in place.
    host->SetActive(false);
    auto* pools = host->AddComponent<PoolObject>();
    pools->pools.push_back({"paste", EffectTemplate("Paste", "minigames/star", {1, 0.9f, 0.3f, 1}, 1.2f), 3});
    pools->pools.push_back({"cloud", EffectTemplate("Cloud", "minigames/cloud", {1, 1, 1, 1}, 2.0f), 3});
    pools->pools.push_back({"light", EffectTemplate("Light", "minigames/disc", {1, 0.95f, 0.6f, 1}, 1.2f), 3});
    host->SetActive(true);
}

void MakeClouds() {
    GameObject* sky = GameObject::Create("Clouds");
    auto* clouds = sky->AddComponent<MoveCloud>();
    for (int i = 0; i < 3; ++i) {
        // The clouds start at x -2, 3 and 8, the middle one half a unit lower. Order -5 draws them
        // over the game backgrounds at -20 and under the drop places at -2.
        engine::SpriteRenderer* cloud = Picture("Cloud", sky->transform(), "minigames/cloud", {1, 1, 1, 0.85f},
                                                {-2.0f + 5.0f * static_cast<float>(i), 4.1f - 0.5f * static_cast<float>(i % 2), 5},
                                                2.4f, -5);
        clouds->clouds.emplace_back(cloud->transform());
    }
}

void MakeButtonRow(ChangeGames* hub, const std::vector<std::string>& labels, int first) {
    engine::Canvas* canvas = MakeCanvas("HubCanvas", 20);
    engine::RectTransform* row = MakeRect("GameButtons", canvas->transform(), {{0.5f, 1}, {0, -64}, {700, 110}});
    auto* selector = row->gameObject()->AddComponent<SelecterMove>();
    selector->initialYPosition = 0;
    selector->_previousButtonId = first;
    // The click handlers hold this reference instead of the raw pointer, so a click after the hub
    // is gone does nothing.
    engine::Ref<ChangeGames> hubRef(hub);
    const float count = static_cast<float>(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        // Centres the row with a step of 110: three games stand at -110, 0 and 110, two at -55 and
        // 55. The buttons are 92 wide, which leaves gaps of 18.
        const float x = (static_cast<float>(i) - (count - 1) / 2.0f) * 110.0f;
        // The position in labels is also the order in which BuildHub created the game roots, so
        // the two must stay in step.
        const int index = static_cast<int>(i);
        engine::Button* button = MakeButton("Game_" + labels[i], row, {{0.5f, 0.5f}, {x, 0}, {92, 92}},
                                            "ui/button_round", {1, 1, 1, 0.95f}, [hubRef, index] {
                                                if (ChangeGames* h = hubRef.get()) h->LoadScene(index);
                                            });
        MakeImage("Icon", button->transform(), {{0.5f, 0.5f}, {0, 0}, {76, 76}}, "tiles/" + labels[i])->raycastTarget =
            false;
        selector->transformButtons.emplace_back(static_cast<engine::RectTransform*>(button->transform()));
    }
    engine::Image* frame = MakeImage("Selecter", row, {{0.5f, 0.5f}, {0, 0}, {104, 104}}, "ui/button_round",
                                     {1, 0.85f, 0.2f, 0.9f});
    frame->raycastTarget = false;
    selector->selecter = frame->rectTransform();
    // The test covers an empty list as well. Parenting without keeping the world position puts the
    // frame at the button's centre, and as first sibling it is drawn beneath the icon.
    if (first >= 0 && first < static_cast<int>(selector->transformButtons.size())) {
        frame->rectTransform()->SetParent(selector->transformButtons[static_cast<size_t>(first)].get(), false);
        frame->rectTransform()->SetAsFirstSibling();
    }
    engine::Button* home =
        MakeButton("Home", canvas->transform(), {{0, 1}, {70, -64}, {100, 100}}, "ui/button_round", {1, 1, 1, 0.95f},
                   [] {
                       if (GlobalSceneManager* gsm = GlobalSceneManager::instance.get())
                           gsm->LoadScene(ConstantsQ4::MenuScene, nullptr, nullptr, 0.0f);
                   });
    MakeImage("HomeIcon", home->transform(), {{0.5f, 0.5f}, {0, 0}, {64, 64}}, "ui/icon_home", {0.3f, 0.3f, 0.45f, 1})
        ->raycastTarget = false;
}

void BuildHub(const std::string& firstLabel) {
    const games::GameEntry* entry = games::FindGame(firstLabel);
    // An unknown label gets a plain light blue instead of a catalogue colour.
    MakeCamera(entry ? ToColor(entry->colour) : engine::Color{0.5f, 0.7f, 0.9f, 1});
    MakeEventSystem();
    MakeTweenHost();
    GameObject::Create("Drag")->AddComponent<DragController>();
    // Has to exist before the game builders run, because DropPlace() adds colliders to it.
    auto* switcher = GameObject::Create("DropAreas")->AddComponent<Tolvessa::ColliderSwitcher>();
    MakeClouds();
    MakePools();
    MakeFinale();
    MakeFinger();

    GameObject* hubObject = GameObject::Create("Hub");
    const std::vector<std::string> labels = HubLabels();
    int first = 0;
    std::vector<GameObject*> roots;
    for (size_t i = 0; i < labels.size(); ++i) {
        GameObject* root = GameObject::Create(labels[i], hubObject->transform());
        if (const games::GameEntry* game = games::FindGame(labels[i])) {
            engine::SpriteRenderer* back =
                Picture("Background", root->transform(), "minigames/block", ToColor(game->colour), {0, 0, 20}, 19, -20);
            // Squeezes a square block 19 units wide to a height of 10.5. A background picture
            // found for the game replaces it and resets both tint and scale, since it brings its
            // own colours and proportions.
            back->transform()->SetLocalScale({1, 10.5f / 19.0f * 1.0f, 1});
            if (auto* sprite = engine::Content::LoadAssetNow<engine::Sprite>(labels[i] + "/background")) {
                back->SetSprite(sprite);
                back->color = {1, 1, 1, 1};
                back->transform()->SetLocalScale({1, 1, 1});
            }
        }
        // The context lives only for this round of the loop, so a builder has to copy whatever it
        // wants to keep.
        HubGameContext context{root->transform(), switcher, labels[i]};
        Builders()[labels[i]](context);
        // If no hub game has the requested label, first stays 0 and the first game in the list is
        // shown.
        if (labels[i] == firstLabel) first = static_cast<int>(i);
        roots.push_back(root);
    }
    // The roots stay active while they are being built; the unwanted ones are switched off only
    // now, when all the builders have run.
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->SetActive(static_cast<int>(i) == first);
    // Added last, when the game roots exist and the right one is showing.
    auto* hub = hubObject->AddComponent<ChangeGames>();
    MakeButtonRow(hub, labels, first);
}

} // namespace

// A second builder for the same label replaces the first.
void AddHubGame(std::string_view label, HubGameBuilder build) { Builders()[std::string(label)] = std::move(build); }

void RegisterHubScene(const games::GameEntry& game) {
    const std::string label(game.label);
    // The callback keeps its own copy of the label because it runs later, when the scene is built.
    engine::Content::RegisterScene(std::string(game.firstScene), label, [label](engine::Scene) { BuildHub(label); });
}

// The picture comes out `size` units wide whatever its resolution, and its height follows from its
// proportions: 256 pixels at size 2 means 128 pixels per unit. `size` must not be zero. Different
// sizes of the same art make separate sprites that share one texture.
engine::SpriteRenderer* Picture(const std::string& name, engine::Transform* parent, const std::string& art,
                                engine::Color colour, engine::Vector3 position, float size, int order) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    engine::Texture2D* texture = Art::Texture(art);
    // The 128 only keeps the division meaningful when the texture is missing; the renderer is then
    // returned with a null sprite.
    const float pixels = texture ? static_cast<float>(texture->width()) : 128.0f;
    engine::Sprite* sprite = Art::Sprite(art, pixels / size);
    renderer->SetSprite(sprite);
    renderer->color = colour;
    renderer->sortingOrder = order;
    return renderer;
}

} // namespace playroom::content::minigames

#include "engine/physics/BoxCollider2D.h"
#include "src/minigames/drag/PositionProperty.h"

namespace playroom::content::minigames {

// The clip may be null, for sources that get their sound later. Automatic playing is off, so a
// caller that wants it has to turn it on afterwards.
engine::AudioSource* Source(const std::string& name, engine::Transform* parent, engine::AudioClip* clip, float volume,
                            bool loop) {
    auto* source = engine::GameObject::Create(name, parent)->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    source->SetVolume(volume);
    source->SetLoop(loop);
    return source;
}

// The game's own jingle comes first and the built-in tile sound second; the result is null when
// neither loads.
engine::AudioClip* GameMusic(const std::string& label) {
    if (auto* clip = engine::Content::LoadAssetNow<engine::AudioClip>(label + "/jingle")) return clip;
    return Art::Clip("sounds/tile_" + label);
}

engine::GameObject* DropPlace(const std::string& side, const HubGameContext& context, engine::Vector3 at,
                              engine::Vector2 size, bool switched, const std::string& outline) {
    engine::SpriteRenderer* mark =
        Picture("Place" + side, context.root, outline, {1, 1, 1, 0.45f}, at, 1.0f, -2);
    // The scale stretches the outline and the 1 by 1 collider together, so a size of {17.5, 2.6}
    // gives a collider of just that size.
    mark->transform()->SetLocalScale({size.x, size.y, 1});
    engine::GameObject* go = mark->gameObject();
    auto* collider = go->AddComponent<engine::BoxCollider2D>();
    collider->SetSize({1, 1});
    // This tag is the text that tells one drop area from another, separate from the object's name,
    // which has "Place" in front.
    go->AddComponent<PositionProperty>()->tag = side;
    // A switched place starts off and is listed with the switcher in the order of the calls;
    // without a switcher it simply stays off. Other places have a working collider from the start.
    if (switched) {
        collider->SetEnabled(false);
        if (context.switcher) context.switcher->_sideColliders2D.emplace_back(collider);
    }
    return go;
}

} // namespace playroom::content::minigames
