/*
 * Converts between degrees, quaternions and look directions under one convention: Z turns first,
 * then X, then Y. EulerAngles undoes Euler by reading the matrix of that product, so the two must
 * change together.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

Quaternion Euler(float xDeg, float yDeg, float zDeg) {
    const Quaternion qx = glm::angleAxis(glm::radians(xDeg), Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(glm::radians(yDeg), Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(glm::radians(zDeg), Vector3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle would land just under 360: -0.0001 becomes 359.9999 and is returned as
    // 0.
    if (r >= 359.9995f) r = 0;
    return r;
}

Vector3 EulerAngles(const Quaternion& qIn) {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With X at a quarter turn, Y and Z turn about the same axis, so Z is fixed at 0 and Y
        // carries the combined turn.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return IdentityRotation();
    const Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight up or down: any right vector perpendicular to f will do.
        r = glm::cross(Vector3(0, 0, 1), f);
        // Reached when up and forward both lie along Z, where the previous cross product is zero
        // too.
        if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
