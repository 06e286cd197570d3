// SPDX-License-Identifier: MIT
#pragma once
// The build phase's tools: which obstacle kind each build slot shows, the chosen kind, placing or
// removing, and painting blocks onto the 2-unit grid. Owned by the battle controller, which calls
// it from its scene start, its slot and mode buttons and its per-frame step in CREATING.

#include <string>
#include <vector>

#include "platform/callbacks.h"
#include "platform/math.h"
#include "platform/scene.h"

class Camera;
class GameController;
class Component;
class Image;

enum class Mode { BUILDING = 0, REMOVING = 1 };

class BuildPhase {
public:
    /// One obstacle kind offered in the build phase: its slot icon and the block it places.
    struct Obstracles {
        std::string icon;
        Template blockTemplate;
    };
    /// Where blocks go: the build area they are parented to and the offset added to each cell.
    struct Area {
        Transform* buildArea = nullptr;
        Vector3 gridOffset{0.0f};
        GameController* battle = nullptr;  // whose fight the placed blocks keep in view
    };

    /// The slot showing the chosen kind, or -1 when no slot shows it. Watching changes nothing,
    /// so a reader holding the phase const may subscribe.
    mutable CallbackList<int> slotChosen;
    mutable CallbackList<Mode> modeChanged;

    Mode buildMode() const { return buildMode_; }
    int currentObstracle() const { return currentObstracle_; }
    Vector3 lastHitPoint() const { return lastHitPoint_; }
    /// The kind each slot shows, in slot order.
    const std::vector<int>& slotKinds() const { return slotKinds_; }

    /// Shows distinct kinds on the slots in random order; a click on slot i calls `choose` with its
    /// kind, for as long as `owner` lives. The first slot's kind is chosen. Needs kinds >= slots.
    void Deal(const std::vector<Obstracles>& kinds, const std::vector<Image*>& slots, const Component* owner,
              std::function<void(int)> choose);
    void Choose(int kind);
    void ToggleMode();
    /// The build input of one frame while the pointer is held and not over the interface: removes the
    /// block under it, or places the chosen kind in a cell the pointer newly entered. True when a
    /// block was placed.
    bool Paint(const std::vector<Obstracles>& kinds, const Area& area, const Camera& camera, int layerMask);
    /// The same input along any ray: a controller's cursor paints straight down onto its cell.
    bool Paint(const std::vector<Obstracles>& kinds, const Area& area, const Ray& ray, int layerMask);

    /// The snapped cell corner of a ground hit: 2 * floor(p / 2) on every axis, where a height a
    /// rounding error below a cell floor counts as on it.
    static Vector3 GridPoint(Vector3 p);

private:
    int ChosenSlot() const;

    Mode buildMode_ = Mode::BUILDING;
    int currentObstracle_ = 0;
    Vector3 lastHitPoint_{0.0f};
    std::vector<int> slotKinds_;
};
