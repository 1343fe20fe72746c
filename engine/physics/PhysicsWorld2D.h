#pragma once
// The runtime's 2D world: owns the Box2D world, knows every enabled body, collider, joint and
// constant force, keeps the layer collision matrix and the ignored pairs, and runs the fixed
// step. Components register themselves when enabled; nothing here is game-facing (see
// Physics2D for that). Each runtime has its own, made on first use.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ModuleState.h"

class b2World;
class b2Body;

namespace engine {

class Rigidbody2D;
class Collider2D;
class Joint2D;
class ConstantForce2D;
class ContactTracker;
class GameObject;
class Transform;

class PhysicsWorld2D {
public:
    // The current runtime's world.
    static PhysicsWorld2D& Get();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    b2World& world() { return *world_; }
    b2Body* groundBody() const { return ground_; }

    Vector2 gravity() const;
    void SetGravity(Vector2 gravity);
    int velocityIterations = 8;
    int positionIterations = 3;

    // Layer matrix: layers a and b collide unless ignored. Symmetric.
    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const;
    // Pairs of colliders that never touch.
    void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore);
    bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const;

    // Registration, from the components' OnEnable/OnDisable.
    void AddBody(Rigidbody2D* body);
    void RemoveBody(Rigidbody2D* body);
    void AddCollider(Collider2D* collider);
    void RemoveCollider(Collider2D* collider);
    void AddJoint(Joint2D* joint);
    void RemoveJoint(Joint2D* joint);
    void AddConstantForce(ConstantForce2D* force);
    void RemoveConstantForce(ConstantForce2D* force);

    // Nearest enabled body at or above `transform`.
    Rigidbody2D* BodyAbove(const Transform* transform) const;
    Rigidbody2D* BodyOn(const GameObject* object) const;

    // Brings Box2D in line with the scene: moved transforms teleport their bodies, colliders
    // attach to their body and rebuild when their shape or pose changed, joints connect.
    void SyncTransforms();
    // SyncTransforms when bodies, colliders or joints were added or removed since the last.
    void EnsureStructure() {
        if (structureDirty_) SyncTransforms();
    }
    // One fixed step: sync, constant forces, simulate, poses back to transforms, contacts
    // recorded (delivered by DispatchContacts).
    void Simulate(float dt);
    void DispatchContacts();

    // Enabled colliders in creation order.
    const std::vector<Collider2D*>& colliders();
    ContactTracker& contacts() { return *contacts_; }
    std::uint64_t stepCount() const { return stepCount_; }

private:
    friend class ModuleState<PhysicsWorld2D>;
    PhysicsWorld2D();
    class Listener;
    static std::uint64_t PairKey(const Collider2D* a, const Collider2D* b);
    static void EnsureSystem();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<ContactTracker> contacts_;
    b2Body* ground_ = nullptr;
    std::uint32_t layerMasks_[32];
    std::unordered_set<std::uint64_t> ignoredPairs_;

    std::vector<Rigidbody2D*> bodies_;
    std::unordered_map<const GameObject*, Rigidbody2D*> bodyByObject_;
    std::vector<Collider2D*> colliders_;
    bool collidersSorted_ = true;
    std::vector<Joint2D*> joints_;
    std::vector<ConstantForce2D*> forces_;
    std::uint64_t stepCount_ = 0;
    bool syncing_ = false;
    bool structureDirty_ = false;
};

} // namespace engine
