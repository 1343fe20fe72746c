// The 3D ray on mesh colliders with the texture coordinate under the hit.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

// The paint canvas quad: corners (-1,-1) .. (1,1), triangles (0,1,2) and (0,2,3).
MeshData Quad() {
    MeshData m;
    m.vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    // Each uv is (corner + 1) / 2, so a hit's expected coordinate follows from its local position:
    // (0.5, -0.5) gives (0.75, 0.25).
    m.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The triangles share the diagonal from (-1, -1) to (1, 1): the first covers the upper left
    // half, the second the lower right.
    m.triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

class MeshRaycastTest : public EngineTest {};

TEST_F(MeshRaycastTest, TextureCoordinateOnARotatedScaledQuad) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->transform()->SetPosition({10, 0, 5});
    canvas->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    canvas->transform()->SetLocalScale({2, 1, 1});
    auto* collider = canvas->AddComponent<MeshCollider>();
    collider->SetSharedMesh(Quad());

    struct Case { Vector2 local; Vector2 uv; };
    const Case cases[] = {{{0, 0}, {0.5f, 0.5f}}, {{0.5f, -0.5f}, {0.75f, 0.25f}}, {{-0.9f, 0.8f}, {0.05f, 0.9f}}};
    for (const Case& c : cases) {
        // Goes from local to world so the ray is aimed through the canvas's full pose. Local (0.5,
        // -0.5) is scaled to (1, -0.5), turned to (0.5, 1) and moved to (10.5, 1, 5).
        Vector3 world = canvas->transform()->TransformPoint(Vector3(c.local.x, c.local.y, 0));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray(Vector3(world.x, world.y, -10), Vector3(0, 0, 1)), hit));
        EXPECT_EQ(hit.collider, collider);
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f);
        // From z = -10 to the quad's plane at z = 5; the normal checked below points back at the
        // ray's origin.
        EXPECT_NEAR(hit.distance, 15, 1e-4f);
        EXPECT_NEAR(hit.point.z, 5, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    }
    // Local x maps to world y after the turn, with scale 2: world (10, 2.1) is off the quad.
    RaycastHit miss;
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(10, 2.1f, -10), Vector3(0, 0, 1)), miss));
    EXPECT_TRUE(Physics::Raycast(Ray(Vector3(10, 1.9f, -10), Vector3(0, 0, 1)), miss));
}

TEST_F(MeshRaycastTest, NearestOfSeveralWithinDistanceAndMask) {
    GameObject* back = GameObject::Create("Back");
    back->transform()->SetPosition({0, 0, 3});
    back->AddComponent<MeshCollider>()->SetSharedMesh(Quad());
    GameObject* front = GameObject::Create("Front");
    front->transform()->SetPosition({0, 0, 1});
    auto* frontCollider = front->AddComponent<MeshCollider>();
    frontCollider->SetSharedMesh(Quad());
    front->layer = 5;

    Ray ray(Vector3(0.2f, 0.3f, -5), Vector3(0, 0, 1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, frontCollider);
    // The inverted mask drops layer 5, so the ray passes the front quad and finds the one behind
    // it.
    ASSERT_TRUE(Physics::Raycast(ray, hit, kInfinity, ~(1u << 5)));
    EXPECT_EQ(hit.transform(), back->transform());
    // The back quad is 8 away, from z = -5 to z = 3, beyond the limit of 5.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 5.0f, ~(1u << 5)));
    // A switched-off collider no longer blocks the ray, even with no mask given.
    frontCollider->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.transform(), back->transform());
}

TEST_F(MeshRaycastTest, DamagedMeshIndicesAreSkipped) {
    GameObject* go = GameObject::Create("Broken");
    MeshData m = Quad();
    // Index 7 is past the four vertices. That triangle must be left out without losing the valid
    // one after it.
    m.triangles = {0, 1, 7, 0, 2, 3};
    m.uv.clear();
    go->AddComponent<MeshCollider>()->SetSharedMesh(m);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(-0.5f, 0.5f, -1), Vector3(0, 0, 1)), hit)); // in the bad triangle
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0.5f, -0.5f, -1), Vector3(0, 0, 1)), hit));
    // With no uv list the hit still succeeds and reports (0, 0).
    EXPECT_EQ(hit.textureCoord, Vector2(0, 0));
}

} // namespace
} // namespace engine::test
