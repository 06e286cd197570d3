// SPDX-License-Identifier: MIT
#pragma once
// The battle camera: the top-down orthographic map view while the player builds, then a smoothed
// follow view above and behind the archer, and on the won screen a nearer view of the archer's front
// (the archer turns to the camera when it celebrates).

#include "platform/scene.h"

class Camera;
class GameController;

class CameraFollow : public Component {
public:
    float distance = 8;
    float height = 12;
    float pitch = 45;           // degrees down, the follow view
    float wonDistance = 3.2f;   // the won screen's view
    float wonHeight = 4.8f;
    float wonPitch = 45;
    float smoothness = 0.3f;
    GameController* gameController = nullptr;
    Ref<Transform> camTarget;
    Vector3 velocity{0.0f};
    Vector3 mapView{0.0f};
    Camera* camera = nullptr;

    /// Where the follow view wants the camera for an archer at `p`; `won`: the won screen's view.
    Vector3 FollowGoal(Vector3 p, bool won) const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void SmoothTo(Vector3 goal, float pitch);
};

inline constexpr float kMapViewOrthographicSize = 23;
