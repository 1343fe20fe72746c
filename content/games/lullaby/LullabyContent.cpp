/*
 * Builds a bedtime scene under the hub's root: a lamp to switch off, an animal in bed to cover,
 * and sheep that cross the night sky. Input areas, pictures and sounds are created first and then
 * handed to the game components by pointer, so most of the work is wiring. The game controller
 * drives the bed's animator, whose states call back by method name at set times. A small view
 * component copies the covered flag onto the blanket each frame. Two position constants keep
 * pictures, touch areas and tutorial hints together.
 */
#include "content/games/lullaby/LullabyContent.h"

#include <memory>

#include "content/kit/Art.h"
#include "content/minigames/MinigamesHub.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "src/minigames/lullaby/LightsOff.h"
#include "src/minigames/lullaby/LullabyController.h"
#include "src/minigames/lullaby/LullabySceneEffects.h"
#include "src/minigames/lullaby/LullabySoundsController.h"
#include "src/minigames/lullaby/LullabyTutorial.h"
#include "src/minigames/lullaby/SetToSleep.h"
#include "src/minigames/lullaby/SheepsPool.h"
#include "src/minigames/lullaby/SleepAnimal.h"

namespace playroom::content {

namespace {

using namespace minigames;
using engine::GameObject;

// The lamp's picture, glow, touch area and tutorial hint are all derived from this point, so
// moving it moves them together. kBed does the same for the bed and its hint.
constexpr engine::Vector3 kLamp{4.5f, -0.6f, 0};
constexpr engine::Vector3 kBed{-2.5f, -2.4f, 0};

// The blanket lies on the animal while the game says it is covered.
class BlanketView : public engine::Behaviour {
public:
    // Both references are set by the builder after the component is added, so Update tests them
    // before use.
    engine::Ref<Lullaby::LullabyController> game;
    engine::Ref<GameObject> blanket;
    void Update() override {
        // Acts only when the blanket's state differs from the flag, so SetActive is not called
        // every frame. This component must sit on the bed, because a hidden blanket would not get
        // updates to show itself again.
        if (game && blanket && blanket->activeSelf() != game->isCovered) blanket->SetActive(game->isCovered);
    }
};

// Builds the animator asset once and returns the kept one on later visits. If the reference has
// come back empty, a new controller is built.
engine::AnimatorController* AnimalController() {
    static engine::Ref<engine::AnimatorController> kept;
    if (engine::AnimatorController* c = kept.get()) return c;
    auto* controller = engine::Object::New<engine::AnimatorController>();
    // Triggers are matched by text, so these names must equal those in the transition conditions
    // below.
    controller->parameters.push_back({"Cover", engine::AnimatorControllerParameterType::Trigger});
    controller->parameters.push_back({"Sleep", engine::AnimatorControllerParameterType::Trigger});
    engine::AnimatorControllerLayer layer;
    engine::AnimatorState awake;
    awake.name = "Awake";
    awake.loop = true;
    engine::AnimatorState covered;
    covered.name = "Covered";
    covered.length = 0.5f;
    engine::AnimationEvent coverSound;
    // The sound fires 0.05 seconds into a state of half a second, close to its start. Event
    // functions are named by string, so renaming the method means editing it here too.
    coverSound.time = 0.05f;
    coverSound.functionName = "PlayCoverSound";
    covered.events.push_back(coverSound);
    engine::AnimatorState sleep;
    sleep.name = "Sleep";
    sleep.length = 2.0f;
    engine::AnimationEvent asleep;
    // Sleep begins 1.5 seconds into the two second state, so the event time must stay below the
    // length if either is changed.
    asleep.time = 1.5f;
    asleep.functionName = "BeginSleep";
    sleep.events.push_back(asleep);
    sleep.behaviours.push_back(std::make_shared<SetToSleep>());
    // The states are copied into the layer, so their events and behaviours have to be complete by
    // now.
    layer.states = {awake, covered, sleep};
    engine::AnimatorTransition toCovered;
    // Covering is only possible from Awake. The sleep transition below names no starting state.
    toCovered.from = "Awake";
    toCovered.to = "Covered";
    toCovered.conditions.push_back({engine::AnimatorConditionMode::If, "Cover", 0});
    engine::AnimatorTransition toSleep;
    toSleep.to = "Sleep";
    toSleep.conditions.push_back({engine::AnimatorConditionMode::If, "Sleep", 0});
    layer.transitions = {toCovered, toSleep};
    controller->layers.push_back(layer);
    // The asset has to outlast the scene that first asked for it, because the static reference
    // offers it to the next one.
    engine::DontDestroyOnLoad(controller);
    kept = controller;
    return controller;
}

void BuildLullaby(const HubGameContext& context) {
    engine::Transform* root = context.root;
    // The last argument sets the drawing order for the whole scene: wall -18, lamp and bed 4 to
    // 10, darkness 100. Sparks at 120, sheep at 150 and the finger at 400 stay visible above the
    // darkness.
    Picture("Wall", root, "minigames/block", {0.55f, 0.50f, 0.80f, 1}, {0, 0.8f, 12}, 1.0f, -18)
        ->transform()
        ->SetLocalScale({19, 9, 1});
    Picture("Window", root, "minigames/block", {0.20f, 0.25f, 0.50f, 1}, {-1.0f, 1.6f, 11}, 1.0f, -17)
        ->transform()
        ->SetLocalScale({5, 3, 1});
    Picture("Moon", root, "minigames/disc", {1, 0.95f, 0.7f, 1}, {0.2f, 2.3f, 10}, 1.0f, -16);

    auto* game = root->gameObject()->AddComponent<Lullaby::LullabyController>();
    // The lamp: a tap anywhere on it switches the light off.
    auto* lamp = root->gameObject()->AddComponent<Lullaby::LightsOff>();
    // The collider sits on the root beside LightsOff, so its offset carries the lamp's position.
    // It spans x 3.7 to 5.3 and y -1.9 to 0.7.
    auto* lampArea = root->gameObject()->AddComponent<engine::BoxCollider2D>();
    lampArea->SetSize({1.6f, 2.6f});
    lampArea->SetOffset({kLamp.x, kLamp.y});
    Picture("Lamp", root, "minigames/lamp", {0.95f, 0.85f, 0.55f, 1}, kLamp, 1.4f, 5);
    lamp->_lightOn = Picture("Glow", root, "minigames/disc", {1, 1, 1, 1}, {kLamp.x, kLamp.y + 0.7f, 0}, 2.4f, 4);
    lamp->_lightOn->color = {1, 0.95f, 0.6f, 1};
    lamp->partLight1 = Picture("Light1", root, "minigames/disc", {1, 1, 1, 1}, {kLamp.x, kLamp.y + 0.7f, 0}, 1.2f, 6);
    lamp->partLight2 = Picture("Light2", root, "minigames/star", {1, 1, 1, 1}, {kLamp.x, kLamp.y + 0.7f, 0}, 0.6f, 7);

    GameObject* bedObject = GameObject::Create("Bed", root);
    bedObject->transform()->SetLocalPosition(kBed);
    Picture("Frame", bedObject->transform(), "minigames/bed", {1, 1, 1, 1}, {0, 0, 0}, 6.0f, 8);
    Picture("Animal", bedObject->transform(), "minigames/disc", {0.85f, 0.65f, 0.45f, 1}, {-1.6f, 0.8f, 0}, 1.3f, 9);
    GameObject* blanket =
        Picture("Blanket", bedObject->transform(), "minigames/blanket", {0.95f, 0.45f, 0.55f, 1}, {0.4f, 0.35f, 0}, 4.6f, 10)
            ->gameObject();
    // Hidden to begin with; BlanketView shows it once the game reports it covered.
    blanket->SetActive(false);
    auto* bedArea = bedObject->AddComponent<engine::BoxCollider2D>();
    bedArea->SetSize({6, 3});
    auto* animal = bedObject->AddComponent<engine::Animator>();
    animal->SetRuntimeAnimatorController(AnimalController());
    auto* bed = bedObject->AddComponent<SleepAnimal>();
    // The bed collider has no offset because it sits on the bed object itself, unlike the lamp's,
    // which sits on the root.
    bed->bedCollider = bedArea;
    bed->sleepClip = Art::Clip("sounds/music");
    auto* view = bedObject->AddComponent<BlanketView>();
    view->game = game;
    view->blanket = blanket;
    game->animalAnimator = animal;
    game->sleepAnimal = bed;

    GameObject* effects = GameObject::Create("Night", root);
    auto* night = effects->AddComponent<LullabySceneEffects>();
    night->blackOut = Picture("Darkness", effects->transform(), "minigames/block", LullabySceneEffects::kNight,
                              {0, 0, -0.5f}, 1.0f, 100);
    night->blackOut->transform()->SetLocalScale({19, 11, 1});
    night->blackOut->color = LullabySceneEffects::kNight;
    GameObject* glow = GameObject::Create("Glow", effects->transform());
    // Seven sparks run from x -6 to 6 in steps of 2, alternating between heights 0.8 and -0.4.
    for (int i = 0; i < 7; ++i)
        Picture("Spark", glow->transform(), "minigames/star", {1, 0.95f, 0.6f, 0.9f},
                {-6.0f + 2.0f * static_cast<float>(i), (i % 2 == 0) ? 0.8f : -0.4f, -0.6f}, 0.35f, 120);
    // Hiding the parent hides all the sparks, so the effects component needs just this one object
    // to switch them.
    glow->SetActive(false);
    night->rearParticles = glow;

    GameObject* poolObject = GameObject::Create("SheepPool", root);
    auto* pool = poolObject->AddComponent<SheepsPool>();
    // The route starts and ends at x -9.5 and 9.5, the edges of the 19 wide wall, so sheep cross
    // its full width.
    pool->paths = {{-9.5f, 3.2f, 0}, {-3, 3.7f, 0}, {3, 3.2f, 0}, {9.5f, 3.6f, 0}};
    pool->timeTween = 9.0f;
    for (int i = 0; i < 3; ++i) {
        // Sheep start with zero alpha and a disabled collider, so they can be neither seen nor
        // tapped until both are changed.
        engine::SpriteRenderer* sheep =
            Picture("Sheep" + std::to_string(i), poolObject->transform(), "minigames/sheep", {1, 1, 1, 0}, {7, 0, 0}, 1.5f, 150);
        GameObject* go = sheep->gameObject();
        auto* collider = go->AddComponent<engine::BoxCollider2D>();
        collider->SetSize({1.5f, 1.2f});
        collider->SetEnabled(false);
        auto* bleat = go->AddComponent<engine::AudioSource>();
        bleat->playOnAwake = false;
        bleat->clip = Art::Clip("sounds/pop");
        pool->sheepController.emplace_back(go->AddComponent<SheepController>());
    }

    engine::SpriteRenderer* finger =
        Picture("LullabyFinger", root, "minigames/finger", {1, 1, 1, 0}, {0, 0, -2}, 1.4f, 400);
    auto* tutorial = finger->gameObject()->AddComponent<LullabyTutorial>();
    tutorial->finger = finger->transform();
    tutorial->fingerSprite = finger;
    // With the present constants this comes to (4.8, -1.0), and the blanket hint to (-2.0, -2.2).
    // Both use the finger's own depth of -2.
    tutorial->lampPos = {kLamp.x + 0.3f, kLamp.y - 0.4f, -2};
    tutorial->blanketPos = {kBed.x + 0.5f, kBed.y + 0.2f, -2};
    // Takes the first sheep, so the pool must be filled before this line and hold at least one.
    tutorial->sheep = pool->sheepController[0]->transform();

    GameObject* sounds = GameObject::Create("Sounds", root);
    auto* player = sounds->AddComponent<LullabySoundsController>();
    player->mainSound = Source("Music", sounds->transform(), GameMusic(context.label), 0.0f, true);
    // Created without a clip; the bed component is the one given the sleep music.
    player->sleepSound = Source("Lullaby", sounds->transform(), nullptr, 0.0f, true);
    player->lampSound = Source("Lamp", sounds->transform(), Art::Clip("sounds/click"));
    player->takeCover = Source("Cover", sounds->transform(), Art::Clip("sounds/whoosh"));
}

} // namespace

void RegisterLullabyContent(const games::GameEntry& game) {
    // The builder is stored under the game's label, and the same entry then registers the hub
    // scene.
    AddHubGame(game.label, BuildLullaby);
    RegisterHubScene(game);
}

} // namespace playroom::content
