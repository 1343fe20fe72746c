/*
 * Checks how trees are planted along the surface of a road piece. A helper builds an inactive
 * piece with its surface points and tree template, and activating it does the planting, so the
 * tests can inspect `trees` as soon as the helper returns.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/kits/terrain/TerrainMesh.h"
#include "src/cars/track/PlaceAtRoad.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"

namespace cars::test {
namespace {

using engine::GameObject;

class PlaceAtRoadTest : public engine::test::EngineTest {
protected:
    // A piece at x 100 whose surface has `points` vertices a unit apart, split over two paths.
    track::PlaceAtRoad* MakePiece(int points, bool withTree = true) {
        GameObject* piece = GameObject::Create("Piece");
        piece->SetActive(false);
        piece->transform()->SetPosition({100, 2, 0});
        auto* terrain = piece->AddComponent<engine::TerrainMesh>();
        std::vector<engine::Vector2> first, second;
        // The x values run on over the split: with 200 points the first path holds 0 to 99 and the
        // second 100 to 199.
        for (int i = 0; i < points; ++i) (i < points / 2 ? first : second).push_back({static_cast<float>(i), 0.5f});
        terrain->colliderPaths = {first, second};
        auto* place = piece->AddComponent<track::PlaceAtRoad>();
        place->f2D = terrain;
        if (withTree) {
            GameObject* tree = GameObject::CreateTemplate("Tree");
            place->tree1 = tree;
        }
        // Comes last because activation reads the paths and the template; a piece activated
        // earlier would find neither.
        piece->SetActive(true);
        return place;
    }
};

TEST_F(PlaceAtRoadTest, TreesStartAtTheFirstPointAndKeepTheirGaps) {
    track::PlaceAtRoad* place = MakePiece(200);
    ASSERT_FALSE(place->trees.empty());
    // The piece at (100, 2) plus its first point (0, 0.5) gives (100, 2.5).
    EXPECT_EQ(place->trees.front()->transform()->position(), (engine::Vector3{100, 2.5f, 0}));
    // Far enough left for the first tree, at 0, to pass the gap check: 0 + 100 is at least 11.
    float last = -100;
    for (const auto& tree : place->trees) {
        const float x = tree->transform()->position().x - 100;
        EXPECT_GE(x - last, 11) << "the counter runs on across paths";
        EXPECT_EQ(tree->transform()->parent(), nullptr);
        last = x;
    }
    // Integer division: 200 / 11 is 18, plus one for the tree at the start, so at most 19.
    EXPECT_LE(place->trees.size(), 200u / 11 + 1);
}

TEST_F(PlaceAtRoadTest, ReturningPieceKeepsItsFirstTrees) {
    track::PlaceAtRoad* place = MakePiece(60);
    const std::size_t planted = place->trees.size();
    place->gameObject()->SetActive(false);
    place->gameObject()->SetActive(true);
    EXPECT_EQ(place->trees.size(), planted);
}

TEST_F(PlaceAtRoadTest, MissingTreeIsReported) {
    // Must exist before the piece is made, since the message is logged during activation.
    engine::test::LogRecorder log;
    track::PlaceAtRoad* place = MakePiece(30, false);
    EXPECT_TRUE(log.Contains("SELECT PERFAB TREE"));
    EXPECT_TRUE(place->trees.empty());
}

} // namespace
} // namespace cars::test
