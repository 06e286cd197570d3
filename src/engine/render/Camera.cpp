// SPDX-License-Identifier: MIT
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Registry.h"
#include "platform/render.h"

// Camera space is x right, y up, z forward (the world's own handedness), so the projections are
// the left-handed ones with depth mapped to [-1, 1].

Camera::Camera() { engine::Registry<Camera>::Add(this); }
// Pairs with the Add in the constructor: without it main() would go on visiting a destroyed
// camera.
Camera::~Camera() { engine::Registry<Camera>::Remove(this); }


// An enabled camera tagged MainCamera wins wherever it stands in the registry; failing that, the
// first enabled one does. Null when no camera is enabled, so callers must check.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : engine::Registry<Camera>::All()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::aspect() const {
    // The same portrait shape as ScreenSize() falls back to: 540 / 960 = 9 / 16.
    if (!engine::Engine::Exists()) return 9.0f / 16.0f;
    const auto& e = engine::Engine::Current();
    return e.screenHeight() > 0 ? static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight()) : 1.0f;
}

Matrix4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        // orthographicSize is half the visible height: a size of 5 at aspect 0.5625 shows 10 units
        // by 5.625.
        const float h = orthographicSize;
        return glm::orthoLH_NO(-h * a, h * a, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * Math::Deg2Rad, a, nearClipPlane, farClipPlane);
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Built from position and rotation alone, so a scale on the transform never stretches the
    // view.
    Matrix4 m = glm::translate(Matrix4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(m);
}

// The offset is subtracted after the view transform, so it shifts the camera along its own axes.
// The screen and world conversions below use the matrix without it.
Matrix4 Camera::drawnWorldToCameraMatrix() const { return glm::translate(Matrix4(1.0f), -drawOffset) * worldToCameraMatrix(); }

namespace {

Vector2 ScreenSize() {
    if (!engine::Engine::Exists()) return {540.0f, 960.0f};
    const auto& e = engine::Engine::Current();
    return {static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
}

// Screen pixels to the camera-space point at depth z (x right, y up).
Vector3 ScreenToCameraSpace(const Camera& cam, Vector3 screen) {
    const Vector2 size = ScreenSize();
    // Maps 0..width to -1..1: on a 540 pixel screen, x = 135 gives -0.5.
    const float nx = screen.x / size.x * 2.0f - 1.0f;
    const float ny = screen.y / size.y * 2.0f - 1.0f;
    const float a = cam.aspect();
    if (cam.orthographic) return {nx * cam.orthographicSize * a, ny * cam.orthographicSize, screen.z};
    const float t = std::tan(cam.fieldOfView * 0.5f * Math::Deg2Rad);
    return {nx * t * a * screen.z, ny * t * screen.z, screen.z};
}

}  // namespace

Ray Camera::ScreenPointToRay(Vector2 screenPixels) const {
    const Transform* t = transform();
    const Vector3 nearPoint = ScreenToCameraSpace(*this, {screenPixels, nearClipPlane});
    Ray ray;
    ray.origin = t->position() + t->rotation() * nearPoint;
    // Perspective rays leave the eye through the near-plane point; orthographic ones all run
    // parallel to forward.
    ray.direction = orthographic ? t->forward() : glm::normalize(t->rotation() * nearPoint);
    return ray;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 c = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
    const Vector2 size = ScreenSize();
    const float a = aspect();
    float nx = 0, ny = 0;
    if (orthographic) {
        nx = c.x / (orthographicSize * a);
        ny = c.y / orthographicSize;
    } else {
        const float t = std::tan(fieldOfView * 0.5f * Math::Deg2Rad);
        // Keeps a point in the camera's own plane from dividing by zero. The returned z is the
        // unclamped depth, negative behind the camera, where x and y come out mirrored.
        const float z = std::abs(c.z) < 1e-6f ? 1e-6f : c.z;
        nx = c.x / (z * t * a);
        ny = c.y / (z * t);
    }
    return {(nx + 1.0f) * 0.5f * size.x, (ny + 1.0f) * 0.5f * size.y, c.z};
}

// screen.z is the depth along the camera's forward axis, not the distance along the ray. In
// perspective a depth of 0 gives the camera's position for every pixel.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * ScreenToCameraSpace(*this, screen);
}
