/*
 * Runs an object's 2D body: settings live in the component and are copied to the Box2D body while
 * there is one, so they outlast it. Around a step the pose goes in a circle: SyncFromTransform
 * takes edits of the transform to the body, PreStep turns pending moves into velocity, and
 * PostStep takes that velocity back, corrects frozen axes and writes the pose to the transform.
 * The last written pose is what tells an outside edit from the body's own motion. Mass is
 * recomputed from the colliders, and reads of it settle pending changes first.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::kDegToRad;
using physics_detail::kRadToDeg;
using physics_detail::ToB2;

namespace {

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
    }
}

// World z-angle (radians) of a transform: the direction of its x axis.
float AngleOf(const Transform* t) {
    // atan2 gives an angle from -pi to pi, while a Box2D angle keeps counting full turns. Code
    // that compares the two must wrap the difference.
    Vector3 right = t->right();
    return std::atan2(right.y, right.x);
}

constexpr float kTwoPi = 6.28318530717958647692f;

} // namespace

// ---- settings ----

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (b2Body* b = rt_->body) {
        // SetType makes Box2D recompute the mass from the fixtures, which drops a set mass or
        // centre, so UpdateMass puts them back. The freeze joint exists only on dynamic bodies and
        // must follow the type too.
        b->SetType(ToB2(type));
        b->SetAwake(true);
        UpdateMass();
        RebuildFreeze();
    }
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool value) {
    simulated_ = value;
    if (b2Body* b = rt_->body) b->SetEnabled(value);
}

float Rigidbody2D::mass() const {
    if (b2Body* b = rt_->body; b && bodyType_ == RigidbodyType2D::Dynamic) {
        SyncMass();
        return b->GetMass();
    }
    return mass_;
}

void Rigidbody2D::SyncMass() const {
    // massDirty is tested after this call, so that a mark made during it is still handled.
    PhysicsWorld2D::Get().EnsureStructure();
    if (rt_->massDirty) const_cast<Rigidbody2D*>(this)->UpdateMass();
}

void Rigidbody2D::SetMass(float mass) {
    // Box2D needs a positive mass and replaces zero or less by 1; with this floor SetMass(0) gives
    // a very light body instead.
    mass_ = std::max(mass, 0.0001f);
    UpdateMass();
}

void Rigidbody2D::SetUseAutoMass(bool value) {
    useAutoMass_ = value;
    UpdateMass();
}

float Rigidbody2D::inertia() const {
    b2Body* b = rt_->body;
    if (!b) return 0.0f;
    SyncMass();
    // Box2D gives the inertia about the body's origin; the subtraction moves it to the centre of
    // mass. With inertia 10, mass 2 and the centre 2 units from the origin the result is 10 - 2 *
    // 4 = 2.
    return b->GetInertia() - b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter());
}

Vector2 Rigidbody2D::centerOfMass() const {
    if (b2Body* b = rt_->body) {
        SyncMass();
        return FromB2(b->GetLocalCenter());
    }
    return customCenterOfMass_.value_or(Vector2());
}

void Rigidbody2D::SetCenterOfMass(Vector2 local) {
    customCenterOfMass_ = local;
    UpdateMass();
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    if (b2Body* b = rt_->body) {
        SyncMass();
        return FromB2(b->GetWorldCenter());
    }
    return position() + centerOfMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (b2Body* b = rt_->body) {
        b->SetGravityScale(scale);
        b->SetAwake(true);
    }
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    if (b2Body* b = rt_->body) b->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    if (b2Body* b = rt_->body) b->SetAngularDamping(angularDrag_);
}

Vector2 Rigidbody2D::velocity() const {
    if (b2Body* b = rt_->body) return FilterFrozen(FromB2(b->GetLinearVelocity()));
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    velocity_ = FilterFrozen(v);
    if (b2Body* b = rt_->body) b->SetLinearVelocity(ToB2(velocity_));
}

float Rigidbody2D::angularVelocity() const {
    if (freezeRotation()) return 0.0f;
    if (b2Body* b = rt_->body) return b->GetAngularVelocity() * kRadToDeg;
    return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = freezeRotation() ? 0.0f : degreesPerSecond;
    if (b2Body* b = rt_->body) b->SetAngularVelocity(angularVelocity_ * kDegToRad);
}

Vector2 Rigidbody2D::position() const {
    if (b2Body* b = rt_->body) return FromB2(b->GetPosition());
    return Vector2(transform()->position());
}

void Rigidbody2D::SetPosition(Vector2 p) {
    if (rt_->body) {
        // Teleport moves only the Box2D body. Writing the transform at once also records the new
        // pose, so the next SyncFromTransform does not take it for an edit.
        Teleport(p, rt_->body->GetAngle());
        WriteTransform();
    } else {
        Vector3 cur = transform()->position();
        transform()->SetPosition(Vector3(p.x, p.y, cur.z));
    }
}

float Rigidbody2D::rotation() const {
    if (b2Body* b = rt_->body) return b->GetAngle() * kRadToDeg;
    return AngleOf(transform()) * kRadToDeg;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (b2Body* b = rt_->body) {
        Teleport(FromB2(b->GetPosition()), degrees * kDegToRad);
        WriteTransform();
    } else {
        transform()->SetRotation(physics_detail::QuaternionFromZ(degrees));
    }
}

// Only records the target; PreStep acts on it. A second call before the step replaces the first.
void Rigidbody2D::MovePosition(Vector2 p) { rt_->movePosition = p; }
void Rigidbody2D::MoveRotation(float degrees) { rt_->moveRotation = degrees * kDegToRad; }

Vector2 Rigidbody2D::FilterFrozen(Vector2 v) const {
    if (frozenX()) v.x = 0;
    if (frozenY()) v.y = 0;
    return v;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    b2Body* b = rt_->body;
    if (!b) return;
    b2Vec2 f = ToB2(FilterFrozen(force));
    if (mode == ForceMode2D::Force)
        b->ApplyForceToCenter(f, true);
    else
        b->ApplyLinearImpulseToCenter(f, true);
}

void Rigidbody2D::AddRelativeForce(Vector2 localForce, ForceMode2D mode) {
    b2Body* b = rt_->body;
    if (!b) return;
    // The force is turned to world axes first because AddForce filters by frozen axes, and those
    // are world axes.
    AddForce(FromB2(b->GetWorldVector(ToB2(localForce))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    b2Body* b = rt_->body;
    if (!b) return;
    // Box2D derives the torque from the filtered force, so the part along a frozen axis adds no
    // spin either.
    b2Vec2 f = ToB2(FilterFrozen(force));
    if (mode == ForceMode2D::Force)
        b->ApplyForce(f, ToB2(worldPoint), true);
    else
        b->ApplyLinearImpulse(f, ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    b2Body* b = rt_->body;
    if (!b || freezeRotation()) return;
    if (mode == ForceMode2D::Force)
        b->ApplyTorque(torque, true);
    else
        b->ApplyAngularImpulse(torque, true);
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
    if (b2Body* b = rt_->body) return FromB2(b->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
    return Vector2();
}

Vector2 Rigidbody2D::GetRelativePoint(Vector2 localPoint) const {
    if (b2Body* b = rt_->body) return FromB2(b->GetWorldPoint(ToB2(localPoint)));
    return Vector2(transform()->TransformPoint(Vector3(localPoint)));
}

Vector2 Rigidbody2D::GetPoint(Vector2 worldPoint) const {
    if (b2Body* b = rt_->body) return FromB2(b->GetLocalPoint(ToB2(worldPoint)));
    return Vector2(transform()->InverseTransformPoint(Vector3(worldPoint)));
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    constraints_ = constraints;
    if (b2Body* b = rt_->body) {
        b->SetFixedRotation(freezeRotation());
        if (freezeRotation()) b->SetAngularVelocity(0);
        b->SetLinearVelocity(ToB2(FilterFrozen(FromB2(b->GetLinearVelocity()))));
        // RebuildFreeze below takes the body's position at this moment as the one to hold.
        rt_->massDirty = true; // fixed rotation resets the inertia
        UpdateMass();
        RebuildFreeze();
    }
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    auto bits = static_cast<std::uint32_t>(constraints_) & ~static_cast<std::uint32_t>(RigidbodyConstraints2D::FreezeRotation);
    if (freeze) bits |= static_cast<std::uint32_t>(RigidbodyConstraints2D::FreezeRotation);
    SetConstraints(static_cast<RigidbodyConstraints2D>(bits));
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetection_ = mode;
    if (b2Body* b = rt_->body) b->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
    // On a live body only NeverSleep makes a difference; StartAsleep is read when a body is
    // created.
    sleepMode_ = mode;
    if (b2Body* b = rt_->body) b->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

bool Rigidbody2D::IsSleeping() const {
    if (b2Body* b = rt_->body) return !b->IsAwake();
    return sleepMode_ == RigidbodySleepMode2D::StartAsleep;
}

void Rigidbody2D::Sleep() {
    if (b2Body* b = rt_->body) b->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (b2Body* b = rt_->body) b->SetAwake(true);
}

void Rigidbody2D::SetSharedMaterial(std::optional<PhysicsMaterial2D> material) {
    sharedMaterial_ = material;
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    for (Collider2D* c : world.colliders())
        if (c->attachedRigidbody() == this) c->SetSharedMaterial(c->sharedMaterial());
}

// ---- lifecycle ----

void Rigidbody2D::OnEnable() { PhysicsWorld2D::Get().AddBody(this); }
void Rigidbody2D::OnDisable() { PhysicsWorld2D::Get().RemoveBody(this); }

void Rigidbody2D::CreateBody(PhysicsWorld2D& world) {
    if (rt_->body) return;
    Transform* t = transform();
    Vector3 p = t->position();
    float angle = AngleOf(t);
    b2BodyDef def;
    def.type = ToB2(bodyType_);
    def.position = b2Vec2(p.x, p.y);
    def.angle = angle;
    // DestroyBody stores the last velocities in these fields, so a body that is removed and
    // created again carries on moving.
    def.linearVelocity = ToB2(FilterFrozen(velocity_));
    def.angularVelocity = freezeRotation() ? 0.0f : angularVelocity_ * kDegToRad;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation();
    def.bullet = collisionDetection_ == CollisionDetectionMode2D::Continuous;
    def.allowSleep = sleepMode_ != RigidbodySleepMode2D::NeverSleep;
    def.awake = sleepMode_ != RigidbodySleepMode2D::StartAsleep;
    def.enabled = simulated_;
    // The cast to Component comes before the pointer becomes an integer, so reading it back must
    // also go through Component. The freeze joint's user data follows the same rule.
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Component*>(this));
    rt_->body = world.world().CreateBody(&def);
    // Starting from the pose the body was made with keeps the first SyncFromTransform from seeing
    // a move.
    rt_->writtenPosition = Vector2(p.x, p.y);
    rt_->writtenAngle = angle;
    rt_->massDirty = true;
    UpdateMass();
    RebuildFreeze();
}

void Rigidbody2D::DestroyBody(PhysicsWorld2D& world) {
    b2Body* b = rt_->body;
    if (!b) return;
    velocity_ = FilterFrozen(FromB2(b->GetLinearVelocity()));
    angularVelocity_ = b->GetAngularVelocity() * kRadToDeg;
    // Box2D destroys a body's joints along with it, which would leave freezeJoint dangling, so the
    // joint goes first.
    if (rt_->freezeJoint) {
        world.world().DestroyJoint(rt_->freezeJoint);
        rt_->freezeJoint = nullptr;
    }
    // Cleared before the destruction, since Box2D reports ending contacts during it and a callback
    // must not find a dying body here.
    rt_->body = nullptr;
    world.world().DestroyBody(b);
    rt_->movePosition.reset();
    rt_->moveRotation.reset();
    rt_->moving = false;
}

void Rigidbody2D::ForgetJoint(b2Joint* joint) {
    // Drops the pointer without destroying anything, for a joint that is already gone;
    // RebuildFreeze or DestroyBody would otherwise destroy it a second time.
    if (rt_->freezeJoint == joint) rt_->freezeJoint = nullptr;
}

void Rigidbody2D::UpdateMass() {
    b2Body* b = rt_->body;
    if (!b) return;
    rt_->massDirty = false;
    // Each update starts again from the fixtures, so the scaling below never builds on an earlier
    // result.
    b->ResetMassData();
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    // Box2D's own figures are already right when neither the mass nor the centre is set by hand.
    if (useAutoMass_ && !customCenterOfMass_) return;
    b2MassData md;
    b->GetMassData(&md);
    float autoMass = md.mass;
    // Mass data holds inertia about the origin, but scaling by mass and moving the centre need it
    // about the centre. With an automatic mass of 2, centre (1, 0) and inertia 3 this gives 3 - 2
    // = 1; a set mass of 4 doubles it to 2.
    float inertiaAtCenter = std::max(0.0f, md.I - autoMass * b2Dot(md.center, md.center));
    float m = useAutoMass_ ? autoMass : mass_;
    if (autoMass > 0) inertiaAtCenter *= m / autoMass;
    b2Vec2 center = customCenterOfMass_ ? ToB2(*customCenterOfMass_) : md.center;
    md.mass = m;
    md.center = center;
    // Without colliders it turns like a disc of radius 0.5 (Box2D needs some inertia).
    if (inertiaAtCenter <= 0) inertiaAtCenter = 0.125f * m;
    // SetMassData expects inertia about the origin again, now for the final mass and centre: 2 + 4
    // * 1 = 6 in the example above.
    md.I = inertiaAtCenter + m * b2Dot(center, center);
    b->SetMassData(&md);
}

// ---- stepping ----

void Rigidbody2D::RebuildFreeze() {
    b2Body* b = rt_->body;
    if (!b) return;
    b2World* world = b->GetWorld();
    if (rt_->freezeJoint) {
        world->DestroyJoint(rt_->freezeJoint);
        rt_->freezeJoint = nullptr;
    }
    rt_->frozenPosition = FromB2(b->GetPosition());
    // Only dynamic bodies are pushed by contacts and joints; for the others, filtering the
    // velocity is enough.
    if (bodyType_ != RigidbodyType2D::Dynamic || (!frozenX() && !frozenY())) return;
    b2Body* ground = PhysicsWorld2D::Get().groundBody();
    b2Vec2 p = b->GetPosition();
    b2JointUserData user;
    user.pointer = reinterpret_cast<uintptr_t>(static_cast<Component*>(this));
    if (frozenX() && frozenY()) {
        b2RevoluteJointDef def;
        def.bodyA = ground;
        def.bodyB = b;
        // The world position serves as the ground body's local anchor, which requires the ground
        // body to sit unrotated at the origin.
        def.localAnchorA = p;
        def.localAnchorB = b2Vec2(0, 0);
        def.userData = user;
        rt_->freezeJoint = world->CreateJoint(&def);
    } else {
        // A point-on-line constraint: the free axis slides, rotation stays free.
        b2WheelJointDef def;
        def.bodyA = ground;
        def.bodyB = b;
        def.localAnchorA = p;
        def.localAnchorB = b2Vec2(0, 0);
        // The axis is the direction left free: with x frozen the body slides along (0, 1).
        def.localAxisA = frozenX() ? b2Vec2(0, 1) : b2Vec2(1, 0);
        // Zero stiffness and damping switch off the wheel joint's spring, which would otherwise
        // pull the body back along the free axis.
        def.stiffness = 0;
        def.damping = 0;
        def.userData = user;
        rt_->freezeJoint = world->CreateJoint(&def);
    }
}

void Rigidbody2D::Teleport(Vector2 position, float angleRadians) {
    b2Body* b = rt_->body;
    if (!b) return;
    b->SetTransform(ToB2(position), angleRadians);
    // SetTransform wakes nothing by itself, so bodies asleep against a moved platform would stay
    // hanging where they were.
    if (bodyType_ != RigidbodyType2D::Dynamic) physics_detail::WakeTouching(b);
    // The old joint is anchored at the old place and would drag the body back, so a teleport sets
    // new held values, on frozen axes too.
    if (frozenX() || frozenY()) RebuildFreeze();
    rt_->frozenPosition = position;
}

void Rigidbody2D::SyncFromTransform() {
    b2Body* b = rt_->body;
    if (!b) return;
    Transform* t = transform();
    Vector3 p = t->position();
    float angle = AngleOf(t);
    // The comparison is with the pose last exchanged, not with the body's, so movement by the
    // simulation does not count as an edit.
    Vector2 written = rt_->writtenPosition;
    // Rounding through parents grows with the distance from the origin (about 10 ulps).
    float tolerance = 1e-5f + 1e-6f * std::max(std::fabs(written.x), std::fabs(written.y));
    // The remainder wraps the difference to half a turn either way: from 3.1 to -3.1 is a turn of
    // about 0.08, not -6.2.
    float turn = std::remainder(angle - rt_->writtenAngle, kTwoPi);
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) return; // nothing sane to go to
    bool moved = std::fabs(p.x - written.x) > tolerance || std::fabs(p.y - written.y) > tolerance;
    bool turned = std::fabs(turn) > 1e-4f;
    if (!moved && !turned) return;
    // The body takes the nearest equivalent angle and keeps its full turns: at 7.0 with the
    // transform reading 1.0, the wrapped difference is about 0.283 and the new angle 7.283. A part
    // that did not change keeps the body's own value, free of the transform's rounding.
    float newAngle = turned ? b->GetAngle() + std::remainder(angle - b->GetAngle(), kTwoPi) : b->GetAngle();
    Vector2 newPos = moved ? Vector2(p.x, p.y) : FromB2(b->GetPosition());
    Teleport(newPos, newAngle);
    b->SetAwake(true);
    rt_->writtenPosition = Vector2(p.x, p.y);
    rt_->writtenAngle = angle;
}

void Rigidbody2D::PreStep(float dt) {
    b2Body* b = rt_->body;
    // A disabled body or a step of no length leaves pending moves waiting; the check also guards
    // the divisions by dt.
    if (!b || !b->IsEnabled() || dt <= 0) return;
    if (rt_->movePosition || rt_->moveRotation) {
        if (bodyType_ != RigidbodyType2D::Static) {
            // PostStep puts these back, so a move leaves no speed behind.
            rt_->velocityBeforeMove = FromB2(b->GetLinearVelocity());
            rt_->angularVelocityBeforeMove = b->GetAngularVelocity();
            b2Vec2 v = b->GetLinearVelocity();
            // The speed that covers the distance in exactly one step: from 1 to 3 with dt 0.02 is
            // 100 units per second.
            if (rt_->movePosition) v = ToB2(FilterFrozen((*rt_->movePosition - FromB2(b->GetPosition())) / dt));
            float w = b->GetAngularVelocity();
            // The difference is not wrapped, so a move from 350 to 10 degrees turns back through
            // 340.
            if (rt_->moveRotation && !freezeRotation()) w = (*rt_->moveRotation - b->GetAngle()) / dt;
            b->SetLinearVelocity(v);
            b->SetAngularVelocity(w);
            b->SetAwake(true);
            rt_->moving = true;
            // Only kinematic bodies are placed exactly on the target afterwards; a dynamic one may
            // have been stopped by a contact and stays where the solver left it.
            if (bodyType_ == RigidbodyType2D::Kinematic) {
                rt_->moveTarget = rt_->movePosition;
                if (!freezeRotation()) rt_->moveTargetAngle = rt_->moveRotation;
            }
        }
        // Cleared for static bodies as well, so a move asked of one is dropped rather than kept
        // for a later change of type.
        rt_->movePosition.reset();
        rt_->moveRotation.reset();
    }
    if (frozenX() || frozenY()) b->SetLinearVelocity(ToB2(FilterFrozen(FromB2(b->GetLinearVelocity()))));
}

void Rigidbody2D::PostStep(float) {
    b2Body* b = rt_->body;
    if (!b) return;
    if (b->IsEnabled() && bodyType_ == RigidbodyType2D::Dynamic && (frozenX() || frozenY())) {
        // The joint holds the axis against the solver; this removes what drift is left.
        b2Vec2 p = b->GetPosition();
        b2Vec2 held = p;
        if (frozenX()) held.x = rt_->frozenPosition.x;
        if (frozenY()) held.y = rt_->frozenPosition.y;
        if (held.x != p.x || held.y != p.y) b->SetTransform(held, b->GetAngle());
        b->SetLinearVelocity(ToB2(FilterFrozen(FromB2(b->GetLinearVelocity()))));
    }
    if (rt_->moving) {
        rt_->moving = false;
        // Box2D caps a step's travel; a kinematic move still ends on its target.
        if (rt_->moveTarget || rt_->moveTargetAngle) {
            // A move of only position or only rotation leaves the other at what the step produced.
            b2Vec2 p = rt_->moveTarget ? ToB2(*rt_->moveTarget) : b->GetPosition();
            if (frozenX()) p.x = b->GetPosition().x;
            if (frozenY()) p.y = b->GetPosition().y;
            b->SetTransform(p, rt_->moveTargetAngle ? *rt_->moveTargetAngle : b->GetAngle());
            rt_->moveTarget.reset();
            rt_->moveTargetAngle.reset();
        }
        // This is the velocity from before the step, so whatever the step added to it, gravity
        // included, goes too.
        b->SetLinearVelocity(ToB2(FilterFrozen(rt_->velocityBeforeMove)));
        b->SetAngularVelocity(freezeRotation() ? 0.0f : rt_->angularVelocityBeforeMove);
    }
    // Comes last so that the transform receives the corrected pose.
    WriteTransform();
}

void Rigidbody2D::WriteTransform() {
    b2Body* b = rt_->body;
    if (!b) return;
    Vector2 p = FromB2(b->GetPosition());
    float angle = b->GetAngle();
    // The exact comparison leaves the transform of a resting body untouched.
    bool moved = p.x != rt_->writtenPosition.x || p.y != rt_->writtenPosition.y;
    bool turned = std::remainder(angle - rt_->writtenAngle, kTwoPi) != 0.0f;
    if (!moved && !turned) return;
    Transform* t = transform();
    if (moved) {
        float z = t->position().z;
        t->SetPosition(Vector3(p.x, p.y, z));
    }
    // Written only after a turn, because it replaces the transform's whole rotation.
    if (turned) t->SetRotation(physics_detail::QuaternionFromZ(angle * kRadToDeg));
    // Records the body's values, not what the transform reads back; the tolerance in
    // SyncFromTransform absorbs the rounding between them.
    rt_->writtenPosition = p;
    rt_->writtenAngle = angle;
}

} // namespace engine
