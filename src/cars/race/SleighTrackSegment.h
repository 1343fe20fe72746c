#pragma once
// One stretch of a runner trail: two never-fading trail lines (a light one in front of the
// scenery, a pale one behind it) on an object that follows its wheel while it is drawn. Once
// ended it lies where it is and checks now and then whether its wheel has gone far enough away
// to drop it.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/kits/constraint/ParentConstraint.h"
#include "engine/render/Material.h"
#include "engine/render/TrailRenderer.h"

namespace cars::race {

// Settings a runner trail hands to each of its segments.
struct SleighTrackSegmentDescriptor {
    engine::Ref<engine::Transform> _container;
    engine::Ref<engine::Material> _trailMaterial;
    float _maxTrackWidth = 1;
    engine::Color _backgroundTrailColor{1, 1, 1, 1};
    engine::Color _foregroundTrailColor{1, 1, 1, 1};
    int _backgroundTrailSortingOrder = 0;
    int _foregroundTrailSortingOrder = 0;
    engine::Ref<engine::Transform> _ForwardFrontPos, _ForwardBackPos, _BackwardFrontPos, _BackwardBackPos;

    SleighTrackSegmentDescriptor& SetContainer(engine::Transform* container);
    SleighTrackSegmentDescriptor& SetMaterial(engine::Material* material);
    SleighTrackSegmentDescriptor& SetTrackWidth(float width);
    SleighTrackSegmentDescriptor& SetColors(engine::Color background, engine::Color foreground);
    SleighTrackSegmentDescriptor& SetSortingOrder(int background, int foreground);
    SleighTrackSegmentDescriptor& SetForwardPoints(engine::Transform* front, engine::Transform* back);
    SleighTrackSegmentDescriptor& SetBackwardPoints(engine::Transform* front, engine::Transform* back);
};

class SleighTrackSegment : public engine::Behaviour {
public:
    using AwayCallback = std::function<void(SleighTrackSegment*)>;

    static constexpr float kMinVertexDistance = 0.4f;
    static constexpr float kMinCheckDelay = 3;
    static constexpr float kMaxCheckDelay = 7;

    // Numbers the segments' names for the whole run of the app.
    static inline int _segmentsCounter = 0;

    // `onAway` is called once the segment is far from its wheel, as long as `callbackOwner` (when
    // given) still lives; without a live owner the segment destroys its own object.
    void CreateSegment(const SleighTrackSegmentDescriptor& descriptor, AwayCallback onAway,
                       engine::Ref<engine::Object> callbackOwner = {});
    void ForwardMove();
    void BackwardMove();
    // Ends the segment: it stops following and growing, then drops out once farther than
    // `distance` from `from`. Only the first call counts.
    void DestroyWhenAway(float distance, engine::Transform* from);

    bool isEnded() const { return _ended; }
    engine::TrailRenderer* frontTrail() const { return _trail1.get(); }
    engine::TrailRenderer* backTrail() const { return _trail2.get(); }
    engine::ParentConstraint* parentConstraint() const { return _parentConstraint.get(); }

private:
    engine::Routine DistanceCheck(float distance, engine::Ref<engine::Transform> from);
    engine::TrailRenderer* MakeLine(const char* lineName, engine::Transform* at, engine::Color color, int order,
                                    engine::Ref<engine::Transform>& line);
    void MoveLines(engine::Transform* front, engine::Transform* back);
    void GoAway();

    engine::Ref<engine::Transform> _FrontPointTrack, _BackPointTrack;
    AwayCallback _OnAway;
    engine::Ref<engine::Object> _callbackOwner;
    bool _hasCallbackOwner = false;
    engine::RoutineHandle _distanceCheckRoutine;
    SleighTrackSegmentDescriptor _descr;
    engine::Ref<engine::TrailRenderer> _trail1, _trail2;
    engine::Ref<engine::ParentConstraint> _parentConstraint;
    bool _ended = false;
};

} // namespace cars::race
