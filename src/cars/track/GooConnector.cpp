/*
 * Holds two goo strands together at a shared middle until their outer ends are too far apart.
 * Update moves this object and both inner ends to the midpoint and calls Break when the gap
 * reaches _breakDistance. Break snaps each inner end back to its own outer end, and isBreaked
 * stops Update from pulling them together again. When one strand resets itself, ResetSignal resets
 * its partner and the joint works again.
 */
#include "src/cars/track/GooConnector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "src/cars/track/GooSegment.h"

namespace cars::track {

void GooConnector::Awake() {
    // The callback keeps a plain pointer to this connector, so it must not be called once the
    // connector is gone.
    for (GooSegment* segment : {_SegmentA.get(), _SegmentB.get()})
        if (segment) segment->resetSignalAction = [this](GooSegment* s) { ResetSignal(s); };
}

void GooConnector::Update() {
    GooSegment* a = _SegmentA.get();
    GooSegment* b = _SegmentB.get();
    if (isBreaked || !a || !b || !a->StartPoint() || !a->EndPoint() || !b->StartPoint() || !b->EndPoint()) return;
    const engine::Vector3 outerA = a->StartPoint()->position();
    const engine::Vector3 outerB = b->EndPoint()->position();
    const engine::Vector3 middle = engine::Vector3::LerpUnclamped(outerA, outerB, 0.5f);
    transform()->SetPosition(middle);
    a->EndPoint()->SetPosition(middle);
    b->StartPoint()->SetPosition(middle);
    distance = engine::Vector3::Distance(outerA, outerB);
    // Outer ends at x = 0 and 20 give a middle of 10 and a distance of 20, which already breaks
    // the default limit.
    if (distance >= _breakDistance) Break();
}

void GooConnector::Break() {
    GooSegment* a = _SegmentA.get();
    GooSegment* b = _SegmentB.get();
    if (!a || !b) return;
    // Set before the snaps start, or the next Update would drag the inner ends back to the middle.
    isBreaked = true;
    // The snap aims at the outer end's localPosition, which fits only if both ends share a parent.
    a->EndPoint()->SetParent(a->StartPoint()->parent());
    b->StartPoint()->SetParent(b->EndPoint()->parent());
    // The callbacks run after the snap, when a strand may be gone, so they hold references and
    // check them.
    engine::Ref<GooSegment> heldA(a);
    engine::Ref<GooSegment> heldB(b);
    a->ToStartPoint([heldA] {
        GooSegment* s = heldA.get();
        if (!s) return;
        s->SetIsConnected(false);
        // Switching the end trigger on also makes it the one in play, which Break() and
        // SetStickToObject below act on, so this comes first.
        s->SetEndStickTriggerActive(true);
        s->SetStartStickTriggerActive(false);
        s->Break();
        s->SetStickToObject(StickToObjects::RearWheel);
    });
    b->ToEndPoint([heldB] {
        GooSegment* s = heldB.get();
        if (!s) return;
        s->SetIsConnected(false);
        s->Break(); // remembers where the end it had before hangs
        s->SetEndStickTriggerActive(true);
        s->SetStartStickTriggerActive(false);
        s->SetStickToObject(StickToObjects::Road);
    });
    // The default factor 2 turns a width of 6 into 3; a factor of 0 leaves the widths alone and
    // avoids the division.
    if (_widthDivisionFactor != 0) {
        a->SetWidth(a->Width() / _widthDivisionFactor);
        b->SetWidth(b->Width() / _widthDivisionFactor);
    }
    ShowParticle();
}

void GooConnector::ShowParticle() {
    const engine::ParticleSystem* burst = _unstickParticle.get();
    if (!burst) return;
    engine::GameObject* copy = engine::Instantiate(burst->gameObject(), transform()->position(), burst->transform()->rotation());
    copy->SetActive(true);
}

void GooConnector::ResetSignal(GooSegment* segment) {
    // The calling strand has already reset itself. ResetSegment does not signal back, so the two
    // strands cannot call each other in a loop.
    GooSegment* other = segment == _SegmentA.get() ? _SegmentB.get() : _SegmentA.get();
    if (other) other->ResetSegment();
    isBreaked = false;
}

} // namespace cars::track
