/*
 * Runs the endless game's field in a small scene with real pools, physics and simulated time. The
 * fixture builds shape and hole templates for three forms, three colours, one spawn point and four
 * hole points, and keeps the field inactive until Begin. From then on holes appear one by one,
 * shapes spawn on a timer and each shape reserves a hole. The tests step time to just before or
 * after these moments and check the lists, the reservations and the events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "src/framework/core/IoC.h"
#include "src/shapes/extragame/GameField.h"
#include "src/shapes/maingame/ObjectPool.h"
#include "src/shapes/maingame/TouchManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"

namespace {

using namespace Game::Shapes;
using ExtraGame::GameField;
using MainGame::Hole;
using MainGame::Shape;

class GameFieldTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        Engine::Common::IoC::Init();
        shapePrefabs = engine::Object::New<Common::PrefabContainer>();
        holePrefabs = engine::Object::New<Common::PrefabContainer>();
        forms = engine::Object::New<Settings::ExtraGameForms>();
        colors = engine::Object::New<Settings::ExtraGameColors>();
        // The same name goes to the shape template, the hole template and the list of forms. A
        // listed form without a matching template can't be created, which a later test uses on
        // purpose.
        for (const char* form : {"Circle", "Square", "Star"}) {
            AddShapeTemplate(form);
            AddHoleTemplate(form);
            forms->_items.push_back(form);
        }
        colors->_items = {engine::Color{1, 0, 0, 1}, engine::Color{0, 0, 1, 1}, engine::Color{0, 1, 0, 1}};

        auto* pools = engine::GameObject::Create("Pools");
        pools->SetActive(true);
        shapePool = engine::GameObject::Create("ShapePool")->AddComponent<Common::ObjectPool>();
        shapePool->mPrefabs = engine::Ref<Common::PrefabContainer>(shapePrefabs);
        holePool = engine::GameObject::Create("HolePool")->AddComponent<Common::ObjectPool>();
        holePool->mPrefabs = engine::Ref<Common::PrefabContainer>(holePrefabs);
        touches = engine::GameObject::Create("Touches")->AddComponent<Input::TouchManager>();

        fieldObject = engine::GameObject::Create("Field");
        // Inactive until Begin, so a test can still set the evolution table, add a collider or
        // subscribe to events before the game starts.
        fieldObject->SetActive(false);
        field = fieldObject->AddComponent<GameField>();
        field->mShapePool = engine::Ref<Common::ObjectPool>(shapePool);
        field->mHolePool = engine::Ref<Common::ObjectPool>(holePool);
        field->mFormIds = engine::Ref<Settings::ExtraGameForms>(forms);
        field->mColors = engine::Ref<Settings::ExtraGameColors>(colors);
        AddPoint(field->_SpawnPoints, {0, 10, 0});
        // Four points are the upper limit for standing holes, whatever number the difficulty asks
        // for.
        for (float x : {-4.0f, 0.0f, 4.0f, 8.0f}) AddPoint(field->_HolePoints, {x, -5, 0});
    }

    void AddShapeTemplate(const char* form) {
        auto* t = engine::GameObject::CreateTemplate(form);
        t->tag = Shape::Tag;
        auto* renderer = t->AddComponent<engine::SpriteRenderer>();
        t->AddComponent<engine::BoxCollider2D>();
        auto* body = t->AddComponent<engine::Rigidbody2D>();
        // Gravity would accelerate the body on top of the shape's own constant speed and upset the
        // timings the tests rely on.
        body->SetGravityScale(0);
        auto* shape = t->AddComponent<Shape>();
        shape->mSpriteRenderer = engine::Ref<engine::SpriteRenderer>(renderer);
        shape->mRigidbody2d = engine::Ref<engine::Rigidbody2D>(body);
        shapePrefabs->_items.push_back(t);
    }
    void AddHoleTemplate(const char* form) {
        auto* t = engine::GameObject::CreateTemplate(form);
        t->tag = Hole::Tag;
        auto* renderer = t->AddComponent<engine::SpriteRenderer>();
        auto* collider = t->AddComponent<engine::BoxCollider2D>();
        // A trigger reports overlaps without pushing back, so a shape can lie over a hole.
        collider->SetIsTrigger(true);
        auto* hole = t->AddComponent<Hole>();
        hole->mSpriteRenderer = engine::Ref<engine::SpriteRenderer>(renderer);
        hole->mCollider = engine::Ref<engine::Collider2D>(collider);
        holePrefabs->_items.push_back(t);
    }
    static void AddPoint(std::vector<engine::Ref<engine::Transform>>& points, engine::Vector3 at) {
        auto* point = engine::GameObject::Create("Point");
        point->transform()->SetPosition(at);
        points.emplace_back(point->transform());
    }
    // Activates the field and runs one frame, after which the first hole already exists. The times
    // in the tests count from here.
    void Begin() {
        fieldObject->SetActive(true);
        StepFrame();
    }
    // Counts the occupied hole points, which is a different record from the Holes list; tests
    // compare both to see that they agree.
    int HolesStanding() const {
        int n = 0;
        for (const auto& slot : field->HolePointSlots()) n += slot ? 1 : 0;
        return n;
    }
    // The link is stored on both sides, so a reservation is sound when each end names the other.
    static bool Paired(const Shape* s, const Hole* h) { return s->GetHole() == h && h->GetShape() == s; }

    Common::PrefabContainer* shapePrefabs = nullptr;
    Common::PrefabContainer* holePrefabs = nullptr;
    Settings::ExtraGameForms* forms = nullptr;
    Settings::ExtraGameColors* colors = nullptr;
    Common::ObjectPool* shapePool = nullptr;
    Common::ObjectPool* holePool = nullptr;
    Input::TouchManager* touches = nullptr;
    engine::GameObject* fieldObject = nullptr;
    GameField* field = nullptr;
};

TEST_F(GameFieldTest, WithoutATablePlacesTwoHolesThenSpawnsEveryTwoSeconds) {
    Begin();
    EXPECT_EQ(field->Holes().size(), 1u); // the second waits for the first to appear
    StepSeconds(1.0f);
    ASSERT_EQ(field->Holes().size(), 2u);
    EXPECT_EQ(HolesStanding(), 2);
    EXPECT_EQ(field->Shapes().size(), 1u);
    // 1.0 + 1.95 = 2.95 s, just short of the second spawn at about 3 s; the next 0.1 s crosses it.
    StepSeconds(1.95f);
    EXPECT_EQ(field->Shapes().size(), 1u);
    StepSeconds(0.1f);
    ASSERT_EQ(field->Shapes().size(), 2u);
    EXPECT_EQ(field->ShapeSpawnCount(), 2);
    for (const auto& shape : field->Shapes()) {
        EXPECT_FLOAT_EQ(shape->Speed(), 3);
        EXPECT_EQ(shape->Direction(), engine::Vector2(0, -1));
        ASSERT_NE(shape->GetHole(), nullptr);
        EXPECT_TRUE(Paired(shape.get(), shape->GetHole()));
        EXPECT_EQ(shape->FormId(), shape->GetHole()->FormId());
        EXPECT_EQ(shape->ColorId(), shape->GetHole()->ColorId());
        // The start form count is 2, so the choice is limited to the first two list entries and
        // Star must not turn up yet.
        EXPECT_TRUE(shape->FormId() == "Circle" || shape->FormId() == "Square");
    }
    EXPECT_LT(field->Shapes()[0]->transform()->position().y, 10.0f); // falling
}

TEST_F(GameFieldTest, MoreHolesWantedThanPointsStandsOnePerPointAndPlaysOn) {
    engine::test::LogRecorder log;
    auto* evolution = engine::Object::New<Settings::ExtraGameEvolution>();
    // Six holes wanted on four points: the field stops at four and logs the shortage once instead
    // of on every attempt.
    evolution->mStartHolesCount = 6;
    field->mEvolution = engine::Ref<Settings::ExtraGameEvolution>(evolution);
    Begin();
    StepSeconds(3.0f);
    EXPECT_EQ(field->Holes().size(), 4u);
    EXPECT_EQ(log.Count(engine::LogType::Log, "No Free Hole Points"), 1);
    // Running out of points must not block the spawner.
    EXPECT_GE(field->Shapes().size(), 1u);
}

TEST_F(GameFieldTest, AStepWithHoleDeltaTwoAddsTwoHoles) {
    auto* evolution = engine::Object::New<Settings::ExtraGameEvolution>();
    Settings::ExtraGameStep step;
    // Id 1 applies at the first spawn, about 1 s in. Holes go from 2 to 4, which just fills the
    // points, and forms from 2 to 3.
    step.mId = 1;
    step.mHoleCountDelta = 2;
    step.mFormCountDelta = 1;
    evolution->_items = {step};
    field->mEvolution = engine::Ref<Settings::ExtraGameEvolution>(evolution);
    int formChanges = 0;
    field->FormCountChangeEvent().Add([&](GameField*) { ++formChanges; });
    Begin();
    // Leaves about 1.5 s after the step, since new holes appear one after the other.
    StepSeconds(2.5f);
    EXPECT_EQ(field->Holes().size(), 4u);
    EXPECT_EQ(field->ShapeFormCount(), 3);
    EXPECT_EQ(formChanges, 1);
}

TEST_F(GameFieldTest, DroppingAShapeIntoAnotherShapesHoleExchangesTheReservations) {
    Begin();
    StepSeconds(3.1f); // two holes, then two shapes two seconds apart, each paired
    ASSERT_EQ(field->Shapes().size(), 2u);
    Shape* a = field->Shapes()[0].get();
    Shape* b = field->Shapes()[1].get();
    Hole* holeA = a->GetHole();
    Hole* holeB = b->GetHole();
    ASSERT_TRUE(holeA && holeB && holeA != holeB);
    // Make B's hole fit A, then drop A on it.
    holeB->SetFormId(a->FormId());
    holeB->SetColorId(a->ColorId());
    int fixed = 0;
    field->ShapeFixedEvent().Add([&](GameField*) { ++fixed; });
    // Places the shape and calls TryFixShape directly, in place of a player's drag and release.
    a->transform()->SetPosition(holeB->transform()->position());
    ASSERT_TRUE(a->TryFixShape());
    EXPECT_EQ(fixed, 1);
    EXPECT_TRUE(Paired(a, holeB));
    // B loses its reserved hole to A, so it must receive the one A had given up; otherwise B would
    // fall with no hole to match.
    EXPECT_TRUE(Paired(b, holeA));

    // The fix move ends, both vanish, and a new hole takes the emptied point.
    StepSeconds(1.0f);
    // It is now about 4.1 s and the next spawn is due near 5 s, so the pool has had no occasion to
    // hand the same object out again and a comparison by pointer is reliable.
    EXPECT_EQ(std::count_if(field->Shapes().begin(), field->Shapes().end(), [&](const auto& s) { return s.get() == a; }), 0);
    StepSeconds(1.0f);
    EXPECT_EQ(HolesStanding(), 2);
}

TEST_F(GameFieldTest, ALostShapeTakesItsHoleAtOnceAndCostsOneLoss) {
    Begin();
    StepSeconds(1.0f);
    ASSERT_EQ(field->Shapes().size(), 1u);
    Shape* shape = field->Shapes()[0].get();
    // These raw pointers stay usable after the loss because the pool deactivates objects and keeps
    // them for reuse.
    Hole* hole = shape->GetHole();
    ASSERT_NE(hole, nullptr);
    int lost = 0;
    field->ShapeLostEvent().Add([&](GameField*) { ++lost; });
    field->OnShapeLost(shape);
    field->OnShapeLost(shape); // already gone
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(field->Shapes().empty());
    EXPECT_FALSE(hole->gameObject()->activeSelf()); // back in the pool without vanishing
    // A new hole takes the emptied point at once and appears.
    ASSERT_EQ(field->Holes().size(), 2u);
    EXPECT_EQ(HolesStanding(), 2);
    // One hole left the list and the new one was appended, so index 1 is the newcomer and index 0
    // the hole that was there before.
    EXPECT_EQ(field->Holes()[1]->Mode(), MainGame::HoleMode::Appear);
    // Unlike its hole, the lost shape plays a vanishing phase first, so it needs this time to get
    // back to the pool.
    StepSeconds(0.8f);
    EXPECT_FALSE(shape->gameObject()->activeSelf()); // vanished and back in its pool
}

TEST_F(GameFieldTest, AShapeReachingTheFieldsColliderIsLost) {
    // The collider sits on the field's own object, because it is the field that reacts to shapes
    // touching it.
    auto* floor = fieldObject->AddComponent<engine::BoxCollider2D>();
    floor->SetSize({40, 1});
    fieldObject->transform()->SetPosition({0, 6, 0});
    int lost = 0;
    field->ShapeLostEvent().Add([&](GameField*) { ++lost; });
    Begin();
    // The floor is 1 high and centred on 6, so its top is at 6.5. At speed 3 the fall from 10
    // takes at most 3.5 / 3, about 1.17 s. Stopping at 2.8 s is before the second spawn, so one
    // shape can be lost.
    StepSeconds(2.8f); // spawned at 1 s from y 10, it meets the floor at y 6 about a second later
    EXPECT_EQ(lost, 1);
}

TEST_F(GameFieldTest, PausedNothingSpawnsAndTouchesAreOffUntilContinued) {
    Begin();
    StepSeconds(1.0f);
    field->Pause();
    // Pausing is a state and not a counter: one Continue below undoes both calls.
    field->Pause();
    EXPECT_TRUE(touches->isPause);
    const float y = field->Shapes()[0]->transform()->position().y;
    // Long enough for two more spawns at the two-second period if the timer were still running.
    StepSeconds(5.0f);
    EXPECT_EQ(field->Shapes().size(), 1u);
    EXPECT_FLOAT_EQ(field->Shapes()[0]->transform()->position().y, y);
    field->Continue();
    EXPECT_FALSE(touches->isPause);
    EXPECT_FALSE(field->Paused());
    // A full period and a bit, so a spawn is due however much of the wait was left when the pause
    // began.
    StepSeconds(2.1f);
    EXPECT_GE(field->Shapes().size(), 2u);
}

TEST_F(GameFieldTest, StartingTwiceRunsOneSpawner) {
    Begin();
    // Begin has already started the game, so this is a second start on a running field, followed
    // by a stop and a fresh start.
    field->StartGame();
    field->StopGame();
    field->StartGame();
    StepSeconds(4.5f); // holes until 1 s, spawns at 1 and 3 s
    // A spawner left over from an earlier start would push this count above 2.
    EXPECT_EQ(field->ShapeSpawnCount(), 2);
    field->StopGame();
    EXPECT_TRUE(field->Shapes().empty());
    EXPECT_TRUE(field->Holes().empty());
    StepSeconds(3.0f);
    // Stopping ends the spawner but leaves the count readable.
    EXPECT_EQ(field->ShapeSpawnCount(), 2);
}

TEST_F(GameFieldTest, AFormWithoutATemplateDoesNotHangTheHoleRoutine) {
    engine::test::LogRecorder log;
    forms->_items = {"Missing"};
    Begin();
    // At a two-second period this covers more than one retry, so the single warning shows that
    // repeated failures stay quiet.
    StepSeconds(5.0f);
    // The routine retries a spawn period later, logging once; the frames go on.
    EXPECT_TRUE(field->Holes().empty());
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Hole was not created"), 1);
    // The list changes while the routine is waiting; its next try reads the new content and
    // succeeds without a restart.
    forms->_items = {"Star"};
    StepSeconds(2.1f);
    EXPECT_GE(field->Holes().size(), 1u);
}

TEST(GameFieldColorId, EqualColoursGiveEqualIds) {
    // The id is text with three decimals per channel, so colours that differ by less than that can
    // share an id.
    EXPECT_EQ(GameField::ColorId({1, 0, 0.5f, 1}), "RGBA(1.000, 0.000, 0.500, 1.000)");
    EXPECT_EQ(GameField::ColorId({1, 0, 0.5f, 1}), GameField::ColorId({1, 0, 0.5f, 1}));
    EXPECT_NE(GameField::ColorId({1, 0, 0, 1}), GameField::ColorId({0, 0, 1, 1}));
}

} // namespace
