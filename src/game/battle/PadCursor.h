// SPDX-License-Identifier: MIT
#pragma once
// A game controller's way to build: a cell of the build area's grid under a marker, stepped by the
// left stick; South paints or removes there as a touch on it would (held, it paints along the way),
// West cycles the block slots. Shown only in the build phase and only once the controller is used.

#include "platform/math.h"
#include "platform/scene.h"

class GameController;

class PadCursor : public Component {
public:
    GameObject* marker = nullptr;  // the highlight drawn on the cursor's cell
    Vector2 halfSize{0.0f};        // the build area's half extents on x and z

    /// The world centre, on the build area's floor, of the cell under the cursor.
    Vector3 cell() const;
    bool shown() const { return marker && marker->activeSelf(); }
    /// The battle whose build phase the cursor builds in; wired by the arena's builder.
    void SetController(GameController* controller) { controller_ = controller; }

protected:
    void Start() override;
    void Update() override;

private:
    bool PadUsed() const;
    void Steer();
    Vector2 ScreenOf(Vector3 world) const;
    void Step(int dx, int dz);

    GameController* controller_ = nullptr;
    bool inUse_ = false;
    int x_ = 0;  // cells from the cell at the build area's centre
    int z_ = 0;
    bool leaning_ = false;  // the stick leant past the step threshold last frame
    float repeat_ = 0;      // seconds until a held lean steps again
};
