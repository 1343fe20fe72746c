#pragma once
// Small value types shared by the 2D physics components. Angles are in degrees.

#include <cstdint>
#include <limits>

namespace engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Bit flags; combine with |.
enum class RigidbodyConstraints2D : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePosition = (1u << 0) | (1u << 1),
    FreezeRotation = 1u << 2,
    FreezeAll = (1u << 0) | (1u << 1) | (1u << 2),
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D value, RigidbodyConstraints2D flag) {
    return (static_cast<std::uint32_t>(value) & static_cast<std::uint32_t>(flag)) == static_cast<std::uint32_t>(flag);
}

// Force: acts for one step (dv = F dt / m). Impulse: acts at once (dv = J / m).
enum class ForceMode2D { Force = 0, Impulse = 1 };

// Continuous also sweeps against other moving bodies (fast, small objects).
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

enum class RigidbodySleepMode2D { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };

// Surface of a collider. Contacts mix friction as sqrt(a * b) and bounciness as max(a, b).
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
    bool operator==(const PhysicsMaterial2D&) const = default;
};

// Joint motor: speed in degrees per second (units per second for sliders) and the largest
// torque (force for sliders) it may use.
struct JointMotor2D {
    float motorSpeed = 0.0f;
    float maxMotorTorque = 10000.0f;
    bool operator==(const JointMotor2D&) const = default;
};

// Wheel suspension: a spring along `angle` (degrees in the body's frame; 90 is straight up).
// A frequency of 0 makes the suspension rigid.
struct JointSuspension2D {
    float dampingRatio = 0.7f;
    float frequency = 2.0f;
    float angle = 90.0f;
    bool operator==(const JointSuspension2D&) const = default;
};

struct JointAngleLimits2D {
    float min = 0.0f;
    float max = 359.0f;
    bool operator==(const JointAngleLimits2D&) const = default;
};

struct JointTranslationLimits2D {
    float min = 0.0f;
    float max = 0.0f;
    bool operator==(const JointTranslationLimits2D&) const = default;
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

} // namespace engine
