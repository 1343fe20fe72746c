/*
 * Keeps flat lists of enabled physics components and runs them against one Box2D world. Adding or
 * removing a component edits its list, and adding a body, collider or joint marks the structure
 * dirty; SyncTransforms later brings Box2D up to date in dependency order: bodies, colliders,
 * masses, joints. Simulate syncs first, then applies forces, steps, writes poses back, tests
 * joints and records contacts for a separate DispatchContacts call. The nested listener answers
 * Box2D's filter questions from the layer masks and ignored pairs, and tells components when Box2D
 * destroys their joints or fixtures along with a body.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ConstantForce2D.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

const b2Vec2 kDefaultGravity(0.0f, -9.81f);

// Null when the fixture's user data was left at zero, so callers must check.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Removes the first match only, which suffices because the Add methods refuse duplicates. The
// remaining items keep their order, and a missing item is ignored.
template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// Counts ancestors: 0 for a root, 2 for a grandchild of a root.
int DepthOf(const Transform* t) {
    int depth = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++depth;
    return depth;
}

} // namespace

// Walks Box2D's contact edges, which also cover neighbours whose bounding boxes overlap without
// the shapes touching; those wake too.
void physics_detail::WakeTouching(b2Body* body) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

// Layer and pair filtering, and Box2D's notices about what it destroys with a body.
class PhysicsWorld2D::Listener : public b2ContactFilter, public b2DestructionListener {
public:
    explicit Listener(PhysicsWorld2D& world) : world_(world) {}

    // Box2D asks this when it is about to create a contact and when an existing one is flagged for
    // refiltering, so a changed layer or pair rule needs a Refilter to reach existing contacts.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b) return true;
        if (!world_.LayersCollide(a->gameObject()->layer, b->gameObject()->layer)) return false;
        return !world_.GetIgnoreCollision(a, b);
    }

    // Box2D calls this only for joints that fall with a body, not for those destroyed directly.
    // The user data must hold a Component pointer; the casts then find which kind of owner has to
    // drop its joint pointer.
    void SayGoodbye(b2Joint* joint) override {
        auto* owner = reinterpret_cast<Component*>(joint->GetUserData().pointer);
        if (auto* j = dynamic_cast<Joint2D*>(owner)) j->ForgetJoint(joint);
        else if (auto* rb = dynamic_cast<Rigidbody2D*>(owner)) rb->ForgetJoint(joint);
    }

    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider2D* c = ColliderOf(fixture)) c->ForgetFixture(fixture);
    }

private:
    PhysicsWorld2D& world_;
};

PhysicsWorld2D& PhysicsWorld2D::Get() { return ModuleState<PhysicsWorld2D>::Get(); }

PhysicsWorld2D::PhysicsWorld2D()
    : world_(std::make_unique<b2World>(kDefaultGravity)),
      listener_(std::make_unique<Listener>(*this)),
      contacts_(std::make_unique<ContactTracker>()) {
    world_->SetContactFilter(listener_.get());
    world_->SetDestructionListener(listener_.get());
    b2BodyDef def;
    ground_ = world_->CreateBody(&def);
    // All bits set: every layer starts out colliding with every layer, itself included.
    for (auto& mask : layerMasks_) mask = 0xffffffffu;
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // The runtime destroys its components first; whatever Box2D still holds goes with it.
    world_->SetDestructionListener(nullptr);
    // Members die in reverse order of declaration, so the listener goes before the world, which
    // must not keep pointers to it.
    world_->SetContactFilter(nullptr);
}

Vector2 PhysicsWorld2D::gravity() const { return physics_detail::FromB2(world_->GetGravity()); }

void PhysicsWorld2D::SetGravity(Vector2 gravity) {
    world_->SetGravity(physics_detail::ToB2(gravity));
    // Box2D skips sleeping bodies when it integrates gravity, so without this a resting body would
    // ignore the change.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

// ---- filtering ----

bool PhysicsWorld2D::LayersCollide(int a, int b) const {
    // Layers outside 0 to 31 collide with everything; the test also keeps the array index and the
    // shift in range.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (layerMasks_[a] & (1u << b)) != 0;
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int a, int b) const { return !LayersCollide(a, b); }

void PhysicsWorld2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    // Both rows change to keep the matrix symmetric: ignoring layers 3 and 5 clears bit 5 of mask
    // 3 and bit 3 of mask 5.
    if (ignore) {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    } else {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    }
    for (Collider2D* c : colliders_) {
        int layer = c->gameObject()->layer;
        if (layer == a || layer == b) c->Refilter();
    }
}

// The smaller id goes in the high half, so argument order does not matter: ids 7 and 3 give (3 <<
// 32) | 7 either way round.
std::uint64_t PhysicsWorld2D::PairKey(const Collider2D* a, const Collider2D* b) {
    auto ia = static_cast<std::uint32_t>(a->GetInstanceID());
    auto ib = static_cast<std::uint32_t>(b->GetInstanceID());
    if (ia > ib) std::swap(ia, ib);
    return (static_cast<std::uint64_t>(ia) << 32) | ib;
}

void PhysicsWorld2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    if (!a || !b || a == b) return;
    if (ignore) ignoredPairs_.insert(PairKey(a, b));
    else ignoredPairs_.erase(PairKey(a, b));
    a->Refilter();
    b->Refilter();
}

bool PhysicsWorld2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const {
    // The empty test spares the hash lookup during filtering when no pair is ignored.
    if (!a || !b || ignoredPairs_.empty()) return false;
    return ignoredPairs_.count(PairKey(a, b)) != 0;
}

// ---- registration ----

void PhysicsWorld2D::EnsureSystem() {
    // The first physics component of a runtime plugs the step into its frame loop.
    Runtime* runtime = Runtime::current();
    if (runtime && !runtime->GetSystem<PhysicsSystem>()) runtime->AddSystem(std::make_unique<PhysicsSystem>());
}

void PhysicsWorld2D::AddBody(Rigidbody2D* body) {
    EnsureSystem();
    structureDirty_ = true;
    if (std::find(bodies_.begin(), bodies_.end(), body) != bodies_.end()) return;
    bodies_.push_back(body);
    // The body added last on an object is the one lookups return.
    bodyByObject_[body->gameObject()] = body;
    body->CreateBody(*this);
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* body) {
    structureDirty_ = true;
    auto it = std::find(bodies_.begin(), bodies_.end(), body);
    if (it == bodies_.end()) return;
    // Erased first, so the takeover search below cannot find this same body again.
    bodies_.erase(it);
    auto found = bodyByObject_.find(body->gameObject());
    if (found != bodyByObject_.end() && found->second == body) {
        bodyByObject_.erase(found);
        // Another enabled body on the same object takes over.
        for (Rigidbody2D* other : bodies_)
            if (other->gameObject() == body->gameObject()) bodyByObject_[other->gameObject()] = other;
    }
    // Its colliders fall back to static until the next sync finds them a body; Box2D takes
    // the joints down with the body and tells the listener.
    for (Collider2D* c : colliders_)
        if (c->attachedBody() == body) c->Detach(*this);
    body->DestroyBody(*this);
}

void PhysicsWorld2D::AddCollider(Collider2D* collider) {
    EnsureSystem();
    structureDirty_ = true;
    if (std::find(colliders_.begin(), colliders_.end(), collider) != colliders_.end()) return;
    // Ids stand for creation order. Re-enabling collider 4 while 9 is last breaks the order, so
    // the list is only flagged here and sorted when colliders() is next called. Removal keeps the
    // order and needs no flag.
    if (!colliders_.empty() && colliders_.back()->GetInstanceID() > collider->GetInstanceID()) collidersSorted_ = false;
    colliders_.push_back(collider);
}

void PhysicsWorld2D::RemoveCollider(Collider2D* collider) {
    structureDirty_ = true;
    auto it = std::find(colliders_.begin(), colliders_.end(), collider);
    if (it == colliders_.end()) return;
    colliders_.erase(it);
    // The tracker drops the collider before its fixtures are destroyed.
    contacts_->Forget(collider);
    collider->DestroyFixtures(*this);
}

void PhysicsWorld2D::AddJoint(Joint2D* joint) {
    EnsureSystem();
    structureDirty_ = true;
    if (std::find(joints_.begin(), joints_.end(), joint) == joints_.end()) joints_.push_back(joint);
}

void PhysicsWorld2D::RemoveJoint(Joint2D* joint) {
    structureDirty_ = true;
    EraseOne(joints_, joint);
    joint->DestroyJoint(*this);
}

void PhysicsWorld2D::AddConstantForce(ConstantForce2D* force) {
    EnsureSystem();
    structureDirty_ = true;
    if (std::find(forces_.begin(), forces_.end(), force) == forces_.end()) forces_.push_back(force);
}

void PhysicsWorld2D::RemoveConstantForce(ConstantForce2D* force) { EraseOne(forces_, force); }

const std::vector<Collider2D*>& PhysicsWorld2D::colliders() {
    if (!collidersSorted_) {
        std::sort(colliders_.begin(), colliders_.end(),
                  [](const Collider2D* a, const Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        collidersSorted_ = true;
    }
    return colliders_;
}

Rigidbody2D* PhysicsWorld2D::BodyOn(const GameObject* object) const {
    auto it = bodyByObject_.find(object);
    return it == bodyByObject_.end() ? nullptr : it->second;
}

Rigidbody2D* PhysicsWorld2D::BodyAbove(const Transform* transform) const {
    if (bodyByObject_.empty()) return nullptr;
    // Starts at the transform itself, so a body on the same object wins over one on a parent.
    for (const Transform* t = transform; t; t = t->parent())
        if (Rigidbody2D* rb = BodyOn(t->gameObject())) return rb;
    return nullptr;
}

// ---- stepping ----

void PhysicsWorld2D::SyncTransforms() {
    // A nested call made while syncing returns at once instead of recursing through the lists.
    if (syncing_) return;
    syncing_ = true;
    // Cleared before the work, so a component added or removed during the sync leaves the flag set
    // for the next EnsureStructure.
    structureDirty_ = false;
    for (Rigidbody2D* rb : bodies_) rb->SyncFromTransform();
    for (Collider2D* c : colliders_) c->SyncWithWorld(*this);
    for (Rigidbody2D* rb : bodies_)
        if (rb->massDirty()) rb->UpdateMass();
    for (Joint2D* j : joints_) j->SyncWithWorld(*this);
    syncing_ = false;
}

void PhysicsWorld2D::Simulate(float dt) {
    // Also protects the division by dt further down.
    if (dt <= 0) return;
    SyncTransforms();
    for (ConstantForce2D* f : forces_) f->Apply();
    for (Rigidbody2D* rb : bodies_) rb->PreStep(dt);

    world_->Step(dt, velocityIterations, positionIterations);
    ++stepCount_;

    // Parents first, so that a child body's pose written after its parent's stands.
    std::vector<std::pair<int, Rigidbody2D*>> ordered;
    ordered.reserve(bodies_.size());
    bool nested = false;
    for (Rigidbody2D* rb : bodies_) {
        int depth = DepthOf(rb->transform());
        // When every body sits on a root object the sort is skipped. The stable sort otherwise
        // keeps registration order among bodies of equal depth.
        nested |= depth > 0;
        ordered.emplace_back(depth, rb);
    }
    if (nested)
        std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, rb] : ordered) rb->PostStep(dt);

    // Iterates over a copy, because a joint that breaks may be removed from joints_ during the
    // loop.
    std::vector<Joint2D*> joints = joints_;
    for (Joint2D* j : joints) j->CheckBreak(1.0f / dt);

    // stepCount_ has already advanced, so the first step is recorded as number 1.
    contacts_->Record(*world_, stepCount_);
}

void PhysicsWorld2D::DispatchContacts() { contacts_->Dispatch(); }

} // namespace engine
