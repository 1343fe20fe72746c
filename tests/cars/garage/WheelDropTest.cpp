// A wheel place of the car: a drop records the key, has the wheel loaded and fitted, and holds the
// wheels in x a second later; of two quick drops only the later wheel is fitted.

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "src/cars/garage/WheelDepartment.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;

class WheelDropTest : public CarsTest {
protected:
    WheelDropTest() {
        for (const char* key : {"Big", "Small"}) {
            auto* texture = engine::Object::New<engine::Texture2D>(8, 8);
            engine::Sprite* sprite = engine::Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f});
            sprites[key] = sprite;
            // The two wheels differ in radius as well as sprite, so a test can tell which one was
            // fitted.
            const float radius = std::string(key) == "Big" ? 0.6f : 0.3f;
            // The template is built when the content is asked for, after this loop has moved on,
            // so the values are captured by copy. The path carries the same "City" and key that
            // the tests pass to OnDrop.
            engine::Content::RegisterTemplate(std::string("WheelsCity/") + key + ".prefab", "cars_test", [key, sprite, radius] {
                GameObject* t = GameObject::CreateTemplate(key);
                t->AddComponent<engine::SpriteRenderer>()->SetSprite(sprite);
                t->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
                return t;
            });
        }
        MakeRoad(-20, 20);
        car = MakeCar({0, 1});
        StepFrame();
        // The front wheel gets its renderer before the drop cells are added, and the fitted sprite
        // is later read from it.
        car->transform()->Find("FrontWheel")->gameObject()->AddComponent<engine::SpriteRenderer>();
        garage::WheelDropCell::AddToCar(core::CarView::instance.get());
        front = car->transform()->Find("FrontWheel")->gameObject()->GetComponent<garage::WheelDropCell>();
        StepFrame();
    }
    GameObject* Dragged() { return GameObject::Create("Dragged"); }

    std::map<std::string, engine::Sprite*> sprites;
    GameObject* car = nullptr;
    garage::WheelDropCell* front = nullptr;
};

TEST_F(WheelDropTest, OfTwoQuickDropsOnlyTheLaterWheelIsFitted) {
    ASSERT_NE(front, nullptr);
    front->OnDrop(Dragged()->transform(), "City", "Big");
    front->OnDrop(Dragged()->transform(), "City", "Small");
    // Both drops happen with no frame between them, so the second arrives before the first has
    // been followed by any step. The frames here let the loading and fitting finish; the key,
    // sprite and radius must then all belong to Small.
    StepFrames(3);
    core::CarView* view = core::CarView::instance.get();
    EXPECT_EQ(view->frontWheelKey, "Small");
    EXPECT_EQ(front->GetComponent<engine::SpriteRenderer>()->sprite(), sprites["Small"]);
    EXPECT_NEAR(front->GetComponent<engine::CircleCollider2D>()->radius(), 0.3f, 1e-5f);
}

TEST_F(WheelDropTest, TheWheelsAreFreeForASecondAfterADropThenHeldInX) {
    auto* body = front->GetComponent<engine::Rigidbody2D>();
    front->OnDrop(Dragged()->transform(), "City", "Big");
    StepSeconds(0.5f);
    front->OnDrop(Dragged()->transform(), "City", "Small");
    StepSeconds(0.7f);
    // FreezePositionX is tested as a flag because the constraints are a bit set that may hold
    // others too.
    EXPECT_FALSE(engine::HasFlag(body->constraints(), engine::RigidbodyConstraints2D::FreezePositionX)) << "the first drop's hold was called off";
    StepSeconds(0.5f);
    EXPECT_TRUE(engine::HasFlag(body->constraints(), engine::RigidbodyConstraints2D::FreezePositionX));
}

} // namespace
} // namespace cars::test
