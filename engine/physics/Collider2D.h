#pragma once
// Base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or
// above it; without one it is static (its own static Box2D body at its transform). Shapes
// follow the transform's scale and the pose relative to the body; changes are picked up
// before the next step or query.

#include <optional>
#include <vector>

#include <box2d/b2_math.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

// Affine map of 2D points: p' = (a x + b y + tx, c x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    b2Vec2 Apply(b2Vec2 p) const { return b2Vec2(a * p.x + b * p.y + tx, c * p.x + d * p.y + ty); }
    b2Vec2 Apply(Vector2 p) const { return Apply(b2Vec2(p.x, p.y)); }
    float MaxScale() const;
    bool Mirrors() const { return a * d - b * c < 0; }
    bool NearlyEquals(const Affine2& o, float axisTolerance, float placeTolerance) const;
    bool IsFinite() const;
};

// One convex piece, circle or open path of a collider, in its body's frame.
struct ColliderShape {
    enum class Kind { Polygon, Circle, Chain } kind = Kind::Polygon;
    std::vector<b2Vec2> points; // polygon (convex, 3..8) or chain
    b2Vec2 center{0, 0};        // circle
    float radius = 0;           // circle; polygon and chain skin
};

class Collider2D : public Behaviour {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other) = default; // settings only

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 value);
    float density() const { return density_; }
    void SetDensity(float value);
    // Own material; else the body's; else the default (friction 0.4, bounciness 0).
    const std::optional<PhysicsMaterial2D>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::optional<PhysicsMaterial2D> material);
    float friction() const;
    float bounciness() const;

    // The body it belongs to; null for a static collider or while it is not enabled.
    Rigidbody2D* attachedRigidbody() const;
    // World axis-aligned bounds (z from the transform); empty while not enabled.
    Bounds bounds() const;
    bool OverlapPoint(Vector2 point) const;
    // The collider's point nearest to `position`; `position` itself when inside.
    Vector2 ClosestPoint(Vector2 position) const;
    // Distance between the two colliders' shapes (0 when they touch or overlap).
    float Distance(const Collider2D& other) const;

    void OnEnable() override;
    void OnDisable() override;

    // Module internals.
    // Brings the Box2D fixtures in line with the body, pose and shape.
    void SyncWithWorld(PhysicsWorld2D& world);
    void DestroyFixtures(PhysicsWorld2D& world);
    // Its body is going away.
    void Detach(PhysicsWorld2D& world);
    Rigidbody2D* attachedBody() const { return rt_->attached; }
    void ForgetFixture(b2Fixture* fixture);
    const std::vector<b2Fixture*>& fixtures() const { return rt_->fixtures; }
    b2Body* box2dBody() const;
    bool registered() const { return rt_->registered; }
    void Refilter();
    float worldZ() const;
    // How often its fixtures were built (a moving body must not rebuild them every step).
    unsigned fixtureBuilds() const { return rt_->builds; }

protected:
    // Appends the collider's shapes; `toBody` maps points of the collider's local frame
    // (before scale) into the body's frame.
    virtual void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const = 0;
    // Call after changing what BuildShapes reads.
    void MarkShapeChanged();
    // Appends a convex polygon (any order, at most 8 points), skipping degenerate ones.
    static void AddConvex(std::vector<ColliderShape>& out, const std::vector<b2Vec2>& points, float radius = 0);
    static void AddCircle(std::vector<ColliderShape>& out, b2Vec2 center, float radius);
    // Appends an open path that collides on both sides.
    static void AddChain(std::vector<ColliderShape>& out, std::vector<b2Vec2> points, float radius);

private:
    struct State {
        bool registered = false;
        b2Body* staticBody = nullptr;     // own body when no Rigidbody2D owns the collider
        Rigidbody2D* attached = nullptr;
        b2Body* builtOn = nullptr;
        std::vector<b2Fixture*> fixtures;
        Affine2 builtAffine;
        unsigned shapeVersion = 1;
        unsigned builtVersion = 0;
        int builtLayer = -1;
        Vector2 staticPosition;
        float staticAngle = 0;
        unsigned builds = 0;
    };
    Affine2 ComputeAffine(b2Body* body) const;
    void BuildFixtures(b2Body* body, const Affine2& toBody);
    void ApplyMaterial();

    bool isTrigger_ = false;
    Vector2 offset_;
    float density_ = 1.0f;
    std::optional<PhysicsMaterial2D> sharedMaterial_;
    physics_detail::Fresh<State> rt_;
};

} // namespace engine
