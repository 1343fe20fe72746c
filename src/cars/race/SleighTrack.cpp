/*
 * Decides each frame whether the wheel's trail goes on, ends or starts afresh. Start packs the
 * settings into a descriptor that every new segment receives; LateUpdate compares ground contact
 * and heading with the last frame and then moves the current segment's lines. An ended segment is
 * released here and reports back through OnSegmentAway when it may be destroyed.
 */
#include "src/cars/race/SleighTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "src/cars/race/SleighOnGround.h"

namespace cars::race {

void SleighTrack::Start() {
    _sleighOnGround = gameObject()->GetComponent<SleighOnGround>();
    _sleighDirection = gameObject()->GetComponent<SleighDirection>();
    // The settings are gathered once, so a setter called after this point does not reach later
    // segments.
    _segmentDescriptor = SleighTrackSegmentDescriptor{}
                             .SetContainer(transform())
                             .SetMaterial(_trailMaterial.get())
                             .SetTrackWidth(_maxTrackWidth)
                             .SetColors(_backgroundTrailColor, _foregroundTrailColor)
                             .SetSortingOrder(_backgroundSortingOrder, _foregroundSortingOrder)
                             .SetForwardPoints(_ForwardFrontPoint.get(), _ForwardBackPoint.get())
                             .SetBackwardPoints(_BackwardFrontPoint.get(), _BackwardBackPoint.get());
}

void SleighTrack::LateUpdate() {
    const SleighOnGround* ground = _sleighOnGround.get();
    const SleighDirection* sensor = _sleighDirection.get();
    const bool onGround = ground && ground->IsOnGround();
    const auto direction = sensor ? sensor->Direction() : SleighDirection::MovementDirrection::forward;

    // A turn only ends the segment here; _lastDirection is updated below, so the next frame sees a
    // steady heading and can start a new one.
    if (!onGround || direction != _lastDirection) {
        if (SleighTrackSegment* segment = _currentSegment.get()) {
            segment->transform()->SetParent(nullptr);
            segment->DestroyWhenAway(_destroyDistance, transform());
            _currentSegment = nullptr;
        }
    } else if (!_currentSegment.get()) {
        auto* segment = engine::GameObject::Create("TrackSegment")->AddComponent<SleighTrackSegment>();
        // The callback holds a Ref instead of a bare pointer because the segment can outlive this
        // track.
        engine::Ref<SleighTrack> self(this);
        segment->CreateSegment(
            _segmentDescriptor,
            [self](SleighTrackSegment* away) {
                if (SleighTrack* track = self.get()) track->OnSegmentAway(away);
            },
            engine::Ref<engine::Object>(this));
        _currentSegment = segment;
    }

    // This also runs in the frame a segment is created, since CreateSegment places the lines at
    // the forward points whatever the heading.
    if (SleighTrackSegment* segment = _currentSegment.get()) {
        if (direction == SleighDirection::MovementDirrection::backward) segment->BackwardMove();
        else segment->ForwardMove();
    }
    _lastDirection = direction;
}

void SleighTrack::OnSegmentAway(SleighTrackSegment* segment) {
    if (segment) engine::Object::Destroy(segment->gameObject());
}

} // namespace cars::race
