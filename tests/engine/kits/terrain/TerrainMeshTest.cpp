/*
 * Checks terrain pieces that turn paths of points into edge colliders and a filled mesh with a
 * coloured band along the top. A piece gets its paths while inactive and is built when it wakes,
 * so its colliders exist as soon as the helper returns. Other tests call the mesh builder
 * directly, ask for the surface height, or drop a ball to see that physics agrees with the path.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/kits/terrain/TerrainMesh.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

class TerrainMeshTest : public EngineTest {
protected:
    TerrainMesh* MakePiece(Vector3 at, std::vector<std::vector<Vector2>> paths) {
        GameObject* go = GameObject::Create("Road");
        go->tag = "Road";
        go->transform()->SetPosition(at);
        // The piece is switched off before the component is added, so that it can't build itself
        // from an empty path list.
        go->SetActive(false);
        auto* terrain = go->AddComponent<TerrainMesh>();
        terrain->colliderPaths = std::move(paths);
        go->SetActive(true);
        return terrain;
    }
};

TEST_F(TerrainMeshTest, EachPathBecomesAnEdgeColliderOnTheTaggedObject) {
    TerrainMesh* piece = MakePiece({10, 0, 0}, {{{0, 0}, {5, 1}, {10, 0}}, {{12, 2}, {14, 2}}, {{20, 0}}});
    auto edges = piece->gameObject()->GetComponents<EdgeCollider2D>();
    ASSERT_EQ(edges.size(), 2u) << "a path of one point makes no collider";
    EXPECT_EQ(edges[0]->points().size(), 3u);
    // Collider points stay local: the value is (14, 2) although the piece stands at x = 10.
    EXPECT_EQ(edges[1]->points()[1], Vector2(14, 2));
    EXPECT_EQ(edges[0]->gameObject()->tag, "Road");
    EXPECT_EQ(piece->worldPosition(), Vector3(10, 0, 0));
}

TEST_F(TerrainMeshTest, BallRestsOnTheRoadSurface) {
    MakePiece({0, 0, 0}, {{{-10, 0}, {10, 0}}});
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 2, 0});
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    auto* body = ball->AddComponent<Rigidbody2D>();
    // Three seconds in steps of 0.01 let the ball fall and settle. Its centre then rests one
    // radius, 0.5, above the road at y = 0.
    for (int i = 0; i < 300; ++i) Physics2D::Simulate(0.01f);
    EXPECT_NEAR(body->position().y, 0.5f, 0.02f);
}

TEST_F(TerrainMeshTest, MeshFillsBelowTheLowestPointAndBandsTheTop) {
    // Two path points give four vertices for the fill and four for the band, and each strip is one
    // quad of two triangles, hence 12 indices. Surface and lower vertices alternate. The fill ends
    // at the lowest point minus the depth, 1 - 8 = -7, and is flat there under both points.
    Mesh* mesh = TerrainMesh::MakeMesh({{{0, 1}, {4, 3}}}, 8, 0.5f, {1, 2, 3, 255}, {9, 9, 9, 255});
    ASSERT_TRUE(mesh->IsValid());
    ASSERT_EQ(mesh->vertexCount(), 8);
    EXPECT_EQ(mesh->triangles.size(), 12u);
    // Fill: surface then bottom at lowest - depth.
    EXPECT_EQ(mesh->vertices[1], Vector3(0, -7, 0));
    EXPECT_EQ(mesh->vertices[3], Vector3(4, -7, 0));
    // Band: half a unit straight below the surface, in the edge colour.
    EXPECT_EQ(mesh->vertices[7], Vector3(4, 2.5f, 0));
    // Vertices 0 to 3 belong to the fill and 4 to 7 to the band, so one index from each group
    // shows both colours.
    EXPECT_EQ(mesh->colors32[0].r, 1);
    EXPECT_EQ(mesh->colors32[6].r, 9);
}

TEST_F(TerrainMeshTest, SurfaceHeightFollowsTheHighestPathInWorldSpace) {
    TerrainMesh* piece = MakePiece({100, 5, 0}, {{{0, 0}, {10, 10}}, {{4, 1}, {6, 1}}});
    // World x 105 is local 5, where the paths are at 5 and 1. The higher one plus the piece's own
    // y of 5 gives 10.
    EXPECT_FLOAT_EQ(*piece->SurfaceHeightAt(105), 10.0f);
    EXPECT_FLOAT_EQ(*piece->SurfaceHeightAt(102), 7.0f);
    // No path spans this x, so the result is empty and must not be dereferenced.
    EXPECT_FALSE(piece->SurfaceHeightAt(50).has_value());
}

TEST_F(TerrainMeshTest, CopiesOfABuiltPieceAreNotBuiltTwice) {
    TerrainMesh* piece = MakePiece({0, 0, 0}, {{{0, 0}, {10, 0}}});
    // The copy takes along the collider and the mesh child that are already there. If it built
    // again on waking, it would have two of each.
    GameObject* copy = Instantiate(piece->gameObject());
    EXPECT_EQ(copy->GetComponents<EdgeCollider2D>().size(), 1u);
    EXPECT_EQ(copy->GetComponentsInChildren<MeshFilter>().size(), 1u);
}

} // namespace
} // namespace engine::test
