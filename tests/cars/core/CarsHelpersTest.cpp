/*
 * Checks two helpers apart from any car scene: the conversion between hex strings and colours, and
 * the component that keeps on the objects of one build platform. The platform tests fill the
 * component's lists while its holder is inactive, then activate the holder and read which listed
 * objects are still on.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "src/cars/core/Misc.h"
#include "src/cars/core/PlatformDependentObjects.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"

namespace cars::test {
namespace {

using core::Misc;

TEST(CarsMisc, HexPairsAreRedGreenBlueAndAlwaysOpaque) {
    const engine::Color c = Misc::HexToColor("FF8000");
    EXPECT_FLOAT_EQ(c.r, 1);
    // Hex 80 is 128, so the green channel is 128 / 255, about 0.502.
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.b, 0);
    EXPECT_FLOAT_EQ(c.a, 1);
    // The lower-case entry must come back in upper case, so case is not kept through the round
    // trip.
    for (const char* hex : {"FF8000", "0A1B2C", "ffffff"}) {
        std::string upper = hex;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(Misc::ColorToHex(Misc::HexToColor(hex)), upper) << hex;
    }
    EXPECT_EQ(Misc::ColorToHex({0, 0, 1, 0.2f}), "0000FF") << "alpha dropped";
    EXPECT_EQ(Misc::GetDaysString(3, 40), "");
}

class PlatformObjectsTest : public engine::test::EngineTest {};

TEST_F(PlatformObjectsTest, OnlyTheObjectsOfThisPlatformStayOn) {
    engine::GameObject* android = engine::GameObject::Create("AndroidOnly");
    engine::GameObject* ios = engine::GameObject::Create("IosOnly");
    engine::GameObject* holder = engine::GameObject::Create("Platform");
    holder->SetActive(false);
    auto* objects = holder->AddComponent<core::PlatformDependentObjects>();
    // The null beside the Android object checks that an empty slot in a list is tolerated.
    objects->targetPlatforms = {{core::BuildPlatform::Ios, {ios}}, {core::BuildPlatform::Android, {android, nullptr}}};
    holder->SetActive(true);
    EXPECT_EQ(core::PlatformDependentObjects::CurrentPlatform(), core::BuildPlatform::Android) << "a desktop build";
    EXPECT_TRUE(android->activeSelf());
    EXPECT_FALSE(ios->activeSelf());
    // Naming iOS directly turns back on an object that the start had switched off.
    objects->InitializePlatformObjects(core::BuildPlatform::Ios);
    EXPECT_TRUE(ios->activeSelf());
}

TEST_F(PlatformObjectsTest, APlatformWithoutAListIsLogged) {
    engine::test::LogRecorder log;
    engine::GameObject* ios = engine::GameObject::Create("IosOnly");
    engine::GameObject* holder = engine::GameObject::Create("Platform");
    holder->SetActive(false);
    holder->AddComponent<core::PlatformDependentObjects>()->targetPlatforms = {{core::BuildPlatform::Ios, {ios}}};
    holder->SetActive(true);
    // With no Android list the iOS object still goes off, and the gap gives one error.
    EXPECT_FALSE(ios->activeSelf());
    EXPECT_EQ(log.Count(engine::LogType::Error, "PlatformDependentObjects"), 1);
}

} // namespace
} // namespace cars::test
