/*
 * Compares the collider pairs Box2D reports as touching with those remembered from the step
 * before, and queues enter, stay and exit events. Record runs after a step and fills the queue;
 * Dispatch empties it and hands each event to both sides through Deliver. Forget has to run while
 * a leaving collider can still be reached, because it copies the name, tag and layer that a later
 * exit reports. A pair is stored from the side of the lower instance id, and Deliver flips the
 * vectors for the other side.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Record passes the lower id first, so a pair has one key whichever fixture Box2D lists first: ids
// 3 and 7 give 0x0000000300000007. The cast to 32 unsigned bits keeps a negative id from spreading
// into the other half.
std::uint64_t KeyOf(const Collider2D* a, const Collider2D* b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a->GetInstanceID())) << 32) |
           static_cast<std::uint32_t>(b->GetInstanceID());
}

unsigned BitFor(bool trigger) { return trigger ? Behaviour::kTrigger : Behaviour::kCollision; }

bool ObjectWants(const GameObject* object, unsigned bit) {
    if (!object || !object->activeInHierarchy()) return false;
    for (const Component* c : object->components())
        if ((c->runtimeState().callbackMask & bit) != 0 && dynamic_cast<const Behaviour*>(c)) return true;
    return false;
}

// Whether anyone on the collider's side listens for this kind of contact.
bool SideWants(Collider2D* collider, bool trigger) {
    if (!IsAlive(collider)) return false;
    unsigned bit = BitFor(trigger);
    GameObject* own = collider->gameObject();
    if (ObjectWants(own, bit)) return true;
    Rigidbody2D* body = collider->attachedRigidbody();
    return body && body->gameObject() != own && ObjectWants(body->gameObject(), bit);
}

} // namespace

void ContactTracker::Fill(Party& party, Collider2D* collider) {
    party.collider = Ref<Collider2D>(collider);
    // Kept from the time of contact, so Deliver can still reach the body's object for an exit
    // after the collider has let go of its body.
    party.body = Ref<Rigidbody2D>(collider->attachedRigidbody());
}

void ContactTracker::AddPoints(Pair& pair, b2Contact* contact, bool aIsFixtureA) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const b2Manifold* m = contact->GetManifold();
    b2Body* bodyA = contact->GetFixtureA()->GetBody();
    b2Body* bodyB = contact->GetFixtureB()->GetBody();
    // Box2D's normal points from fixture A to fixture B; ours from b towards a.
    b2Vec2 normal = aIsFixtureA ? -wm.normal : wm.normal;
    for (int i = 0; i < m->pointCount; ++i) {
        ContactPoint2D p;
        p.point = physics_detail::FromB2(wm.points[i]);
        p.normal = physics_detail::FromB2(normal);
        p.separation = wm.separations[i];
        p.normalImpulse = m->points[i].normalImpulse;
        p.tangentImpulse = m->points[i].tangentImpulse;
        // Read while Record runs, so these are the velocities the step left behind, not those of
        // the approach.
        b2Vec2 va = bodyA->GetLinearVelocityFromWorldPoint(wm.points[i]);
        b2Vec2 vb = bodyB->GetLinearVelocityFromWorldPoint(wm.points[i]);
        p.relativeVelocity = physics_detail::FromB2(aIsFixtureA ? va - vb : vb - va);
        pair.points.push_back(p);
    }
}

void ContactTracker::Record(b2World& world, std::uint64_t step) {
    // Makes enters and stays follow the order of Box2D's contact list, since the map's own order
    // is unspecified.
    std::vector<std::uint64_t> touchedOrder;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        Collider2D* ca = ColliderOf(c->GetFixtureA());
        Collider2D* cb = ColliderOf(c->GetFixtureB());
        // Fixtures without a collider are passed over, and so are two fixtures of the same
        // collider.
        if (!ca || !cb || ca == cb) continue;
        bool aIsFixtureA = ca->GetInstanceID() < cb->GetInstanceID();
        Collider2D* lo = aIsFixtureA ? ca : cb;
        Collider2D* hi = aIsFixtureA ? cb : ca;
        auto [it, inserted] = pairs_.try_emplace(KeyOf(lo, hi));
        Pair& pair = it->second;
        bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        if (inserted) {
            Fill(pair.a, lo);
            Fill(pair.b, hi);
            pair.trigger = trigger;
            pair.isNew = true;
        } else if (pair.lastSeen != step && (pair.a.snapshot || pair.b.snapshot)) {
            // One side left the world (disabled, deactivated) and came back before this step.
            pending_.push_back(Event{Kind::Exit, pair.trigger, pair.a, pair.b, {}, {}});
            // The exit just queued holds copies of the old parties with their snapshots, so they
            // can be reset here for the enter that follows.
            pair.a = Party{};
            pair.b = Party{};
            Fill(pair.a, lo);
            Fill(pair.b, hi);
            pair.trigger = trigger;
            pair.isNew = true;
        } else if (pair.lastSeen != step && pair.trigger != trigger) {
            // A collider became a trigger (or stopped being one) while touching: the old kind of
            // contact ends and the new one begins.
            pending_.push_back(Event{Kind::Exit, pair.trigger, pair.a, pair.b, {}, {}});
            pair.trigger = trigger;
            pair.isNew = true;
        }
        // A collider can own several fixtures, hence several contacts in one step. The first
        // contact clears the last step's points and lists the key once; later ones only add
        // points. A new pair starts with lastSeen 0, so a step numbered 0 would not be listed.
        if (pair.lastSeen != step) {
            pair.lastSeen = step;
            pair.points.clear();
            touchedOrder.push_back(it->first);
        }
        if (!pair.trigger) AddPoints(pair, c, aIsFixtureA);
    }

    for (std::uint64_t key : touchedOrder) {
        Pair& pair = pairs_[key];
        Kind kind = pair.isNew ? Kind::Enter : Kind::Stay;
        pair.isNew = false;
        // Stays that neither side listens for are dropped before their points are copied. Enters
        // and exits are queued regardless.
        if (kind == Kind::Stay && !SideWants(pair.a.collider.get(), pair.trigger) &&
            !SideWants(pair.b.collider.get(), pair.trigger))
            continue;
        pair.relativeVelocity = Vector2();
        if (!pair.points.empty()) {
            Vector2 sum;
            for (const ContactPoint2D& p : pair.points) sum += p.relativeVelocity;
            // Plain mean over the points: (2, 0) and (4, 0) give (3, 0).
            pair.relativeVelocity = sum / static_cast<float>(pair.points.size());
        }
        pending_.push_back(Event{kind, pair.trigger, pair.a, pair.b, pair.points, pair.relativeVelocity});
    }

    // Keys are gathered first because erasing inside the loop over the map would invalidate its
    // iterator. Sorting them gives the exits an order that does not depend on hashing.
    std::vector<std::uint64_t> ended;
    for (auto& [key, pair] : pairs_)
        if (pair.lastSeen != step) ended.push_back(key);
    std::sort(ended.begin(), ended.end());
    for (std::uint64_t key : ended) {
        auto it = pairs_.find(key);
        Pair& pair = it->second;
        pending_.push_back(Event{Kind::Exit, pair.trigger, pair.a, pair.b, {}, {}});
        pairs_.erase(it);
    }
}

void ContactTracker::Forget(const Collider2D* collider) {
    for (auto& [key, pair] : pairs_) {
        for (Party* party : {&pair.a, &pair.b}) {
            // The first snapshot stands; a repeated call leaves it as it was.
            if (party->collider.get() != collider || party->snapshot) continue;
            if (GameObject* go = collider->gameObject()) {
                party->name = go->name;
                party->tag = go->tag;
                party->layer = go->layer;
            }
            party->snapshot = true;
        }
    }
}

void ContactTracker::Clear() {
    pairs_.clear();
    pending_.clear();
}

void ContactTracker::Deliver(const Event& event, const Party& self, const Party& other, bool selfIsA) {
    Collider2D* selfCollider = self.collider.get();
    if (!selfCollider) return;
    GameObject* own = selfCollider->gameObject();
    Rigidbody2D* body = selfCollider->attachedRigidbody();
    if (!body) body = self.body.get();
    // The second target is null when the body sits on the same object, so its components do not
    // hear the event twice.
    GameObject* targets[2] = {own, body && body->gameObject() != own ? body->gameObject() : nullptr};

    Collision2D collision;
    if (!event.trigger) {
        collision.collider_ = other.collider;
        collision.otherCollider_ = self.collider;
        collision.rigidbody_ = other.body;
        collision.otherRigidbody_ = self.body;
        // A collider still in the world reports its present name, tag and layer; after Forget the
        // stored copies are used, even if the object lives on.
        if (Collider2D* oc = other.collider.get(); oc && !other.snapshot) {
            collision.name_ = oc->gameObject()->name;
            collision.tag_ = oc->gameObject()->tag;
            collision.layer_ = oc->gameObject()->layer;
        } else {
            collision.name_ = other.name;
            collision.tag_ = other.tag;
            collision.layer_ = other.layer;
        }
        collision.exit_ = event.kind == Kind::Exit;
        collision.contacts_ = event.points;
        collision.relativeVelocity_ = event.relativeVelocity;
        if (!selfIsA) {
            // The points were stored from a's side. For b a normal of (0, 1) becomes (0, -1);
            // positions, separations and impulses hold for both sides.
            for (ContactPoint2D& p : collision.contacts_) {
                p.normal = -p.normal;
                p.relativeVelocity = -p.relativeVelocity;
            }
            collision.relativeVelocity_ = -collision.relativeVelocity_;
        }
    }

    unsigned bit = BitFor(event.trigger);
    for (GameObject* target : targets) {
        if (!IsAlive(target) || !target->activeInHierarchy()) continue;
        // Callbacks may add or destroy components, which would upset a loop over the live list, so
        // weak handles are collected first and each is resolved just before its call.
        std::vector<Ref<Component>> components;
        for (Component* c : target->components())
            if ((c->runtimeState().callbackMask & bit) != 0) components.emplace_back(c);
        for (const Ref<Component>& ref : components) {
            auto* behaviour = dynamic_cast<Behaviour*>(ref.get());
            if (!behaviour || !target->activeInHierarchy()) continue;
            if (event.trigger) {
                Collider2D* otherCollider = other.collider.get();
                switch (event.kind) {
                case Kind::Enter: behaviour->OnTriggerEnter2D(otherCollider); break;
                case Kind::Stay: behaviour->OnTriggerStay2D(otherCollider); break;
                case Kind::Exit: behaviour->OnTriggerExit2D(otherCollider); break;
                }
            } else {
                switch (event.kind) {
                case Kind::Enter: behaviour->OnCollisionEnter2D(collision); break;
                case Kind::Stay: behaviour->OnCollisionStay2D(collision); break;
                case Kind::Exit: behaviour->OnCollisionExit2D(collision); break;
                }
            }
        }
        // A callback may have destroyed this side's collider; the body's object is then not told.
        if (!IsAlive(selfCollider)) return;
    }
}

void ContactTracker::Dispatch() {
    std::vector<Event> events;
    // Taking the queue first lets callbacks clear or refill pending_ without disturbing this loop;
    // what they add waits for the next Dispatch.
    events.swap(pending_);
    for (const Event& e : events) {
        Deliver(e, e.a, e.b, true);
        Deliver(e, e.b, e.a, false);
    }
}

} // namespace engine
