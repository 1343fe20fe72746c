/*
 * Tests small helpers for shuffling, merging, version ranges, copying objects and reading
 * textures. The shuffles draw their seed from a replaceable global source, so the tests feed in
 * known seeds and count the orders reached. The object and texture tests run in the engine fixture
 * and compare the copy with its source as well as the state around it.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "src/foundation/ExtendedMethods.h"
#include "src/foundation/Extensions.h"
#include "src/foundation/RandomizeExtensions.h"
#include "src/foundation/VersionInterval.h"
#include "src/foundation/VornelExtensions.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::test::EngineTest;

// The seed source is global; resetting it keeps a test's lambda from seeding later tests.
class SeededShuffles : public ::testing::Test {
protected:
    void TearDown() override { engine::SeedSource::Set(nullptr); }
};

TEST_F(SeededShuffles, ShuffleKeepsSmallArraysAndReachesEveryOrder) {
    std::vector<int> empty;
    EXPECT_TRUE(RandomizeExtensions::Shuffle(empty).empty());
    std::vector<int> one{5};
    EXPECT_EQ(RandomizeExtensions::Shuffle(one), std::vector<int>{5});

    // Three elements have 3! = 6 orders, and 200 fixed seeds must reach them all; a biased index
    // range that left one out would show here.
    std::set<std::vector<int>> seen;
    for (int seed = 0; seed < 200; ++seed) {
        engine::SeedSource::Set([seed] { return seed; });
        std::vector<int> three{1, 2, 3};
        std::vector<int>& result = RandomizeExtensions::Shuffle(three);
        // The shuffle works in place and returns the same vector, which allows chaining.
        EXPECT_EQ(&result, &three);
        seen.insert(three);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(SeededShuffles, RandomizeOrderLeavesTheInputAndKeepsTheElements) {
    const std::vector<std::string> input{"a", "b", "c", "d", "e"};
    std::set<std::vector<std::string>> seen;
    for (int seed = 0; seed < 200; ++seed) {
        engine::SeedSource::Set([seed] { return seed; });
        std::vector<std::string> ordered = RandomizeExtensions::RandomizeOrder(input);
        std::vector<std::string> sorted = ordered;
        // The input is already in ascending order, so sorting the result must restore it if no
        // element was lost or doubled.
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, input);
        seen.insert(ordered);
    }
    EXPECT_EQ(input, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // Five elements have 120 orders. Even 200 ideal draws would meet only about 97 of them, so the
    // bound asks for more than half, not for all.
    EXPECT_GT(seen.size(), 60u);
    engine::SeedSource::Set([] { return 42; });
    const auto first = RandomizeExtensions::RandomizeOrder(input);
    EXPECT_EQ(RandomizeExtensions::RandomizeOrder(input), first);  // the same clock tick gives the same order
}

TEST(RandomizeExtensions, ReplaceSwaps) {
    std::vector<int> v{1, 2, 3};
    RandomizeExtensions::Replace(v, 0, 2);
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
}

// Elements of the second list are added if the result does not hold them yet, so "c" enters once.
// Duplicates within the first list stay.
TEST(ExtendedMethods, MergeAndWithZ) {
    EXPECT_EQ(ExtendedMethods::Merge({"a", "b"}, {"b", "c", "c"}), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ExtendedMethods::Merge({"a", "a"}, {"a"}), (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(ExtendedMethods::WithZ({1, 2, 3}, 9), (engine::Vector3{1, 2, 9}));
}

// The values at both ends are exact in binary, so the inclusive comparison is not blurred by
// rounding.
TEST(Extensions, IsNearlyEqualIncludesBothEnds) {
    EXPECT_TRUE(Extensions::isNearlyEqual(1.5f, 1.0f, 0.5f));
    EXPECT_TRUE(Extensions::isNearlyEqual(0.5f, 1.0f, 0.5f));
    EXPECT_FALSE(Extensions::isNearlyEqual(1.51f, 1.0f, 0.5f));
    EXPECT_TRUE(Extensions::isNearlyEqual(3.0f, 3.0f, 0.0f));
}

TEST(VersionInterval, ComparesEachPartOnItsOwn) {
    // Each part has its own range: 1 to 1, 2 to 5 and 0 to 9. 1.3.4 fits all three, while the 6 of
    // 1.6.0 is outside the second.
    const _Scripts::VersionInterval narrow("1.2.0", "1.5.9");
    EXPECT_TRUE(narrow.Contains("1.3.4", 3));
    EXPECT_FALSE(narrow.Contains("1.6.0", 2));
    EXPECT_TRUE(narrow.Contains("1.2.0", 3));
    EXPECT_TRUE(narrow.Contains("1.5.9", 3));
    EXPECT_TRUE(narrow.Contains("1.3.99", 2));  // parts beyond the depth are not read
    // The second part would have to lie between 5 and 0, which no number does; at depth 1 just the
    // 1 is compared, with 1 to 2.
    const _Scripts::VersionInterval wide("1.5", "2.0");
    EXPECT_FALSE(wide.Contains("1.7", 2));  // 7 is above End's 0
    EXPECT_TRUE(wide.Contains("1.7", 1));
    EXPECT_THROW(narrow.Contains("1.x.0", 3), std::invalid_argument);
    // A version with fewer parts than the depth is an error, not padded with zeros; an interval
    // built without bounds fails the same way.
    EXPECT_THROW(narrow.Contains("1.3", 3), std::invalid_argument);
    EXPECT_THROW(_Scripts::VersionInterval().Contains("1", 1), std::invalid_argument);
}

TEST_F(EngineTest, AddChildrenOfCopiesEveryChildInOrder) {
    auto* source = engine::GameObject::Create("Source");
    auto* first = engine::GameObject::Create("First", source->transform());
    first->transform()->SetLocalPosition({1, 2, 0});
    auto* second = engine::GameObject::Create("Second", source->transform());
    second->SetActive(false);
    auto* parent = engine::GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});

    // With true, the copies are switched on even if their source was inactive, as "Second" is.
    // Local positions are kept, so the parent's place at x = 10 does not alter them.
    ExtendedMethods::AddChildrenOf(parent->transform(), source->transform(), true);
    ASSERT_EQ(parent->transform()->childCount(), 2);
    EXPECT_EQ(parent->transform()->GetChild(0)->localPosition(), (engine::Vector3{1, 2, 0}));
    EXPECT_TRUE(parent->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_EQ(source->transform()->childCount(), 2);

    auto* other = engine::GameObject::Create("Other");
    // With false, each copy keeps the active state of its source.
    ExtendedMethods::AddChildrenOf(other->transform(), source->transform(), false);
    EXPECT_FALSE(other->transform()->GetChild(1)->gameObject()->activeSelf());

    // Copying a source into itself copies the children it had.
    ExtendedMethods::AddChildrenOf(source->transform(), source->transform(), false);
    // Two children plus two copies. A loop that read the growing child count anew would also copy
    // its own copies and not end.
    EXPECT_EQ(source->transform()->childCount(), 4);
}

// Carries one plain field, to show that a copied component brings its data along.
class Marker : public engine::Component {
public:
    int value = 0;
};

TEST_F(EngineTest, CreateInstancePlacesTheCopyUnderTheHost) {
    auto* host = engine::GameObject::Create("Host");
    host->transform()->SetPosition({5, 5, 0});
    auto* templateObject = engine::GameObject::Create("Template");
    // Position, scale and rotation all differ from the neutral values, so the checks below fail if
    // any of them is carried over to the copy.
    templateObject->transform()->SetLocalPosition({3, 4, 0});
    templateObject->transform()->SetLocalScale({2, 2, 2});
    templateObject->transform()->SetLocalEulerAngles({0, 0, 45});
    auto* prefab = templateObject->AddComponent<Marker>();
    prefab->value = 9;
    auto* hostComponent = host->AddComponent<Marker>();

    // The first argument supplies the host object and the second the component whose object is
    // copied.
    Marker* copy = VornelExtensions::CreateInstance(hostComponent, prefab);
    ASSERT_NE(copy, prefab);
    EXPECT_EQ(copy->value, 9);
    EXPECT_EQ(copy->transform()->parent(), host->transform());
    EXPECT_EQ(copy->transform()->localPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(copy->transform()->localScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_NEAR(copy->transform()->localEulerAngles().z, 0.0f, 1e-4f);
}

TEST_F(EngineTest, DeCompressGivesAReadableCopy) {
    auto* source = engine::Object::New<engine::Texture2D>(4, 2);
    source->SetPixel32(0, 0, engine::Color32{10, 20, 30, 255});
    // The two marked pixels are opposite corners, so a flipped or shifted copy would not match.
    source->SetPixel32(3, 1, engine::Color32{200, 100, 50, 255});
    // The second argument gives up the pixel data on the CPU side, so the pixels can no longer be
    // read directly.
    source->Apply(true, true);
    ASSERT_FALSE(source->isReadable());

    // The active render target is global state; the helper has to leave it as it was, or later
    // drawing would go to the wrong target.
    engine::RenderTexture* before = engine::RenderTexture::active();
    engine::Texture2D* copy = Extensions::DeCompress(source);
    EXPECT_EQ(engine::RenderTexture::active(), before);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Extensions_readableText");
    EXPECT_TRUE(copy->isReadable());
    EXPECT_EQ(copy->width(), 4);
    EXPECT_EQ(copy->height(), 2);
    EXPECT_EQ(copy->GetPixel32(0, 0), (engine::Color32{10, 20, 30, 255}));
    EXPECT_EQ(copy->GetPixel32(3, 1), (engine::Color32{200, 100, 50, 255}));
}

} // namespace
