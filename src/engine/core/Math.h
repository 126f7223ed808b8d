#pragma once
// The engine's vector vocabulary: glm, with a few helpers the game reaches for often.
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <limits>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;

// Colours are linear RGBA, 0..1 each.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kForward{0, 0, 1};
inline const Vector3 kRight{1, 0, 0};

inline Quaternion IdentityRotation() { return Quaternion(1, 0, 0, 0); }

// Euler angles in degrees, applied Z first, then X, then Y (the usual order of game
// editors: yaw outermost), so Euler(0, 180, 0) is a half turn about the vertical axis.
Quaternion Euler(float xDeg, float yDeg, float zDeg);
inline Quaternion Euler(const Vector3& deg) { return Euler(deg.x, deg.y, deg.z); }
Vector3 EulerAngles(const Quaternion& q);  // degrees, each in [0, 360)

// Rotation that looks along `forward` with `up` as the up hint. A zero forward gives identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);

inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
// `from` moved toward `to` by at most `maxStep`, landing on it when it is that close.
inline Vector3 MoveTowards(const Vector3& from, const Vector3& to, float maxStep) {
    const Vector3 d = to - from;
    const float len = glm::length(d);
    return len <= maxStep || len == 0 ? to : from + d * (maxStep / len);
}

// Counters that a save keeps for years (matches played, gold) stop at the int limits
// instead of wrapping round.
inline int SaturatingAdd(int a, int b) {
    int sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
inline int SaturatingMul(int a, int b) {
    int product;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}
// The nearest whole number (halves to even in the default rounding mode), held at the
// long long limits: a count read from a file may lie far beyond them, and NaN reads 0.
inline long long SaturatingRound(double v) {
    if (!(v == v)) return 0;
    constexpr double kTop = 9223372036854775807.0;  // 2^63, one past the largest long long
    if (v >= kTop) return std::numeric_limits<long long>::max();
    if (v <= -kTop) return std::numeric_limits<long long>::min();
    return static_cast<long long>(std::nearbyint(v));
}

}  // namespace engine
