// The behaviours upgrade items carry: they rest in the garage, wake when a track has loaded, and
// stop or snap back when the race ends or the garage starts loading.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/garage/UpgradeItems.h"
#include "src/cars/race/EndOfRace.h"
#include "src/shell/sounds/Sound.h"
#include "tests/support/EngineTest.h"

namespace cars::garage {
namespace {

using engine::GameObject;

class UpgradeItemsTest : public engine::test::EngineTest {};

TEST_F(UpgradeItemsTest, ASoundRestsInTheGarageAndStopsAtTheFinish) {
    GameObject* item = GameObject::Create("Item");
    auto* sound = item->AddComponent<Sound>();
    auto* repeat = item->AddComponent<UpgradeSound>();
    repeat->delay = 0.5f;
    // The sound is switched off by the item's own behaviour once it runs, so a frame must pass
    // before the check.
    StepFrame();
    EXPECT_FALSE(sound->enabled()) << "quiet in the garage";
    core::CarScenesManager::onTrackLoaded.Raise();
    EXPECT_TRUE(sound->enabled());
    race::EndOfRace::disableComponents.Raise();
    EXPECT_FALSE(sound->enabled());
    // The track event wakes the sound again, so that the garage event below has something to stop;
    // otherwise the last check would pass because of the race end alone.
    core::CarScenesManager::onTrackLoaded.Raise();
    core::CarScenesManager::onGarageLoad.Raise();
    EXPECT_FALSE(sound->enabled());
}

TEST_F(UpgradeItemsTest, LoosePartsSnapBackWhenTheGarageLoadsAndHangFreeAFrameLater) {
    GameObject* item = GameObject::Create("Item");
    // The item is inactive while its part gets a collider and a body, so the physics behaviour
    // finds the finished part when it wakes. The part count of 1 asserted below depends on this
    // order.
    item->SetActive(false);
    GameObject* part = GameObject::Create("Part", item->transform());
    // This local position is the home the part must return to; its y of 2 is what the fall and the
    // snap back are measured against.
    part->transform()->SetLocalPosition({1, 2, 0});
    part->AddComponent<engine::CircleCollider2D>();
    auto* body = part->AddComponent<engine::Rigidbody2D>();
    auto* physics = item->AddComponent<UpgradeEnabledPhysics>();
    item->SetActive(true);
    ASSERT_EQ(physics->_partsCount, 1);
    StepSeconds(0.3f);
    EXPECT_LT(part->transform()->localPosition().y, 2) << "it falls";
    core::CarScenesManager::onGarageLoad.Raise();
    // No frame is stepped after the event, so the snap back and the switch to a static body must
    // happen inside the event call itself.
    EXPECT_FLOAT_EQ(part->transform()->localPosition().y, 2);
    EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Static);
    // The body is static just for a moment, which keeps the part at its home before it becomes
    // dynamic and can hang freely again.
    StepFrames(2);
    EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Dynamic);
}

TEST_F(UpgradeItemsTest, RaceEffectsShowOnlyOnATrack) {
    GameObject* item = GameObject::Create("Item");
    GameObject* flame = GameObject::Create("Flame", item->transform());
    auto* effects = item->AddComponent<UpgradesEnabledAnimation>();
    // The effects behaviour switches the objects in this list, so the flame must be added before
    // the first frame for it to be hidden at the start.
    effects->objects.emplace_back(flame);
    StepFrame();
    EXPECT_FALSE(flame->activeSelf());
    core::CarScenesManager::onTrackLoaded.Raise();
    EXPECT_TRUE(flame->activeSelf());
    core::CarScenesManager::onGarageLoad.Raise();
    EXPECT_FALSE(flame->activeSelf());
}

} // namespace
} // namespace cars::garage
