/*
 * Builds the endless shapes game: its settings assets and the scene that uses them. The three
 * settings accessors keep one object each across scenes and fill it only while it is empty.
 * BuildExtraGame creates the camera, pools, trails and touch input first, then wires them into a
 * field that stays inactive until its last reference is set.
 */
#include "content/games/shapes/ShapesExtraGame.h"

#include <string>

#include "content/games/shapes/ShapesAssets.h"
#include "content/kit/SceneKit.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "src/shapes/extragame/GameField.h"
#include "src/shapes/levels/LevelGenerator.h"
#include "src/shapes/maingame/ObjectPool.h"
#include "src/shapes/maingame/TouchManager.h"
#include "src/shapes/maingame/Trail.h"

namespace playroom::content::shapes_content {

namespace {

using namespace Game::Shapes;
using engine::GameObject;

constexpr engine::Color kDusk{0.86f, 0.84f, 1.0f, 1};

template <class T>
T* KeptAsset(engine::Ref<T>& slot) {
    // Returns the kept object, or an empty new one that the accessor still has to fill.
    if (T* kept = slot.get()) return kept;
    T* made = engine::Object::New<T>();
    engine::DontDestroyOnLoad(made);
    slot = made;
    return made;
}

// The step that applies at the spawn numbered `id`.
Settings::ExtraGameStep Step(int id, float speed, int forms, int colors, float period, int holes) {
    Settings::ExtraGameStep step;
    step.mId = id;
    step.mSpeedDelta = speed;
    step.mFormCountDelta = forms;
    step.mColorCountDelta = colors;
    step.mSpawnPeriodDelta = period;
    step.mHoleCountDelta = holes;
    return step;
}

// Places the point in world coordinates and appends it, so the list keeps the order of the calls.
void Point(GameObject* parent, const std::string& name, std::vector<engine::Ref<engine::Transform>>& points,
           engine::Vector3 at) {
    GameObject* point = GameObject::Create(name, parent->transform());
    point->transform()->SetPosition(at);
    points.emplace_back(point->transform());
}

} // namespace

// Looks up the colour values in the shared catalog by id. The empty test keeps repeat calls from
// adding them twice.
Settings::ExtraGameColors* ExtraGameColors() {
    static engine::Ref<Settings::ExtraGameColors> slot;
    Settings::ExtraGameColors* colors = KeptAsset(slot);
    if (colors->_items.empty())
        for (const char* id : Levels::GeneratedPieces::Colors) colors->_items.push_back(Colors()->GetColor(id));
    return colors;
}

Settings::ExtraGameForms* ExtraGameForms() {
    static engine::Ref<Settings::ExtraGameForms> slot;
    Settings::ExtraGameForms* forms = KeptAsset(slot);
    if (forms->_items.empty())
        for (const char* id : Levels::GeneratedPieces::Forms) forms->_items.push_back(id);
    return forms;
}

// Over all seven steps the deltas add up to 3.0 speed, 3 forms, 4 colours, 3 holes and -1.0 on the
// spawn period. Check the starting values against these sums when changing a step.
Settings::ExtraGameEvolution* ExtraGameEvolution() {
    static engine::Ref<Settings::ExtraGameEvolution> slot;
    Settings::ExtraGameEvolution* evolution = KeptAsset(slot);
    if (evolution->_items.empty()) {
        // Every few shapes something grows: a form, a colour, a hole, speed; the period shrinks.
        evolution->_items = {Step(5, 0.3f, 1, 0, -0.1f, 0),  Step(10, 0.3f, 0, 1, -0.1f, 1), Step(16, 0.4f, 1, 0, -0.1f, 0),
                             Step(22, 0.4f, 0, 1, -0.2f, 1), Step(30, 0.5f, 1, 1, -0.2f, 0), Step(40, 0.5f, 0, 1, -0.2f, 1),
                             Step(50, 0.6f, 0, 0, -0.1f, 0)};
        // Sorting comes before the hook, so the hook sees the steps in their final order.
        evolution->Sort();
        evolution->OnAfterDeserialize();
    }
    return evolution;
}

void BuildExtraGame() {
    engine::Camera* camera = MakeCamera(kDusk);
    // Shapes pass over the holes and each other; only the floor stops them.
    engine::Physics2D::IgnoreLayerCollision(kShapeLayer, kShapeLayer);
    // Pairs with the wall layer are left out here, which is what lets the floor still meet shapes.
    engine::Physics2D::IgnoreLayerCollision(kShapeLayer, kHoleLayer);
    engine::Physics2D::IgnoreLayerCollision(kHoleLayer, kHoleLayer);

    // Pools belong to the scene, while the template containers they draw from are kept across
    // scenes.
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
    // A mask with one bit set, 1 << 8 = 256, so touches look for shapes and pass over holes and
    // the floor.
    touches->mLayerMask = 1u << kShapeLayer;

    // The field stands below the screen: its collider is the floor that loses a shape.
    GameObject* fieldObject = GameObject::Create("ExtraGameField");
    // Switched off before GameField is added, so that its start-up callbacks wait until the fields
    // below are filled in.
    fieldObject->SetActive(false);
    fieldObject->layer = kWallLayer;
    // With a height of 1 the floor's top edge is at y = -6.0, and its width of 40 reaches from x =
    // -20 to 20.
    fieldObject->transform()->SetPosition({0, -6.5f, 0});
    fieldObject->AddComponent<engine::BoxCollider2D>()->SetSize({40, 1});
    auto* field = fieldObject->AddComponent<ExtraGame::GameField>();
    field->mShapePool = shapes;
    field->mHolePool = holes;
    field->mTrails = trails;
    field->mColors = ExtraGameColors();
    field->mFormIds = ExtraGameForms();
    field->mEvolution = ExtraGameEvolution();
    field->mShapeScale = 1.0f;
    field->mSnapRange = 0.8f;
    field->mShowAudioClip = ShapesClip("show");
    field->mLostAudioClip = ShapesClip("gone");
    GameObject* points = GameObject::Create("Points");
    // Five spawn points at y = 6.2 and five hole points at y = -3.2, so a shape coming down passes
    // the holes before it reaches the floor.
    for (float x : {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f}) Point(points, "Spawn", field->_SpawnPoints, {x, 6.2f, 0});
    for (float x : {-6.4f, -3.2f, 0.0f, 3.2f, 6.4f}) Point(points, "HolePoint", field->_HolePoints, {x, -3.2f, 0});
    // Must stay last: activating the field earlier would start it with missing pools, settings or
    // points.
    fieldObject->SetActive(true);
}

} // namespace playroom::content::shapes_content
