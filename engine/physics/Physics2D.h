#pragma once
// Game-facing 2D physics: settings, the layer matrix and queries.
//
// Every query takes a layer mask (default every layer), includes triggers, and first brings
// colliders in line with transforms moved since the last step. Rays and casts are ordered by
// distance, ties and all point, circle and box queries in collider creation order (oldest
// first). A ray starting inside a collider hits it at distance 0; a zero direction makes a
// ray a point query. The hit point of a circle query that starts overlapping is the
// collider's point closest to the centre, or the centre when it lies inside.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

class Physics2D {
public:
    static constexpr std::uint32_t kAllLayers = LayerMask::kEverything;

    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);

    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    // Mask of the layers that `layer` collides with.
    static std::uint32_t GetLayerCollisionMask(int layer);
    static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);

    // Pending transform changes to Box2D now (queries and steps do it themselves).
    static void SyncTransforms();
    // One step and its contact callbacks, outside the frame loop (tools, benchmarks).
    static void Simulate(float dt);

    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                std::uint32_t layerMask = kAllLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                                std::uint32_t layerMask = kAllLayers);
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = kInfinity,
                                   std::uint32_t layerMask = kAllLayers);
    static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance = kInfinity, std::uint32_t layerMask = kAllLayers);

    static Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, std::uint32_t layerMask = kAllLayers);
    static Collider2D* OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, std::uint32_t layerMask = kAllLayers);
    // Box of `size` centred on `point`, turned by `angle` degrees.
    static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle, std::uint32_t layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                  std::uint32_t layerMask = kAllLayers);

    // The event system's raycaster: every collider whose own z plane the 3D ray crosses
    // within `distance` at a point inside the collider, nearest crossing first (ties in
    // creation order). `point` is the crossing's x, y and `distance` the ray length to it.
    static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = kInfinity,
                                                           std::uint32_t layerMask = kAllLayers);
    static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = kInfinity,
                                           std::uint32_t layerMask = kAllLayers);
};

} // namespace engine
