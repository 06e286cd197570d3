// SPDX-License-Identifier: MIT
#pragma once
// A wall of the arena, or a painted block, that the follow camera sees through: while it stands between the camera and
// the archer, or a zombie close to the archer, its body is drawn faint, so walking to the near side
// of the arena never hides the fight. Solid again as soon as the view is clear, and always in the
// build phase's map view, where the camera looks straight down.

#include "platform/math.h"
#include "platform/render.h"
#include "platform/scene.h"

class GameController;

class SeeThroughWall : public Component {
public:
    static constexpr float kSeeThroughAlpha = 0.3f;
    static constexpr float kNearArcher = 6;  // zombies this close to the archer are kept in view

    MeshRenderer* body = nullptr;  // scene data: the wall's visible box
    Vector3 size{1.0f};            // scene data: the box's size; it stands on the object's origin

    /// Whether the wall's box cuts the straight line from `from` to `to`.
    bool Blocks(Vector3 from, Vector3 to) const;
    bool seeThrough() const { return seeThrough_; }
    /// The battle whose archer, and zombies near it, the wall keeps in view; wired by whoever
    /// builds the wall or places the block.
    void SetController(GameController* controller);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    const Transform* ArcherNearby() const;
    bool HidesTheFight(Vector3 eye, Vector3 at) const;
    void Show(bool seeThrough);

    Material solid_;
    bool seeThrough_ = false;
    Ref<GameController> controller_;
};
