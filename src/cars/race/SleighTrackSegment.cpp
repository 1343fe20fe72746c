/*
 * Builds and retires one stretch of trail. CreateSegment copies the settings, ties the object to
 * the wheel by a constraint and makes two line objects; ForwardMove and BackwardMove then shift
 * those lines to the points for the current heading, and the trail renderers draw the path.
 * DestroyWhenAway freezes the segment and starts a coroutine that polls the distance. GoAway
 * finally hands the segment to its callback or destroys it, so CreateSegment has to come before
 * the other calls.
 */
#include "src/cars/race/SleighTrackSegment.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/kits/constraint/ParentConstraint.h"
#include "engine/render/Material.h"
#include "engine/render/TrailRenderer.h"

namespace cars::race {

using engine::Transform;

// Each setter returns the descriptor itself so that calls can be chained; the pointers are kept as
// Refs, which do not keep a bare address to a removed object.
SleighTrackSegmentDescriptor& SleighTrackSegmentDescriptor::SetContainer(Transform* container) {
    _container = container;
    return *this;
}
SleighTrackSegmentDescriptor& SleighTrackSegmentDescriptor::SetMaterial(engine::Material* material) {
    _trailMaterial = material;
    return *this;
}
SleighTrackSegmentDescriptor& SleighTrackSegmentDescriptor::SetTrackWidth(float width) {
    _maxTrackWidth = width;
    return *this;
}
SleighTrackSegmentDescriptor& SleighTrackSegmentDescriptor::SetColors(engine::Color background,
                                                                      engine::Color foreground) {
    _backgroundTrailColor = background;
    _foregroundTrailColor = foreground;
    return *this;
}
SleighTrackSegmentDescriptor& SleighTrackSegmentDescriptor::SetSortingOrder(int background, int foreground) {
    _backgroundTrailSortingOrder = background;
    _foregroundTrailSortingOrder = foreground;
    return *this;
}
SleighTrackSegmentDescriptor& SleighTrackSegmentDescriptor::SetForwardPoints(Transform* front, Transform* back) {
    _ForwardFrontPos = front;
    _ForwardBackPos = back;
    return *this;
}
SleighTrackSegmentDescriptor& SleighTrackSegmentDescriptor::SetBackwardPoints(Transform* front, Transform* back) {
    _BackwardFrontPos = front;
    _BackwardBackPos = back;
    return *this;
}

void SleighTrackSegment::CreateSegment(const SleighTrackSegmentDescriptor& descriptor, AwayCallback onAway,
                                       engine::Ref<engine::Object> callbackOwner) {
    // Must be stored before the lines are made, because MakeLine reads material and width from
    // this copy.
    _descr = descriptor;
    _OnAway = std::move(onAway);
    // Remembered separately because an empty owner Ref later could mean either that none was given
    // or that the owner has gone, and GoAway treats the two differently.
    _hasCallbackOwner = static_cast<bool>(callbackOwner);
    _callbackOwner = std::move(callbackOwner);
    gameObject()->name = "TrackSegment_" + std::to_string(_segmentsCounter++);

    Transform* own = transform();
    own->SetParent(nullptr);
    if (Transform* container = _descr._container.get()) {
        own->SetPosition(container->position());
        // The segment has no parent, so the container's world scale becomes its local scale. Local
        // positions taken from the container's direct children then land in the same place under
        // the segment.
        own->SetLocalScale(container->lossyScale());
        own->SetRotation(container->rotation());
        // Following by constraint instead of parenting means that switching the constraint off is
        // enough to leave the segment lying where it is.
        _parentConstraint = gameObject()->AddComponent<engine::ParentConstraint>();
        _parentConstraint->AddSource({container, 1});
        _parentConstraint->SetConstraintActive(true);
    }

    MakeLine("FrontLine", _descr._ForwardFrontPos.get(), _descr._foregroundTrailColor,
             _descr._foregroundTrailSortingOrder, _FrontPointTrack);
    engine::TrailRenderer* back = MakeLine("BackLine", _descr._ForwardBackPos.get(), _descr._backgroundTrailColor,
                                           _descr._backgroundTrailSortingOrder, _BackPointTrack);
    // When the descriptor has a material, MakeLine gave this line its own copy, so the value does
    // not reach the front line.
    back->material()->SetFloat("_StencilMask", 1.0f);
    _trail1 = _FrontPointTrack->gameObject()->GetComponent<engine::TrailRenderer>();
    _trail2 = back;
}

// Creates one child with a trail renderer, returns the renderer and writes the child's transform
// to `line`, which MoveLines uses later. Without a point in `at`, the line starts at the segment's
// origin.
engine::TrailRenderer* SleighTrackSegment::MakeLine(const char* lineName, Transform* at, engine::Color color, int order,
                                                    engine::Ref<Transform>& line) {
    engine::GameObject* go = engine::GameObject::Create(lineName, transform());
    go->transform()->SetLocalPosition(at ? at->localPosition() : engine::Vector3());
    go->transform()->SetLocalScale(engine::Vector3::one());
    line = go->transform();
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    // Points are added only after this much movement, which limits how many pile up in a trail
    // that never expires.
    trail->minVertexDistance = kMinVertexDistance;
    // Each line gets a copy of the material, so colouring it below does not recolour the other
    // line or other segments.
    if (engine::Material* shared = _descr._trailMaterial.get())
        trail->SetSharedMaterial(engine::Object::New<engine::Material>(*shared));
    trail->material()->SetColor(color);
    trail->time = std::numeric_limits<float>::infinity();
    trail->shadowCastingMode = engine::ShadowCastingMode::Off;
    trail->receiveShadows = false;
    trail->numCapVertices = 6;
    trail->widthMultiplier = _descr._maxTrackWidth;
    trail->sortingOrder = order;
    return trail;
}

// Only the line objects are moved; the trail grows from their motion. A missing point leaves its
// line where it was, and an ended segment ignores the call.
void SleighTrackSegment::MoveLines(Transform* front, Transform* back) {
    if (_ended) return;
    if (Transform* line = _FrontPointTrack.get(); line && front) line->SetLocalPosition(front->localPosition());
    if (Transform* line = _BackPointTrack.get(); line && back) line->SetLocalPosition(back->localPosition());
}

void SleighTrackSegment::ForwardMove() { MoveLines(_descr._ForwardFrontPos.get(), _descr._ForwardBackPos.get()); }

void SleighTrackSegment::BackwardMove() { MoveLines(_descr._BackwardFrontPos.get(), _descr._BackwardBackPos.get()); }

void SleighTrackSegment::DestroyWhenAway(float distance, Transform* from) {
    if (_ended) return;
    // Set before anything else so that later move calls do nothing and a second call cannot start
    // another polling routine.
    _ended = true;
    if (engine::ParentConstraint* constraint = _parentConstraint.get()) constraint->SetConstraintActive(false);
    _distanceCheckRoutine = StartCoroutine(DistanceCheck(distance, from));
}

// Waits a random 3 to 7 seconds before each check, so segments that ended together spread their
// checks over different frames. The segment can therefore outstay the distance by up to about one
// wait.
engine::Routine SleighTrackSegment::DistanceCheck(float distance, engine::Ref<Transform> from) {
    for (;;) {
        co_yield engine::WaitForSeconds(engine::Random::Range(kMinCheckDelay, kMaxCheckDelay));
        // A wheel that is gone is as far away as it gets.
        Transform* wheel = from.get();
        // The distance is measured from the segment's origin, not from the ends of its lines, and
        // must be exceeded: at a limit of 20, exactly 20 keeps it.
        if (!wheel || engine::Vector3::Distance(transform()->position(), wheel->position()) > distance) {
            GoAway();
            co_return;
        }
    }
}

// With no owner given the callback runs unconditionally; without a callback the object is
// destroyed directly.
void SleighTrackSegment::GoAway() {
    // The track that made this segment may have been removed meanwhile; then the segment
    // clears itself away instead of calling into it.
    if (_OnAway && (!_hasCallbackOwner || _callbackOwner.get())) _OnAway(this);
    else engine::Object::Destroy(gameObject());
}

} // namespace cars::race
