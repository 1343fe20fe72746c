/*
 * Simulates a chain of world-space particles with verlet integration and hands the result to a
 * line renderer. Awake finds or adds the renderer, then calls Rebuild, which lays out points_ and
 * copies it to previous_; the gap between the two arrays acts as velocity. LateUpdate feeds the
 * frame time to Simulate, which runs whole steps, pins the attached ends and redraws.
 */
#include "engine/kits/rope/Rope.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"

namespace engine {
namespace {
// A long hitch (a loaded scene, a debugger) must not make the rope explode or stall the frame.
constexpr int kMaxStepsPerCall = 8;
} // namespace

void Rope::Awake() {
    line_ = gameObject()->GetComponent<LineRenderer>();
    if (!line_.get()) line_ = gameObject()->AddComponent<LineRenderer>();
    line_->useWorldSpace = true;
    Rebuild();
}

Vector3 Rope::StartPoint() const {
    if (Transform* t = startAttachment.get()) return t->position();
    return points_.empty() ? transform()->position() : points_.front();
}

Vector3 Rope::EndPoint() const {
    if (Transform* t = endAttachment.get()) return t->position();
    if (!points_.empty()) return points_.back();
    const float length = ropeLength > 0 ? ropeLength : 1;
    return StartPoint() + Vector3(0, -length, 0);
}

void Rope::Rebuild() {
    const int segments = std::max(1, segmentCount);
    // Both ends are read before points_ is reassigned, because an unattached end falls back to its
    // old particle there.
    const Vector3 a = StartPoint();
    const Vector3 b = EndPoint();
    const float span = Vector3::Distance(a, b);
    // With ropeLength 5 and 10 segments a link may reach 0.5; if the ends are 4 apart, the
    // particles start 0.4 apart and the links are slack.
    segmentLength_ = (ropeLength > 0 ? ropeLength : span) / static_cast<float>(segments);
    points_.assign(static_cast<size_t>(segments) + 1, a);
    for (int i = 0; i <= segments; ++i)
        points_[static_cast<size_t>(i)] = Vector3::LerpUnclamped(a, b, static_cast<float>(i) / segments);
    previous_ = points_;
    pending_ = 0;
    UpdateLine();
}

void Rope::LateUpdate() { Simulate(Time::deltaTime()); }

void Rope::Simulate(float seconds) {
    if (points_.size() < 2 || stepTime <= 0) return;
    pending_ += std::max(0.0f, seconds);
    int steps = 0;
    while (pending_ >= stepTime && steps < kMaxStepsPerCall) {
        Step(stepTime);
        pending_ -= stepTime;
        ++steps;
    }
    // At the cap the remaining time is dropped. Below it the rest carries over: a 0.04 s frame
    // with 1/60 s steps runs two and keeps about 0.007 s.
    if (steps == kMaxStepsPerCall) pending_ = 0;
    PinEnds();
    UpdateLine();
}

void Rope::Step(float dt) {
    const Vector2 g = Physics2D::gravity() * gravityScale;
    const Vector3 acceleration(g.x, g.y, 0);
    const float keep = 1 - std::clamp(damping, 0.0f, 1.0f);
    for (size_t i = 0; i < points_.size(); ++i) {
        const Vector3 current = points_[i];
        // The move since the last step stands in for velocity, so the default damping turns 0.1
        // into 0.098 before gravity is added.
        points_[i] = current + (current - previous_[i]) * keep + acceleration * (dt * dt);
        previous_[i] = current;
    }
    for (int pass = 0; pass < std::max(1, iterations); ++pass) {
        PinEnds();
        for (size_t i = 0; i + 1 < points_.size(); ++i) {
            Vector3 delta = points_[i + 1] - points_[i];
            const float distance = delta.magnitude();
            // A cable only resists stretching: slack links may fold freely.
            if (distance <= segmentLength_ || distance <= 1e-6f) continue;
            // The excess length along the link: at distance 0.6 and limit 0.5 it is 0.1 long,
            // halved between two free particles or given wholly to the unpinned one.
            const Vector3 correction = delta * ((distance - segmentLength_) / distance);
            const bool firstPinned = i == 0 && startAttachment.get();
            const bool secondPinned = i + 2 == points_.size() && endAttachment.get();
            if (firstPinned && secondPinned) continue;
            if (firstPinned) points_[i + 1] -= correction;
            else if (secondPinned) points_[i] += correction;
            else {
                points_[i] += correction * 0.5f;
                points_[i + 1] -= correction * 0.5f;
            }
        }
    }
}

void Rope::PinEnds() {
    // previous_ is set as well, so a pinned particle carries no velocity into the next step.
    if (Transform* t = startAttachment.get()) points_.front() = previous_.front() = t->position();
    if (Transform* t = endAttachment.get()) points_.back() = previous_.back() = t->position();
}

void Rope::UpdateLine() {
    if (LineRenderer* l = line_.get()) l->SetPositions(points_);
}

bool Rope::lineVisible() const {
    const LineRenderer* l = line_.get();
    return l && l->enabled();
}

void Rope::SetLineVisible(bool visible) {
    if (LineRenderer* l = line_.get()) l->SetEnabled(visible);
}

} // namespace engine
