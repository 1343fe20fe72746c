/*
 * Holds small behaviours that place scenery by the car, the driver or other points and do not call
 * one another. FollowScenode waits in a coroutine until the car exists, while FollowPoint and
 * StalkingEye look for it once, in Start. SnowKidsAnimation offers its moves by name through a
 * method table, and FlyingObjectsGenerator shuffles its list before laying it out. FixTrack works
 * in LateUpdate, so it sees its points after the frame's Update calls have moved them.
 */
#include "src/cars/track/Followers.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/HeroAnimation.h"

namespace cars::track {

namespace {
std::string Text(engine::Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
} // namespace

// Turns the local x limits into world points once, so a parent that moves later does not take the
// limits along. Under an unscaled, unrotated parent at x = 100, limits of -5 and 5 become 95 and
// 105.
void FollowScenode::Awake() {
    const engine::Transform* parent = transform()->parent();
    const engine::Vector3 local = transform()->localPosition();
    auto toWorld = [&](float x) {
        return parent ? parent->TransformPoint({x, local.y, local.z}) : engine::Vector3{x, local.y, local.z};
    };
    leftBorder = toWorld(leftHLimit);
    rightBorder = toWorld(rightHLimit);
    engine::Debug::Log("L " + Text(leftBorder), this);
    engine::Debug::Log("R " + Text(rightBorder), this);
}

void FollowScenode::Start() { StartCoroutine(WaitForCar()); }

// Looks once a frame until the car exists. Update leaves the prop where it is until the target is
// set.
engine::Routine FollowScenode::WaitForCar() {
    while (!core::CarWheel::instance) co_yield nullptr;
    _targetTransform = core::CarWheel::instance->transform();
}

void FollowScenode::Update() {
    const engine::Transform* target = _targetTransform.get();
    if (!target) return;
    engine::Vector3 p = transform()->position();
    // clamp needs its lower bound first, and a mirrored parent can swap the borders, hence min and
    // max. With borders 95 and 105, a car at 120 holds the prop at 105.
    p.x = std::clamp(target->position().x, std::min(leftBorder.x, rightBorder.x), std::max(leftBorder.x, rightBorder.x));
    transform()->SetPosition(p);
}

void FollowPoint::Start() {
    Instance = this;
    // Its own position is its offset from the car, wherever the race has put the car yet.
    if (core::CarWheel* car = core::CarWheel::instance.get()) transform()->SetParent(car->transform(), false);
}

void SnowFollow::Update() {
    // Only x comes from the target, so the snow does not bob up and down with it.
    if (const engine::Transform* target = targetFollow.get()) transform()->SetPosition({target->position().x, kSnowHeight, 0});
}

void SnowKidsAnimation::Jump() {
    engine::tween::LocalMove(transform(), {jumpPoint.x, jumpPoint.y, 0}, 0.5f);
    if (shouldRotate) {
        // A mirrored child, with negative x scale, turns the opposite way. FastBeyond360 is needed
        // because a plain rotation by 360 degrees ends where it began and would not be seen.
        const float turn = transform()->localScale().x > 0 ? -360.0f : 360.0f;
        engine::tween::LocalRotate(transform(), {0, 0, turn}, 1.5f, engine::RotateMode::FastBeyond360).SetRelative();
    }
}

void SnowKidsAnimation::Fall() { engine::tween::LocalMove(transform(), {fallPoint.x, fallPoint.y, 0}, 1.2f); }

void SnowKidsAnimation::Move() {
    // Move ends in the object's destruction, so it starts only once.
    if (_isAnimate) return;
    _isAnimate = true;
    // A Jump or Fall still running would fight the new move over the position.
    engine::tween::KillTweensOf(transform());
    engine::tween::LocalMove(transform(), {movePoint.x, movePoint.y, 0}, 10).OnComplete(this, [this] {
        engine::Object::Destroy(gameObject());
    });
    // Lasts as long as the move, so the child has shrunk to nothing when it is destroyed.
    engine::tween::Scale(transform(), 0.0f, 10);
}

// Built once, at the first call, on top of the base class's entries. The strings are the lookup
// keys, so a renamed method must keep its string for callers that use the name.
const engine::MethodTable* SnowKidsAnimation::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("Jump", &SnowKidsAnimation::Jump)
                                                 .Add("Fall", &SnowKidsAnimation::Fall)
                                                 .Add("Move", &SnowKidsAnimation::Move);
    return &table;
}

void StalkingEye::Start() {
    const core::CarWheel* car = core::CarWheel::instance.get();
    // If the car or its hero is missing now, _hero stays null and Update leaves the eyes alone.
    const core::HeroAnimation* hero = car ? car->heroAnimation.get() : nullptr;
    if (hero) _hero = hero->gameObject();
}

void StalkingEye::Update() {
    const engine::GameObject* hero = _hero.get();
    if (!hero) return;
    const engine::Vector3 target = hero->transform()->position();
    for (const Eye& e : eyes) {
        engine::Transform* pupil = e.eye.get();
        const engine::Transform* socket = e.eyeParent.get();
        if (!pupil || !socket) continue;
        engine::Vector3 d = target - pupil->position();
        // Caps the offset at the radius, so the pupil stays within that distance of its socket.
        // With radius 0.2 and the hero far to the right, it sits 0.2 to the right of the socket's
        // centre.
        if (d.magnitude() > e.radiusOfMovement) d = d.normalized() * e.radiusOfMovement;
        pupil->SetPosition(socket->position() + d);
    }
}

void FlyingObjectsGenerator::Start() {
    Shuffle();
    if (initializeOnStart) Initialize();
}

void FlyingObjectsGenerator::Shuffle() {
    const int n = static_cast<int>(flyingObjects.size());
    // A Fisher-Yates shuffle: slot i swaps with a random slot from i to n - 1. The upper bound
    // must be exclusive, as n is no valid index.
    for (int i = 0; i < n; ++i) std::swap(flyingObjects[static_cast<std::size_t>(i)], flyingObjects[static_cast<std::size_t>(engine::Random::Range(i, n))]);
}

void FlyingObjectsGenerator::Initialize() {
    float x = startPositionX;
    for (const auto& object : flyingObjects) {
        if (engine::GameObject* o = object.get()) {
            // A spawnPositionY of 50 with a range of 10 gives heights between 40 and 60.
            const float y = engine::Random::Range(spawnPositionY - spawnPositionRangeY, spawnPositionY + spawnPositionRangeY);
            o->transform()->SetPosition({x, y, spawnPositionZ});
            o->SetActive(true);
        }
        // x advances even past an empty reference, which leaves a gap. From 0 with step 40 the
        // places are 0, 40, 80.
        x += step;
    }
}

void FixTrack::LateUpdate() {
    engine::Transform* a = point1.get();
    engine::Transform* b = point2.get();
    engine::Transform* start = startPoint.get();
    engine::Transform* end = endPoint.get();
    if (!a || !b || !start || !end) return;
    if (isLocal) {
        // _middlePoint holds half the way from a to b; adding a's position gives the midpoint. For
        // 2 and 10 it is 4, and start and end both go to 6. Local positions can be mixed like this
        // only if the transforms share one parent space.
        _middlePoint = (b->localPosition() - a->localPosition()) * 0.5f;
        start->SetLocalPosition(a->localPosition() + _middlePoint);
        end->SetLocalPosition(start->localPosition());
    } else {
        _middlePoint = (b->position() - a->position()) * 0.5f;
        start->SetPosition(a->position() + _middlePoint);
        end->SetPosition(start->position());
    }
}

} // namespace cars::track
