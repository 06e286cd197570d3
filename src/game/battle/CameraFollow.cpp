// SPDX-License-Identifier: MIT
#include "game/battle/CameraFollow.h"

#include "game/battle/GameController.h"
#include "platform/render.h"

// Each late update picks a goal and pitch from the battle's state and eases the camera there. A
// nonzero mapView doubles as the sign that the map view is on.
void CameraFollow::Awake() {
    camera = gameObject()->GetComponent<Camera>();
}

Vector3 CameraFollow::FollowGoal(Vector3 p, bool won) const {
    // With the default height 12 and distance 8, winning brings the offsets down to 4.8 up and 3.2
    // back.
    float k = won ? 0.4f : 1.0f;
    return {p.x, p.y + k * height, p.z - k * distance};
}

void CameraFollow::LateUpdate() {
    Transform* target = camTarget.Get();
    if (!target || !gameController) return;
    if (gameController->gameState() == GameState::CREATING) {
        // Runs on entering the build phase, so the map position is taken once and then held.
        if (mapView == Vector3(0.0f)) {
            camera->orthographic = true;
            camera->orthographicSize = kMapViewOrthographicSize;
            mapView = gameController->CameraOffset();
        }
        SmoothTo(mapView, 90);
        return;
    }
    SmoothTo(FollowGoal(target->position(), gameController->gameState() == GameState::WIN), 45);
    // Clearing mapView lets the next build phase set up the map view again.
    if (mapView != Vector3(0.0f)) {
        camera->orthographic = false;
        mapView = Vector3(0.0f);
    }
}

void CameraFollow::SmoothTo(Vector3 goal, float pitch) {
    transform()->SetPosition(Math::SmoothDamp(transform()->position(), goal, velocity, smoothness, Time::deltaTime()));
    transform()->SetRotation(Math::Slerp(transform()->rotation(), Math::Euler(pitch, 0, 0), smoothness));
}
