// SPDX-License-Identifier: MIT
#include "game/battle/CameraFollow.h"

#include "game/battle/GameController.h"
#include "platform/render.h"

void CameraFollow::Awake() {
    camera = gameObject()->GetComponent<Camera>();
    if (GameObject* player = GameObject::FindWithTag("Player")) camTarget = player->transform();
    if (GameObject* gc = GameObject::FindWithTag("GameController")) gameController = gc->GetComponent<GameController>();
}

Vector3 CameraFollow::FollowGoal(Vector3 p, bool won) const {
    return won ? Vector3(p.x, p.y + wonHeight, p.z - wonDistance) : Vector3(p.x, p.y + height, p.z - distance);
}

void CameraFollow::LateUpdate() {
    Transform* target = camTarget.Get();
    if (!target || !gameController) return;
    if (gameController->gameState() == GameState::CREATING) {
        if (mapView == Vector3(0.0f)) {
            camera->orthographic = true;
            camera->orthographicSize = kMapViewOrthographicSize;
            mapView = gameController->CameraOffset();
        }
        SmoothTo(mapView, 90);
        return;
    }
    const bool won = gameController->gameState() == GameState::WIN;
    SmoothTo(FollowGoal(target->position(), won), won ? wonPitch : pitch);
    if (mapView != Vector3(0.0f)) {
        camera->orthographic = false;
        mapView = Vector3(0.0f);
    }
}

void CameraFollow::SmoothTo(Vector3 goal, float pitch) {
    transform()->SetPosition(Math::SmoothDamp(transform()->position(), goal, velocity, smoothness, Time::deltaTime()));
    transform()->SetRotation(Math::Slerp(transform()->rotation(), Math::Euler(pitch, 0, 0), smoothness));
}
