/*
 * Makes the shapes game's shared assets in code when they are first asked for. Catalogs, template
 * containers, the game manager and the form list go through Kept, which stores one object per
 * accessor and carries it across scenes. Sprites and clips are loaded by name under "shapes/", and
 * piece, hole and trail templates are made from the same list of forms. Screens join the form list
 * through AddForm or AddFormOnce, which use the template's name as the key.
 */
#include "content/games/shapes/ShapesAssets.h"

#include <algorithm>
#include <vector>

#include "engine/content/Content.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "src/framework/audio/AudioManager.h"
#include "src/shapes/levels/LevelGenerator.h"
#include "src/shapes/maingame/Hole.h"
#include "src/shapes/maingame/Shape.h"
#include "src/shapes/maingame/Trail.h"

namespace playroom::content::shapes_content {

namespace {

using namespace Game::Shapes;
using Game::Shapes::Levels::GeneratedPieces;

// Assets outlive the scenes; a new run (each test) makes them again.
template <class T, class Make>
T* Kept(engine::Ref<T>& slot, Make make) {
    // An empty slot means first use or that the kept object is gone. In both cases `make` runs and
    // the slot is refilled.
    if (T* kept = slot.get()) return kept;
    T* made = make();
    engine::DontDestroyOnLoad(made);
    slot = made;
    return made;
}

// Shared by all forms and by holes, so the collider does not follow the sprite's outline.
constexpr float kPieceRadius = 0.6f;

// Builds the parts common to both kinds, then adds either Hole or Shape and wires it up. For form
// "x" the sprite is "shapes/hole_x" or "shapes/piece_x".
engine::GameObject* PieceTemplate(const std::string& form, bool hole) {
    engine::GameObject* root = engine::GameObject::CreateTemplate(form);
    root->tag = hole ? MainGame::Hole::Tag : MainGame::Shape::Tag;
    // The layer decides what a piece collides with and whether a touch mask picks it up, so it
    // must agree with the tag above.
    root->layer = hole ? kHoleLayer : kShapeLayer;
    auto* group = root->AddComponent<engine::SortingGroup>();
    auto* renderer = root->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(ShapesSprite((hole ? "hole_" : "piece_") + form));
    auto* body = root->AddComponent<engine::Rigidbody2D>();
    // Without this, gravity would pull pieces down on top of their own movement. Frozen rotation
    // keeps the picture upright after a contact.
    body->SetGravityScale(0);
    body->SetFreezeRotation(true);
    auto* collider = root->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(kPieceRadius);
    if (hole) {
        auto* piece = root->AddComponent<MainGame::Hole>();
        piece->mSpriteRenderer = renderer;
        piece->mSortingGroup = group;
        piece->mCollider = collider;
        piece->mAudioClip = ShapesClip("gone");
        // Holes sort at 0 and shapes at 100, so a shape is drawn over the hole it is dragged to.
        group->sortingOrder = 0;
    } else {
        auto* piece = root->AddComponent<MainGame::Shape>();
        piece->mSpriteRenderer = renderer;
        piece->mSortingGroup = group;
        piece->mRigidbody2d = body;
        piece->mAudioClip = ShapesClip("return");
        group->sortingOrder = 100;
    }
    return root;
}

// Builds a trail that emits by distance travelled, so it leaves particles while moving and none at
// rest. At 8 per unit, the cap of 40 covers 5 units; with a lifetime of 0.6 seconds it is reached
// above roughly 8.3 units a second.
engine::GameObject* TrailTemplate(const std::string& form) {
    engine::GameObject* root = engine::GameObject::CreateTemplate(form);
    auto* particles = root->AddComponent<engine::ParticleSystem>();
    particles->main.startLifetime = engine::MinMaxCurve{0.6f};
    particles->main.startSpeed = engine::MinMaxCurve{0.0f};
    particles->main.startSize = engine::MinMaxCurve{0.35f};
    // In world space the particles stay where they were dropped. In local space they would move
    // along with the object and leave no trail.
    particles->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    particles->main.maxParticles = 40;
    particles->emission.rateOverTime = engine::MinMaxCurve{0.0f};
    particles->emission.rateOverDistance = engine::MinMaxCurve{8.0f};
    particles->shape.enabled = false;
    // Below holes at 0 and shapes at 100.
    particles->sortingOrder = -5;
    auto* trail = root->AddComponent<Trails::Trail>();
    trail->ParticleSystem = particles;
    return root;
}

// Lets the description table below pass a plain braced list of words for a language.
MainGame::ShapeDescriptionWords Words(const char* language, std::vector<MainGame::DescriptionWord> words) {
    return {language, std::move(words)};
}

} // namespace

engine::Sprite* ShapesSprite(const std::string& name) {
    return engine::Content::LoadAssetNow<engine::Sprite>("shapes/" + name);
}

// The result can be tested for null, as Sounds does to leave out recordings.
engine::AudioClip* ShapesClip(const std::string& name) {
    return engine::Content::LoadAssetNow<engine::AudioClip>("shapes/" + name);
}

MainGame::ShapeColors* Colors() {
    static engine::Ref<MainGame::ShapeColors> slot;
    return Kept(slot, [] {
        auto* colors = engine::Object::New<MainGame::ShapeColors>();
        // Sorted by id, as the catalog expects.
        colors->_items = {{"blue", {0.25f, 0.5f, 0.95f, 1}},   {"green", {0.3f, 0.8f, 0.35f, 1}},
                          {"orange", {1.0f, 0.6f, 0.15f, 1}},  {"purple", {0.65f, 0.35f, 0.85f, 1}},
                          {"red", {0.92f, 0.25f, 0.25f, 1}},   {"yellow", {0.98f, 0.85f, 0.2f, 1}}};
        // Nothing deserialises an object made in code, so this hook is called by hand, after the
        // items are in place. The other catalogs below do the same.
        colors->OnAfterDeserialize();
        return colors;
    });
}

MainGame::ShapeSizes* Sizes() {
    static engine::Ref<MainGame::ShapeSizes> slot;
    return Kept(slot, [] {
        auto* sizes = engine::Object::New<MainGame::ShapeSizes>();
        // Kept in id order like the colours: big, medium, small.
        sizes->_items = {{"big", 1.25f}, {"medium", 1.0f}, {"small", 0.72f}};
        sizes->OnAfterDeserialize();
        return sizes;
    });
}

MainGame::ShapeSpeeds* Speeds() {
    static engine::Ref<MainGame::ShapeSpeeds> slot;
    return Kept(slot, [] {
        auto* speeds = engine::Object::New<MainGame::ShapeSpeeds>();
        // Generate takes no count, so the list gets its length first; the hook then runs on the
        // finished entries.
        speeds->_items.resize(100);
        speeds->Generate();
        speeds->OnAfterDeserialize();
        return speeds;
    });
}

MainGame::ShapeDescriptions* Descriptions() {
    static engine::Ref<MainGame::ShapeDescriptions> slot;
    return Kept(slot, [] {
        using W = MainGame::DescriptionWord;
        auto* descriptions = engine::Object::New<MainGame::ShapeDescriptions>();
        // Word order is the order of the list: Colors puts the colour before the name, Sizes the
        // size before the name. Both languages use the same order.
        descriptions->_items = {
            {"Colors", {Words("en", {W::Color, W::Name}), Words("ru", {W::Color, W::Name})}},
            {"Names", {Words("en", {W::Name}), Words("ru", {W::Name})}},
            {"Sizes", {Words("en", {W::Size, W::Name}), Words("ru", {W::Size, W::Name})}},
        };
        descriptions->OnAfterDeserialize();
        return descriptions;
    });
}

// Makes one entry for each colour, size and form id, holding the clips found per language. An id
// "red" looks for "shapes/voice/en/red" and "shapes/voice/ru/red".
MainGame::ShapeSounds* Sounds() {
    static engine::Ref<MainGame::ShapeSounds> slot;
    return Kept(slot, [] {
        auto* sounds = engine::Object::New<MainGame::ShapeSounds>();
        std::vector<std::string> ids;
        for (const char* id : GeneratedPieces::Colors) ids.push_back(id);
        for (const char* id : GeneratedPieces::Sizes) ids.push_back(id);
        for (const char* id : GeneratedPieces::Forms) ids.push_back(id);
        // The three joined lists are not in order as a whole, so they are sorted together by id.
        std::sort(ids.begin(), ids.end());
        for (const std::string& id : ids) {
            MainGame::ShapeSound sound{id, {}};
            // A language without a clip is skipped. An id with no clips at all still gets its
            // entry, with an empty list.
            for (const char* language : {"en", "ru"})
                if (engine::AudioClip* clip = ShapesClip(std::string("voice/") + language + "/" + id))
                    sound._Items.push_back({language, clip});
            sounds->_items.push_back(std::move(sound));
        }
        sounds->OnAfterDeserialize();
        return sounds;
    });
}

// This and the next two containers walk the same Forms list, so a given index means the same form
// in all three.
Common::PrefabContainer* ShapeTemplates() {
    static engine::Ref<Common::PrefabContainer> slot;
    return Kept(slot, [] {
        auto* container = engine::Object::New<Common::PrefabContainer>();
        for (const char* form : GeneratedPieces::Forms) container->_items.push_back(PieceTemplate(form, false));
        return container;
    });
}

Common::PrefabContainer* HoleTemplates() {
    static engine::Ref<Common::PrefabContainer> slot;
    return Kept(slot, [] {
        auto* container = engine::Object::New<Common::PrefabContainer>();
        for (const char* form : GeneratedPieces::Forms) container->_items.push_back(PieceTemplate(form, true));
        return container;
    });
}

// Trails differ between forms in name alone; their particle settings are the same.
Common::PrefabContainer* TrailTemplates() {
    static engine::Ref<Common::PrefabContainer> slot;
    return Kept(slot, [] {
        auto* container = engine::Object::New<Common::PrefabContainer>();
        for (const char* form : GeneratedPieces::Forms) container->_items.push_back(TrailTemplate(form));
        return container;
    });
}

GameManager* ShapesGameManager() {
    static engine::Ref<GameManager> slot;
    return Kept(slot, [] { return engine::Object::New<GameManager>(); });
}

// Not kept: a call makes a new template, and the caller decides how long it lives.
engine::GameObject* ChannelTemplate(const std::string& name) {
    engine::GameObject* root = engine::GameObject::CreateTemplate(name);
    root->AddComponent<Engine::Audio::AudioManager>();
    return root;
}

engine::GameObject* MakeFormRoot(const std::string& name) {
    engine::GameObject* root = engine::GameObject::CreateTemplateWith<engine::RectTransform>(name);
    root->AddComponent<engine::Canvas>();
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    // Weighs width and height equally. A 1920x1080 screen gives a scale of 1.5; a 2560x720 one,
    // twice as wide but no taller, gives about 1.41.
    scaler->matchWidthOrHeight = 0.5f;
    return root;
}

namespace {
// Holding the reference inside a function means it is constructed on first use, whatever the
// static start-up order.
engine::Ref<Engine::UI::FormSettings>& FormsSlot() {
    static engine::Ref<Engine::UI::FormSettings> slot;
    return slot;
}
} // namespace

Engine::UI::FormSettings* Forms() {
    return Kept(FormsSlot(), [] { return engine::Object::New<Engine::UI::FormSettings>(); });
}

// Adds a template, or replaces the live one of the same name at its place in the list. The
// replaced template is not destroyed here.
void AddForm(engine::GameObject* theTemplate) {
    Engine::UI::FormSettings* forms = Forms();
    // `item` is a reference to the list's own pointer, so assigning to it changes the list. The
    // IsAlive test comes first so that the name of a destroyed template is not read.
    for (engine::GameObject*& item : forms->_items)
        if (engine::IsAlive(item) && item->name == theTemplate->name) {
            item = theTemplate;
            return;
        }
    forms->_items.push_back(theTemplate);
}

// Takes a function instead of a finished template, so nothing is built when the name is already
// present.
void AddFormOnce(const std::string& theName, engine::GameObject* (*theMake)()) {
    if (!Forms()->Find(theName)) AddForm(theMake());
}

} // namespace playroom::content::shapes_content
