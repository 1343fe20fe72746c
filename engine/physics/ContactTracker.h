#pragma once
// Turns Box2D's touching contacts into enter/stay/exit per pair of colliders, and delivers
// them after the step to every component (enabled or not) of each collider's object and,
// when different, of its body's object, skipping inactive objects. Callbacks may destroy
// objects or change bodies: events hold weak handles and are checked before each call.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision2D.h"

class b2World;
class b2Contact;

namespace engine {

class Collider2D;
class Rigidbody2D;

class ContactTracker {
public:
    // After a step: compares the touching pairs with the previous step's.
    void Record(b2World& world, std::uint64_t step);
    // Delivers what Record found. Safe against changes made by the callbacks.
    void Dispatch();
    // A collider is leaving the world: keep what its exits need to tell.
    void Forget(const Collider2D* collider);
    void Clear();
    std::size_t pairCount() const { return pairs_.size(); }

private:
    struct Party {
        Ref<Collider2D> collider;
        Ref<Rigidbody2D> body;
        std::string name, tag;
        int layer = 0;
        bool snapshot = false; // name/tag/layer hold the values from when it left
    };
    struct Pair {
        Party a, b;       // a has the lower instance id
        bool trigger = false;
        bool isNew = false;
        std::uint64_t lastSeen = 0; // steps count from 1
        std::vector<ContactPoint2D> points; // from a's side (normals from b towards a)
        Vector2 relativeVelocity;           // a's velocity minus b's
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        Party a, b;
        std::vector<ContactPoint2D> points;
        Vector2 relativeVelocity;
    };
    static void Fill(Party& party, Collider2D* collider);
    static void AddPoints(Pair& pair, b2Contact* contact, bool aIsFixtureA);
    static void Deliver(const Event& event, const Party& self, const Party& other, bool selfIsA);

    std::unordered_map<std::uint64_t, Pair> pairs_;
    std::vector<Event> pending_;
};

} // namespace engine
