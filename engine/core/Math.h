/*
 * Defines small copyable structs for vectors, rotations, colours, boxes, rays and planes, plus
 * scalar helpers grouped in Mathf. Simple arithmetic is inline and mostly constexpr, while the
 * operations with tolerances or several steps are implemented in the source file. Fields are
 * public and carry no checks, so rules such as unit length hold only where a constructor or
 * function establishes them. Operators return new values; compound assignments and the Bounds
 * setters change the object in place. Directions follow x right, y up and z forward.
 */
#pragma once
// Plain value types shared by every engine module and by the system's value model.
// Angles are in degrees unless a name says otherwise.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Divides without a zero check; normalized() is the variant that handles short vectors.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares components exactly, with no tolerance, so results of different calculations that
    // should agree may still compare unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough when lengths are only compared with each other or
    // with a squared limit.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const;

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);          // t clamped to 0..1
    // Values of t outside 0..1 extrapolate: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    static Vector2 Reflect(Vector2 direction, Vector2 normal);
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static float Angle(Vector2 from, Vector2 to);                // unsigned, degrees
    static float SignedAngle(Vector2 from, Vector2 to);          // counter-clockwise positive
};
// Lets the scalar stand on the left; the member operator only covers vector times scalar.
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    // z may be left out, so a two-value initialiser makes a vector in the z = 0 plane.
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected. The way back is explicit
    // because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const;

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of arguments matters, as swapping them negates the result. Cross(right, up) is (0,
    // 0, 1), which is forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    static Vector3 Reflect(Vector3 direction, Vector3 normal);
    // Multiplies component by component; use operator* for a single factor.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Returns zero when onNormal is almost zero, and otherwise accepts any length for it.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static float Angle(Vector3 from, Vector3 to);
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    // Has no arithmetic of its own here, only storage and exact comparison.
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

// Raw quaternion components; writers normalise (see Transform).
struct Quaternion {
    // Brace initialisers rely on this order, with w last. The default is identity, not the
    // all-zero quaternion.
    float x = 0, y = 0, z = 0, w = 1;
    // Compares raw components, so q and -q differ here although they turn vectors identically;
    // Angle treats them as equal.
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Rotation by z, then x, then y (degrees), as the engine's Euler convention.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // A forward of zero length gives identity. An up parallel to forward falls back to the direct
    // turn from z to forward, which leaves the roll unconstrained by up.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3(0, 1, 0));
    // Neither vector needs to be normalised beforehand.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);   // t clamped, normalised
    // Never passes the target; a negative limit leaves the rotation at from.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    static float Angle(Quaternion a, Quaternion b);
    // For unit quaternions this is the cosine of half the angle between them, which is why Angle
    // doubles its acos.
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // A zero quaternion normalises to identity.
    static Quaternion Normalize(Quaternion q);

    // Each angle in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const { return Normalize(*this); }

    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
};

// Colour as four floats in 0..1.
struct Color {
    // The default is opaque black, as alpha starts at 1.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr bool operator==(const Color&) const = default;
    // The operators include alpha and do not clamp: white plus white is 2 in each channel, alpha
    // too. Clamping happens on conversion to Color32.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Not pure (1, 1, 0): converted to bytes it is 255, 235, 4.
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static Color Lerp(Color a, Color b, float t); // t clamped
    static constexpr Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
};

// Colour as four bytes.
struct Color32 {
    // Alpha starts at 255, so the default is opaque black as in Color.
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    // Rounded and clamped.
    static Color32 FromColor(Color c);
    // Dividing by 255 maps 255 to exactly 1, and FromColor turns the result back into the same
    // bytes.
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    // Truncates fractions instead of rounding, so a blend can be one lower than the same blend
    // made through Color.
    static Color32 Lerp(Color32 a, Color32 b, float t);
};

struct Rect {
    // x and y are the minimum corner. A negative width or height is not corrected, and Contains is
    // then false for any point.
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Stores the far corner as a size: (1, 1, 4, 3) becomes x 1, y 1, width 3, height 2.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    // Min edges inclusive, max edges exclusive.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // The comparisons are strict, so rectangles that only share an edge do not overlap: spans 0..2
    // and 2..4 fail on 2 < 2.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
};

// Axis-aligned box by centre and half size.
struct Bounds {
    // The default box is a single point at the origin. Growing one with Encapsulate therefore
    // keeps the origin inside; start from a box around the first point if that is unwanted.
    Vector3 center;
    // Half the size on each axis; min, max and size are worked out from it on each call.
    Vector3 extents;
    constexpr bool operator==(const Bounds&) const = default;
    static constexpr Bounds FromCenterSize(Vector3 c, Vector3 size) { return {c, size * 0.5f}; }
    constexpr Vector3 size() const { return extents * 2; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    // Both faces are inclusive, unlike Rect::Contains, so a box of zero size still contains its
    // centre.
    constexpr bool Contains(Vector3 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
               p.y <= center.y + extents.y && p.z >= center.z - extents.z && p.z <= center.z + extents.z;
    }
    void Encapsulate(Vector3 p);
    void Encapsulate(const Bounds& b);
    // Expects mn to be no greater than mx on each axis; reversed corners give negative extents and
    // a box that contains nothing.
    void SetMinMax(Vector3 mn, Vector3 mx);
};

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1}; // normalised by the constructor
    Ray() = default;
    // A zero direction stays zero, so GetPoint then returns the origin and Plane::Raycast reports
    // no hit. Assigning direction later skips this normalisation.
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    // distance is in world units only while direction has unit length.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
    // Must stay declared before distance, because the point constructor reads it while
    // initialising distance.
    Vector3 normal{0, 0, 1};
    float distance = 0; // plane: dot(normal, p) + distance = 0
    Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint);
    // Only the normal is rescaled, so d has to be given for the unit normal.
    Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    // Signed: positive on the side the normal points to, negative behind it. True length needs a
    // unit normal.
    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    // Hit and distance along the ray; false and 0 when parallel. A plane behind the ray
    // gives false with the (negative) distance.
    bool Raycast(const Ray& ray, float& enter) const;
};

// Scalar helpers.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float, far too small to serve as a general tolerance; use
    // Approximately to compare results.
    static constexpr float Epsilon = 1.401298e-45f;
    static constexpr float Infinity = INFINITY;

    // NaN fails both comparisons and comes back unchanged, so callers that need a number must test
    // for it first.
    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends return 0 instead of dividing by zero. The range may run downwards: from 10 to 0,
    // the value 2.5 gives -7.5 / -10 = 0.75.
    static constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static bool Approximately(float a, float b);
    // Halves round to even (2.5 -> 2, 3.5 -> 4).
    static int RoundToInt(float v);
    static float Round(float v);
    // Rounds towards minus infinity, where a plain cast goes towards zero: -1.5 gives -2, not -1.
    // The result must fit in an int.
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static float MoveTowards(float current, float target, float maxDelta);
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    // Zero counts as positive, so the result is never 0.
    static constexpr float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
    static float DeltaAngle(float current, float target); // in (-180, 180]
    static float LerpAngle(float a, float b, float t);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float SmoothStep(float from, float to, float t);
    // smoothTime is roughly the time taken to reach the target and is raised to at least 0.0001.
    // Start velocity at 0 for a value at rest.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static float Abs(float v) { return std::fabs(v); }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float v, float p) { return std::pow(v, p); }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
};

} // namespace engine
