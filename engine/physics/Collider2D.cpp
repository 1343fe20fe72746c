/*
 * Keeps a collider's Box2D fixtures in step with its transform, settings and owning body. Shape
 * setters just raise a version number; SyncWithWorld later picks the body, compares placement,
 * version and layer with those recorded at the last build, and rebuilds or refilters when they
 * differ. BuildFixtures asks the subclass for shapes in body coordinates, which the Add helpers
 * check before they reach Box2D. Queries sync the world first, then read the fixtures. A collider
 * with no usable rigidbody above it owns a static body of its own.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::ToB2;

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Positive when o, a, b turn left, zero when they lie on one line.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Convex hull (monotone chain); drops points closer than Box2D accepts.
std::vector<b2Vec2> Hull(std::vector<b2Vec2> pts) {
    // The chain passes below need the points ordered by x, then y.
    std::sort(pts.begin(), pts.end(), [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<b2Vec2> unique;
    for (b2Vec2 p : pts) {
        bool close = false;
        // Points less than half a linear slop from one already kept are merged into it.
        for (b2Vec2 q : unique)
            if (b2DistanceSquared(p, q) < 0.25f * b2_linearSlop * b2_linearSlop) close = true;
        if (!close) unique.push_back(p);
    }
    // Fewer than three distinct points enclose no area; the empty result makes AddConvex skip the
    // shape.
    if (unique.size() < 3) return {};
    std::vector<b2Vec2> hull(2 * unique.size());
    size_t k = 0;
    // Lower hull from left to right. Points that do not make a left turn are popped, so collinear
    // ones go too and the result is counter-clockwise.
    for (size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
        hull[k++] = unique[i];
    }
    // Upper hull from right to left; t keeps this pass from popping the finished lower hull.
    for (size_t i = unique.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], unique[i - 1]) <= 0) --k;
        hull[k++] = unique[i - 1];
    }
    // The last point repeats the first, so it is cut off.
    hull.resize(k - 1);
    return hull;
}

// Scale and rotation of the whole hierarchy applied to `v`, without translations: a
// difference of two transformed points loses precision far from the origin.
Vector3 LinearPart(const Transform* t, Vector3 v) {
    // Walks from the object up to the root, applying each level's scale before its rotation.
    for (; t; t = t->parent()) v = t->localRotation() * Vector3::Scale(t->localScale(), v);
    return v;
}

// Shoelace sum: positive for counter-clockwise order, and the last vertex wraps round to the
// first.
float Area(const std::vector<b2Vec2>& poly) {
    float a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        b2Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return 0.5f * a;
}

} // namespace

float Affine2::MaxScale() const {
    // The columns (a, c) and (b, d) are the images of the x and y axes, so their lengths are the
    // two scales. Scales of 2 and 3 give 3, whatever the rotation.
    return std::max(std::sqrt(a * a + c * c), std::sqrt(b * b + d * d));
}

bool Affine2::IsFinite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
           std::isfinite(ty);
}

// Axes and translation have separate tolerances because the rounding error of a translation grows
// with the distance from the origin. A NaN on either side compares as not equal.
bool Affine2::NearlyEquals(const Affine2& o, float axisTolerance, float placeTolerance) const {
    return std::fabs(a - o.a) <= axisTolerance && std::fabs(b - o.b) <= axisTolerance &&
           std::fabs(c - o.c) <= axisTolerance && std::fabs(d - o.d) <= axisTolerance &&
           std::fabs(tx - o.tx) <= placeTolerance && std::fabs(ty - o.ty) <= placeTolerance;
}

// ---- settings ----

void Collider2D::SetIsTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    MarkShapeChanged();
}

void Collider2D::SetOffset(Vector2 value) {
    offset_ = value;
    MarkShapeChanged();
}

void Collider2D::SetDensity(float value) {
    density_ = std::max(value, 0.0f);
    // Density is changed in place without a rebuild. Box2D does not update the body's mass by
    // itself when this happens, so the attached body is asked to.
    for (b2Fixture* f : rt_->fixtures) f->SetDensity(density_);
    if (Rigidbody2D* rb = rt_->attached) rb->UpdateMass();
}

void Collider2D::SetSharedMaterial(std::optional<PhysicsMaterial2D> material) {
    sharedMaterial_ = material;
    ApplyMaterial();
}

// The collider's own material wins, then the rigidbody's, then the defaults of PhysicsMaterial2D;
// bounciness follows the same order.
float Collider2D::friction() const {
    if (sharedMaterial_) return sharedMaterial_->friction;
    if (Rigidbody2D* rb = attachedRigidbody(); rb && rb->sharedMaterial()) return rb->sharedMaterial()->friction;
    return PhysicsMaterial2D{}.friction;
}

float Collider2D::bounciness() const {
    if (sharedMaterial_) return sharedMaterial_->bounciness;
    if (Rigidbody2D* rb = attachedRigidbody(); rb && rb->sharedMaterial()) return rb->sharedMaterial()->bounciness;
    return PhysicsMaterial2D{}.bounciness;
}

void Collider2D::ApplyMaterial() {
    float f = friction(), r = bounciness();
    for (b2Fixture* fixture : rt_->fixtures) {
        fixture->SetFriction(f);
        fixture->SetRestitution(r);
    }
    // Existing contacts mixed the old values when they began.
    if (b2Body* body = box2dBody())
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->contact->ResetFriction(), e->contact->ResetRestitution();
}

// Nothing is rebuilt here. The next SyncWithWorld sees that the number differs from builtVersion,
// so several setter calls in a row cost one rebuild.
void Collider2D::MarkShapeChanged() { ++rt_->shapeVersion; }

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (!rt_->registered) return nullptr;
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    // Without a build so far, `attached` may not be set yet, so a full sync comes first.
    if (!rt_->builtOn) world.SyncTransforms();
    else world.EnsureStructure();
    return rt_->attached;
}

// Null until a sync has found a rigidbody or created the static body, so callers must check.
b2Body* Collider2D::box2dBody() const {
    if (rt_->attached) return rt_->attached->box2dBody();
    return rt_->staticBody;
}

float Collider2D::worldZ() const { return transform()->position().z; }

// ---- queries on this collider ----

Bounds Collider2D::bounds() const {
    if (!rt_->registered) return Bounds{};
    PhysicsWorld2D::Get().SyncTransforms();
    // The first child box has to be copied, not combined, because a new b2AABB holds no meaningful
    // values.
    bool any = false;
    b2AABB box;
    for (b2Fixture* f : rt_->fixtures) {
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB child;
            f->GetShape()->ComputeAABB(&child, f->GetBody()->GetTransform(), i);
            if (!any) box = child; else box.Combine(child);
            any = true;
        }
    }
    // With no fixtures the result is a box of zero size at the object's position.
    if (!any) return Bounds{Vector3(Vector2(transform()->position())) + Vector3(0, 0, worldZ()), Vector3()};
    b2Vec2 c = box.GetCenter(), e = box.GetExtents();
    return Bounds{Vector3(c.x, c.y, worldZ()), Vector3(e.x, e.y, 0)};
}

// Chain shapes have no inside in Box2D, so a collider made of chains does not contain a point.
bool Collider2D::OverlapPoint(Vector2 point) const {
    if (!rt_->registered) return false;
    PhysicsWorld2D::Get().SyncTransforms();
    for (b2Fixture* f : rt_->fixtures)
        if (f->TestPoint(ToB2(point))) return true;
    return false;
}

Vector2 Collider2D::ClosestPoint(Vector2 position) const {
    if (!rt_->registered) return position;
    PhysicsWorld2D::Get().SyncTransforms();
    // A point inside is its own closest point; the distance search below is for points outside.
    if (OverlapPoint(position)) return position;
    b2CircleShape pointShape;
    // A circle of radius zero stands in for the point, since b2Distance compares two shapes.
    pointShape.m_radius = 0;
    b2DistanceProxy pointProxy;
    pointProxy.Set(&pointShape, 0);
    float best = 1e30f;
    Vector2 bestPoint = position;
    for (b2Fixture* f : rt_->fixtures) {
        const b2Shape* shape = f->GetShape();
        for (int i = 0; i < shape->GetChildCount(); ++i) {
            b2DistanceInput in;
            in.proxyA.Set(shape, i);
            in.proxyB = pointProxy;
            in.transformA = f->GetBody()->GetTransform();
            in.transformB.Set(ToB2(position), 0);
            // Counts rounded edges and circle radii, so the point found lies on the real surface
            // and not on the core shape.
            in.useRadii = true;
            b2SimplexCache cache;
            // An empty cache makes b2Distance start fresh; the count must be set before the call.
            cache.count = 0;
            b2DistanceOutput out;
            b2Distance(&out, &cache, &in);
            if (out.distance < best) {
                best = out.distance;
                bestPoint = FromB2(out.pointA);
            }
        }
    }
    // Still the given position when the collider has no fixtures.
    return bestPoint;
}

// The smallest gap over all pairs of child shapes. Overlapping shapes give 0, and so does a
// collider that is not registered or has no fixtures, so 0 alone does not prove contact.
float Collider2D::Distance(const Collider2D& other) const {
    if (!rt_->registered || !other.rt_->registered) return 0;
    PhysicsWorld2D::Get().SyncTransforms();
    float best = 1e30f;
    for (b2Fixture* fa : rt_->fixtures)
        for (b2Fixture* fb : other.rt_->fixtures)
            for (int i = 0; i < fa->GetShape()->GetChildCount(); ++i)
                for (int j = 0; j < fb->GetShape()->GetChildCount(); ++j) {
                    b2DistanceInput in;
                    in.proxyA.Set(fa->GetShape(), i);
                    in.proxyB.Set(fb->GetShape(), j);
                    in.transformA = fa->GetBody()->GetTransform();
                    in.transformB = fb->GetBody()->GetTransform();
                    in.useRadii = true;
                    b2SimplexCache cache;
                    cache.count = 0;
                    b2DistanceOutput out;
                    b2Distance(&out, &cache, &in);
                    best = std::min(best, out.distance);
                }
    return best == 1e30f ? 0 : best;
}

// ---- lifecycle and world sync ----

void Collider2D::OnEnable() {
    rt_->registered = true;
    PhysicsWorld2D::Get().AddCollider(this);
}

void Collider2D::OnDisable() {
    // Cleared before the world is told, because DestroyFixtures gives up the static body only once
    // the collider is no longer registered.
    rt_->registered = false;
    PhysicsWorld2D::Get().RemoveCollider(this);
}

void Collider2D::Detach(PhysicsWorld2D& world) {
    DestroyFixtures(world);
    rt_->attached = nullptr;
}

// Drops the pointer without destroying the fixture. The null builtOn matches no body, so the next
// SyncWithWorld builds again.
void Collider2D::ForgetFixture(b2Fixture* fixture) {
    auto& list = rt_->fixtures;
    list.erase(std::remove(list.begin(), list.end(), fixture), list.end());
    rt_->builtOn = nullptr;
}

void Collider2D::DestroyFixtures(PhysicsWorld2D& world) {
    b2Body* on = rt_->builtOn;
    std::vector<b2Fixture*> fixtures;
    // The list is emptied before the fixtures go: DestroyFixture also ends their contacts, and a
    // contact listener called from there must not find dying fixtures in this collider.
    fixtures.swap(rt_->fixtures);
    if (on)
        for (b2Fixture* f : fixtures) on->DestroyFixture(f);
    rt_->builtOn = nullptr;
    if (rt_->attached) rt_->attached->MarkMassDirty();
    // While registered, the static body is kept for the next build.
    if (rt_->staticBody && !rt_->registered) {
        world.world().DestroyBody(rt_->staticBody);
        rt_->staticBody = nullptr;
    }
}

// Gives the object's frame relative to the body. The origin goes through the full inverse
// transform, the axes through the inverse rotation alone. With an unrotated body at (10, 0) and an
// object at (12, 1) scaled by 2, the translation is (2, 1) and both axes have length 2.
Affine2 Collider2D::ComputeAffine(b2Body* body) const {
    const Transform* t = transform();
    Vector3 o = t->TransformPoint(Vector3(0, 0, 0));
    Vector3 ex = LinearPart(t, Vector3(1, 0, 0));
    Vector3 ey = LinearPart(t, Vector3(0, 1, 0));
    const b2Transform& xf = body->GetTransform();
    b2Vec2 lo = b2MulT(xf, b2Vec2(o.x, o.y));
    b2Vec2 lx = b2MulT(xf.q, b2Vec2(ex.x, ex.y));
    b2Vec2 ly = b2MulT(xf.q, b2Vec2(ey.x, ey.y));
    return Affine2{lx.x, ly.x, lx.y, ly.y, lo.x, lo.y};
}

void Collider2D::SyncWithWorld(PhysicsWorld2D& world) {
    Rigidbody2D* rb = world.BodyAbove(transform());
    // A rigidbody that has no Box2D body counts as absent, so the collider is static for now.
    if (rb && !rb->box2dBody()) rb = nullptr;
    if (rb != rt_->attached || (!rb && !rt_->staticBody)) {
        // Must run before `attached` changes, so that the old rigidbody is the one whose mass is
        // marked dirty.
        if (!rt_->fixtures.empty()) DestroyFixtures(world);
        if (rb && rt_->staticBody) {
            world.world().DestroyBody(rt_->staticBody);
            rt_->staticBody = nullptr;
        }
        rt_->attached = rb;
        if (!rb) {
            Transform* t = transform();
            Vector3 p = t->position();
            Vector3 right = t->right();
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = b2Vec2(p.x, p.y);
            def.angle = std::atan2(right.y, right.x);
            // Cast to Component first, so that the stored address is that of the Component part
            // and can be read back as such.
            def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Component*>(this));
            rt_->staticBody = world.world().CreateBody(&def);
            rt_->staticPosition = Vector2(p.x, p.y);
            rt_->staticAngle = def.angle;
        }
    }
    if (!rb) {
        // A static collider's own body follows its transform.
        Transform* t = transform();
        Vector3 p = t->position();
        Vector3 right = t->right();
        float angle = std::atan2(right.y, right.x);
        // A position or angle that is not finite leaves the body where it was. The remainder
        // treats angles a full turn apart as equal, so a flip from pi to -pi moves nothing.
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(angle) &&
            (p.x != rt_->staticPosition.x || p.y != rt_->staticPosition.y ||
             std::remainder(angle - rt_->staticAngle, kTwoPi) != 0)) {
            rt_->staticBody->SetTransform(b2Vec2(p.x, p.y), angle);
            // Bodies resting on this one may be asleep and would otherwise not react to the move.
            physics_detail::WakeTouching(rt_->staticBody);
            rt_->staticPosition = Vector2(p.x, p.y);
            rt_->staticAngle = angle;
        }
    }
    b2Body* body = rb ? rb->box2dBody() : rt_->staticBody;
    // Measured relative to the body, so a collider that moves along with its body gives the same
    // values and keeps its fixtures.
    Affine2 affine = ComputeAffine(body);
    if (!affine.IsFinite()) affine = Affine2{0, 0, 0, 0, 0, 0}; // builds nothing
    // Far from the origin a float position carries more rounding; allow for it.
    b2Vec2 at = body->GetPosition();
    // With the body 1000 units out this allows 0.0001 + 0.001 = 0.0011.
    float placeTolerance = 1e-4f + 1e-6f * std::max(std::fabs(at.x), std::fabs(at.y));
    if (body != rt_->builtOn || rt_->builtVersion != rt_->shapeVersion ||
        !affine.NearlyEquals(rt_->builtAffine, 1e-4f, placeTolerance)) {
        // A rebuild also records the current layer, so refiltering is needed just when the layer
        // alone changed.
        BuildFixtures(body, affine);
    } else if (rt_->builtLayer != gameObject()->layer) {
        Refilter();
    }
}

void Collider2D::BuildFixtures(b2Body* body, const Affine2& toBody) {
    // The old fixtures must be destroyed through the body that holds them, which can differ from
    // the new one.
    b2Body* previous = rt_->builtOn;
    if (previous)
        for (b2Fixture* f : rt_->fixtures) previous->DestroyFixture(f);
    rt_->fixtures.clear();

    std::vector<ColliderShape> shapes;
    BuildShapes(toBody, shapes);
    b2FixtureDef def;
    def.density = density_;
    def.friction = friction();
    def.restitution = bounciness();
    def.isSensor = isTrigger_;
    // Lets code that is handed a fixture find its collider again.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    for (const ColliderShape& s : shapes) {
        switch (s.kind) {
        case ColliderShape::Kind::Polygon: {
            b2PolygonShape poly;
            poly.Set(s.points.data(), static_cast<int32>(s.points.size()));
            // Never thinner than Box2D's own polygon skin, even when no rounding is asked for.
            poly.m_radius = std::max(s.radius, b2_polygonRadius);
            def.shape = &poly;
            // CreateFixture clones the shape, so the local one may go out of scope.
            rt_->fixtures.push_back(body->CreateFixture(&def));
            break;
        }
        case ColliderShape::Kind::Circle: {
            b2CircleShape circle;
            circle.m_p = s.center;
            circle.m_radius = s.radius;
            def.shape = &circle;
            rt_->fixtures.push_back(body->CreateFixture(&def));
            break;
        }
        case ColliderShape::Kind::Chain: {
            const std::vector<b2Vec2>& v = s.points;
            // Box2D wants a neighbour beyond each end of an open chain. Each end segment is
            // extended straight on: a chain starting (0, 0), (1, 0) gets (-1, 0) before it.
            b2Vec2 prev = v[0] + (v[0] - v[1]);
            b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
            b2ChainShape chain;
            chain.CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
            chain.m_radius = std::max(s.radius, b2_polygonRadius);
            def.shape = &chain;
            rt_->fixtures.push_back(body->CreateFixture(&def));
            break;
        }
        }
    }
    ++rt_->builds;
    // Recorded even when no shape came out, so an empty collider is not rebuilt at every sync.
    rt_->builtOn = body;
    rt_->builtAffine = toBody;
    rt_->builtVersion = rt_->shapeVersion;
    rt_->builtLayer = gameObject()->layer;
    if (rt_->attached) rt_->attached->MarkMassDirty();
}

// Box2D keeps earlier filter decisions for existing contacts, so each fixture has to be told to
// decide again after a layer change.
void Collider2D::Refilter() {
    rt_->builtLayer = gameObject()->layer;
    for (b2Fixture* f : rt_->fixtures) f->Refilter();
}

// ---- shape helpers ----

void Collider2D::AddConvex(std::vector<ColliderShape>& out, const std::vector<b2Vec2>& points, float radius) {
    std::vector<b2Vec2> hull = Hull(points);
    // A hull with more vertices than Box2D allows is dropped whole, not split; callers must pass
    // small convex pieces.
    if (hull.size() < 3 || hull.size() > b2_maxPolygonVertices) return;
    // Slivers with almost no area are left out, because Box2D cannot work out a centroid for them.
    if (std::fabs(Area(hull)) < b2_linearSlop * b2_linearSlop) return;
    ColliderShape s;
    s.kind = ColliderShape::Kind::Polygon;
    s.points = std::move(hull);
    s.radius = radius;
    out.push_back(std::move(s));
}

void Collider2D::AddCircle(std::vector<ColliderShape>& out, b2Vec2 center, float radius) {
    // Written as a negation so that a NaN radius is refused along with zero and negative ones.
    if (!(radius > 0)) return;
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.center = center;
    s.radius = radius;
    out.push_back(std::move(s));
}

void Collider2D::AddChain(std::vector<ColliderShape>& out, std::vector<b2Vec2> points, float radius) {
    // Box2D refuses vertices closer than its slop.
    std::vector<b2Vec2> kept;
    for (b2Vec2 p : points) {
        // A point that is not finite is skipped, which joins its neighbours directly.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!kept.empty() && b2DistanceSquared(p, kept.back()) <= b2_linearSlop * b2_linearSlop) continue;
        kept.push_back(p);
    }
    // One point makes no segment, and the end extension in BuildFixtures reads two vertices.
    if (kept.size() < 2) return;
    // Box2D chains collide on one side only; one chain each way collides on both.
    ColliderShape s;
    s.kind = ColliderShape::Kind::Chain;
    s.radius = radius;
    s.points = kept;
    out.push_back(s);
    std::reverse(kept.begin(), kept.end());
    s.points = std::move(kept);
    out.push_back(std::move(s));
}

} // namespace engine
