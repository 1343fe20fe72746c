// Upgrade platforms and the upgrade drag in headless scenes: what a platform offers given what is
// on the car, where a drop finds the car, and the two-balloon limit.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/PointerEventData.h"
#include "src/cars/core/CarView.h"
#include "src/cars/garage/DragableUpgrade.h"
#include "src/cars/garage/UpgradeDepartment.h"
#include "tests/support/EngineTest.h"

namespace cars::garage {
namespace {

using engine::GameObject;

class UpgradesTest : public engine::test::EngineTest {
protected:
    UpgradesTest() {
        car = GameObject::Create("Car");
        car->tag = "Car";
        // With the car at the origin this box reaches from -1 to 1 in x and from -0.5 to 0.5 in y.
        // The drop positions in the tests are chosen against these edges.
        car->AddComponent<engine::BoxCollider2D>()->SetSize({2, 1});
        view = car->AddComponent<core::CarView>();
        // Attached upgrades end up under this child, as the balloon test checks by its name.
        GameObject::Create("Upgrades", car->transform());
    }

    // Builds a platform for the "roof" type, the same type Balloon gives its items. It is
    // activated last so that it wakes with its keys and behaviour set.
    UpgradePlatform* Platform(UpgradesAttachingBehavior behaviour, std::vector<std::string> keys) {
        GameObject* go = GameObject::Create("Platform");
        go->SetActive(false);
        auto* p = go->AddComponent<UpgradePlatform>();
        p->upgradeType = "roof";
        p->upgradesAttachingBehavior = behaviour;
        p->upgradesKeys = std::move(keys);
        go->SetActive(true);
        return p;
    }

    // Makes an item that is already being dragged, so a test can call OnEndDrag at once without
    // playing the start of a drag. The platform may be null for items that are merely placed on
    // the car.
    DragableUpgrade* Balloon(const std::string& key, UpgradePlatform* platform, engine::Vector3 at) {
        GameObject* go = GameObject::Create(key);
        go->tag = "Ballon";
        go->transform()->SetPosition(at);
        auto* item = go->AddComponent<DragableUpgrade>();
        item->key = key;
        item->type = "roof";
        item->_upgradePlatform = platform;
        item->upgradeState = UpgradeState::Dragging;
        return item;
    }

    GameObject* car = nullptr;
    core::CarView* view = nullptr;
};

TEST_F(UpgradesTest, APlatformOffersOnlyWhatIsNotOnTheCar) {
    struct Case {
        UpgradesAttachingBehavior behaviour;
        std::vector<std::string> onCar;
        std::size_t queued;
    };
    // Each platform has the keys a, b and c, and those on the car are left out of its queue: with
    // b on the car, a and c remain, which makes 2. With a and c on it, just b is queued.
    const Case cases[] = {
        {UpgradesAttachingBehavior::Default, {"a", "b", "c"}, 0},
        {UpgradesAttachingBehavior::Default, {"b"}, 2},
        {UpgradesAttachingBehavior::Balloon, {"a", "c"}, 1},
        {UpgradesAttachingBehavior::Disposable, {}, 3},
    };
    for (const Case& c : cases) {
        // The car is shared by all the cases, so what the previous case put on it must be cleared
        // first.
        view->upgrades.clear();
        view->dragableUpgrades.clear();
        for (const std::string& k : c.onCar) view->AddUpgrade(Balloon(k, nullptr, {})->gameObject(), k, "roof");
        UpgradePlatform* platform = Platform(c.behaviour, {"a", "b", "c"});
        platform->AddUpgradesToQueue();
        EXPECT_EQ(platform->_upgradesKeysQueue.size(), c.queued);
        if (c.behaviour == UpgradesAttachingBehavior::Balloon) {
            // Balloons already on the car are also taken into the platform's list, so they count
            // towards its limit.
            EXPECT_EQ(platform->balloonsList.size(), c.onCar.size());
        }
        EXPECT_EQ(platform->CheckIsAnyDisposableUpgradeOnCar(), !c.onCar.empty());
    }
}

TEST_F(UpgradesTest, ADropFindsTheCarUnderOrNearTheAttachPoint) {
    StepFrame();
    engine::Vector2 hit;
    EXPECT_TRUE(DragableUpgrade::AttachHit({0.5f, 0.2f}, hit));
    EXPECT_NEAR(hit.x, 0.5f, 1e-4f);
    // The car's edge is at x = 1, so 1.6 is 0.6 away and the hit is pulled back to the edge. The
    // point at 2.5 is 1.5 away and is refused.
    EXPECT_TRUE(DragableUpgrade::AttachHit({1.6f, 0}, hit)) << "0.6 beside the car still fits";
    EXPECT_NEAR(hit.x, 1.0f, 0.02f) << "on the car's edge";
    EXPECT_FALSE(DragableUpgrade::AttachHit({2.5f, 0}, hit));
}

TEST_F(UpgradesTest, AThirdBalloonMakesTheOldestFlyAwayAndReturnsItsKey) {
    UpgradePlatform* platform = Platform(UpgradesAttachingBehavior::Balloon, {});
    StepFrame();
    std::vector<DragableUpgrade*> balloons;
    engine::PointerEventData data;
    for (const char* key : {"red", "green", "blue"}) {
        DragableUpgrade* b = Balloon(key, platform, {0, 0.2f, 0});
        StepFrame();
        b->OnEndDrag(data);
        // Each drop gets time to finish attaching before the next balloon arrives, so their order
        // on the car is red, green, blue.
        StepSeconds(0.4f);
        balloons.push_back(b);
    }
    EXPECT_EQ(balloons[0]->upgradeState, UpgradeState::FlyingUp);
    EXPECT_EQ(balloons[2]->upgradeState, UpgradeState::Attached);
    // Red has left both the platform's list and the car's upgrades, and the rest move up: green is
    // now the oldest at index 0, with blue after it.
    ASSERT_EQ(platform->balloonsList.size(), 2u);
    EXPECT_EQ(platform->balloonsList[0].get(), balloons[1]);
    ASSERT_EQ(view->upgrades.size(), 2u);
    EXPECT_EQ(view->upgrades[0].key, "green");
    EXPECT_EQ(balloons[1]->transform()->parent()->gameObject()->name, "Upgrades");
}

TEST_F(UpgradesTest, ADropBesideTheCarFallsAndGoesBackToTheQueue) {
    UpgradePlatform* platform = Platform(UpgradesAttachingBehavior::Default, {});
    StepFrame();
    platform->platformState = UpgradePlatformState::NotEmpty; // an item still waits there
    DragableUpgrade* item = Balloon("box", platform, {5, 5, 0});
    // The helper tags its items as balloons; this one has to behave as an ordinary item.
    item->gameObject()->tag = "Untagged";
    StepFrame();
    engine::PointerEventData data;
    item->OnEndDrag(data);
    EXPECT_EQ(item->upgradeState, UpgradeState::Falling);
    EXPECT_FALSE(item->isDestroyCompleted);
    // The key is back in the queue as soon as the drag ends, while the item itself is still
    // falling.
    ASSERT_EQ(platform->_upgradesKeysQueue.size(), 1u);
    EXPECT_EQ(platform->_upgradesKeysQueue.front(), "box");
    // The reference turns false once the object is destroyed, so it can be tested where a raw
    // pointer could not.
    engine::Ref<GameObject> ref(item->gameObject());
    StepSeconds(1.5f);
    EXPECT_FALSE(ref) << "gone after its fall";
}

} // namespace
} // namespace cars::garage
