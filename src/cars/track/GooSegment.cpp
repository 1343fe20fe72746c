/*
 * Draws a goo strand between two stick triggers and runs its cycle of sticking, stretching and
 * tearing off. A trigger's OnEnter leads to Stick, which hangs the end on the touched collider;
 * Update redraws the line and calls UnStick when an unconnected strand grows too long. UnStick
 * snaps the end back, and FinishUnstick arms it again or, after enough tears, resets the strand
 * and signals its connector. _stickTrigger is the end in play, and the _origin fields, filled in
 * OnEnable, are what a reset restores.
 */
#include "src/cars/track/GooSegment.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "src/cars/core/CarView.h"
#include "src/cars/race/EndOfRace.h"

namespace cars::track {

namespace {
constexpr int kBlendedKeys = 3;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

engine::Keyframe LerpKey(const engine::Keyframe& a, const engine::Keyframe& b, float t) {
    return {Lerp(a.time, b.time, t), Lerp(a.value, b.value, t), Lerp(a.inTangent, b.inTangent, t),
            Lerp(a.outTangent, b.outTangent, t)};
}

// Three keys of value 1 give an even width and match the number of keys that BlendCurve
// overwrites.
engine::AnimationCurve RestCurve() { return engine::AnimationCurve{{0, 1}, {0.5f, 1}, {1, 1}}; }
} // namespace

engine::Transform* GooSegment::StartPoint() const { return _startStickTrigger ? _startStickTrigger->transform() : nullptr; }

engine::Transform* GooSegment::EndPoint() const { return _endStickTrigger ? _endStickTrigger->transform() : nullptr; }

StickToObjects GooSegment::StickToObject() const {
    // RearWheel is the answer when no trigger is in play.
    return _stickTrigger ? _stickTrigger->StickToObject() : StickToObjects::RearWheel;
}

void GooSegment::SetStickToObject(StickToObjects value) {
    if (GooStickTrigger* trigger = _stickTrigger.get()) trigger->SetStickToObject(value);
}

// Switching an end on also makes it the one in play. Switching it off leaves _stickTrigger as it
// is, so a caller can arm one end and then disarm the other without losing the choice.
void GooSegment::SetStartStickTriggerActive(bool value) {
    if (!_startStickTrigger) return;
    if (value) _stickTrigger = _startStickTrigger;
    _startStickTrigger->SetIsActive(value);
}

void GooSegment::SetEndStickTriggerActive(bool value) {
    if (!_endStickTrigger) return;
    if (value) _stickTrigger = _endStickTrigger;
    _endStickTrigger->SetIsActive(value);
}

// Picks the end in play from the active flags. If both are active, an error is logged and
// _stickTrigger keeps its value; if neither is, it keeps its value without a message.
void GooSegment::SetStickTrigger() {
    const bool start = StartStickTriggerActive();
    const bool end = EndStickTriggerActive();
    if (start && end) {
        engine::Debug::LogError("There is should be only one active stick trigger", this);
        return;
    }
    if (start) _stickTrigger = _startStickTrigger;
    else if (end) _stickTrigger = _endStickTrigger;
}

void GooSegment::Subscribe(bool on) {
    // Both ends are covered because the one in play can change while the strand is enabled.
    for (GooStickTrigger* end : {_startStickTrigger.get(), _endStickTrigger.get()}) {
        if (!end) continue;
        if (on) end->OnEnter.Add(this, &GooSegment::Stick);
        else end->OnEnter.Remove(this, &GooSegment::Stick);
    }
}

void GooSegment::OnEnable() {
    // Must come before the origin fields are stored below, since _originStickTrigger copies the
    // choice made here.
    SetStickTrigger();
    _currentCurve = RestCurve();
    Subscribe(true);
    race::EndOfRace::disableComponents.Add(this, &GooSegment::LetGo);
    engine::LineRenderer* line = gameObject()->GetOrAddComponent<engine::LineRenderer>();
    _lineRenderer = line;
    line->numCapVertices = kMaxRoundVertices;
    line->numCornerVertices = kMaxRoundVertices;
    line->useWorldSpace = true;
    line->SetPositionCount(_lineRendererPositions);
    if (_material) line->SetSharedMaterial(_material.get());
    line->widthCurve = _currentCurve;
    // The snapshot for ResetSegment is taken at each enabling, so the width and connection held at
    // that moment are the ones a reset returns to.
    _originStickTrigger = _stickTrigger;
    _originIsConnected = _isConnected;
    _originWidth = _width;
    _originCurrentCurve = _currentCurve;
}

void GooSegment::OnDisable() {
    Subscribe(false);
    race::EndOfRace::disableComponents.Remove(this, &GooSegment::LetGo);
    // The generator puts pieces away behind the car; an end still stuck to a wheel would ride on
    // with it, out of this strand's reach, and never tear. Put both ends back where they hung.
    if (StuckElsewhere()) ResetSegment();
}

// An end counts as stuck when its parent is not its _originParent, whatever it hangs on now.
bool GooSegment::StuckElsewhere() const {
    for (const GooStickTrigger* end : {_startStickTrigger.get(), _endStickTrigger.get()})
        if (end && end->transform()->parent() != end->_originParent.get()) return true;
    return false;
}

// Runs when EndOfRace::disableComponents fires; a strand with both ends at home has nothing to
// tear.
void GooSegment::LetGo() {
    if (StuckElsewhere()) UnStick();
}

// Measures stretch as 1 - _width / distance, from 0 at rest towards 1. With width 2, a distance of
// 2 gives 0, 4 gives 0.5 and 20 gives 0.9. A shorter distance or a width of zero or less gives 0,
// which also keeps zero out of the divisions.
float GooSegment::GetLerpValue(float distance) const {
    if (distance < _width || _width <= 0) return 0;
    return 1 - 1 / (distance / _width);
}

void GooSegment::BlendCurve(const engine::AnimationCurve& stretched, float t) {
    if (_normalCurve.length() < kBlendedKeys || stretched.length() < kBlendedKeys) return; // content error
    std::vector<engine::Keyframe> keys = _currentCurve.keys();
    // Makes room for the three keys written below; keys after the third stay as they were.
    keys.resize(std::max<std::size_t>(keys.size(), kBlendedKeys));
    for (int i = 0; i < kBlendedKeys; ++i) keys[static_cast<std::size_t>(i)] = LerpKey(_normalCurve[i], stretched[i], t);
    _currentCurve.SetKeys(std::move(keys));
}

void GooSegment::UpdateStretchedCurve(float t) { BlendCurve(_stretchedCurve, t); }

void GooSegment::UpdateStretchedConectedCurve(float t) { BlendCurve(_stretchedConnectedCurve, t); }

void GooSegment::Update() {
    engine::LineRenderer* line = _lineRenderer.get();
    const engine::Transform* start = StartPoint();
    const engine::Transform* end = EndPoint();
    if (!line || !start || !end) return;
    const engine::Vector3 from = start->position();
    const engine::Vector3 to = end->position();
    const float d = engine::Vector3::Distance(from, to);
    // This one value drives the curve, the roundness and the width, so all three change together
    // as the strand stretches.
    const float t = GetLerpValue(d);
    if (_isConnected) UpdateStretchedConectedCurve(t);
    else UpdateStretchedCurve(t);
    line->widthCurve = _currentCurve;
    const int round = static_cast<int>(Lerp(kMaxRoundVertices, kMinRoundVertices, t));
    line->numCapVertices = round;
    line->numCornerVertices = round;
    line->widthMultiplier = Lerp(_width, kStretchedWidth, t);
    const int count = line->positionCount();
    positions.assign(static_cast<std::size_t>(count), {});
    for (int i = 0; i < count; ++i) {
        // Spreads the points evenly: with 5 of them, at is 0, 0.25, 0.5, 0.75 and 1. A single
        // point would divide by zero, so it is put at the start.
        const float at = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        positions[static_cast<std::size_t>(i)] = engine::Vector3::LerpUnclamped(from, to, at);
    }
    line->SetPositions(positions);
    // A connected strand does not tear here, as its connector measures the whole pair. While a
    // snap runs this may call UnStick every frame, and isUnstickComplete turns those calls away.
    if (d > _unstickDistance && !_isConnected) UnStick();
}

void GooSegment::Stick(engine::Transform* point, engine::Collider2D* parentCollider) {
    // A skiing car picks up no goo.
    if (const core::CarView* car = core::CarView::instance.get(); car && car->isSkiingCar) return;
    if (!point || !parentCollider) return;
    engine::Transform* holder = parentCollider->transform();
    // The parent is set first because the circle case below writes a position local to the holder.
    point->SetParent(holder);
    const engine::Vector3 at = point->position();
    const engine::Vector2 closest = parentCollider->ClosestPoint({at.x, at.y});
    if (const auto* circle = parentCollider->GetComponent<engine::CircleCollider2D>()) {
        const engine::Vector3 centre = holder->position();
        // The direction from the centre to the closest point is cut to length 1 and then
        // multiplied by the radius, which puts the end on the rim. A direction of (0, -1) and a
        // radius of 0.5 give local (0, -0.5).
        const engine::Vector2 towards = engine::Vector2{closest.x - centre.x, closest.y - centre.y}.normalized();
        point->SetLocalPosition({towards.x * circle->radius(), towards.y * circle->radius(), 0});
    } else {
        point->SetPosition({closest.x, closest.y, at.z});
    }
    // The end in play is disarmed while it hangs; FinishUnstick arms it again after a tear.
    if (GooStickTrigger* trigger = _stickTrigger.get()) trigger->SetIsActive(false);
}

void GooSegment::UnStick() {
    // One tear at a time: the flag drops below and rises again in FinishUnstick, after both moves
    // are over.
    if (!isUnstickComplete) return;
    GooStickTrigger* trigger = _stickTrigger.get();
    if (!trigger) return; // nothing stuck that could tear off
    isUnstickComplete = false;
    // The snap works in local coordinates, so the end has to leave its holder's space before the
    // tween starts.
    trigger->ResetParent();
    const engine::Vector3 snapTo = StartPoint()->localPosition();
    engine::Ref<GooStickTrigger> held(trigger);
    engine::tween::LocalMove(trigger->transform(), snapTo, kSnapSeconds).OnComplete(this, [this, held] {
        // The second move takes the trigger from the start point to its last position, and
        // FinishUnstick runs only when that is done.
        if (GooStickTrigger* t = held.get()) t->MoveToLastPosition([this, held] { FinishUnstick(held.get()); }, kSnapSeconds);
    });
}

void GooSegment::FinishUnstick(GooStickTrigger* trigger) {
    ++unsticksCounter;
    // An _unsticksToDestroy below 1 means the strand does not wear out. With 3, the first two
    // tears arm the trigger again, and the third shows the particles, resets the strand and
    // restarts the count.
    if (_unsticksToDestroy < 1 || unsticksCounter < _unsticksToDestroy) {
        if (trigger) trigger->SetIsActive(true);
    } else {
        if (_startStickTrigger) _startStickTrigger->ShowParticle();
        ResetSignal();
        unsticksCounter = 0;
    }
    isUnstickComplete = true;
}

// Acts on the end in play at the time of the call, so its place among the calls that switch
// triggers matters. GooConnector::Break calls it after the switch for one strand and before it for
// the other.
void GooSegment::Break() {
    if (GooStickTrigger* trigger = _stickTrigger.get()) trigger->Init();
}

// Restores the snapshot without telling the connector, which is why the connector can call it on
// the partner. The tear count is left as it is.
void GooSegment::ResetSegment() {
    if (_startStickTrigger) _startStickTrigger->ResetTrigger();
    if (_endStickTrigger) _endStickTrigger->ResetTrigger();
    _stickTrigger = _originStickTrigger;
    _isConnected = _originIsConnected;
    _width = _originWidth;
    _currentCurve = _originCurrentCurve;
}

// Resets first and signals second, so this strand is already restored when the connector turns to
// the partner.
void GooSegment::ResetSignal() {
    ResetSegment();
    if (resetSignalAction) resetSignalAction(this);
}

// Moves the end onto the start point. One end's local position serves as the other's target, so
// both need the same parent, and the target is read once, at the call. If either end is missing,
// onComplete is not called.
void GooSegment::ToStartPoint(std::function<void()> onComplete) {
    engine::Transform* end = EndPoint();
    if (!end || !StartPoint()) return;
    engine::tween::LocalMove(end, StartPoint()->localPosition(), kSnapSeconds).OnComplete(this, [done = std::move(onComplete)] {
        if (done) done();
    });
}

// The mirror of ToStartPoint: the start travels and the end is the target, with the same need for
// a shared parent.
void GooSegment::ToEndPoint(std::function<void()> onComplete) {
    engine::Transform* start = StartPoint();
    if (!start || !EndPoint()) return;
    engine::tween::LocalMove(start, EndPoint()->localPosition(), kSnapSeconds).OnComplete(this, [done = std::move(onComplete)] {
        if (done) done();
    });
}

} // namespace cars::track
