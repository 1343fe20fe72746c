/*
 * Checks small helpers: reading a number off the end of a text, swapping list elements, integer
 * ranges, and searches through a tree of game objects. The text and list checks run without an
 * engine, while the range and tree tests use the EngineTest fixture. The tree test builds one
 * small tree and keeps asking it questions, so its last checks depend on the component added and
 * the object switched off just before them.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "src/framework/core/ScenodeEx.h"
#include "src/framework/core/Utils.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Game::Shapes::Engine::Common;

TEST(UtilsTest, TryParseEndTable) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Only trailing digits count, so "x-5" gives 5 without the sign, and a number too large for an
    // int fails as a whole.
    const Case cases[] = {{"item12", true, 12}, {"item", false, 0}, {"12", true, 12}, {"a99999999999", false, 0},
                          {"", false, 0},       {"x-5", true, 5},   {"level007", true, 7}};
    for (const Case& c : cases) {
        // No case expects -1, so a failed parse must itself write the 0.
        int v = -1;
        EXPECT_EQ(Utils::TryParseEnd(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    std::vector<int> list{1, 2, 3};
    Utils::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}

class RangeTest : public engine::test::EngineTest {};

TEST_F(RangeTest, BoundsAndText) {
    // An unsigned second argument is a length, 3 + 4 = 7, while the signed one below is an end.
    // Both ends belong to the range.
    RangeI r(3, 4u);
    EXPECT_EQ(r.Max, 7);
    EXPECT_TRUE(r.Contains(7));
    EXPECT_FALSE(r.Contains(8));
    EXPECT_EQ(r.ToString(), "3-7");
    RangeI back(5, 2);
    back.Normolize();
    EXPECT_EQ(back, RangeI(2, 5));
    EXPECT_EQ(RangeI(2, 2).GetValue(), 2);
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(r.Contains(r.GetValue()));
    EXPECT_EQ(RangeI(1, 2).GetHashCode(), 33);
    EXPECT_EQ(RangeI::Zero, RangeI(0, 0));
}

class ScenodeTest : public engine::test::EngineTest {};

TEST_F(ScenodeTest, SearchesTheTree) {
    auto* root = engine::GameObject::Create("Root");
    auto* a = engine::GameObject::Create("A", root->transform());
    auto* grand = engine::GameObject::Create("DeepName", a->transform());
    auto* b = engine::GameObject::Create("B", root->transform());
    EXPECT_EQ(ScenodeEx::FindRecursive(root, "deepname", true), grand);
    EXPECT_EQ(ScenodeEx::FindRecursive(root, "deepname", false), nullptr);
    EXPECT_EQ(ScenodeEx::FindRecursive(root, "Root", false), root);
    EXPECT_EQ(ScenodeEx::FindChild(root, "b", true), b);
    EXPECT_EQ(ScenodeEx::FindChild(root, "Root", false), nullptr); // the object itself is not tested
    EXPECT_EQ(ScenodeEx::FirstChild(root), a);
    EXPECT_EQ(ScenodeEx::LastChild(root), b);
    EXPECT_EQ(ScenodeEx::GetParent(grand), a);
    EXPECT_EQ(ScenodeEx::GetSiblingIndex(b), 1);
    EXPECT_EQ(ScenodeEx::GetSiblingIndex(nullptr), -1);
    EXPECT_EQ(ScenodeEx::GetChildCount(nullptr), 0);
    EXPECT_EQ(ScenodeEx::GetChildCount(root), 2);
    EXPECT_EQ(ScenodeEx::FindRecursive(nullptr, "x", true), nullptr);
    auto* marker = grand->AddComponent<engine::Behaviour>();
    EXPECT_EQ(ScenodeEx::FindRecursive<engine::Behaviour>(root, "DeepName"), marker);
    EXPECT_EQ(ScenodeEx::GetComponentInHeirarchy<engine::Behaviour>(root), marker);
    a->SetActive(false);
    // The flag limits the search to active objects, and switching off A hides everything below it,
    // including the marker.
    EXPECT_EQ(ScenodeEx::FindRecursive<engine::Behaviour>(root, true), nullptr);
    EXPECT_EQ(ScenodeEx::FindRecursive<engine::Behaviour>(root, false), marker);
}

} // namespace
