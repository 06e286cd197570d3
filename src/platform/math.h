// SPDX-License-Identifier: MIT
#pragma once
// Vectors and rotations of the game world: y is up, +z is an object's forward axis, angles in degrees.

// The one door to the math library: game code including glm itself does not compile.
#define ARROWGUARD_PLATFORM_MATH
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#undef ARROWGUARD_PLATFORM_MATH

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
/// Red, green, blue, alpha in 0..1 (`.r .g .b .a`).
using Color = glm::vec4;

/// A half-line from `origin` along the unit vector `direction` (camera picks, physics ray casts).
struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

namespace Math {

inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

inline Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

/// Rotation by Euler angles in degrees, applied z first, then x, then y.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
/// Euler angles in degrees (each in [0, 360)) of a rotation; inverse of Euler.
Vector3 EulerAngles(Quaternion q);

/// The rotation whose forward axis points along `forward` with its up axis as close to `up` as possible.
/// A zero `forward` gives the identity.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3(0, 1, 0));
Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped to [0, 1]
Quaternion AngleAxis(float degrees, Vector3 axis);

float Distance(Vector3 a, Vector3 b);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
Vector3 Lerp(Vector3 a, Vector3 b, float t);  // t clamped to [0, 1]
float Lerp(float a, float b, float t);        // t clamped to [0, 1]
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
Vector3 ClampMagnitude(Vector3 v, float maxLength);
Vector3 Normalized(Vector3 v);  // zero stays zero

/// Critically damped spring toward `target` that carries `velocity` between calls (game-camera smoothing).
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace Math
