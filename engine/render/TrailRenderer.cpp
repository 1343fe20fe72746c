/*
 * Records where an object has been and draws that path as a strip styled by age. Sample drops
 * expired points and may append the current position, oldest first; Render works on a copy of that
 * list and measures ages against the time Sample last stored. Enabled trails sit in a per-runtime
 * list of raw pointers, which both OnDisable and the destructor leave, so an entry does not
 * outlive its trail.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ModuleState.h"
#include "engine/core/Transform.h"
#include "engine/render/LineStrip.h"
#include "engine/render/RenderColor.h"

namespace engine {

namespace {
// The current runtime's (a new runtime starts with none).
struct ListedList {
    std::vector<TrailRenderer*> items;
};
std::vector<TrailRenderer*>& Listed() { return ModuleState<ListedList>::Get().items; }
} // namespace

const std::vector<TrailRenderer*>& TrailRenderer::ActiveTrails() { return Listed(); }

// listedTrail_ stays false here: the list holds the source's pointer, not the copy's, and a copied
// true would make OnEnable skip the registration.
TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : Renderer(o), time(o.time), minVertexDistance(o.minVertexDistance), emitting(o.emitting),
      autodestruct(o.autodestruct), numCapVertices(o.numCapVertices), numCornerVertices(o.numCornerVertices),
      widthCurve(o.widthCurve), widthMultiplier(o.widthMultiplier), startColor(o.startColor), endColor(o.endColor),
      shadowCastingMode(o.shadowCastingMode), receiveShadows(o.receiveShadows), points_(o.points_), now_(o.now_) {}

TrailRenderer::~TrailRenderer() {
    if (listedTrail_) std::erase(Listed(), this);
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    if (!listedTrail_) {
        Listed().push_back(this);
        listedTrail_ = true;
    }
}

void TrailRenderer::OnDisable() {
    Renderer::OnDisable();
    if (listedTrail_) {
        std::erase(Listed(), this);
        listedTrail_ = false;
    }
}

Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? points_[static_cast<std::size_t>(index)].position : Vector3{};
}

void TrailRenderer::Sample(float now) {
    now_ = now;
    // The limit is strict: with time = 5, a point recorded at 2 is kept at now = 7 and dropped
    // after that. An infinite time expires nothing.
    if (std::isfinite(time))
        std::erase_if(points_, [&](const Point& p) { return now - p.time > time; });
    if (emitting) {
        const Vector3 here = transform()->position();
        // The empty test comes first because back() needs a point. A negative minimum counts as 0,
        // which adds a point on every call, even at rest.
        if (points_.empty() || (here - points_.back().position).magnitude() >= std::max(0.0f, minVertexDistance))
            points_.push_back({here, now});
    }
    if (autodestruct && !emitting && points_.empty()) Object::Destroy(gameObject());
}

Bounds TrailRenderer::bounds() const {
    // Starting at the object covers the live head that Render adds.
    Bounds b{transform()->position(), {}};
    for (const Point& p : points_) b.Encapsulate(p.position);
    return b;
}

void TrailRenderer::Render(RenderContext& context) {
    std::vector<Point> trail = points_;
    if (emitting) trail.push_back({transform()->position(), now_});   // the head follows the object
    if (trail.size() < 2) return;
    const Material* material = effectiveMaterial();
    const Color tint = material->color();
    // An infinite or non-positive time scales by the oldest point's age instead, at least 0.001 to
    // keep the division defined. With time = 5 and now_ = 12, a point from 9.5 gets t = 0.5.
    const float span = std::isfinite(time) && time > 0 ? time : std::max(1e-3f, now_ - trail.front().time);
    std::vector<LinePoint> points(trail.size());
    for (std::size_t i = 0; i < trail.size(); ++i) {
        // Width and colour run from the head (t = 0) to the oldest point (t = 1), by age.
        const float t = std::clamp((now_ - trail[i].time) / span, 0.0f, 1.0f);
        points[i].position = trail[i].position;
        points[i].width = widthCurve.Evaluate(t) * widthMultiplier;
        points[i].color = render_detail::ToColor32(render_detail::Multiply(Color::Lerp(startColor, endColor, t), tint));
        points[i].u = t;
    }
    AddLineStrip(context.list, context.projection, points, material->mainTexture(), numCapVertices);
}

} // namespace engine
