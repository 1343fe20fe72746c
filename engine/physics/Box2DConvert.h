#pragma once
// Conversions between engine values (degrees) and Box2D's (radians). Internal to the module.

#include <box2d/b2_math.h>

class b2Body;

#include <cmath>
#include <numbers>

#include "engine/core/Math.h"

namespace engine::physics_detail {

inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// Box2D misbehaves with infinite lengths; "unlimited" queries stop here.
inline constexpr float kUnlimitedDistance = 100000.0f;

inline b2Vec2 ToB2(Vector2 v) { return b2Vec2(v.x, v.y); }
inline b2Vec2 ToB2(Vector3 v) { return b2Vec2(v.x, v.y); }
inline Vector2 FromB2(b2Vec2 v) { return Vector2(v.x, v.y); }

inline Quaternion QuaternionFromZ(float degrees) {
    float half = degrees * kDegToRad * 0.5f;
    return Quaternion{0.0f, 0.0f, std::sin(half), std::cos(half)};
}

// Wakes the bodies touching `body` (after a static or kinematic body was moved by hand).
void WakeTouching(b2Body* body);

// Holds run-time state that a copy (Instantiate) must not share: copies start empty.
template <class T>
struct Fresh {
    T value{};
    Fresh() = default;
    Fresh(const Fresh&) {}
    Fresh& operator=(const Fresh&) { return *this; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
    T& operator*() { return value; }
    const T& operator*() const { return value; }
};

} // namespace engine::physics_detail
