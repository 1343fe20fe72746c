/*
 * Holds the vector, quaternion, colour, box, plane and scalar maths that is not defined inline in
 * the header. No function keeps state between calls; SmoothDamp's running velocity belongs to its
 * caller. A vector too short to normalise becomes the zero vector, and AngleAxis and LookRotation
 * test for exactly that before falling back to identity. Rotations enter as degrees, become
 * half-angle quaternions in AngleAxis, are combined by multiplication, and come back to degrees
 * through eulerAngles.
 */
#include "engine/core/Math.h"

#include <limits>

namespace engine {

namespace {
// Vectors of this length or shorter normalise to zero, so dividing by a tiny length cannot blow up
// rounding noise into a direction.
constexpr float kEpsilonNormal = 1e-5f;

float Clamp01(float t) { return Mathf::Clamp01(t); }

// Maps an angle into [0, 360). fmod keeps the sign of its input, so -90 stays -90 and then becomes
// 270.
float WrapDegrees(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0 to
    // keep the range half open.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
} // namespace

// ---- Vector2 ----

Vector2 Vector2::normalized() const {
    float m = magnitude();
    return m > kEpsilonNormal ? *this / m : Vector2();
}
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 d = target - current;
    float dist = d.magnitude();
    // Returning the target itself avoids overshoot and rounding drift. The zero test still matters
    // when maxDistanceDelta is negative, because the division below needs a non-zero distance.
    if (dist <= maxDistanceDelta || dist == 0) return target;
    return current + d / dist * maxDistanceDelta;
}
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    // Squared lengths are compared first, so the square root is taken only when the vector has to
    // be shortened.
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}
// The normal must have unit length. Direction (1, -1) with normal (0, 1) has dot -1, so the result
// is (1, -1) + (0, 2) = (1, 1).
Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
}
float Vector2::Angle(Vector2 from, Vector2 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0;
    // Rounding can push the cosine of near-parallel vectors just past 1, where acos would return
    // NaN.
    float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    float a = Angle(from, to);
    // The 2D cross product gives the turning side: (1, 0) to (0, -1) yields -1, hence -90. Exactly
    // opposite vectors give a cross of 0 and so +180.
    return (from.x * to.y - from.y * to.x) < 0 ? -a : a;
}

// ---- Vector3 ----

Vector3 Vector3::normalized() const {
    float m = magnitude();
    return m > kEpsilonNormal ? *this / m : Vector3();
}
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    if (dist <= maxDistanceDelta || dist == 0) return target;
    return current + d / dist * maxDistanceDelta;
}
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}
Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
}
// Dividing by the squared length means onNormal need not be normalised: (2, 3, 0) onto (2, 0, 0)
// is 4 / 4 times onNormal, giving (2, 0, 0).
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sq = onNormal.sqrMagnitude();
    if (sq < 1e-15f) return {};
    return onNormal * (Dot(v, onNormal) / sq);
}
float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0;
    float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

// ---- Quaternion ----

Quaternion Quaternion::Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    // A near-zero, infinite or NaN length gives identity, so callers get a usable rotation instead
    // of NaN components.
    if (m < 1e-12f || !std::isfinite(m)) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

// Hamilton product, which is not commutative: (a * b) * v turns v by b first and then by a.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expects a unit quaternion; with another length the vector would be scaled as well as turned.
Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2(q x (q x v))
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0) return identity();
    // Quaternions store half the angle: 90 degrees about y gives roughly (0, 0.707, 0, 0.707).
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // Applied z first, then x, then y: q = qy * qx * qz.
    Quaternion qx = AngleAxis(ex, {1, 0, 0});
    Quaternion qy = AngleAxis(ey, {0, 1, 0});
    Quaternion qz = AngleAxis(ez, {0, 0, 1});
    // The rightmost factor acts first. eulerAngles assumes this same order, so the two must change
    // together.
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = Normalize(*this);
    // Rotation matrix entries for q = qy * qx * qz.
    float m12 = 2 * (q.y * q.z - q.w * q.x); // row 1 col 2
    float sx = -m12;
    float ex, ey, ez;
    // Near x = +/-90 degrees cos(x) approaches 0, and it scales all four entries passed to atan2
    // below, so y and z could no longer be told apart. The limit is reached at about 89.7 degrees.
    if (std::fabs(sx) < 0.99999f) {
        ex = std::asin(Mathf::Clamp(sx, -1.0f, 1.0f));
        float m02 = 2 * (q.x * q.z + q.w * q.y);
        float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        float m10 = 2 * (q.x * q.y + q.w * q.z);
        float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put everything into y.
        ex = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        float m01 = 2 * (q.x * q.y - q.w * q.z);
        float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        // Only y - z (looking at +90) or y + z (at -90) can be recovered here; with z set to 0 the
        // whole value goes to y.
        ey = std::atan2(sx > 0 ? m01 : -m01, m00);
        ez = 0;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

// Negating x, y and z reverses the rotation, and dividing by the squared length keeps the result a
// true inverse for non-unit input.
Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n < 1e-12f) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    float d = Dot(a, b);
    if (d < 0) {
        // q and -q are the same rotation, so flipping b when the dot is negative makes the blend
        // take the shorter arc.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) is close to 0 and the weights below would divide by
    // it; a normalised linear blend is practically the same there.
    if (d > 0.9995f) return Lerp(a, b, t);
    float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

// Blends components and renormalises, which costs less than Slerp but does not turn at a constant
// speed.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, so the result lies between 0 and 180.
    float d = std::fabs(Dot(Normalize(a), Normalize(b)));
    // Rotations closer than about 0.16 degrees count as equal; RotateTowards relies on this exact
    // 0 to finish on its target.
    if (d > 1.0f - 1e-6f) return 0;
    return 2.0f * std::acos(Mathf::Clamp(d, 0.0f, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0) return to;
    // The step becomes a fraction of the remaining angle: 90 degrees apart with a limit of 30
    // gives t = 1/3. Min stops at the target, and Slerp clamps a negative fraction to 0.
    return Slerp(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 f = from.normalized(), t = to.normalized();
    float d = Vector3::Dot(f, t);
    if (d > 1.0f - 1e-6f) return identity();
    // For opposite directions both the cross product and 1 + d vanish, so any axis perpendicular
    // to f is used for the half turn. The y axis steps in when f lies along x.
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross({1, 0, 0}, f);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross({0, 1, 0}, f);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(f, t);
    // The cross product with 1 + cos is an unnormalised quaternion for the angle between the two:
    // x to y gives (0, 0, 1, 1), a 90 degree turn about z. A zero input ends as (0, 0, 0, 1),
    // which is identity.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    // up only has to lie off the forward line; the cross products build a right-angled basis from
    // it, so u may differ from up.
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0) return FromToRotation({0, 0, 1}, f); // up parallel to forward
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch finds one component from a square root and divides by four times it. Choosing by
    // the trace, then by the largest diagonal entry, keeps that divisor away from 0.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

// ---- colours ----

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Color32 Color32::FromColor(Color c) {
    auto byte = [](float v) {
        // NaN would pass through Clamp01, so it is turned into 0 before rounding. A value of 0.5
        // becomes 127.5 and rounds to 128.
        return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(std::isnan(v) ? 0.0f : v) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color32 Color32::Lerp(Color32 a, Color32 b, float t) {
    t = Clamp01(t);
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        // The cast truncates, unlike FromColor: halfway from 0 to 255 is 127. The difference is
        // taken as int so it can be negative.
        return static_cast<std::uint8_t>(static_cast<int>(x + (static_cast<int>(y) - x) * t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// ---- bounds, plane ----

void Bounds::SetMinMax(Vector3 mn, Vector3 mx) {
    extents = (mx - mn) * 0.5f;
    // Uses the extents just computed, so the two assignments must stay in this order.
    center = mn + extents;
}
void Bounds::Encapsulate(Vector3 p) {
    Vector3 mn = min(), mx = max();
    SetMinMax({std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)},
              {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)});
}
void Bounds::Encapsulate(const Bounds& b) {
    // The box is axis-aligned, so its two opposite corners are enough to cover all of it.
    Encapsulate(b.min());
    Encapsulate(b.max());
}

// The distance is computed from the member normal, already normalised because it is declared
// before distance in the class.
Plane::Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float vdot = Vector3::Dot(ray.direction, normal);
    float ndot = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(vdot) < 1e-6f) {
        enter = 0;
        return false;
    }
    // Solves dot(normal, origin + t * direction) + distance = 0 for t. From (0, 5, 0) straight
    // down onto the plane y = 0 this is -5 / -1 = 5. A ray starting on the plane gives 0 and
    // returns false.
    enter = ndot / vdot;
    return enter > 0;
}

// ---- Mathf ----

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000. The tiny floor lets two
    // zeros pass the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}

float Mathf::Round(float v) { return std::nearbyint(v); } // default rounding mode: halves to even
int Mathf::RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::Repeat(float t, float length) {
    // floor makes negative input wrap upwards: -30 with length 360 gives 330. Clamp absorbs
    // rounding at the ends; length must be positive.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2);
    // Folds the second half of a double-length cycle back: t = 4 with length 3 gives 3 - |4 - 3| =
    // 2.
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Takes the short way round: 350 to 10 gives 20, while 10 to 350 gives 340 and then -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Mathf::LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Aims at current + d rather than target so the step goes the short way: 350 towards 10 with a
    // limit of 5 gives 355.
    return MoveTowards(current, current + d, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t^2 - 2t^3 has zero slope at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Steps a critically damped spring towards the target. velocity is read and rewritten, so the
// caller must keep one variable per smoothed value and pass it back on the next call.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance the spring sees limits its speed; an infinite maxSpeed leaves it
    // unchanged. The target is then moved to match, which is why the real one was saved in
    // original.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the output has passed the real target, seen from the side current started on; the
    // result is then held at the target.
    if ((original - current > 0.0f) == (output > original)) {
        output = original;
        velocity = (output - original) / deltaTime;
    }
    return output;
}

} // namespace engine
