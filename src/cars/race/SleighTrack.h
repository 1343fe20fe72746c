#pragma once
// The runner trail of one wheel (or any body set up in a scene). While the body is on the road
// and keeps its direction, one segment follows it and grows; lifting off or turning round ends
// that segment where it lies, and the next frame back on the road starts a new one. Ended
// segments drop out once the body is far from them.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "src/cars/race/SleighDirection.h"
#include "src/cars/race/SleighTrackSegment.h"

namespace cars::race {

class SleighOnGround;

class SleighTrack : public engine::Behaviour {
public:
    float _destroyDistance = 20;

    float TrackWidth() const { return _maxTrackWidth; }
    void SetTrackWidth(float width) { _maxTrackWidth = width; }
    engine::Transform* ForwardFrontPoint() const { return _ForwardFrontPoint.get(); }
    void SetForwardFrontPoint(engine::Transform* t) { _ForwardFrontPoint = t; }
    engine::Transform* ForwardBackPoint() const { return _ForwardBackPoint.get(); }
    void SetForwardBackPoint(engine::Transform* t) { _ForwardBackPoint = t; }
    engine::Transform* BackwardFrontPoint() const { return _BackwardFrontPoint.get(); }
    void SetBackwardFrontPoint(engine::Transform* t) { _BackwardFrontPoint = t; }
    engine::Transform* BackwardBackPoint() const { return _BackwardBackPoint.get(); }
    void SetBackwardBackPoint(engine::Transform* t) { _BackwardBackPoint = t; }
    engine::Material* TrailMaterial() const { return _trailMaterial.get(); }
    void SetTrailMaterial(engine::Material* m) { _trailMaterial = m; }
    engine::Color BackgroundTrailColor() const { return _backgroundTrailColor; }
    void SetBackgroundTrailColor(engine::Color c) { _backgroundTrailColor = c; }
    engine::Color ForegroundTrailColor() const { return _foregroundTrailColor; }
    void SetForegroundTrailColor(engine::Color c) { _foregroundTrailColor = c; }
    int BackgroundSortingOrder() const { return _backgroundSortingOrder; }
    void SetBackgroundSortingOrder(int order) { _backgroundSortingOrder = order; }
    int ForegroundSortingOrder() const { return _foregroundSortingOrder; }
    void SetForegroundSortingOrder(int order) { _foregroundSortingOrder = order; }

    // The segment being drawn, or null.
    SleighTrackSegment* currentSegment() const { return _currentSegment.get(); }
    void OnSegmentAway(SleighTrackSegment* segment);

    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> _ForwardFrontPoint, _ForwardBackPoint, _BackwardFrontPoint, _BackwardBackPoint;
    engine::Ref<engine::Material> _trailMaterial;
    engine::Color _backgroundTrailColor{1, 1, 1, 1};
    engine::Color _foregroundTrailColor{1, 1, 1, 1};
    int _backgroundSortingOrder = 0;
    int _foregroundSortingOrder = 0;
    float _maxTrackWidth = 2;
    SleighTrackSegmentDescriptor _segmentDescriptor;
    engine::Ref<SleighOnGround> _sleighOnGround;
    engine::Ref<SleighDirection> _sleighDirection;
    engine::Ref<SleighTrackSegment> _currentSegment;
    SleighDirection::MovementDirrection _lastDirection = SleighDirection::MovementDirrection::forward;
};

} // namespace cars::race
