/*
 * Answers ray, circle and overlap queries against the Box2D world in terms of colliders instead of
 * fixtures. Queries sync pending transforms, gather fixtures, filter them by registration and
 * layer, and reduce several fixtures or chain segments of a collider to one result. Casts combine
 * what already touches the start, at distance 0, with what is met along the way. Results are
 * ordered by distance, then age, and the single-result forms take the first. Settings and stepping
 * pass straight to PhysicsWorld2D.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::kUnlimitedDistance;
using physics_detail::ToB2;

// A miss has no collider, so these accessors give null for it.
Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* RaycastHit2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

namespace {

PhysicsWorld2D& World() { return PhysicsWorld2D::Get(); }

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The filter shared by the queries: it drops fixtures without a collider, colliders that are not
// registered and layers outside the mask.
bool Accepts(const Collider2D* c, std::uint32_t mask) {
    return c && c->registered() && LayerMask(mask).Contains(c->gameObject()->layer);
}

bool OlderFirst(const Collider2D* a, const Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); }

// The id breaks ties so that the order is repeatable; the casts collect hits in an unordered map,
// whose iteration order means nothing.
void SortHits(std::vector<RaycastHit2D>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return OlderFirst(a.collider, b.collider);
    });
}

// Fixtures whose fat bounds touch `box`, in no particular order.
std::vector<b2Fixture*> Candidates(b2AABB box) {
    struct Callback : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } cb;
    World().world().QueryAABB(&cb, box);
    return cb.found;
}

// Colliders for which `test` holds on any fixture child, oldest first.
template <class Test>
std::vector<Collider2D*> Overlaps(b2AABB box, std::uint32_t mask, Test test) {
    // Must come before Candidates, or the broad phase would still hold the old positions of moved
    // objects.
    World().SyncTransforms();
    std::vector<Collider2D*> out;
    for (b2Fixture* f : Candidates(box)) {
        Collider2D* c = ColliderOf(f);
        // A collider can own several fixtures; once one has matched, the others are skipped.
        if (!Accepts(c, mask) || std::find(out.begin(), out.end(), c) != out.end()) continue;
        // A chain has one child per segment, while circles and polygons have a single child. The
        // bounds overlap only suggests a match, so each child gets the exact test until one
        // passes.
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (test(f, i)) {
                out.push_back(c);
                break;
            }
    }
    std::sort(out.begin(), out.end(), OlderFirst);
    return out;
}

std::vector<Collider2D*> OverlapShape(const b2Shape& shape, const b2Transform& xf, std::uint32_t mask) {
    b2AABB box;
    // Child 0 is enough because the callers pass only circles and boxes.
    shape.ComputeAABB(&box, xf, 0);
    return Overlaps(box, mask, [&](b2Fixture* f, int child) {
        return b2TestOverlap(&shape, 0, f->GetShape(), child, xf, f->GetBody()->GetTransform());
    });
}

RaycastHit2D PointHit(Collider2D* c, Vector2 point) {
    RaycastHit2D hit;
    hit.collider = c;
    hit.point = point;
    hit.centroid = point;
    return hit;
}

std::vector<RaycastHit2D> PointHits(Vector2 point, std::uint32_t mask) {
    std::vector<RaycastHit2D> hits;
    for (Collider2D* c : Physics2D::OverlapPointAll(point, mask)) hits.push_back(PointHit(c, point));
    return hits;
}

std::vector<RaycastHit2D> RayHits(Vector2 origin, Vector2 direction, float distance, std::uint32_t mask, bool firstOnly) {
    // A zero direction cannot be normalized, so the cast becomes a point query at the origin.
    if (direction.sqrMagnitude() < 1e-12f) return PointHits(origin, mask);
    Vector2 dir = direction.normalized();
    // Negative distances become 0, and an infinite one is capped because Box2D needs a finite end
    // point.
    float length = std::min(std::max(distance, 0.0f), kUnlimitedDistance);
    // Colliders around the origin are hit at distance 0.
    std::vector<RaycastHit2D> hits = PointHits(origin, mask);
    // Box2D's ray cast reports nothing for a solid shape that contains the start, which is why the
    // point query supplies these hits. With no surface crossed, the normal simply points back
    // along the ray.
    for (RaycastHit2D& h : hits) h.normal = -dir;
    if (length <= 0) return hits;

    struct Callback : b2RayCastCallback {
        std::uint32_t mask;
        std::unordered_map<Collider2D*, RaycastHit2D> nearest;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider2D* c = ColliderOf(f);
            // Returning -1 tells Box2D to carry on as if this fixture were not there.
            if (!Accepts(c, mask)) return -1.0f;
            auto [it, inserted] = nearest.try_emplace(c);
            // Fixtures arrive in no particular order, so a collider met at fractions 0.6 and then
            // 0.2 must end up with 0.2.
            if (inserted || fraction < it->second.fraction) {
                it->second.collider = c;
                it->second.point = FromB2(point);
                it->second.centroid = it->second.point;
                it->second.normal = FromB2(normal);
                it->second.fraction = fraction;
            }
            return 1.0f; // all hits; the nearest per collider is kept
        }
    } cb;
    cb.mask = mask;
    World().world().RayCast(&cb, ToB2(origin), ToB2(origin + dir * length));
    for (auto& [c, hit] : cb.nearest) {
        // A collider may surround the origin with one fixture and have another further along the
        // ray; it keeps its distance 0 hit and is not listed twice.
        bool inside = std::any_of(hits.begin(), hits.end(), [&](const RaycastHit2D& h) { return h.collider == c; });
        if (inside) continue;
        // A fraction of 0.25 on a ray of length 8 is a distance of 2.
        hit.distance = hit.fraction * length;
        hits.push_back(hit);
    }
    SortHits(hits);
    for (RaycastHit2D& h : hits) h.fraction = length > 0 ? h.distance / length : 0;
    // Can only be cut after sorting, since the first fixture reported need not be the nearest.
    if (firstOnly && hits.size() > 1) hits.resize(1);
    return hits;
}

std::vector<RaycastHit2D> CircleHits(Vector2 origin, float radius, Vector2 direction, float distance, std::uint32_t mask) {
    radius = std::max(radius, 0.0f);
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform start(ToB2(origin), b2Rot(0));
    std::vector<RaycastHit2D> hits;
    // Colliders touching the circle at its start come first, at distance 0. This call also syncs
    // the transforms, which the Candidates call below depends on.
    for (Collider2D* c : OverlapShape(circle, start, mask)) {
        RaycastHit2D hit;
        hit.collider = c;
        hit.point = c->ClosestPoint(origin);
        hit.centroid = origin;
        Vector2 away = origin - hit.point;
        // When the closest point coincides with the circle's centre there is no direction between
        // them, so the normal stays zero.
        hit.normal = away.sqrMagnitude() > 1e-12f ? away.normalized() : Vector2();
        hits.push_back(hit);
    }
    // Without a direction or a length there is no sweep, and the starting overlaps are the whole
    // answer.
    if (direction.sqrMagnitude() < 1e-12f) return hits;
    Vector2 dir = direction.normalized();
    float length = std::min(std::max(distance, 0.0f), kUnlimitedDistance);
    if (length <= 0) return hits;

    b2Vec2 end = ToB2(origin + dir * length);
    b2AABB box;
    // Bounds of the whole sweep: a circle of radius 1 going from (0,0) to (10,0) covers (-1,-1) to
    // (11,1).
    box.lowerBound = b2Min(ToB2(origin), end) - b2Vec2(radius, radius);
    box.upperBound = b2Max(ToB2(origin), end) + b2Vec2(radius, radius);
    std::unordered_map<Collider2D*, RaycastHit2D> nearest;
    for (b2Fixture* f : Candidates(box)) {
        Collider2D* c = ColliderOf(f);
        if (!Accepts(c, mask)) continue;
        // Already reported at distance 0 above.
        if (std::any_of(hits.begin(), hits.end(), [&](const RaycastHit2D& h) { return h.collider == c; })) continue;
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            // The fixture stands still as proxy A and the circle moves as proxy B, so lambda is
            // the share of the circle's path covered at contact.
            b2ShapeCastInput in;
            in.proxyA.Set(f->GetShape(), i);
            in.proxyB.Set(&circle, 0);
            in.transformA = f->GetBody()->GetTransform();
            in.transformB = start;
            in.translationB = end - ToB2(origin);
            b2ShapeCastOutput out;
            if (!b2ShapeCast(&out, &in)) continue;
            auto [it, inserted] = nearest.try_emplace(c);
            // Keeps the earliest contact among the collider's fixtures and segments.
            if (!inserted && out.lambda >= it->second.fraction) continue;
            RaycastHit2D& hit = it->second;
            hit.collider = c;
            hit.fraction = out.lambda;
            hit.distance = out.lambda * length;
            hit.point = FromB2(out.point);
            // The centre of the circle at contact, not the contact point: lambda 0.5 on a path of
            // 10 puts it 5 along the direction.
            hit.centroid = origin + dir * hit.distance;
            Vector2 n = FromB2(out.normal);
            // Flipped where needed so that the normal opposes the motion.
            hit.normal = Vector2::Dot(n, dir) > 0 ? -n : n;
        }
    }
    for (auto& [c, hit] : nearest) hits.push_back(hit);
    SortHits(hits);
    return hits;
}

} // namespace

// ---- settings ----

Vector2 Physics2D::gravity() { return World().gravity(); }
void Physics2D::SetGravity(Vector2 gravity) { World().SetGravity(gravity); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return World().GetIgnoreLayerCollision(a, b); }
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { World().IgnoreLayerCollision(a, b, ignore); }

// Bit n is set when the layer collides with layer n, so colliding with only 0 and 8 gives 1 + 256
// = 257.
std::uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    std::uint32_t mask = 0;
    for (int other = 0; other < 32; ++other)
        if (World().LayersCollide(layer, other)) mask |= 1u << other;
    return mask;
}

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) { World().IgnoreCollision(a, b, ignore); }
bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) { return World().GetIgnoreCollision(a, b); }
void Physics2D::SyncTransforms() { World().SyncTransforms(); }

void Physics2D::Simulate(float dt) {
    World().Simulate(dt);
    // Contacts are dispatched once the step has returned, because Box2D does not allow bodies or
    // joints to be created or destroyed during it.
    World().DispatchContacts();
}

// ---- queries ----

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask) {
    World().SyncTransforms();
    auto hits = RayHits(origin, direction, distance, layerMask, true);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask) {
    World().SyncTransforms();
    return RayHits(origin, direction, distance, layerMask, false);
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, std::uint32_t layerMask) {
    // Needs no sync of its own, since CircleHits starts with an overlap query that does it.
    auto hits = CircleHits(origin, radius, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                                   std::uint32_t layerMask) {
    return CircleHits(origin, radius, direction, distance, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, std::uint32_t layerMask) {
    b2Vec2 p = ToB2(point);
    b2AABB box;
    // The broad phase takes a box, so the point gets a tiny one, and TestPoint then decides
    // exactly. Box2D's edge and chain shapes have no interior and fail that test.
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    return Overlaps(box, layerMask, [&](b2Fixture* f, int) { return f->TestPoint(p); });
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    // The list is sorted by age, so this is the oldest collider at the point, not the closest or
    // topmost.
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, std::uint32_t layerMask) {
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0f);
    return OverlapShape(circle, b2Transform(ToB2(center), b2Rot(0)), layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask) {
    auto all = OverlapCircleAll(center, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, std::uint32_t layerMask) {
    b2PolygonShape box;
    // SetAsBox takes half extents. The lower bound keeps a flat or negative size from making a
    // degenerate polygon: size (2, 0) gives half extents 1 and b2_linearSlop.
    box.SetAsBox(std::max(size.x * 0.5f, b2_linearSlop), std::max(size.y * 0.5f, b2_linearSlop));
    return OverlapShape(box, b2Transform(ToB2(point), b2Rot(angle * physics_detail::kDegToRad)), layerMask);
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, std::uint32_t layerMask) {
    auto all = OverlapBoxAll(point, size, angle, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance, std::uint32_t layerMask) {
    World().SyncTransforms();
    std::vector<RaycastHit2D> hits;
    // Colliders are treated as flat shapes at their own z, and a ray parallel to those planes
    // never crosses them at a single point.
    if (std::fabs(ray.direction.z) < 1e-6f) return hits;
    float length = ray.direction.magnitude();
    for (Collider2D* c : World().colliders()) {
        if (!Accepts(c, layerMask)) continue;
        b2Body* body = c->box2dBody();
        if (!body || !body->IsEnabled()) continue; // not simulated: not there
        // From z = -10 with direction (0, 0, 2), a collider at z = 0 gives t = 5; the direction's
        // length of 2 makes that a distance of 10.
        float t = (c->worldZ() - ray.origin.z) / ray.direction.z; // in units of the direction
        float along = t * length;
        // A negative t puts the plane behind the origin.
        if (t < 0 || along > distance) continue;
        Vector3 p = ray.origin + ray.direction * t;
        Vector2 point(p.x, p.y);
        if (!c->OverlapPoint(point)) continue;
        RaycastHit2D hit = PointHit(c, point);
        hit.distance = along;
        // A share of an infinite distance has no meaning, so the fraction is 0 then.
        hit.fraction = std::isinf(distance) ? 0.0f : along / distance;
        hits.push_back(hit);
    }
    // Colliders on the same z plane are equally far along the ray, so among them the older one
    // comes first.
    SortHits(hits);
    return hits;
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, std::uint32_t layerMask) {
    auto hits = GetRayIntersectionAll(ray, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

} // namespace engine
