// SPDX-License-Identifier: MIT
#pragma once
// The battle camera: the top-down orthographic map view while the player builds, then a smoothed
// follow view 45 degrees above and behind the archer, coming closer on the won screen (where the
// archer turns to the camera as it celebrates).

#include "platform/scene.h"

class Camera;
class GameController;

class CameraFollow : public Component {
public:
    float distance = 8;
    float height = 12;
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
