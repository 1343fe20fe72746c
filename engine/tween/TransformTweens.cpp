/*
 * Animates a transform's position, rotation and scale. Each tweener class captures its start value
 * in Startup, when the tween begins rather than when it is created, and works out the end there,
 * adding the start if the tween is relative. Apply then computes the pose for an eased fraction f
 * from that captured state, so results do not build up from frame to frame. The public functions
 * only construct a tweener and pass it through Make, which registers it with the transform as
 * target. Because eases can overshoot, f may lie outside [0, 1], and kinds that index or count by
 * it clamp it first.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {

namespace {

using detail::TweenerCore;
constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

// Transform kinds keep the raw pointer: Apply runs only while the target (this transform)
// is alive.
class RotationTweener final : public TweenerCore {
public:
    RotationTweener(Transform* t, Vector3 end, RotateMode mode, bool local)
        : transform_(t), endParam_(end), mode_(mode), local_(local) {}

protected:
    void Startup() override {
        start_ = local_ ? transform_->localEulerAngles() : transform_->eulerAngles();
        const Vector3 end = relative ? start_ + endParam_ : endParam_;
        change_ = end - start_;
        // Fast turns each axis the short way: from 350 to 10 the change is -340, which becomes 20,
        // so the angle runs up to 370. A full turn of 360 becomes 0 and does not move, also when
        // relative; other modes keep the whole change.
        if (mode_ == RotateMode::Fast) {
            change_.x = Shortest(change_.x);
            change_.y = Shortest(change_.y);
            change_.z = Shortest(change_.z);
        }
    }
    void Apply(float f) override {
        const Vector3 e = start_ + change_ * f;
        if (local_)
            transform_->SetLocalEulerAngles(e);
        else
            transform_->SetEulerAngles(e);
    }

private:
    // fmod keeps the sign of delta and leaves it within one turn, so a single correction brings it
    // into [-180, 180]. Exactly 180 or -180 keeps its direction.
    static float Shortest(float delta) {
        delta = std::fmod(delta, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        if (delta < -180.0f) delta += 360.0f;
        return delta;
    }
    Transform* transform_;
    Vector3 endParam_, start_, change_;
    RotateMode mode_;
    bool local_;
};

class JumpTweener final : public TweenerCore {
public:
    // At least one jump, so that a count of zero or less still gives an arc.
    JumpTweener(Transform* t, Vector3 end, float power, int jumps)
        : transform_(t), endParam_(end), power_(power), jumps_(std::max(1, jumps)) {}

protected:
    void Startup() override {
        start_ = transform_->position();
        end_ = relative ? start_ + endParam_ : endParam_;
    }
    void Apply(float f) override {
        Vector3 p = detail::LerpValue(start_, end_, f);
        // The whole part of hop counts finished jumps and u is the progress within the current
        // one. 4u(1 - u) is 0 at both ends and 1 in the middle: with 2 jumps, f = 0.25 gives u =
        // 0.5 and the full height, f = 0.5 gives u = 0 and a landing on the line.
        const float hop = std::clamp(f, 0.0f, 1.0f) * static_cast<float>(jumps_);
        float u = hop - std::floor(hop);
        if (f >= 1.0f) u = 0;
        p.y += power_ * 4.0f * u * (1.0f - u);
        transform_->SetPosition(p);
    }

private:
    Transform* transform_;
    Vector3 endParam_, start_, end_;
    float power_;
    int jumps_;
};

class ShakeTweener final : public TweenerCore {
public:
    ShakeTweener(Transform* t, float strength, int vibrato, float randomness, bool snapping, bool fadeOut)
        : transform_(t), strength_(strength), vibrato_(vibrato), randomness_(randomness), snapping_(snapping),
          fadeOut_(fadeOut) {}

protected:
    void Startup() override {
        start_ = transform_->position();
        // The minimum of 2 guarantees one displaced point between the zero offsets at both ends.
        // With vibrato 10 and a duration of 0.5 there are 5 shakes: 4 displaced points, 6 entries
        // and 5 segments.
        const int shakes = std::max(2, static_cast<int>(static_cast<float>(vibrato_) * duration));
        offsets_.assign(1, Vector3{});
        float angle = Random::Range(0.0f, 360.0f);
        for (int i = 0; i < shakes - 1; ++i) {
            // Each shake points roughly opposite to the last, off by up to randomness_ degrees
            // either way; the first direction is random.
            if (i > 0) angle = angle - 180.0f + Random::Range(-randomness_, randomness_);
            // With 5 shakes the strength factors are 1, 0.8, 0.6 and 0.4, and the closing zero
            // offset completes the fade.
            const float s = fadeOut_ ? strength_ * (1.0f - static_cast<float>(i) / static_cast<float>(shakes))
                                     : strength_;
            const float r = angle / kDegreesPerRadian;
            offsets_.push_back({std::cos(r) * s, std::sin(r) * s, 0});
        }
        offsets_.push_back(Vector3{});
    }
    void Apply(float f) override {
        const int segments = static_cast<int>(offsets_.size()) - 1;
        const float x = std::clamp(f, 0.0f, 1.0f) * static_cast<float>(segments);
        // At f = 1, x equals segments, and k + 1 would run past the last entry. Holding k at
        // segments - 1 makes the lerp fraction 1 instead, which lands on the final zero offset.
        const int k = std::min(static_cast<int>(x), segments - 1);
        Vector3 p = start_ + detail::LerpValue(offsets_[k], offsets_[k + 1], x - static_cast<float>(k));
        // Rounds the resulting world position, not the offset.
        if (snapping_) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        transform_->SetPosition(p);
    }

private:
    Transform* transform_;
    float strength_;
    int vibrato_;
    float randomness_;
    bool snapping_, fadeOut_;
    Vector3 start_;
    std::vector<Vector3> offsets_;
};

class PathTweener final : public TweenerCore {
public:
    PathTweener(Transform* t, std::vector<Vector3> points, int resolution, bool orient)
        : transform_(t), waypoints_(std::move(points)), resolution_(resolution), orient_(orient) {}

protected:
    void Startup() override {
        std::vector<Vector3> points;
        points.reserve(waypoints_.size() + 1);
        const Vector3 start = transform_->localPosition();
        // The current position goes first, so the curve begins where the transform is and has the
        // one point it needs even without waypoints. Relative waypoints are each offset from this
        // start, not from the one before.
        points.push_back(start);
        for (const Vector3& p : waypoints_) points.push_back(relative ? start + p : p);
        path_ = CatmullRomPath(std::move(points), resolution_);
    }
    void Apply(float f) override {
        transform_->SetLocalPosition(path_.PointAt(f));
        if (orient_) {
            const Vector3 d = path_.DirectionAt(f);
            // Without a direction in the xy plane atan2 would give 0 and snap the rotation, so the
            // last angle is kept. Only z is replaced; a direction of (0, 1) gives 90 degrees.
            if (d.x != 0 || d.y != 0) {
                Vector3 e = transform_->localEulerAngles();
                e.z = std::atan2(d.y, d.x) * kDegreesPerRadian;
                transform_->SetLocalEulerAngles(e);
            }
        }
    }

private:
    Transform* transform_;
    std::vector<Vector3> waypoints_;
    int resolution_;
    bool orient_;
    CatmullRomPath path_;
};

// Position or scale of a transform, whole or one axis, without getter/setter indirection:
// these are the most common tweens by far.
class PoseTweener final : public TweenerCore {
public:
    enum class Property { Position, LocalPosition, LocalScale };
    static constexpr int kAllAxes = -1;

    PoseTweener(Transform* t, Property property, int axis, Vector3 end)
        : transform_(t), property_(property), axis_(axis), endParam_(end) {}

protected:
    void Startup() override {
        start_ = Read();
        end_ = relative ? start_ + endParam_ : endParam_;
    }
    void Apply(float f) override {
        if (axis_ == kAllAxes) {
            Write(detail::LerpValue(start_, end_, f));
            return;
        }
        // Only one axis moves; the others keep whatever else writes them.
        Vector3 p = Read();
        // Axis 0 is x, and any other single axis is treated as y.
        if (axis_ == 0)
            p.x = detail::LerpValue(start_.x, end_.x, f);
        else
            p.y = detail::LerpValue(start_.y, end_.y, f);
        Write(p);
    }

private:
    // Read and Write must pick the same property: a single-axis Apply reads the whole vector,
    // changes one component and writes it back.
    Vector3 Read() const {
        switch (property_) {
        case Property::Position: return transform_->position();
        case Property::LocalPosition: return transform_->localPosition();
        case Property::LocalScale: return transform_->localScale();
        }
        return {};
    }
    void Write(Vector3 v) const {
        switch (property_) {
        case Property::Position: transform_->SetPosition(v); break;
        case Property::LocalPosition: transform_->SetLocalPosition(v); break;
        case Property::LocalScale: transform_->SetLocalScale(v); break;
        }
    }

    Transform* transform_;
    Property property_;
    int axis_;
    Vector3 endParam_, start_, end_;
};

// A null transform gives an empty handle and the core is dropped unregistered. The tweener has
// already been constructed by then, so constructors may store the pointer but must not dereference
// it.
Tween Make(Transform* t, std::shared_ptr<detail::TweenCore> core, float duration) {
    if (!t) return Tween();
    return Register(std::move(core), duration, t);
}

} // namespace

namespace {
using Property = PoseTweener::Property;
Tween Pose(Transform* t, Property property, int axis, Vector3 end, float d) {
    return Make(t, std::make_shared<PoseTweener>(t, property, axis, end), d);
}
} // namespace

Tween Move(Transform* t, Vector3 end, float d) { return Pose(t, Property::Position, PoseTweener::kAllAxes, end, d); }
// The zeros only fill the vector; a single-axis tween never writes them.
Tween MoveX(Transform* t, float x, float d) { return Pose(t, Property::Position, 0, {x, 0, 0}, d); }
Tween MoveY(Transform* t, float y, float d) { return Pose(t, Property::Position, 1, {0, y, 0}, d); }

Tween LocalMove(Transform* t, Vector3 end, float d) {
    return Pose(t, Property::LocalPosition, PoseTweener::kAllAxes, end, d);
}
Tween LocalMoveX(Transform* t, float x, float d) { return Pose(t, Property::LocalPosition, 0, {x, 0, 0}, d); }
Tween LocalMoveY(Transform* t, float y, float d) { return Pose(t, Property::LocalPosition, 1, {0, y, 0}, d); }

Tween Scale(Transform* t, Vector3 end, float d) { return Pose(t, Property::LocalScale, PoseTweener::kAllAxes, end, d); }
Tween Scale(Transform* t, float uniform, float d) { return Scale(t, Vector3{uniform, uniform, uniform}, d); }
Tween ScaleX(Transform* t, float x, float d) { return Pose(t, Property::LocalScale, 0, {x, 0, 0}, d); }
Tween ScaleY(Transform* t, float y, float d) { return Pose(t, Property::LocalScale, 1, {0, y, 0}, d); }

Tween Rotate(Transform* t, Vector3 endEuler, float d, RotateMode mode) {
    return Make(t, std::make_shared<RotationTweener>(t, endEuler, mode, false), d);
}
Tween LocalRotate(Transform* t, Vector3 endEuler, float d, RotateMode mode) {
    return Make(t, std::make_shared<RotationTweener>(t, endEuler, mode, true), d);
}

Tween Jump(Transform* t, Vector3 end, float power, int numJumps, float d) {
    return Make(t, std::make_shared<JumpTweener>(t, end, power, numJumps), d);
}

Tween ShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    Tween tween = Make(t, std::make_shared<ShakeTweener>(t, strength, vibrato, randomness, snapping, fadeOut), d);
    // The default OutQuad would crowd the shakes into the beginning. It is set before returning,
    // so a caller's own SetEase still wins, and on an empty handle it does nothing.
    tween.SetEase(Ease::Linear);
    return tween;
}

Tween LocalPath(Transform* t, std::vector<Vector3> points, float d, PathType, PathMode, int resolution, bool orientToPath) {
    return Make(t, std::make_shared<PathTweener>(t, std::move(points), resolution, orientToPath), d);
}

} // namespace engine::tween
