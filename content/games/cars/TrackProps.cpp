/*
 * Dresses one piece of track with the props a car meets on it. DressTrackPiece takes the game's
 * list of ten dressings, picks one by index and runs it; the dressing calls small builders with x
 * positions along the road, and each builder hangs its objects on the piece at the road's height
 * there. What happens during a race is left to the track scripts: the builders give them pictures,
 * colliders, sounds and particles, and wire gates to them with lambdas or with method names as
 * strings. Several builders keep an object switched off until its script's fields are filled and
 * then switch it on, an order to keep when adding fields.
 */
#include "content/games/cars/TrackProps.h"

#include <cmath>
#include <functional>
#include <memory>

#include "content/games/cars/CarsSceneParts.h"
#include "content/games/cars/CarsTemplates.h"
#include "content/kit/Art.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/kits/terrain/TerrainMesh.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/track/BalloonExplode.h"
#include "src/cars/track/CakeSplash.h"
#include "src/cars/track/Cave.h"
#include "src/cars/track/CenterOfMass.h"
#include "src/cars/track/CollisionObject.h"
#include "src/cars/track/DragableObjects.h"
#include "src/cars/track/ContactProps.h"
#include "src/cars/track/Creatures.h"
#include "src/cars/track/FallingStar.h"
#include "src/cars/track/Followers.h"
#include "src/cars/track/GooConnector.h"
#include "src/cars/track/GooSegment.h"
#include "src/cars/track/GooSlowdownCar.h"
#include "src/cars/track/GooStickTrigger.h"
#include "src/cars/track/LeavesAndSplashes.h"
#include "src/cars/track/LoopScript.h"
#include "src/cars/track/MovingScenery.h"
#include "src/cars/track/PlaceAtRoad.h"
#include "src/cars/track/RoughRoad.h"
#include "src/cars/track/SceneryEvents.h"
#include "src/cars/track/SpeedUps.h"
#include "src/cars/track/Stalker.h"
#include "src/cars/track/StarOnRoad.h"
#include "src/cars/track/TrackSounds.h"
#include "src/cars/track/Trampline.h"
#include "src/cars/track/TriggerEventController.h"
#include "src/shell/sounds/Sound.h"

namespace playroom::content::cars_content {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace track = cars::track;

namespace {

// Sorting orders: the road draws at 2, the car at 4 to 6.
constexpr int kBehindRoad = 1;
// Between the road at 2 and the car's lowest order of 4, so these pictures cover the road while
// the car drives over them.
constexpr int kOnRoad = 3;
// One above the car's highest order of 6, so pickups and loose things are drawn over the car.
constexpr int kBeforeCar = 7;

// The road's height at local x, between the path's points.
float RoadY(const std::vector<Vector2>& road, float x) {
    // No points gives height 0, so props on a piece without a road line are placed as if on flat
    // ground.
    if (road.empty()) return 0;
    // Left of the first point the road counts as level; the last return does the same to the
    // right, so an x outside the path still gets a usable height.
    if (x <= road.front().x) return road.front().y;
    for (std::size_t i = 1; i < road.size(); ++i) {
        // Stops at the first point at or beyond x, which needs the points sorted by rising x. On
        // arriving at i, x is already known to be greater than road[i - 1].x, so the division
        // below has a width above zero even when two points share an x.
        if (x > road[i].x) continue;
        // With points (0, 0) and (10, 2), x = 4 gives t = 0.4 and a height of 0.8.
        const float t = (x - road[i - 1].x) / (road[i].x - road[i - 1].x);
        return road[i - 1].y + (road[i].y - road[i - 1].y) * t;
    }
    return road.back().y;
}

// What a builder needs to know about the piece. `road` is a reference to the caller's points, so a
// Piece must not be kept, or captured by a listener, beyond the DressTrackPiece call that made it.
struct Piece {
    GameObject* object;
    const std::vector<Vector2>& road;

    // Turns a distance along the road and a height above it into a position local to the piece:
    // where the road is 2 high at x = 8, At(8, 0.4f) gives (8, 2.4, 0). `z` is passed through
    // unchanged.
    Vector3 At(float x, float above, float z = 0) const { return {x, RoadY(road, x) + above, z}; }
    // The position is local to the piece, so results of At fit as they are and the prop moves
    // along when the piece is laid elsewhere.
    GameObject* Child(const std::string& name, Vector3 at) const {
        GameObject* child = GameObject::Create(name, object->transform());
        child->transform()->SetLocalPosition(at);
        return child;
    }
};

// Offset and scale concern the picture alone. Collider sizes are set separately on the owner, so
// rescaling a picture leaves the area the car touches as it was, and the two have to be kept in
// step by hand.
engine::SpriteRenderer* Picture(GameObject* owner, const std::string& picture, float scale, int order,
                                Vector3 offset = {}) {
    return MakeCarsSprite("Picture", owner->transform(), picture, offset, order, scale);
}

// A trigger reports the car without stopping it. Props that should be hit or driven on add their
// own solid collider instead of calling this.
engine::BoxCollider2D* Trigger(GameObject* owner, Vector2 size, Vector2 offset = {}) {
    auto* box = owner->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetOffset(offset);
    box->SetIsTrigger(true);
    return box;
}

// The emitter gets a child object of its own, so one prop can carry two of them, as the cake and
// the cones do. It is left stopped and does not loop; the script given the returned pointer
// decides when it bursts.
engine::ParticleSystem* Particles(GameObject* owner, engine::Color colour, float size = 0.3f) {
    auto* particles = GameObject::Create("Particles", owner->transform())->AddComponent<engine::ParticleSystem>();
    particles->main.startColor = colour;
    particles->main.startSize = size;
    particles->main.loop = false;
    particles->Stop();
    return particles;
}

// Puts the whole list on the sound and makes the first clip the current one, so the order of the
// list matters. With an empty list the current clip is left untouched.
Sound* Voice(GameObject* owner, std::vector<std::string> clips) {
    auto* sound = owner->AddComponent<Sound>();
    for (const std::string& clip : clips) sound->clips.emplace_back(Art::Clip(clip));
    if (!sound->clips.empty()) sound->clip = sound->clips.front();
    return sound;
}

// Play-on-awake is turned off so the prop stays silent when the piece appears; the clip waits for
// a script to play it.
engine::AudioSource* Source(GameObject* owner, const std::string& clip) {
    auto* source = owner->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = Art::Clip(clip);
    return source;
}

// An idle state and named one-shot states that return to it; `events` are called at a state's end.
struct OneShot {
    // Name of the state, to be matched exactly by a script that plays it by name.
    const char* state;
    // With null no transition leads into the state, so it has to be played by name from a script.
    const char* trigger; // a trigger parameter that starts it, or null
    // Name of the method called near the state's end; with null the state carries no event.
    const char* endEvent = nullptr;
};

// Builds a fresh controller for each call, so no two props share one. For {"Boom", kBoom,
// "DestroyBalloon"} it holds the states Idle and Boom, a trigger parameter that leads to Boom, a
// DestroyBalloon event and a timed way back to Idle. Names in `bools` become parameters and
// nothing more: no transition built here reads them.
engine::AnimatorController* OneShots(std::vector<OneShot> shots, std::vector<const char*> bools = {}) {
    auto* controller = engine::Object::New<engine::AnimatorController>();
    using P = engine::AnimatorControllerParameterType;
    engine::AnimatorControllerLayer layer;
    layer.defaultState = "Idle";
    engine::AnimatorState idle;
    idle.name = "Idle";
    idle.loop = true;
    layer.states.push_back(idle);
    for (const char* b : bools) controller->parameters.push_back({b, P::Bool});
    for (const OneShot& shot : shots) {
        engine::AnimatorState state;
        state.name = shot.state;
        state.length = 0.6f;
        if (shot.endEvent) {
            engine::AnimationEvent end;
            // Just inside the state's length of 0.6, so the event comes before the state has run
            // out and given way to Idle.
            end.time = 0.55f;
            end.functionName = shot.endEvent;
            state.events.push_back(end);
        }
        // The state is copied into the layer here, so its event has to be added before this line.
        layer.states.push_back(state);
        engine::AnimatorTransition back;
        back.from = shot.state;
        back.to = "Idle";
        // The way back has no condition: the state plays through and then returns to Idle by
        // itself.
        back.hasExitTime = true;
        layer.transitions.push_back(back);
        if (shot.trigger) {
            controller->parameters.push_back({shot.trigger, P::Trigger});
            engine::AnimatorTransition start;
            start.to = shot.state;
            // The start names a target and a trigger but no source state, unlike the way back,
            // which names both ends.
            start.conditions.push_back({engine::AnimatorConditionMode::If, shot.trigger, 0});
            layer.transitions.push_back(start);
        }
    }
    // The layer is copied in last, when its states and transitions are complete; anything added to
    // the local one afterwards would not reach the controller.
    controller->layers.push_back(layer);
    return controller;
}

// Returns the animator because some callers still need it: the mole and the farm animals disable
// it, the cave collects those of its bats.
engine::Animator* Animate(GameObject* owner, engine::AnimatorController* controller) {
    auto* animator = owner->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    return animator;
}

// ---- What the car drives through ------------------------------------------------------------------

void SpeedStrip(const Piece& p, float x, float force) {
    // The object sits 0.4 above the road and its trigger is 1.2 high, so it reaches from 0.2 below
    // the road line to 1.0 above it. `force` comes from the caller: 2400 for a plain strip,
    // kLoopPush before a loop.
    GameObject* strip = p.Child("SpeedUp", p.At(x, 0.4f));
    Picture(strip, "track_speed", 1, kOnRoad, {0, -0.3f, 0});
    Trigger(strip, {2, 1.2f});
    Voice(strip, {"sounds/whoosh"});
    strip->AddComponent<track::SpeedUps>()->force = force;
}

void JumpPad(const Piece& p, float x) {
    GameObject* pad = p.Child("JumpPad", p.At(x, 0.2f));
    Picture(pad, "track_pad", 1, kOnRoad, {0, -0.1f, 0});
    Trigger(pad, {1.6f, 0.6f});
    // The pad's spring plays once; its end switches the pad on again.
    Animate(pad, OneShots({{"Jump", nullptr, "SwitchOnCollider"}}, {"Jump"}));
    auto* jump = pad->AddComponent<track::Trampline>();
    jump->force = 30; // an impulse: about 7 m/s upwards for a car of 4
    // The same name as the state and the bool given to OneShots above; rename them together.
    jump->parametr = "Jump";
}

void ShoutPad(const Piece& p, float x) {
    // A solid hump: the shout comes when a wheel leaves it fast.
    GameObject* pad = p.Child("ShoutPad", p.At(x, 0));
    Picture(pad, "track_pad", 1, kOnRoad, {0, 0.1f, 0});
    // Layer and tag are those the builders here give to solid ground, so the hump counts as road
    // for whatever tests either of them.
    pad->layer = kRoadLayer;
    pad->tag = "Road";
    // The ends lie 0.05 under the road line and the middle 0.25 above it, so on a level stretch a
    // wheel rolls up a slope and meets no upright edge.
    pad->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-1.2f, -0.05f}, {0, 0.25f}, {1.2f, -0.05f}});
    pad->AddComponent<track::JumpingPlatform>();
}

// Made of two objects over the same stretch: a trigger that carries the downward force, and a
// solid strip that carries the sounds.
void RoughStretch(const Piece& p, float x, float length) {
    GameObject* rough = p.Child("RoughRoad", p.At(x, 0.3f));
    // Tiles are laid 3 apart from the left end and shifted by half a tile. A length of 9 starts
    // them at -4.5, -1.5 and 1.5, with centres at -3, 0 and 3; a length of 8 also takes three.
    for (float dx = -length / 2; dx < length / 2; dx += 3)
        Picture(rough, "track_rough", 1, kOnRoad, {dx + 1.5f, -0.3f, 0});
    Trigger(rough, {length, 0.8f});
    rough->AddComponent<track::OffRoad>()->forceDown = -40;
    // The rattle: a thin solid strip on the road that the wheels knock.
    GameObject* rattle = p.Child("RoughRoadBumps", p.At(x, 0));
    rattle->layer = kRoadLayer;
    rattle->tag = "Road";
    // One straight line, 0.02 above the road height at the middle of the stretch. It does not
    // follow bends in the road, so the stretch needs level ground.
    rattle->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-length / 2, 0.02f}, {length / 2, 0.02f}});
    Voice(rattle, {"sounds/click", "sounds/pop"});
    rattle->AddComponent<track::OffRoadSound>();
}

void Crates(const Piece& p, float x, int count) {
    for (int i = 0; i < count; ++i) {
        // The boxes are 1 high and the first centre is 0.5 up, so on level ground the crates stand
        // one on another. Each is shifted 0.2 to the right: three crates at x = 12 stand at 12,
        // 12.2 and 12.4 and make a slightly leaning tower.
        GameObject* crate = p.Child("Crate" + std::to_string(i), p.At(x + 0.2f * i, 0.5f + 1.0f * i));
        Picture(crate, "track_crate", 1, kBeforeCar);
        // The tag comes from DragableObjects itself, so crate and drag cannot drift apart over its
        // spelling.
        crate->tag = track::DragableObjects::kDragableTag;
        crate->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        // Light beside a car of 4, so a knock scatters the stack instead of stopping the car.
        crate->AddComponent<engine::Rigidbody2D>()->SetMass(0.3f);
        Source(crate, "sounds/click");
        auto* loose = crate->AddComponent<track::CollisionObject>();
        loose->addForceOnCollide = true;
        loose->disableCollisionCarOnCollide = true;
    }
}

// A strand lying across the road: its end catches the rear wheel, stretches and tears.
track::GooSegment* GooStrand(const Piece& p, float length, Vector3 at) {
    GameObject* strand = p.Child("Goo", at);
    // Switched off while it is put together, so that its scripts do not wake before the ends,
    // widths and curves are set.
    strand->SetActive(false);
    Picture(strand, "track_goo", 0.6f, kOnRoad, {length / 2, 0, 0});
    auto* segment = strand->AddComponent<track::GooSegment>();
    // Builds one end: a small round trigger that can stick to the rear wheel, with its own
    // particles for when it lets go. `dx` is measured from the strand's start.
    auto makeEnd = [&](const char* name, float dx, bool active) {
        GameObject* end = GameObject::Create(name, strand->transform());
        end->transform()->SetLocalPosition({dx, 0, 0});
        auto* trigger = end->AddComponent<engine::CircleCollider2D>();
        trigger->SetRadius(0.35f);
        trigger->SetIsTrigger(true);
        auto* stick = end->AddComponent<track::GooStickTrigger>();
        stick->_isActive = active;
        stick->_targetStickObject = track::StickToObjects::RearWheel;
        stick->_unstickParticle = Particles(end, {0.45f, 0.85f, 0.25f, 1}, 0.2f);
        return stick;
    };
    // The start begins inactive and the far end active, so it is the far end that is ready to
    // catch the wheel.
    segment->_startStickTrigger = makeEnd("Start", 0, false);
    segment->_endStickTrigger = makeEnd("End", length, true);
    segment->_width = 0.5f;
    segment->_unstickDistance = 4;
    // The three curves all begin and end at 1 and differ in the middle: 1 at rest, 0.25 when
    // stretched, 0.6 when stretched while joined to another strand. A torn-off strand thus thins
    // more than a joined one.
    segment->_normalCurve = engine::AnimationCurve{{0, 1}, {0.5f, 1}, {1, 1}};
    segment->_stretchedCurve = engine::AnimationCurve{{0, 1}, {0.5f, 0.25f}, {1, 1}};
    segment->_stretchedConnectedCurve = engine::AnimationCurve{{0, 1}, {0.5f, 0.6f}, {1, 1}};
    auto* slow = strand->AddComponent<track::GooSlowdownCar>();
    slow->slowDownMultiplier = 0.7f;
    // Wakes the strand with its fields filled. The caller receives it already active.
    strand->SetActive(true);
    return segment;
}

void GooPatch(const Piece& p, float x) {
    // Together with the pair below, a patch takes up the road from x to x + 5.6: this strand
    // covers x to x + 1.2 and the pair starts at x + 3.2. Leave that much room before the next
    // prop.
    GooStrand(p, 1.2f, p.At(x, 0.35f));
    // A pair joined in the middle that the car pulls apart.
    GameObject* pair = p.Child("GooPair", p.At(x + 4, 0.35f));
    // Kept off until the connector has both strands. The strands are children of the piece, not of
    // this object, so switching it off does not affect them.
    pair->SetActive(false);
    track::GooSegment* a = GooStrand(p, 0.8f, p.At(x + 3.2f, 0.35f));
    track::GooSegment* b = GooStrand(p, 0.8f, p.At(x + 4.8f, 0.35f));
    a->_isConnected = b->_isConnected = true;
    auto* connector = pair->AddComponent<track::GooConnector>();
    connector->_SegmentA = a;
    connector->_SegmentB = b;
    connector->_breakDistance = 3;
    connector->_unstickParticle = Particles(pair, {0.45f, 0.85f, 0.25f, 1}, 0.25f);
    pair->SetActive(true);
}

// Two and a half times the 2400 of the plain speed strips.
constexpr float kLoopPush = 6000;

// A loop-the-loop standing on a flat stretch, entered from the left. The climb and the descent are
// separate colliders so the car can drive in through the descent and out through the climb.
void Loop(const Piece& p, float centreX, float radius) {
    // The ring's lowest point on the road. Everything in the loop except the run-up strip is
    // placed relative to it, with the ring's centre at (0, radius).
    const Vector3 bottom = p.At(centreX, 0);
    GameObject* loop = p.Child("Loop", bottom);
    // Scale 1 fits a ring 4 across, so a radius of 3.2 gives 6.4 / 4 = 1.6.
    Picture(loop, "track_loop", radius * 2 / 4.0f, kBehindRoad, {0, radius, 1});
    // Angles are in radians from the ring's centre, 0 pointing right and growing anticlockwise, so
    // -pi/2 is the bottom of the ring, at (0, 0) of the loop.
    auto arc = [&](const char* name, float from, float to) {
        GameObject* half = GameObject::Create(name, loop->transform());
        half->layer = kRoadLayer;
        half->tag = "Road";
        std::vector<Vector2> points;
        // Runs to 24 inclusive: 25 points make 24 segments, and the last lands on the `to` angle
        // itself. The climb's 240 degrees come out as steps of 10.
        for (int i = 0; i <= 24; ++i) {
            const float a = from + (to - from) * static_cast<float>(i) / 24;
            points.emplace_back(radius * std::cos(a), radius + radius * std::sin(a));
        }
        auto* edge = half->AddComponent<engine::EdgeCollider2D>();
        edge->SetPoints(points);
        // Both halves begin disabled, so neither blocks the way in; from then on LoopScript is in
        // charge of them.
        edge->SetEnabled(false);
        return edge;
    };
    constexpr float kPi = 3.14159265f;
    auto* script = loop->AddComponent<track::LoopScript>();
    // The halves overlap round the top, so both wheels have road under them when they swap.
    script->firstPc = arc("Climb", -kPi / 2, kPi * 5 / 6);
    // The car climbs the right side and comes down the left. The climb runs from the bottom, at
    // -90 degrees, over the top to 150; the descent from 45 over the top to 270, which is the
    // bottom again. Between 45 and 150 they lie on the same circle, and the swap has to happen
    // there.
    script->secondPc = arc("Descent", kPi / 4, kPi * 3 / 2);
    Voice(loop, {"sounds/pop", "sounds/whoosh"});
    // The gates hold the script through this reference and test it on every call, so a gate that
    // finds no script does nothing.
    engine::Ref<track::LoopScript> ref(script);
    // The run-up: a push that brings even a car starting from rest round the top.
    SpeedStrip(p, centreX - radius - 3.5f, kLoopPush);

    // Makes a gate at a place relative to the ring's bottom and runs `call` when something enters
    // it. For a loop at 17 with radius 3.2 the run-up strip covers 9.3 to 11.3 and the entry gate
    // 11.5 to 12.1, so the push comes before the entry.
    auto relay = [&](const char* name, Vector2 at, Vector2 size, std::function<void(track::LoopScript&)> call) {
        GameObject* gate = GameObject::Create(name, loop->transform());
        gate->transform()->SetLocalPosition({at.x, at.y, 0});
        Trigger(gate, size);
        auto* relayTo = gate->AddComponent<track::TriggerEventController>();
        relayTo->colliderEnter.AddListener([ref, call] {
            if (track::LoopScript* s = ref.get()) call(*s);
        });
    };
    // Entry, left of the ring; a car that rolled back out of the climb gets its control back here.
    relay("LoopEntry", {-radius - 2, 0.8f}, {0.6f, 2}, [](track::LoopScript& s) {
        // Without a car or a body `body` stays null and the test below fails, so the crossing is
        // treated as a normal entry.
        const cars::core::CarWheel* car = cars::core::CarWheel::instance.get();
        const engine::Rigidbody2D* body = car ? car->rb2d.get() : nullptr;
        // Already in the loop and moving left means the car came back down the climb. It then gets
        // the calls of a full lap in the same order, ChangeCollider before ExitLoop.
        if (s._inLoop && body && body->velocity().x < 0) {
            s.ChangeCollider();
            s.ExitLoop();
        } else {
            s.EnterLoop();
        }
    });
    // The swap, once the whole car is past the top (a third of the way down the far side).
    const float swapAt = radius - 1;
    // The factors are the cosine and sine of 120 degrees, 30 past the top and inside the stretch
    // where both halves exist. With radius 3.2 swapAt is 2.2, which puts the gate at (-1.1, 5.1).
    relay("LoopTop", {-swapAt * 0.5f, radius + swapAt * 0.866f}, {1.2f, 1.2f},
          [](track::LoopScript& s) { s.ChangeCollider(); });
    // Halfway up the climb, with the box reaching from the rim 1.6 inwards, so the car meets it
    // before the top.
    relay("LoopSide", {radius - 0.8f, radius}, {1.6f, 1.2f}, [](track::LoopScript& s) { s.PlayHeroSound(); });
    // Exit, right of the bottom: only once the descent carries the car.
    relay("LoopExit", {1.5f, 0.8f}, {0.6f, 2}, [](track::LoopScript& s) {
        // The car crosses this gate twice: first on its way from the bottom into the climb, then
        // on leaving. The descent is enabled only on the second pass; without this test the loop
        // would end before it began.
        if (s.secondPc && s.secondPc->enabled()) s.ExitLoop();
    });
}

// ---- Pickups and what reacts to the car -------------------------------------------------------------

void Stars(const Piece& p, float x, int count) {
    for (int i = 0; i < count; ++i) {
        // Stars stand 1.5 apart and alternate between 1.6 and 2.0 above the road: three from x =
        // 22 are at 22, 23.5 and 25, the middle one higher.
        GameObject* star = p.Child("StarOnRoad" + std::to_string(i), p.At(x + 1.5f * i, 1.6f + 0.4f * (i % 2)));
        // Off until the pickup has its picture, particles and sound, as with the goo strands.
        star->SetActive(false);
        Trigger(star, {0.9f, 0.9f});
        auto* pickup = star->AddComponent<track::StarOnRoad>();
        // Names the picture's own object and not the whole star, so the particles and the voice
        // stay outside what this field refers to.
        pickup->star = Picture(star, "spark", 0.9f, kBeforeCar)->gameObject();
        pickup->particle = Particles(star, {1, 0.9f, 0.3f, 1}, 0.25f);
        pickup->canMove = true;
        pickup->_soundPlayer = Voice(star, {"sounds/pop"});
        star->SetActive(true);
    }
}

void ShootingStar(const Piece& p, float x) {
    GameObject* star = p.Child("ShootingStar", p.At(x, 5));
    star->SetActive(false);
    // The star hangs 5 above the road, out of the car's reach, so the trigger is moved down by 3:
    // it reaches from 6 above the road to 2 below it, and the car sets it off by passing
    // underneath.
    Trigger(star, {3, 8}, {0, -3});
    auto* fly = star->AddComponent<track::FallingStar>();
    fly->_star = Picture(star, "spark", 1.2f, kBeforeCar)->gameObject();
    GameObject* tail = GameObject::Create("Tail", star->transform());
    tail->transform()->SetLocalPosition({-0.4f, 0, 0});
    fly->_tail = tail;
    fly->_explosionParticles = Particles(star, {1, 0.95f, 0.6f, 1});
    fly->_xEndPosition = 8;
    fly->_yEndPosition = 3;
    fly->_starRotation = 360;
    Voice(star, {"sounds/whoosh"});
    star->SetActive(true);
}

void Balloons(const Piece& p, float x) {
    for (int i = 0; i < 2; ++i) {
        GameObject* balloon = p.Child("Balloon" + std::to_string(i), p.At(x + 2.5f * i, 2.2f + 0.6f * i));
        Picture(balloon, "track_balloon", 1, kBeforeCar, {0, -0.4f, 0});
        Trigger(balloon, {0.7f, 0.9f});
        // The burst ends by removing the balloon.
        Animate(balloon, OneShots({{"Boom", track::BalloonExplode::kBoom, "DestroyBalloon"}}));
        // DestroyBalloon is called by name from the burst's end event, so that name has to exist
        // among the balloon's scripts.
        balloon->AddComponent<track::BalloonExplode>();
    }
}

void Cake(const Piece& p, float x) {
    GameObject* cake = p.Child("Cake", p.At(x, 0.5f));
    Picture(cake, "track_cake", 1, kBeforeCar);
    Trigger(cake, {1.2f, 1});
    auto* splash = cake->AddComponent<track::CakeSplash>();
    splash->splashLeft = Particles(cake, {1, 0.6f, 0.75f, 1});
    splash->splashRight = Particles(cake, {1, 0.6f, 0.75f, 1});
    // The script receives the bare clip; no sound component or audio source is put on the cake
    // here.
    splash->cakeSound = Art::Clip("sounds/pop");
}

void Gifts(const Piece& p, float x) {
    for (int i = 0; i < 2; ++i) {
        GameObject* holder = p.Child("GiftHolder" + std::to_string(i), p.At(x + 3.0f * i, 0.5f));
        // The gift is a child of its holder, and the particles and the sound source sit on the
        // holder. Switching off or removing the gift therefore does not cut off its own burst.
        GameObject* gift = GameObject::Create("Gift", holder->transform());
        Picture(gift, "track_gift", 1, kBeforeCar);
        Trigger(gift, {1, 1});
        auto* burst = gift->AddComponent<track::GiftExploding>();
        burst->explode = Particles(holder, {0.98f, 0.85f, 0.2f, 1});
        burst->soundFX = Source(holder, "sounds/pop");
    }
}

void Cones(const Piece& p, float x) {
    GameObject* cones = p.Child("Cones", p.At(x, 0.6f));
    Picture(cones, "track_cone", 1, kBeforeCar, {-0.6f, 0, 0});
    Picture(cones, "track_cone", 1, kBeforeCar, {0.6f, 0, 0});
    // One trigger spans both cones, from -1 to 1 around x, so a single pass sets off the pair and
    // its two fireworks.
    Trigger(cones, {2, 1.2f});
    auto* fire = cones->AddComponent<track::ConesFirework>();
    fire->ConeFirework = Particles(cones, {1, 0.4f, 0.2f, 1});
    fire->ConeFirework1 = Particles(cones, {0.3f, 0.7f, 1, 1});
    fire->ConeSound = Source(cones, "sounds/pop");
}

void Post(const Piece& p, float x) {
    GameObject* post = p.Child("Post", p.At(x, 1));
    Picture(post, "flag", 0.8f, kBehindRoad);
    Trigger(post, {1, 2});
    post->AddComponent<track::AnimationObjectOnDetect>();
}

void Flags(const Piece& p, float x) {
    GameObject* flags = p.Child("CurveFlags", p.At(x, 1.2f));
    Picture(flags, "flag", 0.7f, kBehindRoad);
    Trigger(flags, {1.5f, 2.4f});
    // With no shots the controller still has its looping Idle, so the animator has a valid state
    // to be in.
    Animate(flags, OneShots({}));
    Voice(flags, {"sounds/whoosh"});
    flags->AddComponent<track::CurveFlags>();
}

void Mole(const Piece& p, float x) {
    GameObject* mole = p.Child("Mole", p.At(x, 0.2f));
    Picture(mole, "track_creature", 0.6f, kBehindRoad);
    Trigger(mole, {1.5f, 1.5f});
    // Neither state has a trigger, so the script has to play them by name.
    auto* animator = Animate(mole, OneShots({{"Mole", nullptr}, {"MoleInHole", nullptr}}));
    // Begins disabled, so the mole stays still until something enables its animator.
    animator->SetEnabled(false);
    Source(mole, "sounds/pop");
    mole->AddComponent<track::Mole>();
}

void Swing(const Piece& p, float x) {
    GameObject* swing = p.Child("Swing", p.At(x, 1));
    Picture(swing, "upgrade_balloon_blue", 1, kBehindRoad);
    Trigger(swing, {1.5f, 2});
    // The bool has to carry the same name as the one handed to the script on the next line.
    Animate(swing, OneShots({}, {"IsTouched"}));
    swing->AddComponent<track::OnColliderPlayAnimation>()->boolParameterValue = "IsTouched";
}

void Animals(const Piece& p, float x) {
    GameObject* field = p.Child("Animals", p.At(x, 0));
    field->AddComponent<track::PlayAnimation>();
    for (const char* name : {"Sheep", "Cow"}) {
        // The first letter decides the side: the sheep goes 1.2 to the left, any other name 1.2 to
        // the right. Another animal in the list would need a place of its own or it would stand on
        // the cow.
        GameObject* animal = p.Child(name, p.At(x + (name[0] == 'S' ? -1.2f : 1.2f), 0.6f, 0.5f));
        Picture(animal, "track_creature", 0.8f, kBehindRoad);
        // Both animals get both states, so a script can ask either of them for either name; as
        // with the mole, the animator waits disabled.
        auto* animator = Animate(animal, OneShots({{"SheepScream", nullptr}, {"Cow", nullptr}}));
        animator->SetEnabled(false);
        Trigger(animal, {1.2f, 1.2f});
        animal->AddComponent<track::PlayAnimation>();
    }
    GameObject* pigeons = p.Child("PigeonAnim", p.At(x + 4, 0.4f));
    Picture(pigeons, "track_creature", 0.4f, kBehindRoad);
    Trigger(pigeons, {1.5f, 1});
    // The flight ends by calling Reset by name, after which the birds return to Idle.
    Animate(pigeons, OneShots({{"Fly", nullptr, "Reset"}}));
    pigeons->AddComponent<track::Pigeon>();
    pigeons->AddComponent<track::PlayAnimation>();
}

void Dandelion(const Piece& p, float x) {
    GameObject* flower = p.Child("Dandelion", p.At(x, 0.4f));
    Picture(flower, "spark", 0.5f, kBehindRoad);
    Picture(flower, "spark", 0.4f, kBehindRoad, {0, 0.2f, 0});
    Trigger(flower, {1, 1});
    flower->AddComponent<track::Dandelion>()->dandelionParticle = Particles(flower, {1, 1, 1, 1}, 0.15f);
}

void LeafTree(const Piece& p, float x) {
    GameObject* tree = p.Child("LeafTree", p.At(x, 1.4f, 0.5f));
    Picture(tree, "tree", 1.2f, kBehindRoad);
    Trigger(tree, {2, 3});
    auto* leaves = tree->AddComponent<track::TreeLeafFall>();
    leaves->leaf = Particles(tree, {0.85f, 0.55f, 0.15f, 1}, 0.2f);
    leaves->offset = {0, 1, 0};
}

void Puddle(const Piece& p, float x) {
    GameObject* water = p.Child("Puddle", p.At(x, 0.1f));
    Picture(water, "track_puddle", 1, kOnRoad);
    Trigger(water, {3, 0.6f});
    auto* splash = water->AddComponent<track::WaterParticles>();
    splash->splash = Particles(water, {0.4f, 0.7f, 1, 1}, 0.2f);
    splash->soundFX = Source(water, "sounds/whoosh");
    water->AddComponent<track::WaterCulling>();
    // A separate object, so that the mud sounds have an audio source of their own and do not share
    // the one that plays the splash.
    GameObject* mud = p.Child("MudSounds", p.At(x, 0));
    mud->AddComponent<engine::AudioSource>()->playOnAwake = false;
    mud->AddComponent<track::SoundMudWater>();
}

void Bridge(const Piece& p, float x) {
    // The bridge is a picture with triggers; no solid collider is added, so the car goes on
    // driving on the road line. At x = 12 it spans 9 to 15, and the bell's gate follows at 15.5 to
    // 16.5.
    GameObject* bridge = p.Child("Bridge", p.At(x, 0.6f));
    Picture(bridge, "shelf", 3, kOnRoad, {0, -0.5f, 0});
    Trigger(bridge, {6, 1.2f});
    auto* sounds = bridge->AddComponent<track::BridgeSounds>();
    sounds->birds = Art::Clip("sounds/pop");
    sounds->columnPass = Art::Clip("sounds/click");
    // Covers the same area as the bridge's own trigger. As a second object it keeps its audio
    // source and its dust apart from the bridge's sounds.
    GameObject* planks = p.Child("BridgePlanks", p.At(x, 0.6f));
    Trigger(planks, {6, 1.2f});
    planks->AddComponent<engine::AudioSource>()->clip = Art::Clip("sounds/whoosh");
    auto* dust = planks->AddComponent<track::BridgeParticlesController>();
    dust->_particles = {Particles(planks, {0.7f, 0.6f, 0.45f, 1}, 0.2f)};
    dust->_audioClip = Art::Clip("sounds/whoosh");
    GameObject* bell = p.Child("PassingBell", p.At(x + 4, 1));
    Trigger(bell, {1, 2});
    Voice(bell, {"sounds/click"});
    bell->AddComponent<track::SoundOnCollider>();
}

// ---- Construction site -------------------------------------------------------------------------------

void Mixer(const Piece& p, float x) {
    GameObject* mixer = p.Child("ConcreteMixer", p.At(x, 0.9f, 0.5f));
    Picture(mixer, "truck_grey", 0.8f, kBehindRoad);
    Trigger(mixer, {2.4f, 1.2f}); // tapped, never in the car's way
    // Each Tap trigger runs one spin, which falls back to Idle by itself.
    Animate(mixer, OneShots({{"Spin", "Tap"}}));
    mixer->AddComponent<track::ConcreteMixerCar>();
}

void Cracks(const Piece& p, float x) {
    // A cracking slab: the relay's event picks the crack to play.
    GameObject* slab = p.Child("Cracks", p.At(x, 0.3f));
    Picture(slab, "track_rough", 0.8f, kOnRoad, {0, -0.25f, 0});
    Trigger(slab, {2, 0.8f});
    Animate(slab, OneShots({{"Crack1", "crack1"}, {"Crack2", "crack2"}}));
    auto* crack = slab->AddComponent<track::CrackAnimation>();
    auto* relay = slab->AddComponent<track::TriggerEventController>();
    // Bound by method name with 1 as the argument. Renaming the method would still compile here
    // and break at run time; the same holds for the other AddPersistent calls in these builders.
    relay->colliderEnter.AddPersistent(crack, "SetIntAnimation", 1);
    slab->AddComponent<track::AnimatorKeeper>();
}

void Crane(const Piece& p, float x) {
    GameObject* crane = p.Child("Crane", p.At(x, 3, 1));
    Picture(crane, "track_lantern", 1, kBehindRoad);
    crane->AddComponent<track::AnimationChinaLightern>()->speed = 0.6f;
    // The antenna's ends are two empty objects, 6 above the road and on it. The wire gets their
    // transforms, so its course is set by moving them and not the wire.
    GameObject* top = p.Child("AntennaTop", p.At(x, 6, 1));
    GameObject* mount = p.Child("AntennaMount", p.At(x, 0, 1));
    auto* wire = p.Child("AntennaWire", p.At(x, 0, 1))->AddComponent<engine::LineRenderer>();
    wire->widthMultiplier = 0.08f;
    auto* antenna = wire->gameObject()->AddComponent<track::AntenaBody>();
    antenna->_top = top->transform();
    antenna->_mount = mount->transform();
    antenna->_lineRenderer = wire;
    // A site light that the animation plays when the car passes.
    GameObject* light = p.Child("SiteLight", p.At(x + 3, 1.5f));
    Picture(light, "track_lantern", 0.5f, kBehindRoad);
    Trigger(light, {1, 3});
    Animate(light, OneShots({{"Blink", nullptr}}));
    auto* play = light->AddComponent<track::AnimationPlay>();
    light->AddComponent<track::TriggerEventController>()->colliderEnter.AddPersistent(play, "PlayAnimation");
    auto* lamp = light->AddComponent<track::AnimatorEnable>();
    // The animator is looked up on the light, so this has to come after Animate has added it.
    lamp->animator = light->GetComponent<engine::Animator>();
}

void CakeMoment(const Piece& p, float x) {
    // An invisible gate without a picture: passing it calls PlayCakeAnimationHero. The
    // construction list puts it at 6 and the cake itself at 18, so the moment comes well before
    // the cake.
    GameObject* stand = p.Child("CakeMoment", p.At(x, 1));
    Trigger(stand, {1, 2});
    auto* moment = stand->AddComponent<track::PlayCakeAnimation>();
    moment->cakeSound = Art::Clip("sounds/pop");
    stand->AddComponent<track::TriggerEventController>()->colliderEnter.AddPersistent(moment, "PlayCakeAnimationHero");
}

void HeavyCrate(const Piece& p, float x) {
    // A crate weighted at its base so it tips over rather than rolls.
    GameObject* crate = p.Child("HeavyCrate", p.At(x, 0.6f));
    Picture(crate, "track_crate", 1.2f, kBeforeCar);
    crate->tag = track::DragableObjects::kDragableTag;
    // The box is 1.2 high and its centre 0.6 up, so the crate starts with its base on the road.
    crate->AddComponent<engine::BoxCollider2D>()->SetSize({1.2f, 1.2f});
    crate->AddComponent<engine::Rigidbody2D>()->SetMass(0.4f);
    GameObject* weight = GameObject::Create("CentreOfMass", crate->transform());
    // 0.2 above the crate's base, which lies at -0.6. Being a child, the point turns with the
    // crate.
    weight->transform()->SetLocalPosition({0, -0.4f, 0});
    crate->AddComponent<track::CenterOfMass>()->centerOfMass = weight->transform();
    auto* loose = crate->AddComponent<track::CollisionObject>();
    loose->addForceOnCollide = true;
    loose->disableCollisionCarOnCollide = true;
}

void WorkLights(const Piece& p, float x) {
    GameObject* lights = p.Child("WorkLights", p.At(x, 2.5f, 0.5f));
    // The glow is a child and the script sits on the parent, so switching the glow off leaves the
    // script running.
    GameObject* glow = GameObject::Create("Lights", lights->transform());
    Picture(glow, "spark", 1, kBehindRoad);
    lights->AddComponent<track::DeactivatingLight>()->_lights = glow;
}

// ---- Christmas -------------------------------------------------------------------------------------

void Elf(const Piece& p, float x) {
    GameObject* elf = p.Child("Elf", p.At(x, 0.6f, 0.3f));
    Picture(elf, "driver_Christmas", 0.6f, kBehindRoad);
    Trigger(elf, {1, 1.5f});
    Animate(elf, OneShots({{"Happy", "Happy"}}));
    auto* walker = elf->AddComponent<track::ElfController>();
    walker->speed = 0.5f;
    // It starts walking when the car comes near.
    GameObject* near = p.Child("ElfStart", p.At(x - 6, 1));
    Trigger(near, {1, 2});
    near->AddComponent<track::TriggerEventController>()->colliderEnter.AddPersistent(walker, "Enable");
}

void Penguin(const Piece& p, float x) {
    GameObject* penguin = p.Child("Penguin", p.At(x, 0.6f));
    Picture(penguin, "track_penguin", 0.6f, kBeforeCar);
    // Solid, unlike the elf's trigger: the car really hits the penguin, and with a mass of 0.3 it
    // is easily thrown.
    penguin->AddComponent<engine::CapsuleCollider2D>();
    penguin->AddComponent<engine::Rigidbody2D>()->SetMass(0.3f);
    Animate(penguin, OneShots({}, {"isFly"}));
    Voice(penguin, {"sounds/pop"});
    penguin->AddComponent<track::Penguin>()->particle = Particles(penguin, {1, 1, 1, 1}, 0.2f);
}

void SnowKids(const Piece& p, float x) {
    GameObject* kid = p.Child("SnowKid", p.At(x, 0.5f, 0.4f));
    Picture(kid, "driver_Christmas", 0.5f, kBehindRoad);
    auto* play = kid->AddComponent<track::SnowKidsAnimation>();
    // The three points start from the position Child has just set, so they include the road's
    // height. At x = 10 on a road of height 0 the kid stands at (10, 0.5), jumps to (10, 1.5),
    // falls back to (10, 0.5) and leaves for (16, 0.5). The last point keeps the height of the
    // start and does not follow the road.
    play->jumpPoint = {kid->transform()->localPosition().x, kid->transform()->localPosition().y + 1};
    play->fallPoint = {kid->transform()->localPosition().x, kid->transform()->localPosition().y};
    play->movePoint = {kid->transform()->localPosition().x + 6, kid->transform()->localPosition().y};
    play->shouldRotate = true;
    // The car passing makes it jump; the one after the first leaves the field.
    GameObject* near = p.Child("SnowKidTrigger", p.At(x - 2, 1));
    Trigger(near, {1, 2});
    auto* relay = near->AddComponent<track::TriggerEventController>();
    relay->colliderEnter.AddPersistent(play, "Jump");
    relay->colliderExit.AddPersistent(play, "Move");
}

// ---- Halloween -------------------------------------------------------------------------------------

void Cave(const Piece& p, float x, float length) {
    GameObject* cave = p.Child("Cave", p.At(x, 0, -0.5f));
    // Scale 1 belongs to a cave 6 long, so a length of 12 doubles the picture. The sprite is kept
    // because the script works on it as its mask.
    auto* mask = Picture(cave, "track_cave", length / 6, kBeforeCar, {0, 2, 0});
    auto* caveScript = cave->AddComponent<track::Cave>();
    caveScript->caveMaskSprite = mask;
    Animate(cave, OneShots({}, {"ShouldFadeOut", "ShouldFadeIn"}));
    for (int i = 0; i < 2; ++i) {
        GameObject* bat = GameObject::Create("Bat", cave->transform());
        bat->transform()->SetLocalPosition({-1.0f + 2.0f * i, 3.2f, 0});
        Picture(bat, "track_bat", 0.4f, kBeforeCar);
        // The script collects the bats' animators. Fly has no trigger, so it has to be played by
        // name.
        caveScript->batAnimators.emplace_back(Animate(bat, OneShots({{"Fly", nullptr}})));
    }
    auto relay = [&](const char* name, float dx, const char* method) {
        GameObject* gate = GameObject::Create(name, cave->transform());
        gate->transform()->SetLocalPosition({dx, 1, 0});
        Trigger(gate, {0.6f, 2});
        gate->AddComponent<track::TriggerEventController>()->colliderEnter.AddPersistent(caveScript, method);
    };
    // The gates stand at the two ends: a cave at 15 with length 12 is entered at 9 and left at 21.
    relay("CaveIn", -length / 2, "EnterCave");
    relay("CaveOut", length / 2, "ExitCave");
}

void Chaser(const Piece& p, float x) {
    GameObject* ghost = p.Child("Chaser", p.At(x, 1.5f, -0.2f));
    Picture(ghost, "track_bat", 0.8f, kBeforeCar);
    Trigger(ghost, {1.5f, 3});
    Animate(ghost, OneShots({{"Hide", nullptr}}));
    auto* chase = ghost->AddComponent<track::Stalker>();
    // Has to equal the state's name in the controller above.
    chase->_hideAnimation = "Hide";
    chase->_maxDistanceDelta = 0.15f;
}

void Eyes(const Piece& p, float x) {
    GameObject* eyes = p.Child("StalkingEyes", p.At(x, 2.5f, 0.5f));
    auto* watch = eyes->AddComponent<track::StalkingEye>();
    for (int i = 0; i < 2; ++i) {
        GameObject* socket = GameObject::Create("Eye", eyes->transform());
        socket->transform()->SetLocalPosition({-0.35f + 0.7f * i, 0, 0});
        Picture(socket, "track_eye", 0.5f, kBehindRoad);
        GameObject* pupil = GameObject::Create("Pupil", socket->transform());
        // A child of its socket, so it moves within the eye, and one order higher so the eye does
        // not cover it.
        Picture(pupil, "track_pupil", 0.5f, kBehindRoad + 1);
        watch->eyes.push_back({socket->transform(), pupil->transform(), 0.08f});
    }
}

// ---- The sky of a piece --------------------------------------------------------------------------------

void Lantern(const Piece& p, float x, float height) {
    GameObject* lantern = p.Child("Lantern", p.At(x, height, 2));
    Picture(lantern, "track_lantern", 0.8f, kBehindRoad);
    lantern->AddComponent<track::AnimationChinaLightern>();
}

void Airship(const Piece& p, float x) {
    GameObject* ship = p.Child("Airship", p.At(x, 9, 6));
    Picture(ship, "track_cloud", 1.2f, kBehindRoad - 1);
    ship->AddComponent<track::ArshipMove>()->time = 6;
}

void Clouds(const Piece& p) {
    GameObject* sky = p.Child("Clouds", {0, 0, 8});
    auto* clouds = sky->AddComponent<track::CloudsGenerator>();
    for (int i = 0; i < 3; ++i) {
        // The clouds are children of the piece, beside the generator's object and not under it;
        // they start at x = 6, 15 and 24, each a little higher than the one before.
        GameObject* cloud = p.Child("Cloud" + std::to_string(i), p.At(6.0f + 9.0f * i, 8.0f + i, 8));
        Picture(cloud, "track_cloud", 1.5f, kBehindRoad - 2);
        clouds->cloudsPool.emplace_back(cloud->AddComponent<track::Cloud>());
    }
    clouds->speed = -0.6f;
}

void FlyingRow(const Piece& p, float startX) {
    GameObject* row = p.Child("FlyingObjects", {0, 0, 0});
    auto* generator = row->AddComponent<track::FlyingObjectsGenerator>();
    for (int i = 0; i < 3; ++i) {
        GameObject* flyer = p.Child("Flyer" + std::to_string(i), {0, 0, 0});
        Picture(flyer, "track_bat", 0.5f, kBehindRoad - 1);
        // The flyers wait inactive at the piece's origin. The generator is given the start, step
        // and heights, so no position is set here.
        flyer->SetActive(false);
        generator->flyingObjects.emplace_back(flyer);
    }
    generator->step = 8;
    generator->startPositionX = startX;
    generator->spawnPositionY = 7;
    generator->spawnPositionRangeY = 1.5f;
    generator->spawnPositionZ = 5;
    generator->initializeOnStart = true;
}

void LevelFollower(const Piece& p, float from, float to) {
    // A moon kept level with the car over this stretch of the road.
    GameObject* moon = p.Child("Moon", p.At(from, 10, 20));
    // Order -2: behind the clouds at -1, the airship and flyers at 0 and the roadside props at 1.
    Picture(moon, "track_eye", 3, kBehindRoad - 3);
    auto* follow = moon->AddComponent<track::FollowScenode>();
    follow->leftHLimit = from;
    follow->rightHLimit = to;
}

void Garland(const Piece& p, float x) {
    // Two posts with a sign kept halfway between them.
    GameObject* left = p.Child("GarlandLeft", p.At(x - 2, 2.5f, 0.5f));
    GameObject* right = p.Child("GarlandRight", p.At(x + 2, 2.8f, 0.5f));
    Picture(left, "flag", 0.5f, kBehindRoad);
    Picture(right, "flag", 0.5f, kBehindRoad);
    GameObject* sign = p.Child("GarlandSign", p.At(x, 2.6f, 0.5f));
    Picture(sign, "spark", 0.8f, kBehindRoad);
    // On a level road the posts' midpoint is 2.65 up, so the 2.6 given to the sign is no more than
    // a starting place. The sign serves as both start and end point, since one object is placed
    // and nothing is stretched between two.
    auto* keep = sign->AddComponent<track::FixTrack>();
    keep->isLocal = true;
    keep->point1 = left->transform();
    keep->point2 = right->transform();
    keep->startPoint = sign->transform();
    keep->endPoint = sign->transform();
}

void Trees(const Piece& p) {
    // Trees scattered along the road surface, planted the first time the piece is laid.
    GameObject* tree = GameObject::CreateTemplate("RoadTree");
    MakeCarsSprite("Picture", tree->transform(), "tree", {0, 1.2f, 0}, kBehindRoad, 0.9f);
    auto* planter = p.object->AddComponent<track::PlaceAtRoad>();
    // The road mesh has to be on the piece before it is dressed, because it is looked up here
    // once.
    planter->f2D = p.object->GetComponent<engine::TerrainMesh>();
    planter->tree1 = tree;
}

// ---- Which piece carries what -------------------------------------------------------------------------

using Dressing = std::function<void(const Piece&)>;

// Ten candidate pieces per game; the generator lays six of them in a random order, so the
// families a race must meet (stars, a loop, goo) stand on several pieces.
std::vector<Dressing> CityPieces() {
    // An entry's place in the list is the index DressTrackPiece receives, so inserting or moving
    // one changes what the later pieces carry. The x values count along the piece's own road.
    return {
        [](const Piece& p) {
            // With its run-up the loop takes the road from 9.3 to about 20.2; the stars come after
            // it.
            Loop(p, 17, 3.2f);
            Stars(p, 24, 2);
        },
        [](const Piece& p) {
            ShoutPad(p, 8);
            // The pad throws the car towards the balloons, which hang 2.2 and 2.8 above the road
            // at 22 and 24.5.
            JumpPad(p, 20);
            Balloons(p, 22);
        },
        [](const Piece& p) {
            RoughStretch(p, 12, 9);
            Stars(p, 22, 3);
        },
        [](const Piece& p) {
            Crates(p, 12, 3);
            Post(p, 22);
            Flags(p, 26);
        },
        [](const Piece& p) {
            GooPatch(p, 8);
            Stars(p, 20, 2);
        },
        [](const Piece& p) {
            Puddle(p, 10);
            LeafTree(p, 20);
            Dandelion(p, 25);
        },
        [](const Piece& p) {
            Animals(p, 8);
            Mole(p, 20);
            Swing(p, 25);
        },
        [](const Piece& p) {
            Bridge(p, 12);
            Cake(p, 24);
        },
        [](const Piece& p) {
            GooPatch(p, 6);
            ShootingStar(p, 20);
            Lantern(p, 15, 6);
        },
        [](const Piece& p) {
            Stars(p, 6, 3);
            SpeedStrip(p, 16, 2400);
            // Shares its stretch with the speed strip, which works because the airship and the
            // clouds are 8 or more above the road and further back.
            Airship(p, 15);
            Clouds(p);
        },
    };
}

std::vector<Dressing> ConstructionPieces() {
    // Works like the city list: ten entries, chosen by position.
    return {
        [](const Piece& p) {
            Mixer(p, 10);
            Cracks(p, 22);
        },
        [](const Piece& p) {
            Cones(p, 8);
            JumpPad(p, 20);
        },
        [](const Piece& p) {
            HeavyCrate(p, 10);
            Crates(p, 20, 2);
        },
        [](const Piece& p) {
            Crane(p, 10);
            Stars(p, 20, 3);
        },
        [](const Piece& p) { RoughStretch(p, 15, 12); },
        [](const Piece& p) {
            CakeMoment(p, 6);
            Cake(p, 18);
        },
        [](const Piece& p) {
            WorkLights(p, 10);
            Puddle(p, 20);
        },
        [](const Piece& p) {
            GooPatch(p, 8);
            Stars(p, 22, 2);
        },
        [](const Piece& p) {
            SpeedStrip(p, 10, 2400);
            ShoutPad(p, 22);
        },
        [](const Piece& p) {
            // The calls need not follow the road: each builder goes by its own x, and here the
            // stars at 8 and 9.5 come before the cones at 20.
            Cones(p, 20);
            Stars(p, 8, 2);
        },
    };
}

std::vector<Dressing> ChristmasPieces() {
    return {
        [](const Piece& p) {
            Gifts(p, 8);
            Stars(p, 20, 2);
        },
        [](const Piece& p) { Elf(p, 16); },
        [](const Piece& p) {
            Penguin(p, 12);
            Stars(p, 22, 2);
        },
        [](const Piece& p) {
            SnowKids(p, 10);
            // The garland spans 20 to 24, beyond 16, where the leaving kid stops.
            Garland(p, 22);
        },
        [](const Piece& p) {
            Gifts(p, 14);
            ShootingStar(p, 24);
        },
        [](const Piece& p) {
            Balloons(p, 10);
            Lantern(p, 20, 5);
        },
        [](const Piece& p) { JumpPad(p, 15); },
        [](const Piece& p) {
            Penguin(p, 20);
            Stars(p, 8, 3);
        },
        [](const Piece& p) {
            Clouds(p);
            Stars(p, 12, 2);
        },
        [](const Piece& p) {
            Gifts(p, 10);
            Garland(p, 24);
        },
    };
}

std::vector<Dressing> HalloweenPieces() {
    return {
        [](const Piece& p) { Cave(p, 15, 12); },
        [](const Piece& p) {
            Chaser(p, 8);
            Eyes(p, 20);
        },
        [](const Piece& p) {
            Balloons(p, 10);
            Stars(p, 20, 2);
        },
        [](const Piece& p) {
            FlyingRow(p, 2);
            Eyes(p, 15);
        },
        [](const Piece& p) {
            ShootingStar(p, 12);
            // The moon's stretch runs from 0 to 30, well past the shooting star on both sides.
            LevelFollower(p, 0, 30);
        },
        [](const Piece& p) {
            GooPatch(p, 10);
            Stars(p, 22, 2);
        },
        [](const Piece& p) { Chaser(p, 15); },
        [](const Piece& p) {
            Puddle(p, 12);
            Crates(p, 22, 2);
        },
        [](const Piece& p) {
            Cave(p, 16, 10);
            // The cave ends at 21, so the star at 26 is met in the open.
            Stars(p, 26, 1);
        },
        [](const Piece& p) { RoughStretch(p, 15, 8); },
    };
}

} // namespace

// Called once for a piece that already has its road mesh, with the road's points in the piece's
// local space. The whole list is built on each call and one entry of it is run.
void DressTrackPiece(const std::string& game, int index, GameObject* piece, const std::vector<Vector2>& road) {
    // Names are compared exactly, and an unknown game falls through to the city list.
    const std::vector<Dressing> pieces = game == "Construction" ? ConstructionPieces()
                                         : game == "Christmas"  ? ChristmasPieces()
                                         : game == "Halloween"  ? HalloweenPieces()
                                                                : CityPieces();
    // Each list has ten entries, so 0 to 9 are valid; any other index leaves the piece bare,
    // without even trees. The test also has to stand before the drag object below, which is tied
    // to index 0: dressing that candidate twice in a scene would make a second one. It gets no
    // parent, so it does not belong to the piece.
    if (index < 0 || index >= static_cast<int>(pieces.size())) return;
    // One free-object drag per track scene, made with its first candidate piece.
    if (index == 0) GameObject::Create("FreeObjectsDrag")->AddComponent<track::DragableObjects>();
    const Piece p{piece, road};
    // Trees come with every valid index, whatever the chosen dressing adds.
    Trees(p);
    pieces[static_cast<std::size_t>(index)](p);
}

} // namespace playroom::content::cars_content
