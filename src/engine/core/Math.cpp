// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace Math {

// Rotation, vector and smoothing helpers on top of glm, taking and returning angles in degrees.
// Euler composes three AngleAxis turns, and EulerAngles reads the same order back out of the
// matrix. The interpolating functions pass their factor through Clamp01, so they stop at either
// end. Nothing is kept between calls: SmoothDamp's velocity belongs to the caller, who hands the
// same variable back each step.
Quaternion AngleAxis(float degrees, Vector3 axis) {
    return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
}

Quaternion Euler(float x, float y, float z) {
    // The rightmost factor acts first, so a vector is turned about z, then x, then y.
    return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}

Vector3 EulerAngles(Quaternion q) {
    // Inverse of Y * X * Z: read the rotated axes back.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Column 2 is the rotated z axis, whose y part is -sin(x); rounding could push it just past 1,
    // where asin gives NaN.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near x = ±90 the y and z turns share one axis, so z is set to 0 and y takes both: Euler(90,
    // 30, 10) reads back as about (90, 20, 0).
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float rad) {
        // fmod keeps the sign, so -30 needs the added turn to become 330.
        float d = std::fmod(rad * Rad2Deg, 360.0f);
        return d < 0 ? d + 360.0f : d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return Identity();
    Vector3 z = glm::normalize(forward);
    Vector3 x = glm::cross(up, z);
    // An `up` parallel to forward spans no plane with it; another axis stands in, and never one
    // close to z itself.
    if (glm::dot(x, x) < 1e-12f) x = glm::cross(std::abs(z.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), z);
    x = glm::normalize(x);
    Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Distance(Vector3 a, Vector3 b) { return glm::length(a - b); }

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0 ? v / len * maxLength : v;
}

Vector3 Normalized(Vector3 v) {
    float len = glm::length(v);
    return len > 1e-9f ? v / len : Vector3(0.0f);
}

// Game Programming Gems 4, 1.10: the implicit integration of a critically damped spring.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = deltaTime > 0 ? (result - target) / deltaTime : 0;
    }
    return result;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

}  // namespace Math
