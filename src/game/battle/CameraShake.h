// SPDX-License-Identifier: MIT
#pragma once
// A short shake of the drawn picture, kicked by blasts. It moves only what is drawn (the camera's
// draw offset), never the camera itself: aiming, taps and replays see the steady camera.

#include "platform/scene.h"

class Camera;

class CameraShake : public Component {
public:
    Camera* camera = nullptr;  // the camera on the same object

    /// Shakes by up to `amplitude` scene units, dying away over `seconds`; while one shake runs,
    /// the stronger of the two goes on.
    void Kick(float amplitude, float seconds);
    /// The shake a blast on screen kicks: the main camera's, if it has one.
    static CameraShake* OfMainCamera();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    float Remaining() const;
    float amplitude_ = 0;
    float seconds_ = 0;
    float left_ = 0;
    int step_ = 0;
};
